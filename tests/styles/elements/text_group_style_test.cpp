/*
 * Checks text styles that read unset values through a chain of parent styles, and node group
 * styles that start from fixed defaults. A text style answers from its own value when that value's
 * flag is assigned, otherwise from its parent, otherwise from a default. Assign, Merge and Reset
 * change which values are assigned and report changes through OnChange. Group style cases cover
 * visibility derived from border width, fill and stroke, padding clamping, and change counting.
 */
#include <gtest/gtest.h>

#include "styles/elements/node_group_style.h"
#include "styles/elements/text_style.h"

namespace mv {
namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kBlue = RGBColor(0, 0, 255);

TEST(TextStyle, ResolvesThroughChain) {
  TTextStyle sheet;
  sheet.SetTextColor(kBlue);
  sheet.SetCallout(csTapered);
  // Three levels: text inherits from document, and document inherits from sheet; only sheet sets
  // color and callout, only document sets the font.
  TTextStyle document(&sheet);
  document.SetFont(0.05f, fsItalic);
  TTextStyle text(&document);

  EXPECT_EQ(text.TextColor(), kBlue);
  EXPECT_EQ(text.Callout(), csTapered);
  EXPECT_EQ(text.FillColor(), clDefault);
  EXPECT_EQ(text.FontScale(), 0.2f);
  EXPECT_EQ(text.FontStyle(), fsItalic);
  // IsValueAssigned sees the font flag set on document, not on text itself, while fill color is
  // set at no level.
  EXPECT_TRUE(text.IsValueAssigned(tsvFont));
  EXPECT_FALSE(text.IsValueAssigned(tsvFillColor));
  const TFontKey key = text.FontKey();
  EXPECT_TRUE(key.FontAssigned);
  EXPECT_EQ(key.Scale, 2.0f);
  EXPECT_EQ(key.Style, fsItalic);

  text.SetTextColor(kRed);
  EXPECT_EQ(text.TextColor(), kRed);
  // Clearing the flag hides the stored red, so the value comes from sheet again.
  text.SetValueAssigned(tsvTextColor, false);
  EXPECT_EQ(text.TextColor(), kBlue);
}

TEST(TextStyle, AssignMergeReset) {
  TTextStyle parent;
  parent.SetAlignment(saRight);
  TTextStyle source(&parent);
  source.SetFillColor(kRed);

  TTextStyle copy;
  int changes = 0;
  copy.OnChange = [&](TElementStyle&) { ++changes; };
  // After Assign, copy has only fill color as its own assigned value, yet it still reads the right
  // alignment that source inherits; the whole Assign counts as one change.
  copy.Assign(source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.AssignedValues(), tsvFillColor);
  EXPECT_EQ(copy.Alignment(), saRight);
  EXPECT_EQ(copy.FillColor(), kRed);

  TTextStyle merged;
  merged.SetCallout(csLine);
  // Merge adds source's assigned values to those already set, but brings no inherited value, so
  // alignment stays at its default.
  merged.Merge(source);
  EXPECT_EQ(merged.AssignedValues(), tsvCallout | tsvFillColor);
  EXPECT_EQ(merged.Alignment(), saAuto);

  merged.Reset();
  EXPECT_FALSE(merged.HasAssignedValues());
  EXPECT_EQ(merged.Callout(), csNone);
  EXPECT_EQ(merged.FillColor(), clDefault);
}

TEST(NodeGroupStyle, Defaults) {
  TNodeGroupStyle g;
  EXPECT_EQ(g.BorderStyle(), gbsRoundRect);
  EXPECT_EQ(g.BorderWidth(), 4.0);
  EXPECT_EQ(g.FillColor(), RGBColor(0xFF, 0xEC, 0xB3));
  EXPECT_EQ(g.StrokeColor(), RGBColor(0xFF, 0xAB, 0x00));
  EXPECT_EQ(g.Padding(), 4);
  EXPECT_EQ(g.StrokeStyle(), ssSolid);
  // A fresh group style already counts its defaults as assigned values.
  EXPECT_TRUE(g.HasAssignedValues());
}

TEST(NodeGroupStyle, VisibilityTests) {
  struct Case {
    double borderWidth;
    TColor fill;
    TColor stroke;
    bool border;
    bool hasFill;
    bool invisible;
  };
  // A border needs a positive width and a stroke other than clNone, so {4, clNone, clNone} has
  // none; a style is invisible only with neither border nor fill.
  const Case cases[] = {
      {0, clNone, kRed, false, false, true}, {4, clNone, clNone, false, false, true},
      {4, clNone, kRed, true, false, false}, {0, kBlue, kRed, false, true, false},
      {2, kBlue, kRed, true, true, false},   {0, clNone, clNone, false, false, true},
  };
  for (const Case& k : cases) {
    TNodeGroupStyle g;
    g.SetBorderWidth(k.borderWidth);
    g.SetFillColor(k.fill);
    g.SetStrokeColor(k.stroke);
    EXPECT_EQ(g.HasBorder(), k.border) << k.borderWidth << " " << k.fill << " " << k.stroke;
    EXPECT_EQ(g.HasFill(), k.hasFill) << k.borderWidth << " " << k.fill << " " << k.stroke;
    EXPECT_EQ(g.IsInvisible(), k.invisible) << k.borderWidth << " " << k.fill << " " << k.stroke;
  }
}

TEST(NodeGroupStyle, PaddingClampedAndChangesReported) {
  TNodeGroupStyle g;
  int changes = 0;
  g.OnChange = [&](TElementStyle&) { ++changes; };
  // Padding is clamped to [-4, 20]. Starting from the default 4: 30 gives 20 (change), 20 stays
  // (none), -10 gives -4 (change), -4 stays (none), 7 (change).
  const int cases[][2] = {{30, 20}, {20, 20}, {-10, -4}, {-4, -4}, {7, 7}};
  for (const auto& k : cases) {
    g.SetPadding(k[0]);
    EXPECT_EQ(g.Padding(), k[1]) << k[0];
  }
  EXPECT_EQ(changes, 3);  // a value equal to the clamped one before is no change

  TNodeGroupStyle source;
  source.SetBorderStyle(gbsCloudHull);
  source.SetFillColor(clNone);
  // Assign takes source's values, so padding returns to source's default 4, with one notification.
  g.Assign(source);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(g.BorderStyle(), gbsCloudHull);
  EXPECT_EQ(g.Padding(), 4);
  g.Reset();
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(g.FillColor(), TNodeGroupStyle::kDefaultFillColor);
  // A Reset on a style already at its defaults reports nothing.
  g.Reset();
  EXPECT_EQ(changes, 5);
}

}  // namespace
}  // namespace mv
