// Fuzzes opening a native document from arbitrary bytes, as the viewer opens a ".mvnx" file:
// the storage reads the file (a ZIP archive under size, ratio and picture budgets, or plain XML),
// decodes the map entry and the PNG pictures, and the map is read from the content. The bytes go
// through a file in a temporary folder of this process; the storage offers no memory source.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "formats/storage/mind_map_storage.h"
#include "fuzz/map_checks.h"
#include "images/image_store.h"
#include "images/picture_decoding.h"

namespace {

const std::filesystem::path& InputFile() {
  static const std::filesystem::path file = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "mv_archive_fuzzer_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    return std::filesystem::path(dir) / "input.mvnx";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mv::InitializeEngine();
  const std::filesystem::path& file = InputFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  mv::TViewerMindMapStorage storage(nullptr, file);
  try {
    storage.Load();
  } catch (const mv::EOWToolsException&) {
    if (!storage.GetContent().empty() && storage.Loaded()) __builtin_trap();
    return 0;
  }
  mv::fuzz::CheckUtf8(storage.GetContent());
  for (const mv::TArchivePicture& picture : storage.Pictures()) {
    if (picture.name.empty()) __builtin_trap();
    if (picture.outcome == mv::TPictureOutcome::Loaded && !storage.Images().Contains(picture.name)) __builtin_trap();
  }
  mv::TMindMap map;
  try {
    map.LoadFromText(storage.GetContent(), file.string(), /*raiseErrors=*/true, mv::ffNative);
  } catch (const std::exception&) {
  }
  mv::fuzz::CheckMap(map);
  // The full-size preview of each picture reads the archive again; a picture it cannot give is
  // reported with the reason.
  for (const mv::TArchivePicture& picture : storage.Pictures()) {
    try {
      if (!mv::IsValidSurface(storage.LoadFullImage(picture.name))) __builtin_trap();
    } catch (const mv::EOWToolsException& e) {
      if (std::string_view(e.what()).empty()) __builtin_trap();
    }
  }
  return 0;
}
