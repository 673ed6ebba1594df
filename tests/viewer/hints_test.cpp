/*
 * Tests how hover hints are built and shown. ShortenHintText turns every line break into '\n',
 * drops trailing blanks and cuts long text after ten lines, after 128 code points in a line, or
 * after the line whose total passes 512 characters, and ends cut text with the cut mark.
 * ViewerHint packs a title and a body into the "@title|body" form. The fixture tests open a sample
 * document and check the hints that HoverInfo gives for topics, links, groups, relations and voice
 * memos, and that the viewer's hover state follows mouse moves and the show-editor-hint option.
 */
#include <algorithm>
#include <string>

#include "tests/viewer/viewer_test_support.h"
#include "viewer/viewer_hints.h"

namespace mv::test {
namespace {

// Builds `count` lines of `length` equal letters joined by `separator`; line i uses 'a' + i % 26,
// so Lines(3, 2) gives "bb\rcc\rdd". The default '\r' separator lets the tests check that breaks
// come out as '\n'.
std::string Lines(int count, int length = 5, char separator = '\r') {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += separator;
    out += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + (i % 26)));
  }
  return out;
}

// Counts lines as one more than the number of '\n', so an empty string still counts as one line.
int LineCount(const std::string& s) {
  return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

TEST(HintText, Shortening) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // The cut mark that ShortenHintText appends where it drops text.
  const std::string cut = "[\xE2\x80\xA6]";
  const std::string accents = std::string(126, 'x') + "\xC3\xA9\xC3\xA9";  // 128 code points, 130 bytes
  // A line of 130 'x' keeps 128 and then gets a space and the cut mark. Two two-byte accents make
  // 128 code points in 130 bytes, which stays whole, and one more 'y' cuts it, so the limit counts
  // code points and not bytes.
  const Case cases[] = {
      {"short stays", "one\rtwo", "one\ntwo"},
      {"CR LF is one break", "one\r\ntwo\nthree", "one\ntwo\nthree"},
      {"trailing blanks go", "one  \r\r", "one"},
      {"ten lines stay", Lines(10), Lines(10, 5, '\n')},
      {"long line cut", std::string(130, 'x'), std::string(128, 'x') + " " + cut},
      {"code points counted", accents, accents},
      {"long line cut by code points", accents + "y", accents + " " + cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortenHintText(c.input), c.expected);
  }
}

TEST(HintText, FifteenLinesShowTenAndTheCutMark) {
  const std::string shortened = ShortenHintText(Lines(15));
  // Ten kept lines plus the cut mark on a line of its own make 11.
  EXPECT_EQ(LineCount(shortened), 11);
  EXPECT_TRUE(shortened.ends_with("\n[\xE2\x80\xA6]"));
}

TEST(HintText, LinesStopAfterTheOneThatPassesFiveHundredTwelveCharacters) {
  // 100 characters per line: the sixth line takes the total to 600 and is the last one kept.
  const std::string shortened = ShortenHintText(Lines(8, 100));
  // Six kept lines plus the line that holds the cut mark.
  EXPECT_EQ(LineCount(shortened), 7);
  EXPECT_TRUE(shortened.ends_with("[\xE2\x80\xA6]"));
}

TEST(HintText, HintFormatWritesLineBreaksAsBackslashN) {
  // The '&' in the title is dropped, the title follows '@', '|' separates it from the body, and
  // each line break in the body is written as a backslash followed by 'N'.
  EXPECT_EQ(ViewerHint("&Title", "a\nb"), "@Title|a\\Nb");
}

using ViewerHints = ViewerTest;

// The link target's text is shortened like any hint text, so only line1 to line10 appear, followed
// by the cut mark.
TEST_F(ViewerHints, LinkHintOfFifteenLinesShowsTenAndTheCutMark) {
  Open("viewer_basics.xml");
  const THoverInfo info = HoverInfo(&Topic("Long target"), hzLink);
  EXPECT_EQ(info.cursor, TViewerCursor::Hand);
  ASSERT_TRUE(info.hint.starts_with("@Navigate|Navigate to the linked document\\N"));
  EXPECT_NE(info.hint.find("line10"), std::string::npos);
  EXPECT_EQ(info.hint.find("line11"), std::string::npos);
  EXPECT_TRUE(info.hint.ends_with("line10\\N[\xE2\x80\xA6]"));
}

TEST_F(ViewerHints, HintsByElementAndLinkKind) {
  Open("viewer_basics.xml");
  EXPECT_EQ(HoverInfo(&Topic("Another map"), hzLink).hint, "@Navigate|Navigate to MindMap\\Nprojects/roadmap.mvnx");
  EXPECT_EQ(HoverInfo(&Topic("E-mail"), hzLink).hint, "@Navigate|Navigate to Email Contact\\Nada@example.org");
  // A topic without a note gives an arrow cursor and an empty body after the title.
  EXPECT_EQ(HoverInfo(&Topic("Grouped"), hzBody), (THoverInfo{TViewerCursor::Arrow, "@Topic|"}));
  EXPECT_EQ(HoverInfo(&Topic("With note"), hzBody).hint, "@Topic|First line of the note.\\NSecond line.");
  // No element and no zone give the default THoverInfo.
  EXPECT_EQ(HoverInfo(nullptr, hzNone), THoverInfo{});
  TMindMap& map = viewer->Document();
  EXPECT_EQ(HoverInfo(map.Groups().front().get(), hzNone).hint, "@Group Border|");
  EXPECT_EQ(HoverInfo(&Topic("Shown").ParentRelation(), hzNone).hint, "@Hierarchical Relation|");
}

TEST_F(ViewerHints, InvalidLinkAndVoiceMemo) {
  Open("viewer_basics.xml");
  TMindMapNode& topic = Topic("Grouped");
  // A web link with an empty target can't be followed, so the hint reports it instead of offering
  // to navigate.
  topic.EnsureLink().Set(dlkWeb, "");
  EXPECT_EQ(HoverInfo(&topic, hzLink).hint, "@Cannot navigate|Invalid Document Link");
  topic.SetVoiceMemo("cloud://memos/one.m4a");
  EXPECT_EQ(HoverInfo(&topic, hzVoiceMemo),
            (THoverInfo{TViewerCursor::Hand, "@Voice Memo|Play back Voice Memo\\Nmemos/one.m4a"}));
}

TEST_F(ViewerHints, TopicWithItsOwnLayoutShowsTheLayoutLineFirst) {
  Open("viewer_basics.xml");
  // "Notes" is a list growing downwards with the compact order, which is not the list's default.
  EXPECT_EQ(TopicHintText(Topic("Notes")), "Layout mode: List Layout - Bottom - Compact");
  TMindMapNode& root = Topic("Viewer");
  // The root shows its layout line even without a note; a note that is set later follows on the
  // next line.
  EXPECT_EQ(TopicHintText(root), "Layout mode: Horizontal Layout - Automatic");
  root.SetNote("Root note", TTextFormat::Plain);
  EXPECT_EQ(TopicHintText(root), "Layout mode: Horizontal Layout - Automatic\nRoot note");
}

TEST_F(ViewerHints, HoverFollowsTheMouseAndTheShowEditorHintOption) {
  Open("viewer_basics.xml");
  std::vector<THoverInfo> seen;
  viewer->OnHoverChange = [&](const THoverInfo& h) { seen.push_back(h); };
  TMindMapNode& topic = Topic("With note");
  // One mouse move over the topic raises exactly one hover change and makes the topic hot.
  viewer->MouseMove({ClientOf(topic), TMouseButton::Left, 0, false});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back().hint, "@Topic|First line of the note.\\NSecond line.");
  EXPECT_EQ(viewer->HotTopic(), &topic);
  // Turning the option off raises a further change at once, this time with an empty hint.
  EditorOptions().SetShowEditorHint(false);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen.back().hint.empty());
  // Moving onto empty space clears both the hover info and the hot topic.
  viewer->MouseMove({EmptySpot(), TMouseButton::Left, 0, false});
  EXPECT_EQ(viewer->Hover(), THoverInfo{});
  EXPECT_EQ(viewer->HotTopic(), nullptr);
}

}  // namespace
}  // namespace mv::test
