/*
 * Tests automatic, forced and document-driven word wrapping of topics and text elements, judging
 * results by the fonts the elements are drawn with. The fixture owns a fresh map and a style
 * manager set to DejaVu Sans, and holds a service override on the map's applyWrapWidth service.
 * Topic creates plain-text topics. WidestLine measures the plain text through TopicMeasurer and
 * MeasureTextExtent. Lines counts '\r' separators. Assertions compare line counts and width
 * ratios, never absolute widths.
 */
#include "layout/wrap/element_word_wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/map_services.h"
#include "model/mind_map.h"
#include "styles/elements/node_style.h"
#include "layout/wrap/element_text_metrics.h"
#include "tests/support/service_override.h"

namespace mv {
namespace {

// Widths depend on the font; the tests use DejaVu Sans, which the install script provides, and
// compare widths with each other rather than with fixed numbers.
struct WordWrapTest : ::testing::Test {
  // Tests register the word-wrap services with their own manager.
  const test::TServiceOverride<decltype(MapServices().applyWrapWidth)> wrapService{MapServices().applyWrapWidth};
  TStyleManager manager{"DejaVu Sans"};
  TMindMap map;

  TMindMapNode& Topic(std::string_view text, TMindMapNode* parent = nullptr) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetText(text, TTextFormat::Plain);
    return t;
  }
  double WidestLine(const TMindMapNode& t) {
    auto m = TopicMeasurer(manager, t);
    return MeasureTextExtent(*m, t.PlainText()).width;
  }
  // Carriage returns are the only line separator the model keeps, so "a\rb" counts 2 and a text
  // without breaks counts 1.
  static int Lines(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\r')); }
};

const char* const kLongText =
    "A topic text long enough to be far wider than high when it stands on one single line of the map view";

TEST_F(WordWrapTest, AutomaticWrapBreaksOnlyWideSingleLineTexts) {
  TMindMapNode& wide = Topic(kLongText);
  const double before = WidestLine(wide);
  // The last argument false selects automatic mode, which wraps only because the single line is
  // far wider than high.
  EXPECT_TRUE(AutoWordWrap(manager, wide, false));
  EXPECT_GE(Lines(wide.Text()), 2);
  // The widest line must drop below two thirds of its unwrapped width: a line measuring 900 before
  // must end under 600.
  EXPECT_LT(WidestLine(wide), before / 1.5);

  TMindMapNode& shortText = Topic("Short topic");
  EXPECT_FALSE(AutoWordWrap(manager, shortText, false));
  EXPECT_EQ(shortText.Text(), "Short topic");

  TMindMapNode& broken = Topic(std::string(kLongText) + "\rsecond line");
  // A text that already holds a line break is left as it is by automatic mode.
  EXPECT_FALSE(AutoWordWrap(manager, broken, false));

  TMindMapNode& noBreaks = Topic(std::string(200, 'x'));
  // 200 characters without a blank offer no break point, so even forced mode reports no change.
  EXPECT_FALSE(AutoWordWrap(manager, noBreaks, true));
}

TEST_F(WordWrapTest, ForcedWrapAlsoBreaksShorterTexts) {
  TMindMapNode& t = Topic("several words on one line of a topic");
  // Forced mode breaks a text that is not wide enough for automatic mode to act on.
  EXPECT_TRUE(AutoWordWrap(manager, t, true));
  EXPECT_GE(Lines(t.Text()), 2);
}

TEST_F(WordWrapTest, WrapWidthFromTheDocumentIsAppliedAfterLoading) {
  RegisterWordWrapServices(manager);
  // The true argument creates the topic in loading mode, so the wrap width set below stays
  // pending.
  TMindMapNode& t = map.CreateTopic(nullptr, true);
  t.SetText(kLongText, TTextFormat::Plain);
  t.SetWrapWidth(150);
  map.EndTopicLoading();
  EXPECT_EQ(t.Text(), kLongText);  // nothing happens until the levels are known
  // Levels are known now, so the pending width is applied: the text must fit in 150 and the
  // pending value reads -1 afterwards.
  map.ApplyPendingWrapWidths();
  EXPECT_GE(Lines(t.Text()), 3);
  EXPECT_LE(WidestLine(t), 150);
  EXPECT_EQ(t.PendingWrapWidth(), -1);
}

TEST_F(WordWrapTest, DefaultWordWrapCommandNeedsTopicsOrTextsOnly) {
  TMindMapNode& root = Topic(kLongText);
  TMindMapNode& child = Topic(kLongText, &root);
  // A relation is neither a topic nor a text, so the command leaves every element unchanged.
  map.Select(&child.ParentRelation());
  DefaultWordWrap(manager, map);
  EXPECT_EQ(child.Text(), kLongText);
  map.Select(&child);
  DefaultWordWrap(manager, map);
  EXPECT_GE(Lines(child.Text()), 2);
  // Only the selected child is wrapped; its parent keeps the single line.
  EXPECT_EQ(root.Text(), kLongText);

  TMindMapText& text = root.AddText(kLongText, TTextFormat::Plain);
  map.Select(&text);
  DefaultWordWrap(manager, map);
  EXPECT_GE(Lines(text.Text()), 2);
}

TEST_F(WordWrapTest, TopicsMeasureInTheirRoleOrTheirOwnFont) {
  TMindMapNode& central = Topic("Same words");
  TMindMapNode& sub = Topic("Same words", &central);
  sub.Style().SetLevel(2);
  EXPECT_EQ(&TopicRole(manager, central), &manager.CentralThemeData());
  EXPECT_EQ(&TopicRole(manager, sub), &manager.SubBranchData());
  // The central theme role is larger (15 pt bold) than the sub-branch role (10 pt).
  EXPECT_GT(WidestLine(central), WidestLine(sub));
  const double plain = WidestLine(sub);
  sub.Style().SetFont(2.0F, 0);  // 20 pt instead of the role's 10 pt
  // Doubling the size must widen the line more than 1.6 times: 100 before requires over 160 after.
  EXPECT_GT(WidestLine(sub), plain * 1.6);
}

}  // namespace
}  // namespace mv
