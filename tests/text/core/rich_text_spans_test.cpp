/*
 * Tests the backslash-escaped rich text markup in both directions. ParseRichText and StripRichText
 * turn markup into plain text plus styled spans. RichTextToRuns and ApplyRichTextToEditor turn it
 * into runs that carry a style and a vertical offset for an editor. RichEditToRichText reads an
 * editor's runs back into markup. TMemoryEditor stands in for the editor: it stores the runs it is
 * given and counts updates. A round-trip test ties both directions together over several base
 * styles.
 */
#include "text/core/rich_text_spans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mv {
namespace {

// An editor that keeps its content as runs, as the note panel's view would show it.
class TMemoryEditor : public IFormattedText {
 public:
  // The count lets a test check that a whole text arrives in a single update.
  void SetFormattedText(std::span<const TFormattedRun> runs) override {
    ++updates;
    content.assign(runs.begin(), runs.end());
  }
  std::vector<TFormattedRun> GetFormattedText() const override { return content; }

  std::vector<TFormattedRun> content;
  int updates = 0;
};

using Runs = std::vector<TFormattedRun>;
// Short names for the three vertical offsets a run can carry, used in the run tables below.
constexpr TRichOffset kUp = TRichOffset::Raised;
constexpr TRichOffset kDown = TRichOffset::Lowered;
constexpr TRichOffset kFlat = TRichOffset::None;

// A row for the parse table: the input markup, the expected plain text, and the expected spans,
// three numbers each.
struct TStripCase {
  const char* name;
  std::string text;
  std::string plain;
  std::vector<TRichTextSpanNode> spans;
};

class RichParseCases : public ::testing::TestWithParam<TStripCase> {};

TEST_P(RichParseCases, PlainTextAndSpans) {
  const TRichTextParseResult r = ParseRichText(GetParam().text);
  EXPECT_EQ(r.plainText, GetParam().plain);
  EXPECT_EQ(r.spans, GetParam().spans);
  // StripRichText must agree with the plainText field of the full parse.
  EXPECT_EQ(StripRichText(GetParam().text), GetParam().plain);
}

// From the rows, a span lists its kind, then its start and end byte offsets into the plain text,
// with the end exclusive. The kinds are asterisk 1, slash 2, underscore 3, tilde 4, caret 5 and
// backtick 6. For example "a\*b\*c" gives "abc" and {1, 1, 2} over the "b". Offsets count bytes,
// so after a two-byte character a span starts at 2. Unmatched, unclosed or empty pairs give no
// span.
INSTANTIATE_TEST_SUITE_P(
    Table, RichParseCases,
    ::testing::Values(TStripCase{"Bold", "a\\*b\\*c", "abc", {{1, 1, 2}}},
                      TStripCase{"AllKinds",
                                 "\\*1\\*\\/2\\/\\_3\\_\\~4\\~\\^5\\^\\`6\\`",
                                 "123456",
                                 {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {5, 4, 5}, {6, 5, 6}}},
                      TStripCase{"UnmatchedMarker", "\\*b", "b", {}},
                      // Two backslashes give one; the asterisk behind them is ordinary text.
                      TStripCase{"EscapedBackslashBeforeAsterisk", "\\\\*", "\\*", {}},
                      TStripCase{"EmptySpan", "\\*\\*x", "x", {}},
                      TStripCase{"OtherBackslashKept", "C:\\path\\n", "C:\\path\\n", {}},
                      TStripCase{"TrailingBackslash", "a\\", "a\\", {}},
                      TStripCase{"Overlapping", "\\*a\\/b\\*c\\/", "abc", {{1, 0, 2}, {2, 1, 3}}},
                      TStripCase{"UnclosedDropped", "\\*a\\/b\\/c", "abc", {{2, 1, 2}}},
                      TStripCase{"SpansAfterMultiByte", "\u00E4\\*\u00F6\\*", "\u00E4\u00F6", {{1, 2, 4}}},
                      TStripCase{"BackslashBeforeMultiByte", "\\\u00E4", "\\\u00E4", {}},
                      TStripCase{"Empty", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextToRuns, StylesOffsetsAndBase) {
  EXPECT_EQ(RichTextToRuns("a\\*b\\*c", rsNone),
            (Runs{{"a", rsNone, kFlat}, {"b", rsBold, kFlat}, {"c", rsNone, kFlat}}));
  // A span that ends where one of another kind begins.
  EXPECT_EQ(RichTextToRuns("\\*a\\*\\/b\\/", rsNone), (Runs{{"a", rsBold, kFlat}, {"b", rsItalic, kFlat}}));
  // Two spans of one kind back to back form one stretch.
  EXPECT_EQ(RichTextToRuns("x\\*a\\*\\*b\\*y", rsNone),
            (Runs{{"x", rsNone, kFlat}, {"ab", rsBold, kFlat}, {"y", rsNone, kFlat}}));
  // Overlapping spans are cut at each boundary, and the middle run carries both styles.
  EXPECT_EQ(RichTextToRuns("\\*a\\/b\\*c\\/", rsNone),
            (Runs{{"a", rsBold, kFlat}, {"b", rsBold | rsItalic, kFlat}, {"c", rsItalic, kFlat}}));
  // Backtick spans give a lowered run and caret spans a raised one. Neither changes the style
  // flags.
  EXPECT_EQ(RichTextToRuns("H\\`2\\`O x\\^2\\^", rsNone),
            (Runs{{"H", rsNone, kFlat}, {"2", rsNone, kDown}, {"O x", rsNone, kFlat}, {"2", rsNone, kUp}}));
  // Base styles apply only where no span of their kind decides.
  EXPECT_EQ(RichTextToRuns("x\\*y\\*z", rsBold | rsItalic),
            (Runs{{"x", rsItalic, kFlat}, {"y", rsBold | rsItalic, kFlat}, {"z", rsItalic, kFlat}}));
  // With no spans, the whole text is one run in the base style.
  EXPECT_EQ(RichTextToRuns("plain", rsUnderline), (Runs{{"plain", rsUnderline, kFlat}}));
  EXPECT_TRUE(RichTextToRuns("", rsBold).empty());
  // Markup that produces no plain text gives no runs at all, not one empty run.
  EXPECT_TRUE(RichTextToRuns("\\*\\*", rsNone).empty());
}

TEST(ApplyRichTextToEditor, SetsContentInOneUpdate) {
  TMemoryEditor editor;
  // The editor must receive every run in one SetFormattedText call, which the update count checks.
  ApplyRichTextToEditor("a\\_b\\_", rsNone, editor);
  EXPECT_EQ(editor.updates, 1);
  EXPECT_EQ(editor.content, (Runs{{"a", rsNone, kFlat}, {"b", rsUnderline, kFlat}}));
}

// A row for reading back: the editor's runs, the base style they are judged against, the expected
// markup, and whether the result reports no formatting.
struct TToRichCase {
  const char* name;
  Runs runs;
  TRichStyles base;
  std::string text;
  bool noFormatting;
};

class RunsToRichCases : public ::testing::TestWithParam<TToRichCase> {};

TEST_P(RunsToRichCases, Markup) {
  TMemoryEditor editor;
  editor.content = GetParam().runs;
  const TRichTextFromEditor r = RichEditToRichText(editor, GetParam().base);
  EXPECT_EQ(r.text, GetParam().text);
  EXPECT_EQ(r.noFormatting, GetParam().noFormatting);
}

// Markers open in the order strikeout, underline, italic, bold and close in the reverse order. A
// style that is uniform across the text and equal to the base needs no marker. Backslashes are
// doubled only when markup is written. Vertical tab and the Unicode line and paragraph separators
// become CR even when noFormatting is reported. Empty runs take no part.
INSTANTIATE_TEST_SUITE_P(
    Table, RunsToRichCases,
    ::testing::Values(
        // Without formatting the plain text comes back as it is, backslashes included.
        TToRichCase{"PlainUnchanged", {{"a\\b", rsNone, kFlat}}, rsNone, "a\\b", true},
        TToRichCase{"UniformLikeBase", {{"ab", rsBold, kFlat}, {"c", rsBold, kFlat}}, rsBold, "abc", true},
        TToRichCase{"Empty", {}, rsBold, "", true},
        TToRichCase{"VerticalTabBecomesCR", {{"a\vb", rsNone, kFlat}}, rsNone, "a\rb", true},
        TToRichCase{"UniformBoldOverPlainBase", {{"abc", rsBold, kFlat}}, rsNone, "\\*abc\\*", false},
        // Uniformly not bold over a bold base needs markers but none can be written.
        TToRichCase{"UniformPlainOverBoldBase", {{"a\\c", rsNone, kFlat}}, rsBold, "a\\\\c", false},
        TToRichCase{"OpenReverseCloseForward",
                    {{"a", rsNone, kFlat}, {"b", rsBold | rsItalic, kFlat}, {"c", rsItalic, kFlat}},
                    rsNone,
                    "a\\/\\*b\\*c\\/",
                    false},
        TToRichCase{"AllStylesCloseInOrder",
                    {{"x", rsNone, kFlat}, {"y", rsBold | rsItalic | rsUnderline | rsStrikeOut, kFlat}},
                    rsNone,
                    "x\\~\\_\\/\\*y\\*\\/\\_\\~",
                    false},
        TToRichCase{"UniformItalicIsNotMarked",
                    {{"a", rsItalic, kFlat}, {"b", rsItalic | rsBold, kFlat}},
                    rsItalic,
                    "a\\*b\\*",
                    false},
        TToRichCase{
            "Lowered", {{"H", rsNone, kFlat}, {"2", rsNone, kDown}, {"O", rsNone, kFlat}}, rsNone, "H\\`2\\`O", false},
        TToRichCase{"RaisedThenLowered", {{"x", rsNone, kUp}, {"y", rsNone, kDown}}, rsNone, "\\^x\\^\\`y\\`", false},
        TToRichCase{
            "OffsetKeptAcrossStyleChange", {{"a", rsNone, kUp}, {"b", rsBold, kUp}}, rsNone, "\\^a\\*b\\*\\^", false},
        TToRichCase{
            "BackslashesDoubled", {{"a\\", rsNone, kFlat}, {"b", rsBold, kFlat}}, rsNone, "a\\\\\\*b\\*", false},
        TToRichCase{"LineSeparatorsBecomeCR",
                    {{"a\u2028b", rsBold, kFlat}, {"\u2029c", rsNone, kFlat}},
                    rsNone,
                    "\\*a\rb\\*\rc",
                    false},
        TToRichCase{"EmptyRunsIgnored", {{"", rsBold, kFlat}, {"a", rsNone, kFlat}}, rsNone, "a", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Showing a text and reading it back gives markup that shows the same.
TEST(RichTextRoundTrip, EditorKeepsFormatting) {
  // The texts cover every marker kind, offsets, overlapping spans, escaped backslashes and
  // multi-byte characters.
  const std::vector<std::string> texts = {
      "plain",
      "a\\*b\\*c",
      "\\*a\\/b\\*c\\/ d",
      "x\\^2\\^ + H\\`2\\`O",
      "\\~gone\\~ and \\_under\\_",
      "back\\\\slash \\*bold\\\\\\*",
      "\\*\\/\\_\\~all\\~\\_\\/\\*",
      "\u00E4\\*\u00F6\\*\u00FC",
  };
  // Each text is tried with no base, a single base style and a combined one, since the base
  // decides which markers are needed.
  for (const TRichStyles base : {rsNone, rsBold, static_cast<TRichStyles>(rsItalic | rsUnderline)}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      TMemoryEditor editor;
      ApplyRichTextToEditor(text, base, editor);
      const TRichTextFromEditor back = RichEditToRichText(editor, base);
      // When noFormatting is reported, the text is shown as one run in the base style rather than
      // parsed. That run is what must equal the editor's runs.
      const Runs shown = back.noFormatting ? Runs{{back.text, base, kFlat}} : RichTextToRuns(back.text, base);
      EXPECT_EQ(shown, editor.content);
    }
  }
}

}  // namespace
}  // namespace mv
