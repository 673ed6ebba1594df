// mapvane outline FILE: the whole map as indented outline text (tabs for depth, notes and free
// texts in bracket blocks, CR LF line ends), as "Copy as Outline" puts it on the clipboard.
#include <iostream>
#include <string>

#include "base/exceptions.h"
#include "formats/importers/plain_text_exporter.h"
#include "formats/storage/mind_map_storage.h"
#include "model/mind_map.h"
#include "tools/mapvane/commands.h"
#include "tools/mapvane/document_opening.h"

namespace mv::cli {

int RunOutline(int argc, char** argv) {
  if (argc != 1) {
    std::cerr << "Usage: mapvane outline FILE\n";
    return 2;
  }
  const std::string path = argv[0];
  try {
    const TLoadedDocument document = OpenDocument(path);
    TMindMap& map = *document.Map();
    const std::string text = TPlainTextExporter(map).WriteText(/*branchOnly=*/false);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    std::cout.flush();
    return 0;
  } catch (const EAbort&) {
    std::cerr << "mapvane: " << path << ": not a Mapvane mind map\n";
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << path << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
