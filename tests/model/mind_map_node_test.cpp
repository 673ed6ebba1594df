/*
 * Tests single-topic rules of the mind-map model: how text and notes are normalised, how checkbox
 * modes and progress values convert, when collapse flags stick, and how icon names pick an icon
 * kind. Further tests cover visibility through collapsed and hidden branches, very deep branches,
 * and style lookup across sheet level items, document overrides and topic values. Each test builds
 * its own TMindMap. A true second argument to CreateTopic creates topics in loading mode, which
 * lasts until EndTopicLoading.
 */
#include <gtest/gtest.h>

#include "base/derived_color.h"
#include "model/mind_map.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"

namespace mv {
namespace {

TEST(MindMapNode, TextIsNormalisedToCarriageReturnsAndBlanks) {
  TMindMap map;
  TMindMapNode& t = map.CreateTopic();
  t.SetText(
      "a\r\nb\tc\nd\xE2\x80\xA8"
      "e\x01",
      TTextFormat::Plain);
  // CRLF, LF and the UTF-8 line separator U+2028 each become one '\r'; the tab and the 0x01
  // control byte each become a blank.
  EXPECT_EQ(t.Text(), "a\rb c\rd\re ");
  t.SetNote("  note\r\n\t", TTextFormat::Plain);
  // Notes are also trimmed of surrounding blanks and breaks.
  EXPECT_EQ(t.Note(), "note");
}

TEST(MindMapNode, MarkupIsRemovedFromThePlainText) {
  TMindMap map;
  TMindMapNode& t = map.CreateTopic();
  t.SetText("**bold** text", TTextFormat::Markdown);
  // Markdown markup is stripped for PlainText, while the same string stored as plain text keeps
  // its asterisks.
  EXPECT_EQ(t.PlainText(), "bold text");
  t.SetText("**bold** text", TTextFormat::Plain);
  EXPECT_EQ(t.PlainText(), "**bold** text");
}

TEST(MindMapNode, ProgressAndCheckboxRules) {
  TMindMap map;
  TMindMapNode& t = map.CreateTopic();
  t.SetCheckboxMode(cbmProgress);
  t.SetProgress(150);
  // Progress is clamped to 0..100, so 150 reads 100 and -3 reads 0.
  EXPECT_EQ(t.Progress(), 100);
  t.SetProgress(-3);
  EXPECT_EQ(t.Progress(), 0);
  t.SetProgress(60);
  t.SetCheckboxMode(cbmCheckbox);  // a checkbox below 100 % starts unchecked
  EXPECT_EQ(t.Progress(), 0);
  t.SetChecked(true);
  EXPECT_TRUE(t.Checked());
  t.SetCheckboxMode(cbmProgress);
  // A checked checkbox converts back to 100 % progress, and no checkbox mode always reads 0.
  EXPECT_EQ(t.Progress(), 100);
  t.SetCheckboxMode(cbmNone);
  EXPECT_EQ(t.Progress(), 0);
}

TEST(MindMapNode, CollapsingALeafIsIgnoredExceptWhileLoading) {
  TMindMap map;
  TMindMapNode& leaf = map.CreateTopic();
  leaf.SetCollapsed(true);
  // A topic without children cannot be collapsed, but a topic in loading mode keeps the flag.
  EXPECT_FALSE(leaf.Collapsed());
  TMindMapNode& loading = map.CreateTopic(nullptr, true);
  loading.SetCollapsed(true);
  EXPECT_TRUE(loading.Collapsed());
}

TEST(MindMapNode, IconNamesChooseTheIconKind) {
  TMindMap map;
  TMindMapNode& t = map.CreateTopic();
  t.SetIcon("#photo.png");
  ASSERT_NE(t.Icon(), nullptr);
  // A leading '#' marks an image icon, stored without the '#'; other names give stock icons and an
  // empty name removes the icon.
  EXPECT_FALSE(t.Icon()->IsStock());
  EXPECT_EQ(t.Icon()->ImageName(), "photo.png");
  t.SetIcon("ok");
  EXPECT_TRUE(t.Icon()->IsStock());
  t.SetIcon("");
  EXPECT_EQ(t.Icon(), nullptr);
  t.SetEmbeddedImage("pic");
  EXPECT_DOUBLE_EQ(t.EmbeddedImage()->Scale(), 1.875);
  t.EmbeddedImage()->SetScale(40);
  // The scale reads back as 15 after SetScale(40), not as the value passed.
  EXPECT_DOUBLE_EQ(t.EmbeddedImage()->Scale(), 15);
}

TEST(MindMapNode, VisibilityFollowsCollapseAndHideThroughTheBranch) {
  TMindMap map;
  TMindMapNode& root = map.CreateTopic();
  TMindMapNode& a = map.CreateTopic(&root);
  TMindMapNode& b = map.CreateTopic(&a);
  root.SetCollapsed(true);
  EXPECT_TRUE(root.Visible());
  // Collapsing hides only the descendants; the collapsed topic stays visible.
  EXPECT_FALSE(a.Visible());
  EXPECT_FALSE(b.Visible());
  root.SetCollapsed(false);
  EXPECT_TRUE(b.Visible());
  a.SetHidden(true);
  EXPECT_FALSE(a.Visible());
  EXPECT_FALSE(b.Visible());
  // Hiding a topic hides its whole branch, including the relation from it to its child.
  EXPECT_FALSE(b.ParentRelation().IsVisible());
}

TEST(MindMapNode, DeepBranchesNeedNoRecursion) {
  TMindMap map;
  TMindMapNode* t = &map.CreateTopic();
  TMindMapNode& root = *t;
  // A 200000-level chain, so any recursive walk over ancestors would exhaust the stack.
  for (int i = 0; i < 200000; ++i) t = &map.CreateTopic(t, true);
  map.EndTopicLoading();
  root.SetHidden(true);  // a central theme can be hidden directly; its branch follows
  EXPECT_FALSE(t->Visible());
  EXPECT_EQ(t->Level(), 200000);
}

TEST(MindMapNode, StyleResolvesFromTheSheetLevelItems) {
  TMindMap map;
  TLeveledMindMapStyle sheet;
  sheet.NodeStyle().SetLevelCount(2);
  sheet.NodeStyle().LevelStyle(0).SetBorderStyle(sbsEllipse);
  sheet.NodeStyle().LevelStyle(1).SetBorderStyle(sbsRectangle);
  map.SetStyleSheet(sheet, "test.sheet");
  TMindMapNode& root = map.CreateTopic();
  TMindMapNode& child = map.CreateTopic(&root);
  // Level 7 lies beyond the two level items, yet resolves to the last one, the rectangle.
  child.Style().SetLevel(7);
  EXPECT_EQ(root.Style().BorderStyle(), sbsEllipse);
  EXPECT_EQ(child.Style().BorderStyle(), sbsRectangle);
  // A document override wins over the sheet, the topic's own value over both.
  map.Style().NodeStyle().SetBorderStyle(sbsDiamond);
  EXPECT_EQ(child.Style().BorderStyle(), sbsDiamond);
  child.Style().SetBorderStyle(sbsCloud);
  EXPECT_EQ(child.Style().BorderStyle(), sbsCloud);
}

TEST(MindMapNode, EffectiveColorsPreferTheStyleOverThePalette) {
  TMindMap map;
  TMindMapNode& t = map.CreateTopic();
  // With no style colour set, the palette fill is the effective one.
  t.PaletteFillColor = RGBColor(1, 2, 3);
  EXPECT_EQ(t.EffectiveFillColor(), RGBColor(1, 2, 3));
  t.ApplyColor(RGBColor(200, 100, 0));
  EXPECT_EQ(t.EffectiveFillColor(), RGBColor(200, 100, 0));
  // The stroke that palettes derive from a fill: same hue at half the luminance (HLS 0..240).
  EXPECT_EQ(t.EffectiveStrokeColor(), RGBColor(100, 52, 0));
  EXPECT_EQ(t.EffectiveStrokeColor(), DeriveStrokeColor(RGBColor(200, 100, 0)));
}

}  // namespace
}  // namespace mv
