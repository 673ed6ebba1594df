#pragma once
// Reading files as text: byte order marks decide the encoding; without one the bytes are taken in
// the ANSI code page, which on this platform means UTF-8 when the bytes are valid UTF-8 and
// Windows-1252 otherwise (so no byte is lost).
#include <filesystem>
#include <string>
#include <string_view>

#include "base/exceptions.h"

namespace mv {

// Raised for UTF-16 big endian and UTF-32 texts: "Unsupported text encoding".
class EUnsupportedTextEncoding : public EOWToolsException {
 public:
  EUnsupportedTextEncoding() : EOWToolsException("Unsupported text encoding") {}
};

enum class TTextEncoding {
  Ansi,  // no byte order mark
  Utf8,
  Utf16LE,
  Utf16BE,
  Utf32LE,
  Utf32BE,
};

// The encoding announced by the first bytes and the length of its byte order mark.
TTextEncoding DetectTextEncoding(std::string_view bytes, std::size_t& bomLength);

// Bytes to UTF-8 text with byte order mark detection; `hadBom` tells whether a mark was found.
// Raises EUnsupportedTextEncoding.
std::string DecodeText(std::string_view bytes, bool* hadBom = nullptr);
// The same taking the bytes over: valid UTF-8 without a byte order mark, what nearly every
// document holds, comes back without a copy (a large document is not held twice while opening).
std::string DecodeText(std::string&& bytes, bool* hadBom = nullptr);
// Bytes without a byte order mark in the ANSI code page (see above).
std::string DecodeAnsiText(std::string_view bytes);
// Bytes as UTF-8: a UTF-8 byte order mark is skipped, anything else is taken as UTF-8 from the
// first byte; each byte of an invalid sequence becomes U+FFFD.
std::string DecodeUtf8Text(std::string_view bytes);
// UTF-16 little endian without byte order mark; a lone surrogate becomes U+FFFD and an odd last
// byte is dropped.
std::string DecodeUtf16LEText(std::string_view bytes);

// The whole file as bytes; raises EOWToolsException when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// The file as text with byte order mark detection (DecodeText). An empty file gives "".
std::string ReadTextFile(const std::filesystem::path& path);
// The file as UTF-8 text (DecodeUtf8Text).
std::string ReadUtf8TextFile(const std::filesystem::path& path);

}  // namespace mv
