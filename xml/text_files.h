#pragma once
// Reading foreign outline files as text: the byte order mark rules of text/core/text_files.h, and
// for files without a mark the encoding that the format or the XML declaration asks for.
#include <filesystem>
#include <string>
#include <string_view>

#include "text/core/text_files.h"

namespace mv {

// Kinds of foreign outline files, for ReadImportText.
enum class TImportTextFormat {
  PlainText,  // ".txt": keeps the ANSI reading
  Opml,       // ".opml": read again as UTF-8 when the XML declaration says "UTF-8"
  FreeMind,   // ".mm": always read again as UTF-8
};

// The text of a foreign outline file: as ReadTextFile, and when the file has no byte order mark,
// read again as UTF-8 as the format asks.
std::string ReadImportText(const std::filesystem::path& path, TImportTextFormat format);
// The same on bytes already read.
std::string DecodeImportText(std::string_view bytes, TImportTextFormat format);

}  // namespace mv
