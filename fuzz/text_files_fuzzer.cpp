// Fuzzes reading files as text (ReadTextFile, ReadUtf8TextFile, ReadImportText): the bytes go
// through a file in a temporary folder of this process. Every text that comes out must be valid
// UTF-8 (NUL characters allowed) and agree with the decoding of the same bytes in memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "xml/text_files.h"
#include "fuzz/utf8_check.h"

namespace {

const std::filesystem::path& InputFile() {
  static const std::filesystem::path file = [] {
    std::string dir = (std::filesystem::temp_directory_path() / "mv_text_files_fuzzer_XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) std::abort();
    return std::filesystem::path(dir) / "input.txt";
  }();
  return file;
}

}  // namespace

using mv::fuzz::CheckUtf8;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& file = InputFile();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
  }
  if (mv::ReadFileBytes(file) != bytes) __builtin_trap();

  bool unsupported = false;
  try {
    const std::string text = mv::ReadTextFile(file);
    CheckUtf8(text);
    if (text != mv::DecodeText(bytes)) __builtin_trap();
    if (bytes.empty() && !text.empty()) __builtin_trap();
  } catch (const mv::EUnsupportedTextEncoding&) {
    unsupported = true;
  }

  const std::string utf8 = mv::ReadUtf8TextFile(file);
  CheckUtf8(utf8);
  if (utf8 != mv::DecodeUtf8Text(bytes)) __builtin_trap();

  for (const auto format :
       {mv::TImportTextFormat::PlainText, mv::TImportTextFormat::Opml, mv::TImportTextFormat::FreeMind}) {
    try {
      const std::string text = mv::ReadImportText(file, format);
      if (unsupported) __builtin_trap();  // the same byte order mark decides
      CheckUtf8(text);
      if (text != mv::DecodeImportText(bytes, format)) __builtin_trap();
    } catch (const mv::EUnsupportedTextEncoding&) {
      if (!unsupported) __builtin_trap();
    }
  }
  return 0;
}
