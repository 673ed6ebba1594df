// mapvane pack OUT.mvnx DOCUMENT.xml [PICTURE.png ...]: packs a native XML document and its PNG
// pictures into a native archive (document/mindmap.xml, images/<name>.png), the same bytes for
// the same input. The bundled example archive is made this way (scripts/pack-example.sh).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "engine/engine_setup.h"
#include "formats/native/filer_factory.h"
#include "formats/storage/archive_writer.h"
#include "xml/text_files.h"
#include "model/mind_map.h"
#include "images/picture_decoding.h"
#include "tools/mapvane/commands.h"
#include "tools/mapvane/document_opening.h"

namespace mv::cli {

int RunPack(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Usage: mapvane pack OUT.mvnx DOCUMENT.xml [PICTURE.png ...]\n";
    return 2;
  }
  const std::filesystem::path target = argv[0];
  std::string current = argv[1];
  try {
    InitializeEngine();
    const std::string xml = ReadFileBytes(current);
    // Only a document that opens is packed.
    TMindMap map;
    map.LoadFromText(DecodeUtf8Text(xml), current, /*raiseErrors=*/true, ffNative);
    std::vector<TArchivePictureData> pictures;
    for (int i = 2; i < argc; ++i) {
      current = argv[i];
      const std::filesystem::path path = current;
      if (path.extension() != ".png") throw EOWToolsException("a picture must be a .png file");
      std::string png = ReadFileBytes(path);
      if (!PngHeaderSize(png)) throw EOWToolsException("not a PNG picture");
      pictures.push_back({path.stem().string(), std::move(png)});
    }
    current = target.string();
    WriteNativeArchive(target, xml, pictures);
    return 0;
  } catch (const EAbort&) {
    std::cerr << "mapvane: " << current << ": not a Mapvane mind map\n";
  } catch (const std::exception& e) {
    std::cerr << "mapvane: " << current << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace mv::cli
