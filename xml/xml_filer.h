#pragma once
// TXMLFiler: the entry points of the XML toolkit.
#include <filesystem>
#include <string>
#include <string_view>

#include "xml/text_files.h"

namespace mv {

class TXMLDocument;
class TXMLElement;

class TXMLFiler {
 public:
  // Clears the document and parses the text into it (EOWXMLException on a syntax error; the
  // document then keeps what was read so far). The rvalue form hands the text over without a copy.
  static void LoadFromText(std::string_view text, TXMLDocument& document);
  static void LoadFromText(std::string&& text, TXMLDocument& document);
  static void LoadFromText(const char* text, TXMLDocument& document) { LoadFromText(std::string_view(text), document); }
  // Parses without copying the text, which must outlive what the document holds
  // (TXMLReader::ReadBorrowed).
  static void LoadFromBorrowedText(std::string_view text, TXMLDocument& document);
  // Decodes bytes with byte order mark detection (as ReadTextFile does) and parses them. Embedded
  // resources are loaded this way: LoadFromBytes(*FindResource(name), document).
  static void LoadFromBytes(std::string_view bytes, TXMLDocument& document);
  // Reads a file with ReadTextFile and parses it.
  static void LoadFromFile(const std::filesystem::path& path, TXMLDocument& document);

  // The whole document as text.
  static std::string SaveToText(const TXMLDocument& document);
  // One element subtree written as if nested `level` deep.
  static std::string ElementToText(const TXMLElement& element, int level);

  // The text of a foreign outline file (see text_files.h).
  static std::string ReadImportText(const std::filesystem::path& path, TImportTextFormat format) {
    return mv::ReadImportText(path, format);
  }

  // True when the text begins with an XML declaration and its first element is named "opml" (any
  // case); only comments and a DOCTYPE may stand between the two. Never raises.
  static bool IsOpmlText(std::string_view text);
};

}  // namespace mv
