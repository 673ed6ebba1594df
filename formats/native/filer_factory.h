#pragma once
// The filer factory: which reader or writer handles a file format, and the frame in which a
// document text is read into a map.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/native/mind_map_filers.h"

namespace mv {

// File formats; each maps to the extension under which its filers are registered.
enum TFileFormat : int {
  ffNative = 0,     // ".mvnx"
  ffNativeAlt = 1,  // ".mvnx"
  ffPdf = 2,
  ffPng = 3,
  ffSvg = 4,
  ffHtml = 5,
  ffText = 6,
  ffOpml = 7,
  ffFreeMind = 8,
  ffItmz = 9,
  ffNone = 10,  // no extension
  ffOutliner = 11,  // ".otl": tab-indented outlines of text editors' outliners, read as ".txt"
  ffTaskPaper = 12,  // ".taskpaper": tab-indented projects, tasks and notes
  ffMarkdown = 13,     // ".md": headings and lists
  ffMarkdownAlt = 14,  // ".markdown"
  kNoFileFormat = -1,
};

// ".mvnx", ".mvnx", ".pdf", ".png", ".svg", ".html", ".txt", ".opml", ".mm", ".itmz", "" (format 10),
// ".otl", ".taskpaper", ".md", ".markdown"; "" for anything else.
std::string_view FormatExtension(int format);
// The first format whose extension equals the file's (without regard to case); kNoFileFormat when
// none does (also for a file without extension).
int FormatOfFileName(std::string_view fileName);

// True when the first element of the text is named "orbwrightdiagrams" (any case): a legacy
// diagram. A text without any element, or one that fails to tokenize before it, is not.
bool IsLegacyDiagramText(std::string_view text);

using TReaderMaker = std::function<std::unique_ptr<TMVMindMapReaderBase>(TMindMap& map, std::string_view text)>;
using TWriterMaker = std::function<std::unique_ptr<TMVMindMapWriterBase>(TMindMap& map)>;

class TFilerFactory {
 public:
  // A reader for the text: a TNullReader for an empty text; for format 0 the legacy reader when
  // the text is a legacy diagram (a TNullReader while none is registered), else the native reader
  // (which parses the text at once and reads it in place: the text must outlive the reader); for
  // other formats the reader registered under the format's extension, else a TNullReader.
  std::unique_ptr<TMVMindMapReaderBase> CreateReader(TMindMap& map, std::string_view text, int format) const;
  // The native reader in parcel mode for a clipboard parcel.
  std::unique_ptr<TMVMindMapReaderBase> CreateParcelReader(TMindMap& map, std::string_view text) const;
  // Format 0 or a format without a registered writer: the native writer; else the registered one.
  std::unique_ptr<TMVMindMapWriterBase> CreateWriter(TMindMap& map, int format) const;

  // Registration by the format's extension; a maker for an extension already registered is
  // ignored. Returns whether it was taken.
  bool RegisterReader(TReaderMaker maker, int format);
  bool RegisterWriter(TWriterMaker maker, int format);
  // Where the reader of legacy diagrams ("orbwrightdiagrams") plugs in.
  void SetLegacyReader(TReaderMaker maker) { m_legacyReader = std::move(maker); }

 private:
  template <typename T>
  struct TEntry {
    std::string key;
    T maker;
  };
  template <typename T>
  static const T* Find(const std::vector<TEntry<T>>& list, std::string_view key);

  std::vector<TEntry<TReaderMaker>> m_readers;
  std::vector<TEntry<TWriterMaker>> m_writers;
  TReaderMaker m_legacyReader;
};

// The process-wide factory.
TFilerFactory& FilerFactory();

// Reads a document text into the map (what TMindMap::LoadFromText calls): the map is cleared
// (keeping the identity LoadFromText set), the reader made, and Read runs with the map in its
// loading state inside an update bracket. The end step runs always, also after a failure:
// central themes rebuilt, broken cross links deleted, the style sheet applied, the main central
// theme selected when nothing is, visibility and the nested-layout pass, loading state ended,
// every notification flag raised, bracket closed. Failures pass on (EAbort for silent aborts).
void ReadDocumentText(TMindMap& map, std::string_view text, int format);

// The map as text of the format (the native XML for format 0).
std::string SaveToText(TMindMap& map, int format = ffNative);

// Makes TMindMap::LoadFromText read through ReadDocumentText.
void RegisterNativeFilers();

}  // namespace mv
