/*
 * Decodes the text of an imported outline file. The usual decoding comes first. For OPML and
 * FreeMind files whose detected encoding is Ansi and whose bytes are not valid UTF-8, GLib then
 * converts from the encoding that the XML declaration names. The declaration is found by walking
 * the leading tokens with the XML parser.
 */
#include "formats/storage/import_text.h"

#include <glib.h>

#include "xml/dictionary.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_text.h"
#include "text/core/text_files.h"

namespace mv {

namespace {

// "UTF-8", "utf8", "UTF_8" and the like.
bool IsUtf8Name(std::string_view name) {
  std::string letters;
  // Hyphens and underscores are dropped first, so "UTF_8" and "utf-8" both reduce to the same
  // letters before the comparison.
  for (char c : name)
    if (c != '-' && c != '_') letters += c;
  return SameText(letters, "utf8");
}

}  // namespace

std::string DeclaredXmlEncoding(std::string_view bytes) {
  try {
    TXMLParser parser(bytes);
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
          break;
        // Any other token, such as the first element, ends the search with no declaration found; a
        // parse error does the same.
        default:
          return {};
      }
    }
  } catch (const EOWXMLException&) {
    return {};
  }
}

TImportText DecodeImportFile(std::string_view bytes, TImportTextFormat format) {
  TImportText result;
  result.text = DecodeImportText(bytes, format);
  if (format == TImportTextFormat::PlainText) return result;
  std::size_t bom = 0;
  if (DetectTextEncoding(bytes, bom) != TTextEncoding::Ansi || IsValidUtf8WithNul(bytes)) return result;
  const std::string declared = DeclaredXmlEncoding(bytes);
  if (declared.empty() || IsUtf8Name(declared)) return result;
  gsize written = 0;
  GError* error = nullptr;
  gchar* converted =
      g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", declared.c_str(), nullptr, &written, &error);
  // An encoding GLib does not know, or bytes it cannot convert, keep the usual decoding and leave
  // decodedAs empty.
  if (converted && !error) {
    result.text.assign(converted, written);
    result.decodedAs = declared;
  }
  g_free(converted);
  if (error) g_error_free(error);
  return result;
}

}  // namespace mv
