// mapvane info FILE: what opening the file gave, one "name: value" line each: how it was read,
// the title, topic count, style sheet and the pictures found in an archive with what became of
// each.
#include <iostream>
#include <string>

#include "base/exceptions.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "images/image_store.h"
#include "tools/mapvane/commands.h"
#include "tools/mapvane/document_opening.h"

namespace mv::cli {

namespace {

// ReadAsNativeXml is checked before the format, so a file read as plain native XML is always
// reported as such. Formats without a case are kinds the loader gives an empty map for; they are
// labelled with the format's extension.
std::string KindOf(const TViewerMindMapStorage& storage) {
  if (storage.ReadAsNativeXml()) return "native XML (read as plain XML)";
  switch (storage.Format()) {
    case ffNative:
    case ffNativeAlt:
      return storage.IsArchive() ? "native archive" : "native XML";
    case ffText:
    case ffOutliner:
      return "indented text outline (imported)";
    case ffTaskPaper:
      return "TaskPaper list (imported)";
    case ffMarkdown:
    case ffMarkdownAlt:
      return "Markdown outline (imported)";
    case ffOpml:
      return "OPML (imported)";
    case ffFreeMind:
      return "FreeMind (imported)";
    default:
      return "no content for this kind (" + std::string(FormatExtension(storage.Format())) + ")";
  }
}

// A refused picture carries its own reason in problem, which is appended. An outcome without a
// case gives an empty string.
std::string OutcomeText(const TArchivePicture& p) {
  switch (p.outcome) {
    case TPictureOutcome::Loaded:
      return "loaded";
    case TPictureOutcome::NotDecodable:
      return "skipped, not a readable PNG picture";
    case TPictureOutcome::Refused:
      return "skipped, " + p.problem;
    case TPictureOutcome::OverBudget:
      return "skipped, the document's pictures reached their size limit";
  }
  return "";
}

}  // namespace

int RunInfo(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "Usage: mapvane info FILE\n";
    return 2;
  }
  const std::string path = argv[0];
  try {
    const TLoadedDocument document = OpenDocument(path);
    const TMindMap& map = *document.Map();
    // The storage is dereferenced without a check, so this relies on a loaded document always
    // having one.
    const TViewerMindMapStorage* storage = document.Storage();
    std::cout << "File: " << path << "\n";
    std::cout << "Kind: " << KindOf(*storage) << "\n";
    // The encoding line appears only when the storage recorded one.
    if (!storage->DecodedAs().empty()) std::cout << "Encoding: " << storage->DecodedAs() << " (as declared)\n";
    for (const std::string& note : storage->ImportNotes()) std::cout << "Import: " << note << "\n";
    std::cout << "Title: " << map.TitleOneLine() << "\n";
    std::cout << "Topics: " << map.TopicCount() << "\n";
    std::cout << "Central themes: " << map.CentralThemes().size() << "\n";
    std::cout << "Cross links: " << map.CrossLinks().size() << "\n";
    std::cout << "Style sheet: " << map.StyleSheetKey() << "\n";
    const auto& pictures = storage->Pictures();
    // The loaded count comes from the image store and the found count from the archive's picture
    // entries. They differ when entries are skipped, each of which is listed below with its entry
    // name and outcome.
    std::cout << "Pictures: " << storage->Images().Count() << " loaded of " << pictures.size() << " found\n";
    for (const auto& p : pictures) std::cout << "  " << p.name << " (" << p.entry << "): " << OutcomeText(p) << "\n";
    return 0;
  } catch (const EAbort&) {
    std::cerr << "mapvane: " << path << ": not a Mapvane mind map\n";
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << path << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
