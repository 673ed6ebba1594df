#pragma once
// Reading the text of a foreign outline file.
#include <filesystem>
#include <string>
#include <string_view>

#include "xml/text_files.h"

namespace mv {

struct TImportText {
  std::string text;
  // Set when the bytes were decoded in the encoding the file's XML declaration names rather than
  // as ReadImportText would: the encoding's name as declared.
  std::string decodedAs;
};

// The encoding named by the XML declaration at the start of the text; empty without one.
std::string DeclaredXmlEncoding(std::string_view bytes);

// The text as ReadImportText reads it, except for an XML file (OPML or FreeMind) without a byte
// order mark whose bytes are not UTF-8 and whose declaration names another encoding that GLib
// knows: such a file is decoded in its declared encoding (an ISO-8859-15 feed list stays
// readable instead of losing its accented letters to the guesses of the fallback reading).
TImportText DecodeImportFile(std::string_view bytes, TImportTextFormat format);

}  // namespace mv
