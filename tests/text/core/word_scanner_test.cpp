/*
 * Exercises TWordScanner, which splits a text into fields at a set of delimiter characters, keeps
 * quoted runs together and, in strict mode, keeps empty fields. A parameterized table drives most
 * splitting rules through SetDelimiters, SetStrictDelimiters and Scan. Each row checks both the
 * returned count and the field texts. Separate tests cover the quote character, field access past
 * the end, rescans, Join and the IWordScanner interface returned by NewWordScanner.
 */
#include "text/core/word_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
namespace {

// Copies the fields out through Field(i) so a whole scan compares with one vector equality; an
// empty scan yields an empty vector.
std::vector<std::string> FieldsOf(const TWordScanner& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.Count(); ++i) out.emplace_back(s.Field(i));
  return out;
}

struct TScanCase {
  const char* name;
  std::string text;
  std::u32string delimiters;  // empty: the default blank delimiters
  bool strict;
  std::vector<std::string> fields;
};

class WordScannerCases : public ::testing::TestWithParam<TScanCase> {};

TEST_P(WordScannerCases, SplitsIntoFields) {
  const TScanCase& c = GetParam();
  TWordScanner s;
  // Only a non-empty set replaces the defaults, so rows with U"" keep the blank and
  // control-character delimiters the scanner starts with.
  if (!c.delimiters.empty()) s.SetDelimiters(MakeCharSet(c.delimiters));
  s.SetStrictDelimiters(c.strict);
  EXPECT_EQ(s.Scan(c.text), c.fields.size());
  EXPECT_EQ(FieldsOf(s), c.fields);
}

// In strict mode each delimiter ends a field, so "a,,b" gives three fields and "a," gives "a" plus
// an empty last field, yet an empty text gives none. Loose mode drops every empty field, so
// "a,,b," gives two.
INSTANTIATE_TEST_SUITE_P(
    Table, WordScannerCases,
    ::testing::Values(TScanCase{"BlanksSeparate", "  a b\tc \n", U"", false, {"a", "b", "c"}},
                      TScanCase{"ControlCharsAreDelimitersByDefault",
                                "a\x01"
                                "b",
                                U"",
                                false,
                                {"a", "b"}},
                      TScanCase{"Empty", "", U"", false, {}}, TScanCase{"EmptyStrict", "", U",", true, {}},
                      TScanCase{"StrictEmptyMiddle", "a,,b", U",", true, {"a", "", "b"}},
                      TScanCase{"StrictPair", "1,2", U",", true, {"1", "2"}},
                      TScanCase{"StrictTrailing", "a,", U",", true, {"a", ""}},
                      TScanCase{"StrictLeading", ",a", U",", true, {"", "a"}},
                      TScanCase{"LooseSkipsEmpty", "a,,b,", U",", false, {"a", "b"}},
                      TScanCase{"QuotedKeepsDelimiters", "\"a b\" c", U"", false, {"a b", "c"}},
                      // The character behind a closing quote is skipped, whatever it is.
                      TScanCase{"CharAfterClosingQuoteSkipped", "\"a b\"cd e", U"", false, {"a b", "d", "e"}},
                      TScanCase{"UnterminatedQuote", "x \"abc", U"", false, {"x", "abc"}},
                      TScanCase{"DoubledQuoteLoose", "\"\" x", U"", false, {"x"}},
                      TScanCase{"DoubledQuoteStrict", "\"\",x", U",", true, {"", "x"}},
                      TScanCase{"QuotedFieldThenStrictEnd", "\"a\",", U",", true, {"a", ""}},
                      TScanCase{"QuoteInsideField", "ab\"c d", U"", false, {"ab\"c", "d"}},
                      TScanCase{"NoBreakSpaceDelimiter", "a\u00A0b\u00A0\u00A0c", U"\u00A0", false, {"a", "b", "c"}},
                      // U+00C3 is the lead byte of "é" in UTF-8; it must not split that character.
                      TScanCase{
                          "DelimiterIsAWholeCharacter", "\u00E9t\u00C3\u00E9", U"\u00C3", false, {"\u00E9t", "\u00E9"}},
                      TScanCase{"MalformedBytesStayInField", "a\xFF\xFE b", U"", false, {"a\xFF\xFE", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With ' as the quote, the semicolon inside 'a;b' stays in the field, and double quotes become
// ordinary characters kept in the text.
TEST(WordScanner, QuoteCharCanBeChanged) {
  TWordScanner s(MakeCharSet(U";"), U'\'', true);
  ASSERT_EQ(s.Scan("'a;b';\"c\""), 2u);
  EXPECT_EQ(s.Field(0), "a;b");
  EXPECT_EQ(s.Field(1), "\"c\"");
}

// Out-of-range indexes, and first or last access on an empty scan, return empty strings. Fields()
// holds byte offsets into Text(), so "two" starts at 4 with length 3.
TEST(WordScanner, FieldAccessOutsideTheFieldsIsEmpty) {
  TWordScanner s;
  EXPECT_EQ(s.Scan(""), 0u);
  EXPECT_EQ(s.FirstField(), "");
  EXPECT_EQ(s.LastField(), "");
  EXPECT_EQ(s.Field(3), "");
  s.Scan("one two three");
  EXPECT_EQ(s.FirstField(), "one");
  EXPECT_EQ(s.LastField(), "three");
  EXPECT_EQ(s.Field(3), "");
  EXPECT_EQ(s.Text(), "one two three");
  ASSERT_EQ(s.Fields().size(), 3u);
  EXPECT_EQ(s.Fields()[1].start, 4u);
  EXPECT_EQ(s.Fields()[1].length, 3u);
}

TEST(WordScanner, RescanForgetsEarlierFields) {
  TWordScanner s;
  s.Scan("a b c");
  EXPECT_EQ(s.Scan("d"), 1u);
  EXPECT_EQ(s.LastField(), "d");
}

// Join(first, last, trim, separator) joins fields first through last inclusive, and trimming
// strips the blanks around each field. A last index past the end stops at the final field; here
// that field is empty and leaves a trailing "-". First after last yields "".
TEST(WordScanner, Join) {
  TWordScanner s(MakeCharSet(U","), U'"', true);
  ASSERT_EQ(s.Scan(" a , b,c ,"), 4u);
  EXPECT_EQ(s.Join(0, 2, false, "|"), " a | b|c ");
  EXPECT_EQ(s.Join(0, 2, true, "|"), "a|b|c");
  EXPECT_EQ(s.Join(1, 99, true, "-"), "b-c-");
  EXPECT_EQ(s.Join(2, 1, true, "-"), "");
  EXPECT_EQ(s.Join(2, 2, true, "-"), "c");
}

// The factory defaults are loose mode, " as the quote, and a set that holds the space but not the
// comma. The second call passes all three settings, and the trailing | adds an empty last field.
TEST(WordScanner, SharedInterface) {
  std::shared_ptr<IWordScanner> s = NewWordScanner();
  EXPECT_FALSE(s->StrictDelimiters());
  EXPECT_EQ(s->QuoteChar(), U'"');
  EXPECT_TRUE(s->Delimiters().test(0x20));
  EXPECT_FALSE(s->Delimiters().test(','));
  s->SetDelimiters(MakeCharSet(U","));
  s->SetStrictDelimiters(true);
  EXPECT_EQ(s->Scan("1,,3"), 3u);
  EXPECT_EQ(s->Field(1), "");
  EXPECT_EQ(s->Join(0, 2, false, "+"), "1++3");

  std::shared_ptr<IWordScanner> t = NewWordScanner(MakeCharSet(U"|"), U'\'', true);
  EXPECT_EQ(t->Scan("a|'b|c'|"), 3u);
  EXPECT_EQ(t->Field(1), "b|c");
  EXPECT_EQ(t->LastField(), "");
}

}  // namespace
}  // namespace mv
