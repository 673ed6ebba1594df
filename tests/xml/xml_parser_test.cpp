// Tokenizer, entity decoding and encoding, text trimming and the syntax error messages.
#include "xml/xml_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xml/dictionary.h"
#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"
#include "xml/xml_text.h"

namespace mv {
namespace {

// Tests the tokenizer TXMLParser through Tokens, which drains a parser into TTok pairs of token
// kind and token text (printed through operator<< on failure), along with the error messages of
// TXMLFiler::LoadFromText and the text helpers UnescapeXML, EscapeXML, TrimXMLText, SameText and
// CaseFoldKey. Tokens stops at xtEnd; ParseTag and EndTagName are called right after Next has read
// a tag. LoadError returns the whole message or "(no error)", and messages are compared whole,
// including the line and the UTF-16 column.
struct TTok {
  TXMLToken token;
  std::string text;
  friend bool operator==(const TTok&, const TTok&) = default;
};

std::ostream& operator<<(std::ostream& os, const TTok& t) {
  return os << static_cast<int>(t.token) << ":[" << t.text << "]";
}

std::vector<TTok> Tokens(std::string_view text, bool keepText = true) {
  TXMLParser parser(text);
  parser.SetKeepText(keepText);
  std::vector<TTok> out;
  while (parser.Next() != TXMLToken::xtEnd) out.push_back({parser.Token(), std::string(parser.TokenText())});
  return out;
}

TEST(XMLParser, TokensKeepDelimitersAndTextKeepsTheBlanksBeforeIt) {
  const std::vector<TTok> expected = {
      {TXMLToken::xtInstruction, "<?xml version=\"1.0\"?>"},
      {TXMLToken::xtDocType, "<!DOCTYPE r [ <!ENTITY a \"b\"> ]>"},
      {TXMLToken::xtComment, "<!-- c -->"},
      {TXMLToken::xtStartTag, "<r a=\"x>y\">"},
      {TXMLToken::xtText, "\n  t &lt; u "},
      {TXMLToken::xtEmptyTag, "<e/>"},
      {TXMLToken::xtCData, "<![CDATA[ <&amp;> ]]>"},
      {TXMLToken::xtReference, "&#65;"},
      {TXMLToken::xtText, "bc"},
      {TXMLToken::xtEndTag, "</r>"},
  };
  // CDATA is decoded like text: "&amp;" inside it becomes "&".
  std::vector<TTok> got = Tokens(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ENTITY a \"b\"> ]>\n<!-- c -->\n<r a=\"x>y\">\n  t &lt; u <e/>"
      "<![CDATA[ <&amp;> ]]> &#65;bc</r>\n");
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Text tokens come with entities decoded, so the raw expectation "&lt;" is checked as "<".
    if (got[i].token == TXMLToken::xtText && expected[i].text == "\n  t &lt; u ") {
      EXPECT_EQ(got[i].text, "\n  t < u ");
    } else if (got[i].token == TXMLToken::xtCData) {
      EXPECT_EQ(got[i].text, "<![CDATA[ <&> ]]>");
    } else {
      EXPECT_EQ(got[i], expected[i]) << "token " << i;
    }
  }
}

TEST(XMLParser, TagKindsFollowTheSlashes) {
  const std::vector<TTok> got = Tokens("<a><b/></a></></c/>");
  // Five tags give five tokens, with no text between them.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].token, TXMLToken::xtStartTag);
  EXPECT_EQ(got[1].token, TXMLToken::xtEmptyTag);
  EXPECT_EQ(got[2].token, TXMLToken::xtEndTag);
  // The character before ">" decides first: "</>" and "</c/>" are empty tags.
  EXPECT_EQ(got[3].token, TXMLToken::xtEmptyTag);
  EXPECT_EQ(got[4].token, TXMLToken::xtEmptyTag);
}

TEST(XMLParser, PredefinedEntityStartsTextButOtherReferencesAreSeparateTokens) {
  // A predefined entity in any case is decoded into the text token together with the blanks before
  // it; "&nbsp;" and numeric references come as tokens of their own and the blanks before them are
  // not returned.
  EXPECT_EQ(Tokens("<a>  &AMP;x</a>")[1], (TTok{TXMLToken::xtText, "  &x"}));
  EXPECT_EQ(Tokens("<a>  &nbsp;x</a>")[1], (TTok{TXMLToken::xtReference, "&nbsp;"}));
  EXPECT_EQ(Tokens("<a>  &#x41;x</a>")[1], (TTok{TXMLToken::xtReference, "&#x41;"}));
}

TEST(XMLParser, TextIsNotStoredWhenSwitchedOff) {
  const std::vector<TTok> got = Tokens("<a>x &amp; y</a>", false);
  ASSERT_EQ(got.size(), 3u);
  // With keep-text off the text token still appears, but its text is empty.
  EXPECT_EQ(got[1], (TTok{TXMLToken::xtText, ""}));
}

TEST(XMLParser, TextEndsAtTheFirstNulCharacter) {
  // The length 12 keeps the NUL and "<b>" in the string; tokenizing stops at the NUL, so "<b>" is
  // never returned.
  const std::string text("<a>x</a>\0<b>", 12);
  const std::vector<TTok> got = Tokens(text);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].text, "</a>");
}

TEST(XMLParser, ParseTagSetsAttributesWithSetSemantics) {
  // A repeated name is set again instead of added, so id keeps position 0 with the later value
  // "2"; the trailing name without "=" is stored with an empty value and names keep their case.
  TXMLParser parser("<Topic  id='1'\tTEXT=\"a &amp; b\" id=\"2\" empty=\"\" flag />");
  ASSERT_EQ(parser.Next(), TXMLToken::xtEmptyTag);
  TDictionary attributes;
  EXPECT_EQ(parser.ParseTag(attributes), "Topic");
  ASSERT_EQ(attributes.Count(), 4);
  EXPECT_EQ(attributes.Names(0), "id");
  EXPECT_EQ(attributes.Values(0), "2");
  EXPECT_EQ(attributes.Values(1), "a & b");
  EXPECT_EQ(attributes.Names(2), "empty");
  EXPECT_EQ(attributes.Names(3), "flag");
  EXPECT_EQ(attributes.Values(3), "");
}

TEST(XMLParser, EndTagNameIsTheFirstWordAfterTheSlash) {
  // Blanks after the slash are skipped and everything after the first word is ignored.
  TXMLParser parser("</ name  junk=1 >");
  ASSERT_EQ(parser.Next(), TXMLToken::xtEndTag);
  EXPECT_EQ(parser.EndTagName(), "name");
}

TEST(XMLParser, PositionCountsLinesAndUtf16Columns) {
  TXMLParser parser("ab\r\ncd\ref\n\xC3\xA9\xF0\x9F\x98\x80x");
  // PositionOf maps a byte offset to a line and column counted from 1; offset 4 follows the CR LF
  // pair, 7 a lone CR and 10 a lone LF.
  EXPECT_EQ(parser.PositionOf(0).line, 1);
  EXPECT_EQ(parser.PositionOf(1).col, 2);
  EXPECT_EQ(parser.PositionOf(4).line, 2);  // CR LF is one line break
  EXPECT_EQ(parser.PositionOf(4).col, 1);
  EXPECT_EQ(parser.PositionOf(7).line, 3);   // CR alone
  EXPECT_EQ(parser.PositionOf(10).line, 4);  // LF alone
  // "é" is one UTF-16 unit, the emoji two.
  EXPECT_EQ(parser.PositionOf(16).col, 4);
}

struct TErrorCase {
  const char* text;
  const char* message;
};

std::string LoadError(std::string_view text) {
  TXMLDocument doc;
  try {
    TXMLFiler::LoadFromText(text, doc);
  } catch (const EOWXMLException& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(XMLParser, EveryErrorMessageWithItsPosition) {
  // Tokenizer errors point at the start of the construct; tag and tree errors at the position
  // after the token being read.
  const TErrorCase cases[] = {
      {"<a b c=\"1\"/>", "Error Illegal attribute value definition in line 1 col 13"},
      {"<a =\"1\"/>", "Error Illegal attribute value definition in line 1 col 10"},
      {"<a b=c/>", "Error Illegal attribute value definition in line 1 col 9"},
      {"<a b \"c\"/>", "Error Illegal attribute value definition in line 1 col 11"},
      {"<a b='x>y'/>", "Error Unterminated value string in line 1 col 9"},
      {"<a b>", "Error Unterminated attribute in line 1 col 6"},
      {"<x/>\n<a b=\"1", "Error Unterminated element in line 2 col 1"},
      {"<x/> <a", "Error Unterminated element in line 1 col 6"},
      {"<x>\n  <!-- open", "Error Unterminated element in line 2 col 3"},
      {"<x><![CDATA[ open", "Error Unterminated element in line 1 col 4"},
      {"<?pi open", "Error Unterminated element in line 1 col 1"},
      {"<x>&nbsp open</x>", "Error Unterminated element in line 1 col 4"},
      {"<!ELEMENT x>", "Error Unexpected entity in line 1 col 1"},
      {"<x><!-x--></x>", "Error Unexpected entity in line 1 col 4"},
      {"<!DOCTYPE x", "Error Unterminated DTD in line 1 col 1"},
      {"<!DOCTYPE x [ <!ENTITY a 'b'>", "Error Unterminated internal DTD in line 1 col 1"},
      {"</Document>", "Error Illegal element end in line 1 col 12"},
      {"<!DOCTYPE r><r/></R>", "Error Illegal element end in line 1 col 21"},
      {"<a>\r\n  <b>\n</a>", "Error Element start b does not match element end a in line 3 col 5"},
      {"</x>", "Error Element start Document does not match element end x in line 1 col 5"},
      {"<a><b></b>", "Error Unexpected end of document in line 1 col 11"},
      {"<a>\xC3\xA9\xF0\x9F\x98\x80</b>", "Error Element start a does not match element end b in line 1 col 11"},
  };
  // For example "<a b=c/>" fails at col 9, one past its eight-character tag, while "<x/> <a" fails
  // at col 6 where the open tag starts; "</x>" names Document because the document itself is the
  // open element.
  for (const TErrorCase& c : cases) EXPECT_EQ(LoadError(c.text), c.message) << c.text;
}

TEST(XMLParser, SyntaxErrorCarriesReasonAndPosition) {
  TXMLDocument doc;
  try {
    TXMLFiler::LoadFromText("<a>\n\n  <b x='1></a>", doc);
    FAIL() << "no error";
  } catch (const EOWXMLException& e) {
    EXPECT_EQ(e.Reason(), "Unterminated value string");
    EXPECT_EQ(e.Line(), 3);
    EXPECT_EQ(e.Col(), 11);
  }
}

struct TTextCase {
  const char* in;
  const char* out;
};

TEST(XMLText, UnescapeXML) {
  const TTextCase cases[] = {
      {"&amp;&LT;&Gt;&apos;&QUOT;", "&<>'\""},
      {"&#65;&#x42;&#x6a;", "ABj"},
      {"&#X43;", "&#X43;"},                // upper-case X is not a numeric reference
      {"a &unknown; b", "a &unknown; b"},  // unknown names stay literal
      {"&#; &#x; &#65 &#x4g;", "&#; &#x; &#65 &#x4g;"},
      {"&#65601;", "A"},                         // 0x10041: only the low 16 bits count
      {"&#x1F600;", "\xEF\x98\x80"},             // U+F600
      {"&#xD83D;&#xDE00;", "\xF0\x9F\x98\x80"},  // a surrogate pair written as two references
      {"&#xD83D;x", "\xEF\xBF\xBDx"},            // lone high surrogate
      {"&#56832;", "\xEF\xBF\xBD"},              // lone low surrogate (0xDE00)
      {"&#2147483648;", "&#2147483648;"},        // beyond a 32-bit integer: literal
      {"&#xFFFFFFFF;", "\xEF\xBF\xBF"},
      {"a & b &amp c", "a & b &amp c"},
      {"&&amp;", "&&"},
  };
  // Only a lower-case x marks hex; a code point keeps its low 16 bits, a surrogate decodes only as
  // part of a pair and a lone one becomes the replacement character, while malformed references
  // and decimal values past the 32-bit integer range stay literal.
  for (const TTextCase& c : cases) EXPECT_EQ(UnescapeXML(c.in), c.out) << c.in;
  // "&#0;" decodes to a real NUL byte inside the string.
  EXPECT_EQ(UnescapeXML("x&#0;y"), std::string("x\0y", 3));
}

TEST(XMLText, EscapeXMLInBothModes) {
  // Both modes escape the five markup characters the same way; the second argument only decides
  // whether control characters become lower-case hex references.
  EXPECT_EQ(EscapeXML("a\"b&c'd<e>f", false), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
  EXPECT_EQ(EscapeXML("a\"b&c'd<e>f", true), "a&quot;b&amp;c&apos;d&lt;e&gt;f");
  EXPECT_EQ(EscapeXML("l1\nl2\r\tx\x1f", true), "l1&#xa;l2&#xd;&#x9;x&#x1f;");
  EXPECT_EQ(EscapeXML("l1\nl2\r\tx", false), "l1\nl2\r\tx");
  EXPECT_EQ(EscapeXML(std::string("\0", 1), true), "&#x0;");
  // Bytes from 0x80 upward pass through unchanged.
  EXPECT_EQ(EscapeXML("\xC3\xA9", true), "\xC3\xA9");
}

TEST(XMLText, TrimRemovesOneLineBreakAtEachEnd) {
  const TTextCase cases[] = {
      {"  abc \t", "abc"},
      {"\r\n  two\r\nlines\r\n\t\t", "  two\r\nlines"},
      {"\n\nabc", "\nabc"},
      {"abc\n\n", "abc\n"},
      {"\n\r x\n\r", " x"},  // LF CR counts as one line break
      {"\r\r x", "\r x"},    // two CRs are two line breaks
      {"  \t x \n", "x "},
      {"\n", ""},
      {"", ""},
  };
  // At each end, spaces and tabs are skipped from the outside in, then one line break if present,
  // then trimming stops: "\r\n  two" loses only the CR LF and keeps its two spaces.
  for (const TTextCase& c : cases) EXPECT_EQ(TrimXMLText(c.in), c.out) << c.in;
}

TEST(XMLText, SameTextFoldsUnicodeCase) {
  EXPECT_TRUE(SameText("Topic", "tOPIC"));
  EXPECT_FALSE(SameText("Topic", "Topics"));
  EXPECT_TRUE(SameText("\xC3\x84rger", "\xC3\xA4RGER"));  // Ärger
  EXPECT_TRUE(SameText("\xE2\x84\xAA", "k"));             // KELVIN SIGN folds to k
  EXPECT_FALSE(SameText("\xC3\xA4", "a"));
  EXPECT_TRUE(
      SameText("\xFF"
               "A",
               "\xFF"
               "a"));  // invalid UTF-8: ASCII folding
  // CaseFoldKey gives equal keys for these two strings, which differ only in letter case.
  EXPECT_EQ(CaseFoldKey("\xC3\x84X"), CaseFoldKey("\xC3\xA4x"));
}

}  // namespace
}  // namespace mv
