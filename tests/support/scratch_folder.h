#pragma once
// A folder of this test process's own for files a test writes, removed with the fixture.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace mv::test {

class TScratchFolder {
 public:
  explicit TScratchFolder(std::string_view prefix)
      : m_dir(std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()))) {
    std::filesystem::create_directories(m_dir);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_dir; }
  // Writes the bytes to a file of this name in the folder; its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path path = m_dir / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace mv::test
