#pragma once
// ZIP archives made byte by byte, so that tests can build the damaged and hostile archives a
// stranger might send: lying sizes, encrypted entries, bombs, cut-off files.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv::test {

struct TRawZipEntry {
  std::string name;
  std::string data;  // the unpacked content
  bool deflate = true;
  // Overrides of what the headers claim and of the packed bytes written.
  std::optional<std::uint32_t> declaredSize = std::nullopt;
  std::optional<std::string> packed = std::nullopt;
  bool encrypted = false;  // general purpose flag bit 0
};

// Raw deflate data of the bytes, and of `count` zero bytes (made in chunks, never held whole).
std::string DeflateRaw(std::string_view data);
std::string DeflateZeros(std::uint64_t count);

// The archive; with more than 65535 entries it ends with the ZIP64 end records.
std::string BuildZip(const std::vector<TRawZipEntry>& entries);

void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// A small valid PNG of the given size (solid color), made with cairo.
std::string MakePng(int width, int height);

// A folder below the system's temporary folder, emptied when the object goes.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

}  // namespace mv::test
