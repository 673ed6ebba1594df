#pragma once
// Writing native archives: the map's XML as document/mindmap.xml and its pictures under images/.
// The program itself never writes documents; this serves the packing of bundled examples and
// tests. The output depends only on the input (fixed entry times, fixed compression).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

struct TArchivePictureData {
  std::string name;  // image name; stored as images/<name>.png
  std::string png;   // the PNG bytes
};

// Writes the archive (replacing the file). Raises EOWToolsException naming the file on failure.
void WriteNativeArchive(const std::filesystem::path& target, std::string_view mindmapXml,
                        const std::vector<TArchivePictureData>& pictures);

}  // namespace mv
