#pragma once
// TXMLParser: the tokenizer of the XML toolkit. It is lenient (names in any case, DTDs skipped,
// only the five predefined entities and numeric references) and works on UTF-8 text held in
// memory; the text ends at its end or at the first NUL character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/dictionary.h"

namespace mv {

namespace detail {
class TXMLArena;
}

enum class TXMLToken : std::uint8_t {
  xtEnd = 0,
  xtStartTag = 1,
  xtEmptyTag = 2,
  xtEndTag = 3,
  xtText = 4,
  xtCData = 5,
  xtComment = 6,
  xtInstruction = 7,
  xtDocType = 8,
  xtReference = 9,
};

// Line and column of a position, both counted from 1. Columns count UTF-16 code units, so a
// character outside the Basic Multilingual Plane counts twice.
struct TXMLPosition {
  int line = 1;
  int col = 1;
};

class TXMLParser {
 public:
  // The text must outlive the parser.
  explicit TXMLParser(std::string_view text);

  // The next token; raises EOWXMLException for a construct without its terminator.
  TXMLToken Next();
  TXMLToken Token() const { return m_token; }
  // The current token: tags, comments, instructions, DTDs and references as they stand in the
  // text (delimiters included); text and CDATA entity-decoded (empty when text is not kept).
  // Valid until the next call of Next.
  std::string_view TokenText() const { return m_tokenText; }
  // The current token as it stands in the text.
  std::string_view RawTokenText() const { return m_raw; }

  // When off, text tokens are recognised but not decoded nor stored (TokenText stays empty).
  bool KeepText() const { return m_keepText; }
  void SetKeepText(bool keep) { m_keepText = keep; }
  // When on, a run of blanks between two tags is a text token too (off: it is skipped).
  bool KeepBlankRuns() const { return m_keepBlankRuns; }
  void SetKeepBlankRuns(bool keep) { m_keepBlankRuns = keep; }

  // Byte offsets into the text: where the parser stands, and where the current token starts.
  std::size_t Position() const { return m_pos; }
  std::size_t TokenStart() const { return m_raw.data() - m_text.data(); }
  TXMLPosition PositionOf(std::size_t offset) const;

  // Name and attributes of the current start tag, empty tag or instruction. Attributes are set
  // into `attributes` (a repeated name keeps its first place and takes the last value).
  std::string_view ParseTag(TDictionary& attributes);
  // The name of the current end tag (its first word after the slash).
  std::string_view EndTagName() const;

  // True for an instruction token that is the XML declaration: "<?xml" (any case) followed by a
  // blank or "?".
  static bool IsXMLDeclaration(std::string_view token);

  // Raises EOWXMLException "Error <reason> in line %d col %d" at the parser's position.
  [[noreturn]] void RaiseError(std::string_view reason) const;
  [[noreturn]] void RaiseErrorAt(std::string_view reason, std::size_t offset) const;

  // Fast form of ParseTag for the tree reader: decoded values are stored in `arena`, attributes
  // are collected in `attributes` (cleared first).
  using TRawAttribute = TDictionary::TEntry;
  std::string_view ParseTagInto(std::vector<TRawAttribute>& attributes, detail::TXMLArena& arena);
  // True when TokenText of the current text token lies in the parsed text itself (no entity was
  // decoded), so it stays valid as long as the text.
  bool TokenTextInSource() const { return m_textInSource; }

 private:
  template <class StoreValue>
  std::string_view ParseTagImpl(std::vector<TRawAttribute>& attributes, StoreValue&& store);
  TXMLToken SetToken(TXMLToken token, std::size_t start, std::size_t end);
  std::size_t FindOrFail(std::string_view what, std::size_t from, std::size_t tokenStart) const;
  void DecodeText(std::string_view raw);

  std::string_view m_text;
  std::size_t m_pos = 0;
  TXMLToken m_token = TXMLToken::xtEnd;
  std::string_view m_raw;
  std::string_view m_tokenText;
  bool m_keepText = true;
  bool m_keepBlankRuns = false;
  bool m_textInSource = true;
  std::string m_decoded;
  std::vector<TRawAttribute> m_scratch;
};

}  // namespace mv
