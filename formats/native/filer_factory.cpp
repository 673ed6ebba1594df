#include "formats/native/filer_factory.h"

#include <array>

#include "base/exceptions.h"
#include "formats/native/mvnx_reader.h"
#include "formats/native/mvnx_writer.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "model/map_services.h"
#include "model/mind_map.h"
#include "styling/sheet_application.h"
#include "styles/sheets/style_catalogue.h"

namespace mv {

namespace {

constexpr std::array<std::string_view, 15> kExtensions = {".mvnx", ".mvnx", ".pdf",       ".png", ".svg",
                                                          ".html", ".txt",  ".opml",      ".mm",  ".itmz",
                                                          "",      ".otl",  ".taskpaper", ".md",  ".markdown"};

// The end step of reading, inside the reading bracket: runs whether Read succeeded or not. The
// sheet gives every topic its level and role before loading ends, so the wrap widths applied
// then measure each topic in its own font.
void EndOfReading(TMindMap& map) {
  map.RebuildCentralThemes();
  map.RemoveInvalidCrossLinks();
  if (TStyleSheet* sheet = DocumentStyleSheet(map))
    ApplyStyleSheet(*sheet, map);
  else if (MapServices().applyStyleSheet)
    MapServices().applyStyleSheet(map, map.StyleSheetKey());
  if (map.Selection().empty())
    if (TMindMapNode* main = map.MainCentralTheme()) map.Select(main);
  // Ends the loading state of anything a failed read left behind and computes visibility.
  map.EndTopicLoading();
  map.ApplyPendingWrapWidths();
  // The nested layout modes are laid out by the document's update step (UpdateLayout after reading).
  map.Changed(mcfAll);
}

}  // namespace

std::string_view FormatExtension(int format) {
  return format >= 0 && static_cast<std::size_t>(format) < kExtensions.size() ? kExtensions[format]
                                                                              : std::string_view();
}

int FormatOfFileName(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return kNoFileFormat;
  const std::string_view extension = fileName.substr(dot);
  for (std::size_t i = 0; i < kExtensions.size(); ++i)
    if (!kExtensions[i].empty() && SameText(kExtensions[i], extension)) return static_cast<int>(i);
  return kNoFileFormat;
}

bool IsLegacyDiagramText(std::string_view text) {
  try {
    TXMLParser parser(text);
    parser.SetKeepText(false);
    for (;;) {
      switch (parser.Next()) {
        case TXMLToken::xtEnd:
          return false;
        case TXMLToken::xtStartTag:
        case TXMLToken::xtEmptyTag: {
          TDictionary attributes;
          return SameText(parser.ParseTag(attributes), "orbwrightdiagrams");
        }
        default:
          break;
      }
    }
  } catch (const EOWXMLException&) {
    return false;
  }
}

template <typename T>
const T* TFilerFactory::Find(const std::vector<TEntry<T>>& list, std::string_view key) {
  for (const auto& entry : list)
    if (SameText(entry.key, key)) return &entry.maker;
  return nullptr;
}

std::unique_ptr<TMVMindMapReaderBase> TFilerFactory::CreateReader(TMindMap& map, std::string_view text,
                                                                  int format) const {
  if (text.empty()) return std::make_unique<TNullReader>(map);
  if (format == ffNative) {
    if (IsLegacyDiagramText(text))
      return m_legacyReader ? m_legacyReader(map, text) : std::make_unique<TNullReader>(map);
    return std::make_unique<TMvnxMindMapReader>(map, text, /*parcelMode=*/false, TReaderText::Borrow);
  }
  const std::string_view key = FormatExtension(format);
  if (const TReaderMaker* maker = key.empty() ? nullptr : Find(m_readers, key)) return (*maker)(map, text);
  return std::make_unique<TNullReader>(map);
}

std::unique_ptr<TMVMindMapReaderBase> TFilerFactory::CreateParcelReader(TMindMap& map, std::string_view text) const {
  return std::make_unique<TMvnxMindMapReader>(map, text, /*parcelMode=*/true);
}

std::unique_ptr<TMVMindMapWriterBase> TFilerFactory::CreateWriter(TMindMap& map, int format) const {
  const std::string_view key = FormatExtension(format);
  if (format != ffNative && !key.empty())
    if (const TWriterMaker* maker = Find(m_writers, key)) return (*maker)(map);
  return std::make_unique<TMvnxMindMapWriter>(map);
}

bool TFilerFactory::RegisterReader(TReaderMaker maker, int format) {
  const std::string_view key = FormatExtension(format);
  if (key.empty() || !maker || Find(m_readers, key)) return false;
  m_readers.push_back({std::string(key), std::move(maker)});
  return true;
}

bool TFilerFactory::RegisterWriter(TWriterMaker maker, int format) {
  const std::string_view key = FormatExtension(format);
  if (key.empty() || !maker || Find(m_writers, key)) return false;
  m_writers.push_back({std::string(key), std::move(maker)});
  return true;
}

TFilerFactory& FilerFactory() {
  static TFilerFactory factory;
  return factory;
}

void ReadDocumentText(TMindMap& map, std::string_view text, int format) {
  const std::string identity = map.DocumentInfo().Identity;
  map.Clear();
  map.DocumentInfo().Identity = identity;
  // Making the native reader parses the text: syntax errors leave before the frame opens.
  std::unique_ptr<TMVMindMapReaderBase> reader = FilerFactory().CreateReader(map, text, format);
  {
    // The bracket closes after the loading state ends, so that what it delivers sees a loaded map.
    TUpdateScope<TMindMap> update(map);
    TLoadingStateScope loading(map, lsLoading);
    try {
      reader->Read();
    } catch (...) {
      // The end step still runs on what was read; the first failure is the one to report.
      try {
        EndOfReading(map);
      } catch (...) {
      }
      throw;
    }
    EndOfReading(map);
  }
  reader.reset();
  if (MapServices().adoptDocumentPattern) MapServices().adoptDocumentPattern(map);
  // Pictures the storage put into the map's store that no element of the document names.
  if (MapServices().purgeUnusedPictures) MapServices().purgeUnusedPictures(map);
}

std::string SaveToText(TMindMap& map, int format) {
  return FilerFactory().CreateWriter(map, format)->Write();
}

void RegisterNativeFilers() {
  MapServices().readDocument = ReadDocumentText;
}

}  // namespace mv
