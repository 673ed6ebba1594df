/*
 * Tests the word wrapper layer by layer. TParagraphWordScanner splits a paragraph into words that
 * keep their trailing blanks. SplitParagraphs groups lines into TTextParagraph objects with
 * list-item and blank-line flags, and TTextParagraph measures words through an ITextMeasurer and
 * produces greedy or balanced lines joined by CR. TWordWrapState captures a whole text's
 * paragraphs once and reflows them for each new width. The automatic wrap picks a width from the
 * ratio of a text's extent to its height. TFakeMeasurer makes the expected lines follow from
 * counting characters, its counters bound the measuring work, and a plain reference wrapper checks
 * the real one on random texts.
 */
#include "text/core/text_wrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fake_measurer.h"

namespace mv {
namespace {

using test::TFakeMeasurer;
using Strings = std::vector<std::string>;

// Copies every word the scanner found, in order, into owned strings for comparison.
Strings WordsOf(const TParagraphWordScanner& s) {
  Strings out;
  for (std::size_t i = 0; i < s.WordCount(); ++i) out.emplace_back(s.Word(i));
  return out;
}

// Splits on CR only, the separator Wrap produces. A trailing CR yields a final empty string, and
// an empty text yields one empty line.
Strings SplitLines(const std::string& text) {
  Strings out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\r', start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// ------------------------------------------------------------------------------------------------
// Words

struct TWordsCase {
  const char* name;
  std::string paragraph;
  Strings words;
};

class ParagraphWords : public ::testing::TestWithParam<TWordsCase> {};

TEST_P(ParagraphWords, Scan) {
  const TParagraphWordScanner s(GetParam().paragraph);
  EXPECT_EQ(WordsOf(s), GetParam().words);
}

// A word ends after a space, a full stop, a colon or a semicolon, or after their CJK full-width
// forms. Blanks and control characters at either end are trimmed, a blank-only word is dropped,
// and CR or CRLF becomes one space. After CJK punctuation a line break adds no space.
INSTANTIATE_TEST_SUITE_P(
    Table, ParagraphWords,
    ::testing::Values(TWordsCase{"Sentence", "Hello, world. Foo", {"Hello, ", "world. ", "Foo"}},
                      TWordsCase{"BreakAfterFullStop", "3.14", {"3.", "14"}},
                      TWordsCase{"ColonSemicolon", "a:b;c", {"a:", "b;", "c"}},
                      TWordsCase{"SpacesStayWithTheirWord", "a   b", {"a   ", "b"}},
                      TWordsCase{"Trimmed", "  \t a b \x01 ", {"a ", "b"}}, TWordsCase{"Empty", "", {}},
                      TWordsCase{"Blank", " \t\x02 ", {}},
                      TWordsCase{"LineBreakBecomesSpace", "one\rtwo\r\nthree", {"one ", "two ", "three"}},
                      TWordsCase{"NoSpaceAfterIdeographicFullStop",
                                 "\u4E00\u4E8C\u3002\r\u4E09\u56DB",
                                 {"\u4E00\u4E8C\u3002", "\u4E09\u56DB"}},
                      TWordsCase{"NoSpaceAfterFullwidthComma", "\u4E00\uFF0C\r\u4E8C", {"\u4E00\uFF0C", "\u4E8C"}},
                      TWordsCase{"CJKPunctuationBreaks",
                                 "\u4F60\u597D\u3001\u4E16\u754C\uFF01\u518D\u89C1\uFF1F\u597D",
                                 {"\u4F60\u597D\u3001", "\u4E16\u754C\uFF01", "\u518D\u89C1\uFF1F", "\u597D"}},
                      TWordsCase{"IdeographicSpaceBreaks", "\u4E00\u3000\u4E8C", {"\u4E00\u3000", "\u4E8C"}},
                      TWordsCase{"FullwidthColonSemicolon", "a\uFF1Ab\uFF1Bc", {"a\uFF1A", "b\uFF1B", "c"}},
                      // Ideographs themselves are no break characters: an unpunctuated run stays one word.
                      TWordsCase{"IdeographsAloneDoNotBreak", "\u4E00\u4E8C\u4E09\u56DB", {"\u4E00\u4E8C\u4E09\u56DB"}},
                      // A lone LF is an ordinary character here (stored texts never hold one).
                      TWordsCase{"LoneLineFeedIsOrdinary", "a\nb c", {"a\nb ", "c"}},
                      TWordsCase{"BlankOnlyWordDropped", "a \x01 b", {"a ", "b"}},
                      TWordsCase{"MalformedBytesKept", "a\xFF b", {"a\xFF ", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Joined(first, last) joins words first through last and drops the white space at the end. A first
// index after last, or a last index past the end, gives an empty string. Text() shows the control
// character gone.
TEST(ParagraphWords, JoinedDropsTrailingWhiteSpace) {
  const TParagraphWordScanner s("a \x01 b, c");
  ASSERT_EQ(s.WordCount(), 3u);
  EXPECT_EQ(s.Joined(0, 1), "a b,");
  EXPECT_EQ(s.Joined(1, 2), "b, c");
  EXPECT_EQ(s.Joined(2, 1), "");
  EXPECT_EQ(s.Joined(0, 9), "");
  EXPECT_EQ(s.Text(), "a b, c");
}

// Tab and hyphen are not break characters. An LF is one here, although the scanner keeps a lone LF
// inside a word.
TEST(BreakCharacters, HasBreakCharacters) {
  EXPECT_TRUE(HasBreakCharacters("a b"));
  EXPECT_TRUE(HasBreakCharacters("a\rb"));
  EXPECT_TRUE(HasBreakCharacters("a\nb"));
  EXPECT_TRUE(HasBreakCharacters("a;b"));
  EXPECT_TRUE(HasBreakCharacters("\u4E00\u3002"));
  EXPECT_FALSE(HasBreakCharacters("abc"));
  EXPECT_FALSE(HasBreakCharacters("a\tb-c"));
  EXPECT_FALSE(HasBreakCharacters("\u4E00\u4E8C"));
  EXPECT_FALSE(HasBreakCharacters(""));
}

// ------------------------------------------------------------------------------------------------
// Paragraphs

struct TSplitCase {
  const char* name;
  std::string text;
  // Per paragraph: its words joined, IsListItem, FollowsBlankLine.
  std::vector<std::tuple<std::string, bool, bool>> paragraphs;
};

class SplitParagraphCases : public ::testing::TestWithParam<TSplitCase> {};

// The IsEmpty check keeps Words from getting WordCount() - 1, which wraps around when there are no
// words.
TEST_P(SplitParagraphCases, Split) {
  std::vector<std::tuple<std::string, bool, bool>> got;
  for (const TTextParagraph& p : SplitParagraphs(GetParam().text))
    got.emplace_back(p.IsEmpty() ? std::string() : std::string(p.Words(0, p.WordCount() - 1)), p.IsListItem(),
                     p.FollowsBlankLine());
  EXPECT_EQ(got, GetParam().paragraphs);
}

// A line starting with '-', '+' or '*' followed by white space or the line end starts a new list
// item. So does a line of digits and a full stop followed by the same. Any other line joins the
// paragraph before it with a space. A run of blank lines, leading ones included, ends a paragraph
// and sets FollowsBlankLine on the next.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitParagraphCases,
    ::testing::Values(
        TSplitCase{"Empty", "", {}}, TSplitCase{"Blank", " \r\t\r\n ", {}},
        TSplitCase{"LinesJoin", "a\rb\nc\r\nd", {{"a b c d", false, false}}},
        TSplitCase{"BlankLineSeparates", "A\r\rB", {{"A", false, false}, {"B", false, true}}},
        TSplitCase{"BlankLinesCollapse", "A\r \r\r\n\rB", {{"A", false, false}, {"B", false, true}}},
        TSplitCase{"LeadingBlankLines", "\r\rA", {{"A", false, true}}},
        TSplitCase{"DashAlone", "x\r-", {{"x", false, false}, {"-", true, false}}},
        TSplitCase{"DashWord", "x\r- y", {{"x", false, false}, {"- y", true, false}}},
        TSplitCase{"DashGlued", "x\r-y", {{"x -y", false, false}}},
        TSplitCase{"PlusAndAsterisk", "+ a\r* b", {{"+ a", true, false}, {"* b", true, false}}},
        TSplitCase{"BulletBeforeNoBreakSpace", "x\r*\u00A0b", {{"x", false, false}, {"*\u00A0b", true, false}}},
        TSplitCase{
            "Numbered", "x\r12.\r12. Item", {{"x", false, false}, {"12.", true, false}, {"12. Item", true, false}}},
        TSplitCase{"DigitsWithoutStop", "x\r12", {{"x 12", false, false}}},
        TSplitCase{"DecimalNumber", "x\r1.5", {{"x 1.5", false, false}}},
        TSplitCase{"StopThenLetter", "x\r1.a", {{"x 1.a", false, false}}},
        TSplitCase{"TextContinuesItem", "- a\rb\r- c", {{"- a b", true, false}, {"- c", true, false}}},
        TSplitCase{"ItemAfterBlankHasBothFlags", "A\r\r- b", {{"A", false, false}, {"- b", true, true}}},
        TSplitCase{"TrailingLineBreak", "A\r", {{"A", false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextParagraph, MeasureNaturalAndNarrowest) {
  TFakeMeasurer m;
  TTextParagraph p("aaaa bb, c", &m);
  p.Measure();
  EXPECT_EQ(p.NaturalWidth(), 10);
  // Words are measured with their trailing spaces: "aaaa " 5, "bb, " 4, "c" 1.
  EXPECT_EQ(p.NarrowestWordWidth(), 1);
}

TEST(TextParagraph, WidthsRoundHalfToEven) {
  // At 2.5 units per character, a one-letter paragraph is 2.5 wide, which rounds to the even
  // neighbour 2.
  TFakeMeasurer m(2.5);
  TTextParagraph p("a", &m);
  p.Measure();
  EXPECT_EQ(p.NaturalWidth(), 2);
  TTextParagraph q("ab c", &m);  // 10, words "ab " 7.5 -> 8, "c" 2.5 -> 2
  q.Measure();
  EXPECT_EQ(q.NaturalWidth(), 10);
  EXPECT_EQ(q.NarrowestWordWidth(), 2);
}

// Without a measurer every width is zero, so everything fits and Wrap keeps the paragraph on one
// line even at width 1.
TEST(TextParagraph, NoMeasurerMeansZeroWidths) {
  TTextParagraph p("aaa bbb ccc");
  p.Measure();
  EXPECT_EQ(p.NaturalWidth(), 0);
  EXPECT_EQ(p.Wrap(1, false), "aaa bbb ccc");
}

struct TGreedyCase {
  const char* name;
  std::string text;
  int width;
  bool listItem;
  bool followsBlank;
  Strings lines;
};

class GreedyCases : public ::testing::TestWithParam<TGreedyCase> {};

TEST_P(GreedyCases, Lines) {
  TFakeMeasurer m;
  TTextParagraph p(GetParam().text, &m);
  p.SetIsListItem(GetParam().listItem);
  p.SetFollowsBlankLine(GetParam().followsBlank);
  EXPECT_EQ(p.GreedyLines(GetParam().width), GetParam().lines);
}

// A line takes as many words as fit within the width, inclusive. A word wider than the width gets
// a line of its own, and zero or negative widths put each word alone. A list item's first line
// holds at least the marker and the next word, even past the width. A paragraph after a blank line
// starts with an empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, GreedyCases,
    ::testing::Values(TGreedyCase{"EqualWidthFits", "aaa bbb ccc ddd", 7, false, false, {"aaa bbb", "ccc ddd"}},
                      TGreedyCase{
                          "OneLessBreaksEarlier", "aaa bbb ccc ddd", 6, false, false, {"aaa", "bbb", "ccc", "ddd"}},
                      TGreedyCase{"AllOnOneLine", "aaa bbb ccc ddd", 100, false, false, {"aaa bbb ccc ddd"}},
                      TGreedyCase{"LongWordAlone", "a verylongword b", 5, false, false, {"a", "verylongword", "b"}},
                      TGreedyCase{"WidthZero", "a b", 0, false, false, {"a", "b"}},
                      TGreedyCase{"NegativeWidth", "a b", -3, false, false, {"a", "b"}},
                      TGreedyCase{"BulletKeepsFirstWord", "- abcdef ghi", 3, true, false, {"- abcdef", "ghi"}},
                      TGreedyCase{"NumberKeepsFirstWord", "12. abcdef", 3, true, false, {"12. abcdef"}},
                      TGreedyCase{"ListItemFitsNormally", "- ab cd", 4, true, false, {"- ab", "cd"}},
                      TGreedyCase{"BlankLineFirst", "aa bb", 2, false, true, {"", "aa", "bb"}},
                      TGreedyCase{"PunctuationBreaks", "one,two.three", 8, false, false, {"one,two.", "three"}},
                      TGreedyCase{"CJK",
                                  "\u4F60\u597D\u3002\u4E16\u754C\u3002\u518D\u89C1",
                                  6,
                                  false,
                                  false,
                                  {"\u4F60\u597D\u3002\u4E16\u754C\u3002", "\u518D\u89C1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextParagraph, GreedyUsesUnroundedWidths) {
  TFakeMeasurer m(1.0);
  m.SetWidth(U'x', 1.4);
  TTextParagraph p("ab xb", &m);  // "ab xb" is 5.4 wide: rounds to 5 but does not fit 5
  EXPECT_EQ(p.GreedyLines(5), (Strings{"ab", "xb"}));
}

TEST(TextParagraph, WrapBalancedEvensTheLines) {
  TFakeMeasurer m;
  TTextParagraph p("aaaa bbbb cccc dddd eeee", &m);
  EXPECT_EQ(p.Wrap(20, false), "aaaa bbbb cccc dddd\reeee");
  // Balancing narrows the width while the line count holds. Greedy gives 19 and 4 units, so lo is
  // 4 and hi is 19. The first mid is 12 (11.5 rounded to even), which needs 3 lines, so lo becomes
  // 12. The next mid is 16 (15.5), which gives 14 and 9 units on 2 lines, so that wrap is kept and
  // hi becomes 16. The gap is now 4, so the search stops.
  EXPECT_EQ(p.Wrap(20, true), "aaaa bbbb cccc\rdddd eeee");
}

// For every width from 8 to 80, the balanced wrap keeps the greedy line count and its widest line
// is never wider. Widths are in bytes, which equal units here.
TEST(TextParagraph, WrapBalancedNeverAddsLines) {
  TFakeMeasurer m;
  const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away.";
  for (int width = 8; width <= 80; ++width) {
    TTextParagraph p(text, &m);
    const Strings greedy = SplitLines(p.Wrap(width, false));
    const Strings balanced = SplitLines(p.Wrap(width, true));
    SCOPED_TRACE(width);
    EXPECT_EQ(balanced.size(), greedy.size());
    std::size_t widest = 0;
    for (const std::string& line : balanced) widest = std::max(widest, line.size());
    std::size_t greedyWidest = 0;
    for (const std::string& line : greedy) greedyWidest = std::max(greedyWidest, line.size());
    EXPECT_LE(widest, greedyWidest);
  }
}

TEST(TextParagraph, WrapEdgeCases) {
  TFakeMeasurer m;
  TTextParagraph empty("  ", &m);
  // A paragraph of blanks only has no words and wraps to nothing.
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Wrap(10, true), "");

  TTextParagraph one("word", &m);
  EXPECT_EQ(one.Wrap(1, true), "word");
  one.SetFollowsBlankLine(true);
  // A single word is never split, even when wider than the width. FollowsBlankLine puts a CR
  // before it.
  EXPECT_EQ(one.Wrap(1, true), "\rword");

  TTextParagraph two("aa bb", &m);
  two.SetFollowsBlankLine(true);
  // When greedy lines already each hold one word, balancing changes nothing. On one line there is
  // nothing to balance.
  EXPECT_EQ(two.Wrap(2, false), "\raa\rbb");
  EXPECT_EQ(two.Wrap(2, true), "\raa\rbb");
  EXPECT_EQ(two.Wrap(100, true), "\raa bb");
}

// A balanced wrap repeats the greedy pass up to 20 times; no string may be measured twice.
TEST(TextParagraph, BalancedWrapMeasuresEachStringOnce) {
  std::string text;
  // Three hundred distinct words, with a comma after every seventh, so no two words or joined runs
  // of words are the same string.
  for (int i = 0; i < 300; ++i) text += "w" + std::to_string(i) + (i % 7 == 0 ? ", " : " ");
  TFakeMeasurer m;
  TTextParagraph p(text, &m);
  // Recording starts before Measure, so its strings count too. The repeated width 40 must be
  // answered without measuring anything again.
  m.RecordStrings(true);
  p.Measure();
  for (const int width : {40, 61, 97, 40}) p.Wrap(width, true);
  std::set<std::string> seen;
  for (const std::string& s : m.Measured()) EXPECT_TRUE(seen.insert(s).second) << "measured twice: " << s;
}

// Finding a line's end must not measure every prefix of the line: on a long single line that
// would be quadratic.
TEST(TextParagraph, MeasuringWorkStaysNearLinear) {
  std::string text;
  for (int i = 0; text.size() < TTextParagraph::kExactMeasureLimit - 20; ++i) text += "w" + std::to_string(i) + " ";
  TFakeMeasurer m;
  TTextParagraph p(text, &m);
  p.Measure();
  const std::int32_t natural = p.NaturalWidth();
  // The counts are cleared after Measure, so only the wrap's own measuring is counted.
  m.ResetCounts();
  // A width of a third of the natural width gives three lines, or four because lines can end short
  // of the width.
  const Strings lines = SplitLines(p.Wrap(natural / 3, true));
  EXPECT_GE(lines.size(), 3u);
  EXPECT_LE(lines.size(), 4u);
  // The bound allows 64 measured bytes per text byte. Measuring every prefix of a line would grow
  // with the square of the line length.
  EXPECT_LT(m.MeasuredBytes(), 64 * text.size());
}

// Greedy lines are as full as they can be, in both measuring modes.
void ExpectGreedyMaximal(TTextParagraph& p, int width, TFakeMeasurer& m) {
  // The check matches each line to a run of the paragraph's words and then tests that the run is
  // full.
  const Strings lines = p.GreedyLines(width);
  std::size_t word = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Count the line's words by walking the paragraph's words.
    std::size_t last = word;
    while (last < p.WordCount() && std::string(p.Words(word, last)) != lines[i]) ++last;
    ASSERT_LT(last, p.WordCount()) << "line " << i << " is not a run of words";
    const double w = m.TextWidth(lines[i]);
    // A single word may overflow the width, so only lines of two or more words must fit.
    if (last > word) {
      EXPECT_LE(w, width);
    }
    // Adding the next word must overflow; otherwise the line was not full.
    if (last + 1 < p.WordCount()) {
      EXPECT_GT(m.TextWidth(p.Words(word, last + 1)), width);
    }
    word = last + 1;
  }
  // Every word must appear exactly once across the lines.
  EXPECT_EQ(word, p.WordCount());
}

TEST(TextParagraph, LongParagraphsWrapLikeShortOnes) {
  // The second size is three times kExactMeasureLimit, so the paragraph is well past that limit.
  for (const std::size_t size : {std::size_t{2000}, TTextParagraph::kExactMeasureLimit * 3}) {
    std::string text;
    // Words of 1 to 9 repeated letters, with a full stop after every fifth starting at the first,
    // so spaces and full stops both act as breaks.
    for (int i = 0; text.size() < size; ++i) text += std::string(1 + i % 9, 'a' + i % 26) + (i % 5 ? " " : ". ");
    TFakeMeasurer m;
    TTextParagraph p(text, &m);
    p.Measure();
    EXPECT_EQ(p.NaturalWidth(), static_cast<std::int32_t>(text.size() - 1));  // the trailing space is trimmed
    for (const int width : {1, 12, 50, 333}) {
      SCOPED_TRACE(size);
      SCOPED_TRACE(width);
      ExpectGreedyMaximal(p, width, m);
    }
  }
}

// The wrapping rules written out the plain way (every prefix measured), to check the searching
// implementation against on texts of characters of different widths.
std::string RefJoin(const Strings& lines) {
  // Lines are joined with CR, then every trailing byte up to 0x20 is stripped, so an empty last
  // line or trailing blanks leave nothing.
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r" : "") + lines[i];
  while (!out.empty() && static_cast<unsigned char>(out.back()) <= 0x20) out.pop_back();
  return out;
}

// From word b, the line grows one word at a time and stops at the first overflow. e is the last
// word that fitted, or b itself when even one word is too wide, and with no overflow e runs to the
// last word. A list item's first line is then stretched to two words.
Strings RefGreedy(const TTextParagraph& p, double width, TFakeMeasurer& m) {
  Strings lines;
  if (p.FollowsBlankLine()) lines.emplace_back();
  const std::size_t n = p.WordCount();
  std::size_t b = 0;
  while (b < n) {
    std::size_t e = n - 1;
    for (std::size_t d = b; d < n; ++d) {
      if (m.TextWidth(p.Words(b, d)) > width) {
        e = d == b ? b : d - 1;
        break;
      }
    }
    if (p.IsListItem() && b == 0 && e == 0 && n > 1) e = 1;
    lines.emplace_back(p.Words(b, e));
    b = e + 1;
  }
  return lines;
}

// Balanced mode starts from the greedy lines. It sets lo to the narrowest rounded line or the
// width, whichever is less, and hi to the widest. Then it bisects for up to 20 rounds while hi -
// lo exceeds 5: a trial with more lines raises lo, otherwise the trial becomes the answer and
// lowers hi.
std::string RefWrap(const TTextParagraph& p, int width, bool balanced, TFakeMeasurer& m) {
  if (p.WordCount() == 0) return "";
  // One word is returned whole, after a CR when the paragraph follows a blank line, whatever the
  // width.
  if (p.WordCount() == 1) return (p.FollowsBlankLine() ? "\r" : "") + std::string(p.Word(0));
  Strings best = RefGreedy(p, width, m);
  const std::size_t n = best.size();
  if (!balanced || n <= 1) return RefJoin(best);
  long lo = width;
  long hi = -1000000;
  for (const std::string& line : best) {
    // Widths are rounded to nearest with ties to even under the default rounding mode, so 2.5
    // gives 2 and 7.5 gives 8.
    const long w = std::lround(std::nearbyint(m.TextWidth(line)));
    lo = std::min(lo, w);
    hi = std::max(hi, w);
  }
  for (int round = 0; hi - lo > 5 && round < 20; ++round) {
    // The midpoint is rounded the same way: 11.5 becomes 12 and 15.5 becomes 16.
    const long mid = std::lround(std::nearbyint((lo + hi) / 2.0));
    Strings trial = RefGreedy(p, static_cast<double>(mid), m);
    if (trial.size() > n) {
      lo = mid;
    } else {
      best = trial;
      hi = mid;
    }
  }
  return RefJoin(best);
}

TEST(TextParagraph, WrapMatchesThePlainRules) {
  TFakeMeasurer m;
  // Fractional, unequal widths make both the rounding and the unrounded greedy comparison matter.
  m.SetWidth(U'i', 0.4);
  m.SetWidth(U'm', 1.7);
  m.SetWidth(U'W', 2.25);
  m.SetWidth(U' ', 0.6);
  m.SetWidth(U'\u5B57', 2.0);
  const std::vector<std::string> pieces = {"a",      "i",  "m",  "W",  "\u5B57", "b", "c", " ", " ", " ", ", ", ". ",
                                           "\u3002", "ii", "mm", "WW", ":",      ";", "x", "y", " ", " ", "- "};
  // A fixed seed, so every run tests the same 60 texts.
  std::mt19937 random(12345);
  for (int sample = 0; sample < 60; ++sample) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    for (const bool listItem : {false, true}) {
      TTextParagraph p(text, &m);
      p.SetIsListItem(listItem);
      // Every third sample follows a blank line.
      p.SetFollowsBlankLine(sample % 3 == 0);
      // The step is 1 + width / 10, so widths run densely at first and sparsely later. -1 covers a
      // negative width, where the integer division gives a step of 1.
      for (int width = -1; width <= 70; width += 1 + width / 10) {
        for (const bool balanced : {false, true}) {
          SCOPED_TRACE(text + " @" + std::to_string(width) + (balanced ? " balanced" : " greedy"));
          // ASSERT stops at the first mismatch, and the scoped trace shows its text, width and
          // mode.
          ASSERT_EQ(p.Wrap(width, balanced), RefWrap(p, width, balanced, m));
        }
      }
    }
  }
}

// ------------------------------------------------------------------------------------------------
// Wrap state

TEST(WordWrapState, CapturesParagraphWidths) {
  TFakeMeasurer m;
  // Minimum width 3 and wrap width 11.4, which reads back as 11.
  TWordWrapState s("aaaa bb\r\rcccccc d", &m, 3.0, 11.4);
  // Creating a state measures each paragraph once; single words only when MinWrapWidth is asked.
  EXPECT_EQ(m.Calls(), 2u);
  EXPECT_TRUE(s.Captured());
  EXPECT_EQ(s.Paragraphs().size(), 2u);
  EXPECT_EQ(s.MinimumWidth(), 3);
  EXPECT_EQ(s.WrapWidth(), 11);
  EXPECT_EQ(s.MaxWrapWidth(), 8);  // "cccccc d"
  EXPECT_EQ(s.MinWrapWidth(), 3);  // narrowest words are 2 and 1, raised to the minimum
  TWordWrapState wide("aaaaaaa bbbbbb", &m, 3.0, 0);
  EXPECT_EQ(wide.MinWrapWidth(), 6);  // the narrower word "bbbbbb" of the only paragraph
}

TEST(WordWrapState, WrappedTextKeepsOneBlankLineBetweenParagraphs) {
  TFakeMeasurer m;
  // Blank lines at the start and end are dropped, and any run of them between paragraphs becomes
  // exactly one empty line. A list item right after a paragraph gets no blank line.
  TWordWrapState s("\r\r  aa bb\r\r\r\rcc dd\r- ee ff\r\r", &m, 1.0, -1);
  ASSERT_EQ(s.SetWrapWidth(100, false, ""), std::optional<std::string>("aa bb\r\rcc dd\r- ee ff"));
  EXPECT_EQ(s.SetWrapWidth(2, false, ""), std::optional<std::string>("aa\rbb\r\rcc\rdd\r- ee\rff"));
}

TEST(WordWrapState, EmptyAndBlankTexts) {
  TFakeMeasurer m;
  // None of these has a word, so nothing is captured and both width limits fall back to the
  // minimum width given, 10.
  for (const char* text : {"", "   ", "\r\r", "\t \r \x01"}) {
    TWordWrapState s(text, &m, 10, 0);
    EXPECT_TRUE(s.Paragraphs().empty());
    EXPECT_EQ(s.WrappedText(), "");
    EXPECT_EQ(s.MaxWrapWidth(), 10);
    EXPECT_EQ(s.MinWrapWidth(), 10);
  }
}

TEST(WordWrapState, SetWrapWidth) {
  TFakeMeasurer m;
  const std::string original = "aaa bbb ccc ddd";
  // SetWrapWidth takes the new width, the balanced flag and the current text. It returns the text
  // to store, or nullopt when the width does not change or the reflow equals the current text.
  TWordWrapState s(original, &m, 4.0, 15);
  // The current width again: nothing happens.
  EXPECT_EQ(s.SetWrapWidth(15, false, original), std::nullopt);
  // Below the line height: raised to it.
  const auto narrow = s.SetWrapWidth(1, false, original);
  EXPECT_EQ(s.WrapWidth(), 4);
  ASSERT_TRUE(narrow.has_value());
  EXPECT_EQ(*narrow, "aaa\rbbb\rccc\rddd");
  EXPECT_EQ(s.SetWrapWidth(3, false, *narrow), std::nullopt);  // also 4 after raising
  // Back and forth without loss: the captured paragraphs are reflowed, not the last result.
  EXPECT_EQ(s.SetWrapWidth(7, false, *narrow), std::optional<std::string>("aaa bbb\rccc ddd"));
  EXPECT_EQ(s.SetWrapWidth(100, true, "aaa bbb\rccc ddd"), std::optional<std::string>(original));
  EXPECT_TRUE(s.Balanced());
  // -1 clears the width and leaves the text alone.
  EXPECT_EQ(s.SetWrapWidth(-1, false, original), std::nullopt);
  EXPECT_EQ(s.WrapWidth(), -1);
  EXPECT_FALSE(s.Balanced());
  // A width that gives the current text returns nothing to store.
  EXPECT_EQ(s.SetWrapWidth(50, false, original), std::nullopt);
  EXPECT_EQ(s.WrapWidth(), 50);
}

TEST(WordWrapState, TooLongTextsAreLeftAlone) {
  TFakeMeasurer m;
  const std::string text(TWordWrapState::kMaxWrapTextBytes + 1, 'a');
  std::string spaced = text;
  // A space every sixth byte gives the text break characters, so only its size keeps it from being
  // wrapped.
  for (std::size_t i = 5; i < spaced.size(); i += 6) spaced[i] = ' ';
  // Above kMaxWrapTextBytes nothing is captured or measured. The requested width is still
  // recorded.
  TWordWrapState s(spaced, &m, 10, 1e9);
  EXPECT_FALSE(s.Captured());
  EXPECT_EQ(s.SetWrapWidth(100, true, spaced), std::nullopt);
  EXPECT_EQ(s.WrapWidth(), 100);
  EXPECT_EQ(m.Calls(), 0u);
  EXPECT_EQ(WrapTextToWidth(spaced, &m, 10, 1e9, 100, false), std::nullopt);
  // The one-shot helpers also give no result for such a text.
  EXPECT_EQ(AutoWordWrapText({spaced, 1e9, 20, 20, &m}, true), std::nullopt);
}

// The largest text that is still reflowed, as one line of words: it must wrap with a bounded
// amount of measuring.
TEST(WordWrapState, LargestTextWrapsWithBoundedWork) {
  std::string text;
  text.reserve(TWordWrapState::kMaxWrapTextBytes);
  // Words are added until the text is within 16 bytes of kMaxWrapTextBytes, so it is still
  // captured.
  for (int i = 0; text.size() + 16 < TWordWrapState::kMaxWrapTextBytes; ++i) text += "w" + std::to_string(i) + " ";
  TFakeMeasurer m;
  const auto wrapped = WrapTextToWidth(text, &m, 10, static_cast<double>(text.size()), 500, true);
  ASSERT_TRUE(wrapped.has_value());
  for (const std::string& line : SplitLines(*wrapped)) EXPECT_LE(line.size(), 500u);
  // All measuring, the balanced search included, stays under four bytes per text byte.
  EXPECT_LT(m.MeasuredBytes(), 4 * text.size());
}

// ------------------------------------------------------------------------------------------------
// Automatic word wrap

std::string Repeat(const std::string& word, int count) {
  std::string out;
  // Joins count copies with single spaces. At one unit per character that is count * (size + 1) -
  // 1 units, for example 59 for ten copies of "abcde".
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
  return out;
}

TEST(AutoWordWrap, AimsAtLinesFromTheRatio) {
  TFakeMeasurer m(10);
  // 60 characters, 600 units wide, 20 high: ratio 30, 3 lines, width 1.2 / 3 * 600.
  const std::string text = Repeat("abcde", 10) + std::string(" xxxxxxxx");
  ASSERT_EQ(text.size(), 68u);
  TAutoWrapInput in{text, 600, 20, 20, &m};
  EXPECT_EQ(AutoWordWrapWidth(in, false), 240);
  const auto wrapped = AutoWordWrapText(in, false);
  ASSERT_TRUE(wrapped.has_value());
  // At 10 units per character, a 240-unit line holds at most 24 characters.
  for (const std::string& line : SplitLines(*wrapped)) EXPECT_LE(line.size(), 24u);
  EXPECT_EQ(SplitLines(*wrapped).size(), 3u);
}

TEST(AutoWordWrap, RatioThreshold) {
  TFakeMeasurer m;
  TAutoWrapInput in{"a b c d e f", 140, 10, 10, &m};
  EXPECT_EQ(AutoWordWrapWidth(in, false), std::nullopt);  // exactly 14
  in.textExtentWidth = 141;
  // 141 / 10 = 14.1, just over the threshold of 14. It rounds to 14, and 14 div 30 + 2 gives 2
  // lines.
  EXPECT_EQ(AutoWordWrapWidth(in, false), 85);  // round(1.2 / 2 * 141)
}

TEST(AutoWordWrap, StopsEarly) {
  TFakeMeasurer m;
  // There is no result, forced or not, when the height is zero or NaN, the text is blank, or it
  // has no break character to wrap at.
  const std::vector<std::pair<const char*, TAutoWrapInput>> cases = {
      {"no height", {"a b c", 500, 0, 10, &m}},
      {"height is NaN", {"a b c", 500, std::nan(""), 10, &m}},
      {"blank", {"   \t ", 500, 10, 10, &m}},
      {"no break characters", {"abcdefghijklmnop", 500, 10, 10, &m}},
      {"no break characters in CJK", {"\u4E00\u4E8C\u4E09\u56DB", 500, 10, 10, &m}},
  };
  for (const auto& [name, in] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(AutoWordWrapWidth(in, false), std::nullopt);
    EXPECT_EQ(AutoWordWrapWidth(in, true), std::nullopt);
    EXPECT_EQ(AutoWordWrapText(in, true), std::nullopt);
  }
}

TEST(AutoWordWrap, LineBreakStopsOnlyWithoutForce) {
  TFakeMeasurer m;
  const std::string text = Repeat("abcd", 20) + "\r\r" + Repeat("efgh", 20);
  TAutoWrapInput in{text, 99, 2, 4, &m};  // ratio 49.5
  // A ratio of 49.5 is over the threshold, but the text already holds line breaks, so without
  // force nothing is wrapped.
  EXPECT_EQ(AutoWordWrapWidth(in, false), std::nullopt);
  // Forced: the widest paragraph (99) over max(line height, 6) is 16.5, which rounds to 16: 2 lines.
  EXPECT_EQ(AutoWordWrapWidth(in, true), 59);  // round(1.2 / 2 * 99) = round(59.4)
  const auto wrapped = AutoWordWrapText(in, true);
  ASSERT_TRUE(wrapped.has_value());
  const Strings lines = SplitLines(*wrapped);
  // These lines match a balanced wrap at 59. Greedy at 59 puts twelve words (59 units) first and
  // eight after. The bisection then tries 49, where ten words of 49 units fill each line, and then
  // 44, which needs a third line, so it stops.
  EXPECT_EQ(lines, (Strings{Repeat("abcd", 10), Repeat("abcd", 10), "", Repeat("efgh", 10), Repeat("efgh", 10)}));
}

TEST(AutoWordWrap, ForcedUsesLineHeightForTheRatio) {
  TFakeMeasurer m;
  const std::string text = Repeat("abcdefghi", 90);  // 899 wide
  // 899 / 10 = 89.9 -> 90 div 30 + 2 = 5 lines.
  EXPECT_EQ(AutoWordWrapWidth({text, 1, 1, 10, &m}, true), 216);  // round(1.2 / 5 * 899) = round(215.76)
}

TEST(AutoWordWrap, ForcedWrapOfAnAlreadyWrappedTextChangesNothing) {
  TFakeMeasurer m;
  const std::string text = Repeat("abcd", 30);
  TAutoWrapInput in{text, 149, 1, 10, &m};
  const auto once = AutoWordWrapText(in, true);
  ASSERT_TRUE(once.has_value());
  // The wrapped text keeps its widest paragraph, so the same width comes out again.
  const Strings lines = SplitLines(*once);
  EXPECT_GT(lines.size(), 1u);
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  // The wrapped text is offered again with its widest line as the extent and ten units per line as
  // the height, as it would be laid out. It must produce no change.
  TAutoWrapInput again{*once, static_cast<double>(widest), 10.0 * lines.size(), 10, &m};
  EXPECT_EQ(AutoWordWrapText(again, true), std::nullopt);
}

TEST(WrapTextToWidth, GreedyReflowOfALoadedWidth) {
  TFakeMeasurer m;
  // At width 20, greedy fits four 4-letter words (19 units) on the first line and leaves the fifth
  // alone.
  EXPECT_EQ(WrapTextToWidth("aaaa bbbb cccc dddd eeee", &m, 1, 24, 20, false),
            std::optional<std::string>("aaaa bbbb cccc dddd\reeee"));
  EXPECT_EQ(WrapTextToWidth("aaaa bbbb", &m, 1, 9, 9, false), std::nullopt);    // width unchanged
  EXPECT_EQ(WrapTextToWidth("aaaa bbbb", &m, 1, 9, 100, false), std::nullopt);  // text unchanged
}

}  // namespace
}  // namespace mv
