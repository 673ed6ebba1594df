// Input from strangers: deep nesting, unterminated constructs at the end of big texts, huge tags.
// These must finish (the test time-out catches a quadratic rescan) and fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "xml/xml_element.h"
#include "xml/xml_errors.h"
#include "xml/xml_filer.h"
#include "xml/xml_text.h"

namespace mv {
namespace {

// Feeds the XML loader with input built by Repeat, which joins count copies of a piece into one
// preallocated string. The tests check that deep nesting, long runs of stray characters, huge tags
// and constructs left open at the end of large texts are handled in linear time and report the
// expected reason and line. The nesting test also writes and copies a million-level tree and lets
// both documents go out of scope to free it.
std::string Repeat(std::string_view piece, std::size_t count) {
  std::string s;
  s.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) s.append(piece);
  return s;
}

TEST(XMLHostileInput, AMillionNestedElementsParseWriteCopyAndFree) {
  constexpr std::size_t kDepth = 1000000;
  const std::string text = Repeat("<a>", kDepth) + "x" + Repeat("</a>", kDepth);
  {
    TXMLDocument doc;
    TXMLFiler::LoadFromText(text, doc);
    std::size_t depth = 0;
    const TXMLElement* e = doc.RootElement();
    while (e != nullptr && e->Kind() == TXMLNodeKind::xnElement) {
      ++depth;
      // Walk the first-child chain, counting element levels until the text node "x" ends it.
      e = e->ChildCount() > 0 ? e->Children(0) : nullptr;
    }
    EXPECT_EQ(depth, kDepth);

    doc.SetWriteDeclaration(false);
    doc.SetIndent(false);
    const std::string written = TXMLFiler::SaveToText(doc);
    EXPECT_EQ(written.size(), kDepth * (5 + 6) + 3);

    TXMLDocument other;
    // The copied top element has the single nested child of the original.
    TXMLElement* copy = other.AddElement("root")->AppendCopy(*doc.RootElement());
    EXPECT_EQ(copy->ChildCount(), 1);
  }  // both documents are freed here without recursion
}

TEST(XMLHostileInput, AMillionUnclosedElementsFailAtTheEnd) {
  TXMLDocument doc;
  try {
    TXMLFiler::LoadFromText(Repeat("<a>\n", 1000000), doc);
    FAIL() << "no error";
  } catch (const EOWXMLException& e) {
    EXPECT_EQ(e.Reason(), "Unexpected end of document");
    EXPECT_EQ(e.Line(), 1000001);
  }
  // Elements read before the error stay in the document, so a root exists.
  EXPECT_NE(doc.RootElement(), nullptr);
}

TEST(XMLHostileInput, UnterminatedConstructAtTheEndOfABigTextFailsOnce) {
  const std::string body = "<m>" + Repeat("<t a=\"1\" b='2'>text &amp; more</t>\n", 150000);  // ~5 MB
  struct TCase {
    const char* tail;
    const char* reason;
  };
  // Comments, CDATA, instructions, quoted values and references without a semicolon opened in the
  // tail all give "Unterminated element"; an empty tail leaves the outer m open.
  const TCase cases[] = {
      {"<!-- open", "Unterminated element"},  {"<![CDATA[ open", "Unterminated element"},
      {"<?pi open", "Unterminated element"},  {"<t a=\"open", "Unterminated element"},
      {"<t a='b", "Unterminated element"},    {"&unknown", "Unterminated element"},
      {"<!DOCTYPE open", "Unterminated DTD"}, {"<!DOCTYPE x [ open", "Unterminated internal DTD"},
      {"<!x", "Unexpected entity"},           {"", "Unexpected end of document"},
  };
  for (const TCase& c : cases) {
    TXMLDocument doc;
    try {
      TXMLFiler::LoadFromText(body + c.tail, doc);
      ADD_FAILURE() << "no error for " << c.tail;
    } catch (const EOWXMLException& e) {
      EXPECT_EQ(e.Reason(), c.reason) << c.tail;
      EXPECT_EQ(e.Line(), 150001) << c.tail;
    }
  }
}

TEST(XMLHostileInput, ManyStrayCharactersAndHugeTagsStayLinear) {
  TXMLDocument doc;
  // Ampersands without a semicolon in a text, references everywhere, quotes in a tag.
  TXMLFiler::LoadFromText("<a>x" + Repeat("&", 3000000) + "</a>", doc);
  // Ampersands without a semicolon stay literal, so all three million remain besides the "x".
  EXPECT_EQ(doc.RootElement()->TextContent().size(), 3000001u);
  TXMLFiler::LoadFromText("<a>x" + Repeat("&#x41;&amp", 300000) + "</a>", doc);
  // Each repeat decodes "&#x41;" to one letter and keeps "&amp" without semicolon as four
  // characters, five in all.
  EXPECT_EQ(doc.RootElement()->TextContent().size(), 1u + 300000u * 5);
  TXMLFiler::LoadFromText("<a " + Repeat("b=\"\" ", 500000) + "/>", doc);
  // The half million attributes share the name b, and a repeated name overwrites, leaving one.
  EXPECT_EQ(doc.RootElement()->Attributes().Count(), 1);
  std::string many = "<a";
  for (int i = 0; i < 200000; ++i) many += " n" + std::to_string(i) + "='v'";
  TXMLFiler::LoadFromText(many + ">" + Repeat("<b/>", 200000) + "</a>", doc);
  EXPECT_EQ(doc.RootElement()->Attributes().Count(), 200000);
  EXPECT_EQ(doc.RootElement()->ChildCount(), 200000);
  // Unfinished "&#" pairs stay literal, keeping all two million characters.
  EXPECT_EQ(UnescapeXML(Repeat("&#", 1000000)).size(), 2000000u);
  // Many comments before a cut-off tag still give false rather than a match.
  EXPECT_FALSE(TXMLFiler::IsOpmlText("<?xml version=\"1.0\"?>" + Repeat("<!-- -->", 500000) + "<opm"));
}

}  // namespace
}  // namespace mv
