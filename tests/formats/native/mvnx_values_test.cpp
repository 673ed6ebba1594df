// Value encodings of the native format.
#include "formats/native/mvnx_values.h"

#include <gtest/gtest.h>

#include "xml/xml_element.h"
#include "xml/xml_filer.h"
#include "xml/xml_text.h"

namespace mv {
namespace {

TEST(TopicTextEscape, WritesLineBreaksAndBackslashesAsEscapes) {
  const struct {
    const char* model;
    const char* written;
  } cases[] = {
      {"plain", "plain"}, {"a\rb", "a\\Nb"},        {"a\r\nb", "a\\Nb"},
      {"a\nb", "a\\Nb"},  {"C:\\dir", "C:\\\\dir"}, {"\\N is not a break", "\\\\N is not a break"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeTopicText(c.model), c.written) << c.model;
}

TEST(TopicTextEscape, ReadsEscapesBack) {
  const struct {
    const char* written;
    const char* model;
  } cases[] = {
      {"a\\Nb", "a\rb"},
      {"a\\Lb", "a\nb"},
      {"a\\\\b", "a\\b"},
      {"a\\xb", "axb"},              // any other escaped character stands for itself
      {"trailing\\", "trailing\\"},  // a backslash at the very end stays
      {"v\vt", "vt"},                // vertical tabs are dropped
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeTopicText(c.written), c.model) << c.written;
  for (const char* text : {"one\rtwo", "back\\slash\\", "\\N\\L", "mixed \\ and \r and \\\\"})
    EXPECT_EQ(UnescapeTopicText(EscapeTopicText(text)), text);
}

TEST(TopicTextEscape, ProtectsOnlySequencesASecondDecodingWouldChange) {
  const struct {
    const char* text;
    const char* protectedText;
  } cases[] = {
      {"AT&T", "AT&T"},       {"a & b", "a & b"},     {"&lt;tag&gt;", "&amp;lt;tag&amp;gt;"},
      {"&AMP;", "&amp;AMP;"}, {"&#65;", "&amp;#65;"}, {"&#X41;", "&#X41;"},  // upper-case X is no reference
      {"&nbsp;", "&nbsp;"},
      // Only the "&" that starts the changed sequence, not one before it.
      {"&x&amp;", "&x&amp;amp;"},
      {"&#0000065;", "&amp;#0000065;"},
      {"&#99999999999;", "&#99999999999;"},  // out of range: decoding keeps it
      {"&#xD800;", "&amp;#xD800;"},          // a lone surrogate decodes to U+FFFD
      {"&#x41", "&#x41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProtectEntities(c.text), c.protectedText) << c.text;
    EXPECT_EQ(UnescapeXML(ProtectEntities(c.text)), c.text) << c.text;
  }
}

TEST(TopicTextEscape, ProtectingManyAmpersandsWalksTheTextOnce) {
  // Each "&" used to be judged by decoding everything up to the next ";": a topic text of
  // ampersands took time quadratic in its length.
  const std::string ampersands = std::string(200000, '&') + ";";
  EXPECT_EQ(ProtectEntities(ampersands), ampersands);
  std::string references;
  for (int i = 0; i < 50000; ++i) references += "&#" + std::to_string(i % 90 + 32) + ";&";
  const std::string written = ProtectEntities(references);
  EXPECT_EQ(UnescapeXML(written), references);
}

TEST(DateEncoding, DayMonthYearAndCalendarChecks) {
  const auto date = DateFromText("02-03-2026");
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(DateToText(*date), "02-03-2026");
  EXPECT_EQ(*DateFromText("30-12-1899"), 0.0);
  EXPECT_EQ(*DateFromText("31-12-1899"), 1.0);
  EXPECT_EQ(DateToText(45000.75), DateToText(45000));  // the time of day is not part of a date
  for (const char* bad : {"", "2026-03-02x", "29-02-2023", "31-04-2026", "1-2", "1-2-3-4", "aa-bb-cccc", "00-01-2020",
                          "01-13-2020", "01-01-0", "01--01-2020"})
    EXPECT_FALSE(DateFromText(bad).has_value()) << bad;
  EXPECT_TRUE(DateFromText("29-02-2024").has_value());
  EXPECT_TRUE(DateFromText("1-1-2020").has_value());  // leading zeros are not required
  // Values no file could hold are written as the nearest date that can be.
  EXPECT_EQ(DateToText(1e300), "31-12-9999");
  EXPECT_EQ(DateToText(-1e300), "01-01-0001");
}

TEST(DocumentGuid, RefusesBlankAndFileNameUnsafeValues) {
  EXPECT_TRUE(IsUsableDocumentGuid("5F0C2A3B7D9E4C1AB2D3E4F5A6B7C8D9"));
  EXPECT_TRUE(IsUsableDocumentGuid("any-name_like.this"));
  for (const char* bad : {"", "   ", "a\"b", "a*b", "a/b", "a:b", "a<b", "a>b", "a?b", "a\\b", "a|b", "a\tb"})
    EXPECT_FALSE(IsUsableDocumentGuid(bad)) << bad;
}

TEST(Generators, NamesMatchWithoutCase) {
  EXPECT_EQ(GeneratorFromName("MapvaneOSX"), mgOSX);
  EXPECT_EQ(GeneratorFromName("mapvaneosxn"), mgOSXN);
  EXPECT_EQ(GeneratorFromName("MAPVANETOUCH"), mgTouch);
  EXPECT_EQ(GeneratorFromName("MapvaneWin32"), mgWin32);
  EXPECT_EQ(GeneratorFromName("MapvaneAndroid"), mgAndroid);
  EXPECT_EQ(GeneratorFromName("Other"), mgUnknown);
  EXPECT_EQ(GeneratorFromName(""), mgUnknown);
}

TEST(ColorElements, ComponentsNoneAndIncompleteElements) {
  TXMLDocument doc;
  TXMLFiler::LoadFromText(
      R"(<c><full r="1" g="2" b="3"/><none none="True" r="1"/><part r="1" g="2"/><bad r="x" g="2" b="3"/>)"
      R"(<big r="300" g="-4" b="255"/><nonefalse none="False"/></c>)",
      doc);
  const TXMLElement& c = *doc.RootElement();
  EXPECT_EQ(ReadColor(c, "full"), RGBColor(1, 2, 3));
  EXPECT_EQ(ReadColor(c, "FULL"), RGBColor(1, 2, 3));
  EXPECT_EQ(ReadColor(c, "none"), clNone);
  EXPECT_FALSE(ReadColor(c, "part").has_value());
  EXPECT_FALSE(ReadColor(c, "bad").has_value());
  EXPECT_FALSE(ReadColor(c, "nonefalse").has_value());
  EXPECT_FALSE(ReadColor(c, "missing").has_value());
  EXPECT_EQ(ReadColor(c, "big"), RGBColor(255, 0, 255));

  TXMLDocument out;
  TXMLElement& e = *out.AddElement("e");
  WriteColor(e, "a", RGBColor(10, 20, 30));
  WriteColor(e, "b", clNone);
  WriteColor(e, "c", clDefault);
  EXPECT_EQ(TXMLFiler::ElementToText(e, 0),
            "<e>\r\n\t<a r=\"10\" g=\"20\" b=\"30\"/>\r\n\t<b none=\"True\"/>\r\n</e>\r\n");
}

}  // namespace
}  // namespace mv
