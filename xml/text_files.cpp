/*
 * Decodes the bytes of an imported outline file. DecodeText applies the byte order mark rules and
 * the default reading, and only when no mark is found does the format decide whether the bytes are
 * decoded again as UTF-8. For OPML, the XML declaration is looked up by running TXMLParser over
 * the text already decoded.
 */
#include "xml/text_files.h"

#include "xml/dictionary.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"

namespace mv {

namespace {

// Returns the encoding attribute of an XML declaration that comes before any element. Comments,
// doctype, text, CDATA and references before it are skipped. Any other token, or a parse error,
// yields an empty result.
std::string DeclaredEncoding(std::string_view text) {
  try {
    TXMLParser parser(text);
    parser.SetKeepText(false);
    for (;;) {
      switch (parser.Next()) {
        case TXMLToken::xtInstruction:
          if (TXMLParser::IsXMLDeclaration(parser.RawTokenText())) {
            TDictionary attributes;
            parser.ParseTag(attributes);
            return std::string(attributes.GetString("encoding"));
          }
          break;
        case TXMLToken::xtComment:
        case TXMLToken::xtDocType:
        case TXMLToken::xtText:
        case TXMLToken::xtCData:
        case TXMLToken::xtReference:
          break;
        default:
          return {};
      }
    }
  } catch (const EOWXMLException&) {
    return {};
  }
}

}  // namespace

std::string DecodeImportText(std::string_view bytes, TImportTextFormat format) {
  bool hadBom = false;
  std::string text = DecodeText(bytes, &hadBom);
  // With a byte order mark the format is ignored.
  if (hadBom) return text;
  switch (format) {
    case TImportTextFormat::PlainText:
      return text;
    case TImportTextFormat::FreeMind:
      return DecodeUtf8Text(bytes);
    case TImportTextFormat::Opml:
      // Only an explicit "UTF-8" (any case, via SameText) makes an OPML file be decoded again; any
      // other or missing encoding keeps the first reading.
      if (SameText(DeclaredEncoding(text), "UTF-8")) return DecodeUtf8Text(bytes);
      return text;
  }
  return text;
}

std::string ReadImportText(const std::filesystem::path& path, TImportTextFormat format) {
  return DecodeImportText(ReadFileBytes(path), format);
}

}  // namespace mv
