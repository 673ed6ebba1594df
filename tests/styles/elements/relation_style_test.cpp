/*
 * Tests relation line styles. An unassigned width defaults by the stored line style, and a leveled
 * relation style serves a level from its clamped item, the width default following that item. A
 * sheet's cross-link style is derived from its level-0 hierarchy line without setting flags. The
 * tests also check flags addressed by position, Assign and Merge rules, and leveled count and
 * Reset.
 */
#include "styles/elements/relation_style.h"

#include <gtest/gtest.h>

#include "styles/elements/mind_map_style.h"

namespace mv {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);

TEST(RelationStyle, DefaultWidthFollowsStoredLineStyle) {
  struct Case {
    TRelationLineStyle line;
    float width;
  };
  // Default widths: cable kinds and solid thick 3.0, double kinds 4.5, dashed thin 2.2, solid thin
  // and the tapered kinds 1.7.
  const Case cases[] = {
      {penCable, 3.0f},          {penSolidThick, 3.0f},   {penDouble, 4.5f},     {penSolidThin, 1.7f},
      {penWideCable, 3.0f},      {penDashedDouble, 4.5f}, {penDashedThin, 2.2f}, {penTapered, 1.7f},
      {penReverseTapered, 1.7f}, {penAutoTapered, 1.7f},
  };
  for (const Case& k : cases) {
    TRelationStyle s;
    s.SetLineStyle(k.line);
    EXPECT_EQ(s.LineWidth(), k.width) << ToPersistedName(k.line);
    // An assigned width wins over any line-style default.
    s.SetLineWidth(6);
    EXPECT_EQ(s.LineWidth(), 6.0f) << ToPersistedName(k.line);
  }
}

TEST(RelationStyle, LevelItemWidthThroughChain) {
  TLeveledMindMapStyle sheet;
  TMindMapStyle document(&sheet);
  sheet.RelationStyle().SetLevelCount(2);
  sheet.RelationStyle().Item(0).SetLineStyle(penTapered);
  sheet.RelationStyle().Item(0).SetLineWidth(2.0f);
  sheet.RelationStyle().Item(1).SetLineStyle(penDashedThin);
  TRelationStyle relation(&document.RelationStyle());
  relation.SetLevel(0);
  EXPECT_EQ(relation.LineStyle(), penTapered);
  EXPECT_EQ(relation.LineWidth(), 2.0f);
  relation.SetLevel(3);
  EXPECT_EQ(relation.LineStyle(), penDashedThin);
  // Level 3 clamps to item 1, whose unassigned width defaults from its penDashedThin to 2.2.
  EXPECT_EQ(relation.LineWidth(), 2.2f);
  EXPECT_TRUE(relation.IsValueAssigned(rsvLineStyle));
  EXPECT_FALSE(relation.IsValueAssigned(rsvLineWidth));
  // A line style given lower in the chain does not change the width default of the item.
  relation.SetLineStyle(penDouble);
  EXPECT_EQ(relation.LineWidth(), 2.2f);
}

// The cross-link style of a sheet is shaped by the sheet's level-0 hierarchy line; a cross link
// with no values of its own draws what that gives.
TEST(RelationStyle, CrossLinkDerivedFromHierarchyLine) {
  struct Case {
    TRelationLineStyle hierarchy;
    TRelationLineStyle crossLink;
    TArrowStyle arrow;
  };
  // Derivation: double kinds become penDashedDouble with an open arrow, thin kinds penDashedThin,
  // and every other line penWideCable, each of those with a single arrow.
  const Case cases[] = {
      {penDouble, penDashedDouble, asOpenArrow},       {penCable, penWideCable, asSingleArrow},
      {penSolidThin, penDashedThin, asSingleArrow},    {penWideCable, penWideCable, asSingleArrow},
      {penDashedDouble, penDashedDouble, asOpenArrow}, {penDashedThin, penDashedThin, asSingleArrow},
      {penSolidThick, penWideCable, asSingleArrow},    {penTapered, penWideCable, asSingleArrow},
      {penAutoTapered, penWideCable, asSingleArrow},
  };
  for (const Case& k : cases) {
    TLeveledMindMapStyle sheet;
    sheet.RelationStyle().Item(0).SetLineStyle(k.hierarchy);
    sheet.DeriveCrossLinkStyle();
    TMindMapStyle document(&sheet);
    TRelationStyle link(&document.CrossLinkStyle());
    link.SetLevel(2);
    EXPECT_EQ(link.LineStyle(), k.crossLink) << ToPersistedName(k.hierarchy);
    EXPECT_EQ(link.TargetArrow(), k.arrow) << ToPersistedName(k.hierarchy);
    EXPECT_EQ(link.SourceArrow(), asNone);
    EXPECT_TRUE(link.HasArrows());
    // Only stored values were shaped, no flag.
    EXPECT_FALSE(sheet.CrossLinkStyle().HasAssignedValues()) << ToPersistedName(k.hierarchy);
    // Without an assigned width, the link draws the default of the derived line style.
    EXPECT_EQ(link.LineWidth(), DefaultLineWidth(k.crossLink));
  }
}

TEST(RelationStyle, DeriveWithoutArrowKeepsArrow) {
  TRelationStyle s;
  // With false the line is still reshaped, but the target arrow stays at its default asNone.
  s.DeriveCrossLinkStyle(penDouble, false);
  EXPECT_EQ(s.LineStyle(), penDashedDouble);
  EXPECT_EQ(s.TargetArrow(), asNone);
  EXPECT_FALSE(s.HasArrows());
}

TEST(RelationStyle, FlagByPosition) {
  TRelationStyle parent;
  parent.SetColor(kRed);
  TRelationStyle s(&parent);
  s.SetColor(clNone);
  EXPECT_EQ(s.Color(), clNone);
  // Position 5 is the color flag; clearing it shows the parent's red, and setting it again
  // restores the stored clNone.
  s.SetValueAssignedAt(5, false);
  EXPECT_EQ(s.Color(), kRed);
  s.SetValueAssignedAt(5, true);
  EXPECT_EQ(s.Color(), clNone);
  const TRelationStyleValues before = s.AssignedValues();
  // Positions outside the value set, here 8 and -1, change nothing.
  s.SetValueAssignedAt(8, true);
  s.SetValueAssignedAt(-1, true);
  EXPECT_EQ(s.AssignedValues(), before);
  s.SetValueAssignedAt(0, true);
  EXPECT_EQ(s.AssignedValues(), before | rsvLineStyle);
}

TEST(RelationStyle, AssignAndMerge) {
  TLeveledRelationStyle levels;
  levels.Item(0).SetPathStyle(psOrtho);
  levels.Item(0).SetLineStyle(penDouble);
  TRelationStyle relation(&levels);
  relation.SetSourceArrow(asFilledCircle);

  TRelationStyle copy;
  // Values resolve through the leveled parent, but only the source's own flag comes along.
  copy.Assign(relation);
  EXPECT_EQ(copy.AssignedValues(), rsvSourceArrow);
  EXPECT_EQ(copy.PathStyle(), psOrtho);
  EXPECT_EQ(copy.LineStyle(), penDouble);
  // The width is the default of the copied penDouble, 4.5.
  EXPECT_EQ(copy.LineWidth(), 4.5f);
  EXPECT_EQ(copy.SourceArrow(), asFilledCircle);

  // Wrong class: ignored.
  TLeveledRelationStyle other;
  other.Assign(relation);
  EXPECT_EQ(other.GetPathStyle(0), psBezier);
  // Assigning a leveled style to a plain one is ignored as well.
  relation.Assign(levels);
  EXPECT_EQ(relation.AssignedValues(), rsvSourceArrow);

  TRelationStyle merged;
  merged.SetColor(kRed);
  TRelationStyle source;
  source.SetTargetArrow(asInhibit);
  merged.Merge(source);
  // Merge adds the source's flagged target arrow and keeps the target's own color.
  EXPECT_EQ(merged.AssignedValues(), rsvColor | rsvTargetArrow);
  EXPECT_EQ(merged.Color(), kRed);
  EXPECT_EQ(merged.TargetArrow(), asInhibit);
}

TEST(LeveledRelationStyle, LevelCountAndReset) {
  TLeveledRelationStyle s;
  int changes = 0;
  s.OnChange = [&](TElementStyle&) { ++changes; };
  s.SetLevelCount(3);
  EXPECT_EQ(changes, 1);
  s.Item(2).SetColor(kRed);
  EXPECT_EQ(changes, 2);
  // Level 9 clamps to item 2.
  EXPECT_EQ(s.GetColor(9), kRed);
  EXPECT_EQ(s.Item(2).Level(), 2);
  s.Reset();
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(s.LevelCount(), 1);
  EXPECT_FALSE(s.HasAssignedValues());
}

}  // namespace
}  // namespace mv
