/*
 * Routes text, bytes or a file to TXMLReader for loading, and a document or element to TXMLWriter
 * for saving. The load forms differ only in how the text reaches the reader: viewed, moved in,
 * borrowed, decoded from bytes first, or read from disk. IsOpmlText drives TXMLParser directly
 * with text decoding off and looks only at the first tokens.
 */
#include "xml/xml_filer.h"

#include "xml/xml_arena.h"
#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_parser.h"
#include "xml/xml_reader.h"
#include "xml/xml_text.h"
#include "xml/xml_writer.h"

namespace mv {

void TXMLFiler::LoadFromText(std::string_view text, TXMLDocument& document) {
  TXMLReader(document).Read(text);
}

void TXMLFiler::LoadFromText(std::string&& text, TXMLDocument& document) {
  TXMLReader(document).Read(std::move(text));
}

void TXMLFiler::LoadFromBorrowedText(std::string_view text, TXMLDocument& document) {
  TXMLReader(document).ReadBorrowed(text);
}

void TXMLFiler::LoadFromBytes(std::string_view bytes, TXMLDocument& document) {
  TXMLReader(document).Read(DecodeText(bytes));
}

void TXMLFiler::LoadFromFile(const std::filesystem::path& path, TXMLDocument& document) {
  TXMLReader(document).Read(ReadTextFile(path));
}

std::string TXMLFiler::SaveToText(const TXMLDocument& document) {
  return TXMLWriter::WriteDocument(document);
}

std::string TXMLFiler::ElementToText(const TXMLElement& element, int level) {
  return TXMLWriter::WriteElement(element, level);
}

bool TXMLFiler::IsOpmlText(std::string_view text) {
  try {
    TXMLParser parser(text);
    parser.SetKeepText(false);
    // The declaration must be the first token. Leading blanks are skipped by Next, but any text,
    // comment or tag before it gives false.
    if (parser.Next() != TXMLToken::xtInstruction || !TXMLParser::IsXMLDeclaration(parser.RawTokenText())) {
      return false;
    }
    std::vector<TXMLParser::TRawAttribute> attributes;
    detail::TXMLArena values;
    parser.ParseTagInto(attributes, values);  // a malformed declaration is a parse error too
    // Comments and DOCTYPE tokens are stepped over and blanks between tags are skipped. The first
    // tag decides; text, CDATA, an end tag, another instruction or the end of the text gives
    // false.
    for (;;) {
      switch (parser.Next()) {
        case TXMLToken::xtComment:
        case TXMLToken::xtDocType:
          break;
        case TXMLToken::xtStartTag:
        case TXMLToken::xtEmptyTag:
          // The attributes of the root tag are parsed too, so an ill-formed root tag raises and
          // ends in the catch below.
          return SameText(parser.ParseTagInto(attributes, values), "opml");
        default:
          return false;
      }
    }
  } catch (const EOWXMLException&) {
    // Any EOWXMLException, such as an unterminated comment after the declaration, turns into
    // false.
    return false;
  }
}

}  // namespace mv
