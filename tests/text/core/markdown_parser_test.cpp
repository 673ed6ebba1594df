/*
 * Checks the markdown marker filter and the text-format helpers around it. A table of inputs and
 * expected shown texts drives RemoveMarkdown, and ParseMarkdownSpans is checked for the kinds and
 * byte positions it reports. The fixture tests flip the process-wide filtering switch of
 * TMarkDownProperties and watch its change handlers. The fixture saves the switch before each test
 * and puts it back after, so a test that changes it leaves later tests unaffected. The last tests
 * cover format names, name lookup with a fallback, and the plain text taken from notes of each
 * format.
 */
#include "text/core/markdown_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/text_formats.h"

namespace mv {
namespace {

// Leaves the process-wide switch as it found it.
class MarkdownTest : public ::testing::Test {
 protected:
  // The switch is shared by the whole process, so it is read fresh before every test body.
  void SetUp() override { m_saved = TMarkDownProperties::Instance().MarkDownFilteringEnabled(); }
  void TearDown() override { TMarkDownProperties::Instance().SetMarkDownFilteringEnabled(m_saved); }

 private:
  bool m_saved = true;
};

// One table row. name becomes the gtest parameter name through the lambda at the end of the
// instantiation, text is the input, and shown is the expected RemoveMarkdown result.
struct TFilterCase {
  const char* name;
  std::string text;
  std::string shown;
};

class MarkdownFilterCases : public ::testing::TestWithParam<TFilterCase> {};

TEST_P(MarkdownFilterCases, RemovesMatchedMarkers) {
  EXPECT_EQ(RemoveMarkdown(GetParam().text), GetParam().shown);
}

// The rows follow one rule. A marker opens a span when it is not followed by white space. It
// closes a pending opener of its kind when it is not preceded by white space. So "a * b" keeps its
// asterisk, and in "5*3" the asterisk opens a span that nothing closes. Carets and commas count
// only when doubled.
INSTANTIATE_TEST_SUITE_P(
    Table, MarkdownFilterCases,
    ::testing::Values(TFilterCase{"Bold", "*bold*", "bold"}, TFilterCase{"InsideWord", "a_b_c", "abc"},
                      TFilterCase{"BlankOnBothSides", "a * b", "a * b"}, TFilterCase{"Arithmetic", "5*3", "5*3"},
                      // Each asterisk is judged alone: open, close, open, close.
                      TFilterCase{"DoubledAsterisks", "**x**", "x"}, TFilterCase{"Strike", "~~gone~~ now", "gone now"},
                      TFilterCase{"SingleTilde", "~a~", "a"}, TFilterCase{"TildeRun", "~~~a~~~", "a"},
                      TFilterCase{"Raised", "x^^2^^", "x2"}, TFilterCase{"Lowered", "H,,2,,O", "H2O"},
                      TFilterCase{"SingleCaretIsText", "a^b^c", "a^b^c"},
                      TFilterCase{"SingleCommaIsText", "1,5,7", "1,5,7"}, TFilterCase{"Nested", "*a _b_ c*", "a b c"},
                      TFilterCase{"Crossed", "*a _b* c_", "a b c"},
                      // A newer opener replaces an older one of its kind.
                      TFilterCase{"NewerOpenerWins", "*a *b*", "*a b"},
                      // An opener followed by white space clears the pending one.
                      TFilterCase{"BlankAfterClears", "*a* b* c*", "a b* c*"},
                      TFilterCase{"UnmatchedStays", "*open only", "*open only"},
                      TFilterCase{"ClosingWithoutOpener", "word* rest", "word* rest"},
                      TFilterCase{"NoBreakSpaceIsBlank", "x\u00A0*a*", "x\u00A0a"},
                      TFilterCase{"NoBreakSpaceBothSides", "*a\u00A0*", "*a\u00A0*"},
                      TFilterCase{"NextLineIsBlank", "*a\u0085*", "*a\u0085*"},
                      // U+0145 ends with the byte 0x85 too, but it is a letter.
                      TFilterCase{"LetterEndingInByte85", "*a\u0145*", "a\u0145"},
                      TFilterCase{"LineBreaksAreBlank", "*a\r*", "*a\r*"},
                      TFilterCase{"MultiByteContent", "_\u00FCber_", "\u00FCber"}, TFilterCase{"Empty", "", ""},
                      // The second asterisk is not preceded by white space, so it closes the first.
                      TFilterCase{"OnlyMarkers", "**", ""}, TFilterCase{"ThreeMarkers", "***", "*"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarkdownSpans, PositionsAndKinds) {
  // The second and third numbers are the byte offsets where the opening and closing markers start.
  // In "a_b_c" the underscores sit at 1 and 3, the tilde pairs start at 6 and 9, and the asterisks
  // sit at 12 and 14. The first number differs by kind: 1 for the asterisk, 2 for the underscore
  // and 4 for the tilde pair.
  const std::vector<TMarkdownSpanNode> spans = ParseMarkdownSpans("a_b_c ~~d~~ *e*");
  const std::vector<TMarkdownSpanNode> expected = {{2, 1, 3}, {4, 6, 9}, {1, 12, 14}};
  EXPECT_EQ(spans, expected);
}

TEST_F(MarkdownTest, FilteringSwitch) {
  TMarkDownProperties& props = TMarkDownProperties::Instance();
  props.SetMarkDownFilteringEnabled(false);
  // With filtering off, both FilterMarkdown and DisplayText for markdown return the input
  // unchanged.
  EXPECT_EQ(FilterMarkdown("*bold*"), "*bold*");
  EXPECT_EQ(DisplayText("*bold*", TTextFormat::Markdown), "*bold*");
  props.SetMarkDownFilteringEnabled(true);
  EXPECT_EQ(FilterMarkdown("*bold*"), "bold");
  EXPECT_EQ(DisplayText("*bold*", TTextFormat::Markdown), "bold");
  // Plain text is shown as stored, whatever the switch says.
  EXPECT_EQ(DisplayText("*bold*", TTextFormat::Plain), "*bold*");
}

// Setting the value the switch already has calls no handler. A real change calls every registered
// handler once, and a removed handler is not called again.
TEST_F(MarkdownTest, ChangeHandlersHearRealChangesOnly) {
  TMarkDownProperties& props = TMarkDownProperties::Instance();
  props.SetMarkDownFilteringEnabled(true);
  int a = 0;
  int b = 0;
  const int idA = props.AddChangeHandler([&] { ++a; });
  const int idB = props.AddChangeHandler([&] { ++b; });
  // The switch is already on, so this call is not a change.
  props.SetMarkDownFilteringEnabled(true);
  EXPECT_EQ(a, 0);
  props.SetMarkDownFilteringEnabled(false);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  props.RemoveChangeHandler(idA);
  props.SetMarkDownFilteringEnabled(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  // Handlers live on the shared instance, so each one must be removed before the test ends.
  // Otherwise a later switch would call lambdas whose captured locals no longer exist.
  props.RemoveChangeHandler(idB);
}

TEST_F(MarkdownTest, HandlerMayRemoveItself) {
  TMarkDownProperties& props = TMarkDownProperties::Instance();
  int calls = 0;
  int id = 0;
  // id is captured by reference and assigned once AddChangeHandler returns, so when the handler
  // first runs it removes its own id.
  id = props.AddChangeHandler([&] {
    ++calls;
    props.RemoveChangeHandler(id);
  });
  props.SetMarkDownFilteringEnabled(!props.MarkDownFilteringEnabled());
  // The second real change must not reach the handler that removed itself during the first, so
  // calls stays at 1.
  props.SetMarkDownFilteringEnabled(!props.MarkDownFilteringEnabled());
  EXPECT_EQ(calls, 1);
}

TEST(TextFormats, NamesAndFallback) {
  EXPECT_EQ(TextFormatName(TTextFormat::Markdown), "md1");
  EXPECT_EQ(TextFormatName(TTextFormat::Plain), "plain");
  EXPECT_EQ(TextFormatName(TTextFormat::Rich), "rtf1");
  // Lookup accepts names in a different letter case. An empty or unknown name gives back the
  // fallback argument.
  EXPECT_EQ(TextFormatFromName("RTF1", TTextFormat::Markdown), TTextFormat::Rich);
  EXPECT_EQ(TextFormatFromName("Plain", TTextFormat::Markdown), TTextFormat::Plain);
  EXPECT_EQ(TextFormatFromName("", TTextFormat::Plain), TTextFormat::Plain);
  EXPECT_EQ(TextFormatFromName("md2", TTextFormat::Rich), TTextFormat::Rich);
}

TEST(TextFormats, DisplayAndNoteTexts) {
  // For rich text, escaped markers are stripped both for display and for the note's plain text.
  // Markdown notes keep their markup in NotePlainText, and plain notes are left untouched.
  EXPECT_EQ(DisplayText("a\\*b\\*", TTextFormat::Rich), "ab");
  EXPECT_EQ(NotePlainText("a\\*b\\*", TTextFormat::Rich), "ab");
  EXPECT_EQ(NotePlainText("a\\*b\\* *c*", TTextFormat::Markdown), "a\\*b\\* *c*");
  EXPECT_EQ(NotePlainText("*c*", TTextFormat::Plain), "*c*");
}

}  // namespace
}  // namespace mv
