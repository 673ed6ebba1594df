/*
 * Tests the per-topic node style and its leveled counterpart. A value resolves to the style's own
 * assigned value, otherwise through its parent chain; a leveled node style serves a topic level
 * with the item at the level clamped to its item range, and an unassigned border width defaults by
 * that item's index. Font scale is clamped and feeds a font key, minimum sizes are never inherited
 * and zero clears them, and update brackets fire one change. Assign, Merge and Reset are checked
 * for which values and flags they copy or keep, and the leveled style for level-count and
 * item-access rules.
 */
#include "styles/elements/node_style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/exceptions.h"
#include "styles/elements/mind_map_style.h"

namespace mv {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kGreen = RGBColor(0, 255, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);

// Replaces any OnChange handler and captures this, so it must outlive notifications from the
// attached style.
struct ChangeCounter {
  int count = 0;
  void Attach(TElementStyle& style) {
    style.OnChange = [this](TElementStyle&) { ++count; };
  }
};

// A sheet copy, the document's overrides below it and a topic style below those: the chain the
// document wires for every topic.
struct TopicChain {
  // Member order matters: the sheet is built before the document takes its address, and the
  // document before the topic takes its node style.
  TLeveledMindMapStyle sheet;
  TMindMapStyle document{&sheet};
  TNodeStyle topic{&document.NodeStyle()};
};

TEST(NodeStyle, DefaultsWithoutParent) {
  TNodeStyle s;
  EXPECT_EQ(s.Alignment(), saAuto);
  EXPECT_EQ(s.BorderStyle(), sbsDropRoundRect);
  // Without a parent, unassigned colors resolve to clDefault.
  EXPECT_EQ(s.FillColor(), clDefault);
  EXPECT_EQ(s.StrokeColor(), clDefault);
  EXPECT_EQ(s.TextColor(), clDefault);
  EXPECT_EQ(s.StrokeStyle(), ssSolid);
  EXPECT_EQ(s.FontScale(), 1.0f);
  EXPECT_EQ(s.FontStyle(), 0);
  EXPECT_FALSE(s.HasAssignedValues());
}

TEST(NodeStyle, DeepLevelResolvesFromLastLevelItem) {
  TopicChain c;
  TLeveledNodeStyle& levels = c.sheet.NodeStyle();
  levels.SetLevelCount(2);
  levels.Item(0).SetFillColor(kRed);
  levels.Item(0).SetBorderStyle(sbsEllipse);
  TNodeStyle& item1 = levels.Item(1);
  item1.SetFillColor(kGreen);
  item1.SetTextColor(kBlue);
  item1.SetStrokeColor(kRed);
  item1.SetBorderStyle(sbsCloud);
  item1.SetStrokeStyle(ssDashM);
  item1.SetAlignment(saLeft);
  item1.SetFont(1.5f, fsItalic);

  // Level 7 lies beyond the two items and resolves from item 1.
  c.topic.SetLevel(7);
  EXPECT_EQ(c.topic.FillColor(), kGreen);
  EXPECT_EQ(c.topic.TextColor(), kBlue);
  EXPECT_EQ(c.topic.StrokeColor(), kRed);
  EXPECT_EQ(c.topic.BorderStyle(), sbsCloud);
  EXPECT_EQ(c.topic.StrokeStyle(), ssDashM);
  EXPECT_EQ(c.topic.Alignment(), saLeft);
  EXPECT_EQ(c.topic.FontScale(), 1.5f);
  EXPECT_EQ(c.topic.FontStyle(), fsItalic);
  // The unassigned width defaults by the item's index (1), not by the asked level.
  EXPECT_EQ(c.topic.BorderWidth(), 1.5);

  c.topic.SetLevel(0);
  EXPECT_EQ(c.topic.FillColor(), kRed);
  EXPECT_EQ(c.topic.BorderStyle(), sbsEllipse);
  // Item 0's unassigned width defaults to 2.5.
  EXPECT_EQ(c.topic.BorderWidth(), 2.5);
}

TEST(NodeStyle, BorderWidthDefaultGoesByLevelItemIndex) {
  struct Case {
    int levelCount;
    int topicLevel;
    double width;
  };
  // Defaults go 2.5 for item 0, 1.5 for item 1, 1.0 for items 2 and 3; e.g. four items and level 8
  // use item 3, giving 1.0.
  const Case cases[] = {
      {1, 0, 2.5}, {1, 1, 2.5}, {1, 9, 2.5},  // one item serves every level
      {2, 0, 2.5}, {2, 1, 1.5}, {2, 5, 1.5},  //
      {4, 2, 1.0}, {4, 3, 1.0}, {4, 8, 1.0},
  };
  for (const Case& k : cases) {
    TopicChain c;
    c.sheet.NodeStyle().SetLevelCount(k.levelCount);
    c.topic.SetLevel(k.topicLevel);
    EXPECT_EQ(c.topic.BorderWidth(), k.width) << k.levelCount << " items, level " << k.topicLevel;
  }
}

TEST(NodeStyle, AssignedValueWinsOverParentChain) {
  TopicChain c;
  c.sheet.NodeStyle().Item(0).SetBorderWidth(4);
  c.document.NodeStyle().SetFillColor(kRed);
  // Both values reach the topic through the unassigned document layer: the width from the sheet
  // item, the fill from the document.
  EXPECT_EQ(c.topic.BorderWidth(), 4.0);
  EXPECT_EQ(c.topic.FillColor(), kRed);
  c.topic.SetBorderWidth(0.5);
  c.topic.SetFillColor(kBlue);
  EXPECT_EQ(c.topic.BorderWidth(), 0.5);
  EXPECT_EQ(c.topic.FillColor(), kBlue);
  // Turning the flag off lets the chain show through again; the stored value stays.
  c.topic.SetValueAssigned(nsvFillColor, false);
  EXPECT_EQ(c.topic.FillColor(), kRed);
  c.topic.SetValueAssigned(nsvFillColor, true);
  EXPECT_EQ(c.topic.FillColor(), kBlue);
}

TEST(NodeStyle, FontAssignedByDocumentOverride) {
  TopicChain c;
  c.topic.SetLevel(3);
  EXPECT_FALSE(c.topic.IsValueAssigned(nsvFont));
  EXPECT_FALSE(c.topic.FontKey().FontAssigned);

  // The font is assigned one layer up: the topic's own flags lack nsvFont, yet IsValueAssigned
  // looks through the chain and reports it.
  c.document.NodeStyle().SetFont(1.25f, fsBold | fsUnderline);
  EXPECT_FALSE(c.topic.AssignedValues() & nsvFont);
  EXPECT_TRUE(c.topic.IsValueAssigned(nsvFont));
  EXPECT_FALSE(c.topic.IsValueAssigned(nsvFillColor));
  EXPECT_EQ(c.topic.FontScale(), 1.25f);
  EXPECT_EQ(c.topic.FontStyle(), fsBold | fsUnderline);
  // The key bundles whether a font is assigned with the scale, style and alignment the topic
  // resolves to.
  const TFontKey key = c.topic.FontKey();
  EXPECT_TRUE(key.FontAssigned);
  EXPECT_EQ(key.Scale, 12.0f);  // round(12.5) with halves to even
  EXPECT_EQ(key.Style, fsBold | fsUnderline);
  EXPECT_EQ(key.Alignment, saAuto);
}

TEST(NodeStyle, FontAssignedInSheetLevelItemIsSeenPerLevel) {
  TopicChain c;
  c.sheet.NodeStyle().SetLevelCount(2);
  c.sheet.NodeStyle().Item(1).SetFontStyle(fsBold);
  c.topic.SetLevel(0);
  EXPECT_FALSE(c.topic.IsValueAssigned(nsvFont));
  c.topic.SetLevel(4);
  // Level 0 uses item 0, which assigns no font; level 4 clamps to item 1, which does.
  EXPECT_TRUE(c.topic.IsValueAssigned(nsvFont));
}

TEST(NodeStyle, FontScaleIsClamped) {
  struct Case {
    float in;
    float stored;
  };
  // Scales are clamped to the range 0.2 to 5: negatives and tiny values go to 0.2, infinity to 5,
  // and NaN becomes 1.
  const Case cases[] = {{10.0f, 5.0f},
                        {0.1f, 0.2f},
                        {5.0f, 5.0f},
                        {0.2f, 0.2f},
                        {1.3f, 1.3f},
                        {-3.0f, 0.2f},
                        {std::numeric_limits<float>::infinity(), 5.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (const Case& k : cases) {
    TNodeStyle s;
    s.SetFontScale(k.in);
    EXPECT_EQ(s.FontScale(), k.stored) << k.in;
    TNodeStyle t;
    t.SetFont(k.in, fsItalic);
    // SetFont applies the same clamp as SetFontScale.
    EXPECT_EQ(t.FontScale(), k.stored) << k.in;
  }
}

TEST(NodeStyle, MinSizeIsOwnValueAndZeroClears) {
  TopicChain c;
  c.document.NodeStyle().SetMinWidth(200);
  // The document's 200 never reaches the topic; without its own value the minimum width is 0.
  EXPECT_EQ(c.topic.MinWidth(), 0.0);  // never inherited
  c.topic.SetMinWidth(120);
  c.topic.SetMinHeight(40);
  EXPECT_EQ(c.topic.MinWidth(), 120.0);
  EXPECT_EQ(c.topic.MinHeight(), 40.0);
  EXPECT_TRUE(c.topic.AssignedValues() & nsvMinWidth);
  // Zero means unset: it clears the flag instead of assigning 0.
  c.topic.SetMinWidth(0);
  EXPECT_EQ(c.topic.MinWidth(), 0.0);
  EXPECT_FALSE(c.topic.AssignedValues() & nsvMinWidth);
  EXPECT_EQ(c.topic.MinHeight(), 40.0);
  c.topic.SetMinHeight(0);
  EXPECT_FALSE(c.topic.HasAssignedValues());
}

TEST(NodeStyle, OneChangePerBracket) {
  TNodeStyle s;
  ChangeCounter changes;
  changes.Attach(s);
  // Brackets nest; changes made anywhere inside are held until the outermost EndUpdate.
  s.BeginUpdate();
  s.SetFillColor(kRed);
  s.SetTextColor(kBlue);
  s.BeginUpdate();
  s.SetBorderWidth(3);
  s.EndUpdate();
  EXPECT_EQ(changes.count, 0);
  s.SetMinWidth(50);
  s.EndUpdate();
  // The nested bracket's close fired nothing; only the outer close fired, once for all five edits.
  EXPECT_EQ(changes.count, 1);

  // Setting the values it already assigns changes nothing.
  s.BeginUpdate();
  s.SetFillColor(kRed);
  s.SetTextColor(kBlue);
  s.SetBorderWidth(3);
  s.SetMinWidth(50);
  // Zero on an already unset minimum height is no change either.
  s.SetMinHeight(0);
  // Flagging an already flagged value is no change.
  s.SetValueAssigned(nsvFillColor, true);
  s.EndUpdate();
  EXPECT_EQ(changes.count, 1);

  s.SetFillColor(kRed);
  EXPECT_EQ(changes.count, 1);
  // Outside a bracket only a real change fires: same red no, green yes.
  s.SetFillColor(kGreen);
  EXPECT_EQ(changes.count, 2);
  // An unbalanced EndUpdate neither fires nor breaks the next bracket.
  s.EndUpdate();
  s.BeginUpdate();
  s.SetFillColor(kBlue);
  s.EndUpdate();
  EXPECT_EQ(changes.count, 3);
}

TEST(NodeStyle, SettingTheStoredDefaultAssignsIt) {
  TopicChain c;
  c.document.NodeStyle().SetBorderStyle(sbsCircle);
  ChangeCounter changes;
  changes.Attach(c.topic);
  c.topic.SetBorderStyle(sbsDropRoundRect);  // equals the stored default, but was inherited
  // The flag flips from inherited to assigned, which is a change although the stored value is the
  // same.
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(c.topic.BorderStyle(), sbsDropRoundRect);
}

TEST(NodeStyle, AssignCopiesResolvedValues) {
  TopicChain c;
  c.sheet.NodeStyle().Item(0).SetBorderStyle(sbsRectangle);
  c.document.NodeStyle().SetFillColor(kRed);
  c.document.NodeStyle().SetFont(2.0f, fsBold);
  c.topic.SetTextColor(kBlue);
  c.topic.SetMinWidth(80);

  TNodeStyle copy;
  ChangeCounter changes;
  changes.Attach(copy);
  // Assign copies resolved values through the chain but only the source's own flags, and it does
  // not take the parent.
  copy.Assign(c.topic);
  // The whole copy raises one change.
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(copy.AssignedValues(), c.topic.AssignedValues());
  EXPECT_EQ(copy.FillColor(), kRed);
  EXPECT_EQ(copy.BorderStyle(), sbsRectangle);
  EXPECT_EQ(copy.TextColor(), kBlue);
  EXPECT_EQ(copy.FontScale(), 2.0f);
  EXPECT_EQ(copy.FontStyle(), fsBold);
  // The copied border width is the resolved 2.5 of sheet item 0, not the copy's own level default.
  EXPECT_EQ(copy.BorderWidth(), 2.5);
  EXPECT_EQ(copy.MinWidth(), 80.0);
  EXPECT_EQ(copy.ParentStyle(), nullptr);
}

TEST(NodeStyle, AssignFromAnotherClassIsIgnored) {
  TNodeStyle s;
  s.SetFillColor(kRed);
  ChangeCounter changes;
  changes.Attach(s);
  TLeveledNodeStyle leveled;
  leveled.Item(0).SetFillColor(kBlue);
  // A leveled source is another class: nothing is copied and no change fires.
  s.Assign(leveled);
  EXPECT_EQ(s.FillColor(), kRed);
  EXPECT_EQ(changes.count, 0);

  TLeveledNodeStyle target;
  ChangeCounter leveledChanges;
  leveledChanges.Attach(target);
  // The other way round is ignored as well.
  target.Assign(s);
  EXPECT_EQ(target.GetFillColor(0), clDefault);
  EXPECT_EQ(leveledChanges.count, 0);
}

TEST(NodeStyle, MergeCopiesOnlyFlaggedValues) {
  TNodeStyle target;
  target.SetFillColor(kRed);
  target.SetTextColor(kGreen);
  TNodeStyle source;
  source.SetTextColor(kBlue);
  source.SetFontStyle(fsBold);  // assigns the whole font: scale 1 travels with it
  source.SetMinHeight(30);
  // The target's scale 3 is replaced because the font is merged as a whole, taking the source's
  // scale 1.
  target.SetFontScale(3);
  target.Merge(source);
  EXPECT_EQ(target.FillColor(), kRed);
  EXPECT_EQ(target.TextColor(), kBlue);
  EXPECT_EQ(target.FontStyle(), fsBold);
  EXPECT_EQ(target.FontScale(), 1.0f);
  EXPECT_EQ(target.MinHeight(), 30.0);
  // Unflagged source values leave the target alone, so the target's fill color and flag survive.
  EXPECT_EQ(target.AssignedValues(), nsvFillColor | nsvTextColor | nsvFont | nsvMinHeight);
}

TEST(NodeStyle, ResetClearsFlagsAndValues) {
  TNodeStyle s;
  s.SetLevel(3);
  s.SetFillColor(kRed);
  s.SetBorderStyle(sbsNone);
  s.SetFont(4, fsItalic);
  s.SetMinWidth(10);
  s.Reset();
  EXPECT_FALSE(s.HasAssignedValues());
  EXPECT_EQ(s.FillColor(), clDefault);
  EXPECT_EQ(s.BorderStyle(), sbsDropRoundRect);
  EXPECT_EQ(s.FontScale(), 1.0f);
  EXPECT_EQ(s.FontStyle(), 0);
  EXPECT_EQ(s.MinWidth(), 0.0);
  // Reset clears values and flags but keeps the level.
  EXPECT_EQ(s.Level(), 3);
}

TEST(LeveledNodeStyle, LevelCountChanges) {
  TLeveledNodeStyle s;
  ChangeCounter changes;
  changes.Attach(s);
  EXPECT_EQ(s.LevelCount(), 1);
  s.Item(0).SetFillColor(kRed);
  EXPECT_EQ(changes.count, 1);  // items report to the leveled style

  // Growing to three items is one change; new items are numbered by index and have no parent.
  s.SetLevelCount(3);
  EXPECT_EQ(changes.count, 2);
  ASSERT_EQ(s.LevelCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Item(i).Level(), i);
    EXPECT_EQ(s.Item(i).ParentStyle(), nullptr);
  }
  s.Item(2).SetFillColor(kBlue);  // a new item is subscribed too
  EXPECT_EQ(changes.count, 3);
  EXPECT_EQ(&s.LevelStyle(2), &s.Item(2));
  // LevelStyle clamps: levels past the end give the last item, negative levels give item 0.
  EXPECT_EQ(&s.LevelStyle(100), &s.Item(2));
  EXPECT_EQ(&s.LevelStyle(-1), &s.Item(0));

  // Zero, negative and the current count are ignored without a change.
  for (int ignored : {0, -2, 3}) {
    s.SetLevelCount(ignored);
    EXPECT_EQ(s.LevelCount(), 3) << ignored;
  }
  EXPECT_EQ(changes.count, 3);

  s.SetLevelCount(1);
  EXPECT_EQ(s.LevelCount(), 1);
  // Shrinking drops items 1 and 2; level 5 now resolves from item 0's red.
  EXPECT_EQ(s.GetFillColor(5), kRed);
  EXPECT_EQ(changes.count, 4);
  // Unlike LevelStyle, Item does not clamp: out-of-range indexes throw.
  EXPECT_THROW(s.Item(1), EOWToolsException);
  EXPECT_THROW(s.Item(-1), EOWToolsException);
}

TEST(LeveledNodeStyle, AssignTakesLevelCountAndItems) {
  TLeveledNodeStyle source;
  source.SetLevelCount(3);
  source.Item(1).SetFillColor(kGreen);
  source.Item(2).SetBorderStyle(sbsDiamond);
  TLeveledNodeStyle target;
  target.Item(0).SetTextColor(kRed);
  ChangeCounter changes;
  changes.Attach(target);
  target.Assign(source);
  // Replacing level count and items is one change.
  EXPECT_EQ(changes.count, 1);
  ASSERT_EQ(target.LevelCount(), 3);
  // The target's own item-0 text color is replaced, not merged.
  EXPECT_EQ(target.GetTextColor(0), clDefault);
  EXPECT_EQ(target.GetFillColor(1), kGreen);
  EXPECT_EQ(target.GetBorderStyle(7), sbsDiamond);
  EXPECT_EQ(target.Item(2).Level(), 2);
  // Flags are asked per level: only item 2 assigns the border style.
  EXPECT_TRUE(target.IsValueAssigned(nsvBorderStyle, 2));
  EXPECT_FALSE(target.IsValueAssigned(nsvBorderStyle, 1));
}

TEST(LeveledNodeStyle, ResetKeepsOneCleanItem) {
  TLeveledNodeStyle s;
  s.SetLevelCount(4);
  s.Item(0).SetFillColor(kRed);
  s.Item(3).SetFillColor(kRed);
  EXPECT_TRUE(s.HasAssignedValues());
  ChangeCounter changes;
  changes.Attach(s);
  s.Reset();
  // Reset drops to one item, clears every flag, and fires one change.
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(s.LevelCount(), 1);
  EXPECT_FALSE(s.HasAssignedValues());
}

}  // namespace
}  // namespace mv
