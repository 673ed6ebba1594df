// The differences between the horizontal and the vertical tree that the layout and line rules ask
// for: one test for each field of TTreeAxis that is more than a rotation.
// Each fails when the two trees are made alike in that respect.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "layout/topic_measurement.h"
#include "layout/tree_layouters.h"
#include "layout_fixture.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"

namespace mv::test {
namespace {

// Tolerance for edge comparisons, since positions are sums of doubles.
constexpr double kEps = 1e-6;

struct TreeAxisTest : LayoutTest {
  // Gives the topic its own layout mode and direction, with that mode's default branch order, so
  // that it places its own children.
  TMindMapNode& Themed(TLayoutMode mode, TLayoutDirection direction, std::string_view text = "Central theme",
                       TMindMapNode* parent = nullptr, TFloatPoint at = {}) {
    TMindMapNode& t = Topic(text, parent, at);
    t.SetLayoutOptions({mode, direction, DefaultBranchOrder(mode)});
    return t;
  }
  // Children are added in order, so index i of the result is the i-th child in branch order.
  std::vector<TMindMapNode*> Children(TMindMapNode& parent, int n) {
    std::vector<TMindMapNode*> out;
    for (int i = 0; i < n; ++i) out.push_back(&Topic("Branch", &parent));
    return out;
  }
};

// Each side test allows kEps, so a box that exactly touches the edge still counts as on that side.
bool RightOf(const TMindMapNode& c, const TMindMapNode& p) { return c.GetBounds().left >= p.GetBounds().Right() - kEps; }
bool LeftOf(const TMindMapNode& c, const TMindMapNode& p) { return c.GetBounds().Right() <= p.GetBounds().left + kEps; }
bool Below(const TMindMapNode& c, const TMindMapNode& p) { return c.GetBounds().top >= p.GetBounds().Bottom() - kEps; }
bool Above(const TMindMapNode& c, const TMindMapNode& p) { return c.GetBounds().Bottom() <= p.GetBounds().top + kEps; }

enum TWhere { wRight, wLeft, wBelow, wAbove };

// Any value other than the three named sides is treated as above.
bool Lies(TWhere where, const TMindMapNode& c, const TMindMapNode& p) {
  switch (where) {
    case wRight:
      return RightOf(c, p);
    case wLeft:
      return LeftOf(c, p);
    case wBelow:
      return Below(c, p);
    default:
      return Above(c, p);
  }
}

// parentGap, siblingGaps (level 0) and severalChildrenExtra.
TEST_F(TreeAxisTest, EachTreeHasItsOwnGaps) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    double parentGap;
    double siblingGap;
    double extra;
  };
  // Horizontal trees put children 50 from the root, 26 apart, and add 6 across a branch with
  // several children; vertical trees use 60, 32 and 4. With two children 30 high under a root 40
  // high, the horizontal branch is max(30 + 30 + 26, 40) + 6 = 92 tall.
  for (const Case c : {Case{lmStrictHorizontal, ldRight, 50, 26, 6}, Case{lmStrictVertical, ldBottom, 60, 32, 4}}) {
    // Each case starts from an empty map, so topics of the previous case take no room.
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.direction);
    const auto kids = Children(root, 2);
    Update();
    const bool h = c.mode == lmStrictHorizontal;
    const TFloatRect r = root.GetBounds(), a = kids[0]->GetBounds(), b = kids[1]->GetBounds();
    // The parent gap is measured along the growth axis and the sibling gap across it; h chooses
    // which edges to subtract.
    EXPECT_NEAR(h ? a.left - r.Right() : a.top - r.Bottom(), c.parentGap, kEps) << c.mode;
    EXPECT_NEAR(h ? b.top - a.Bottom() : b.left - a.Right(), c.siblingGap, kEps) << c.mode;
    // The children's line across the growth axis is their two sizes plus one sibling gap; the
    // branch takes this or the root's own size, whichever is larger.
    const double line = h ? a.height + b.height + c.siblingGap : a.width + b.width + c.siblingGap;
    const double own = h ? r.height : r.width;
    const TFloatPoint branch = root.LayoutState().BranchSize;
    EXPECT_NEAR(h ? branch.y : branch.x, std::max(line, own) + c.extra, kEps) << c.mode;
  }
}

// firstSide and the four child flags.
TEST_F(TreeAxisTest, SidesAndChildFlagsByAxis) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    TWhere first, second;  // where children 0 and 1 of two go
    std::uint8_t firstFlags, secondFlags;
  };
  const std::vector<Case> cases = {
      // Two-sided: the horizontal tree fills its right column first, the vertical its upper row;
      // the vertical's lower row is flagged left-below, its one-sided lower row right-below.
      {lmStrictHorizontal, ldAuto, wRight, wLeft, sfRight | sfBelow, sfLeft | sfBelow},
      {lmStrictVertical, ldAuto, wAbove, wBelow, sfRight | sfAbove, sfLeft | sfBelow},
      {lmStrictHorizontal, ldRight, wRight, wRight, sfRight | sfBelow, sfRight | sfBelow},
      {lmStrictHorizontal, ldLeft, wLeft, wLeft, sfLeft | sfBelow, sfLeft | sfBelow},
      {lmStrictVertical, ldBottom, wBelow, wBelow, sfRight | sfBelow, sfRight | sfBelow},
      {lmStrictVertical, ldTop, wAbove, wAbove, sfRight | sfAbove, sfRight | sfAbove},
  };
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.direction);
    const auto kids = Children(root, 2);
    Update();
    // Each case checks where the child lies and its SideFlags. Every horizontal child is flagged
    // below, and a vertical child in the upper row is flagged above.
    EXPECT_TRUE(Lies(c.first, *kids[0], root)) << c.mode << " " << int(c.direction);
    EXPECT_TRUE(Lies(c.second, *kids[1], root)) << c.mode << " " << int(c.direction);
    EXPECT_EQ(kids[0]->LayoutState().SideFlags, c.firstFlags) << c.mode << " " << int(c.direction);
    EXPECT_EQ(kids[1]->LayoutState().SideFlags, c.secondFlags) << c.mode << " " << int(c.direction);
  }
}

// clockwise.
TEST_F(TreeAxisTest, OnlyTheHorizontalTreeKnowsClockwise) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    bool twoSided;
    bool lastBeforeThird;  // the last child comes before the third on the across axis
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldAuto, true, false},
      {lmStrictHorizontal, ldAutoCW, true, true},  // the left column runs upwards
      {lmStrictVertical, ldAuto, true, false},
      {lmStrictVertical, ldAutoCW, false, false},  // laid out like bottom
  };
  // Four children are used: in two-sided layouts child 0 takes the first side and child 3 the
  // second. lastBeforeThird asks whether child 3 comes before child 2 across the growth axis,
  // which happens only in the clockwise horizontal tree.
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.direction);
    const auto kids = Children(root, 4);
    Update();
    const bool h = c.mode == lmStrictHorizontal;
    // A one-sided vertical case puts both children below the root, a one-sided horizontal one puts
    // them to the right.
    const TWhere second = c.twoSided ? (h ? wLeft : wBelow) : (h ? wRight : wBelow);
    const TWhere first = c.twoSided ? (h ? wRight : wAbove) : second;
    EXPECT_TRUE(Lies(first, *kids[0], root)) << c.mode << " " << int(c.direction);
    EXPECT_TRUE(Lies(second, *kids[3], root)) << c.mode << " " << int(c.direction);
    const TFloatPoint p2 = kids[2]->GetPosition(), p3 = kids[3]->GetPosition();
    EXPECT_EQ(h ? p3.y < p2.y : p3.x < p2.x, c.lastBeforeThird) << c.mode << " " << int(c.direction);
  }
}

// setsGrowthDirection.
TEST_F(TreeAxisTest, OnlyTheHorizontalTreeSetsGrowthDirection) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    std::uint8_t growth;
    TStyleAlignment alignment;  // of an auto-aligned child
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldRight, gdRight, saLeft},
      {lmStrictHorizontal, ldLeft, gdLeft, saRight},
      {lmStrictVertical, ldBottom, gdTwoSided, saCenter},
      {lmStrictVertical, ldTop, gdTwoSided, saCenter},
  };
  // The tree root sits under a free-form central theme at (300, 300). A horizontal tree sets
  // growth right or left on the root and its child, and the child then aligns left or right. A
  // vertical tree leaves both two-sided, so the child is centred.
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& central = Topic("Central theme");
    TMindMapNode& root = Themed(c.mode, c.direction, "Nested", &central, {300, 300});
    TMindMapNode& child = Topic("Child", &root);
    Update();
    EXPECT_EQ(root.LayoutState().GrowthDirection, c.growth) << c.mode << " " << int(c.direction);
    EXPECT_EQ(child.LayoutState().GrowthDirection, c.growth) << c.mode << " " << int(c.direction);
    EXPECT_EQ(EffectiveAlignment(child), c.alignment) << c.mode << " " << int(c.direction);
  }
}

// centredRootLines.
TEST_F(TreeAxisTest, OnlyHorizontalRootsWithoutParentStartTheirLinesAtTheirCentre) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    bool withParent;
    bool centred;
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldRight, false, true},
      {lmStrictHorizontal, ldRight, true, false},
      {lmStrictVertical, ldBottom, false, false},
      {lmStrictVertical, ldBottom, true, false},
  };
  // Only a horizontal root without a parent starts its child lines at its own centre. With a
  // parent, or in a vertical tree, the line starts at the far edge, right or bottom, inset by
  // AnchorInset.
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode* parent = c.withParent ? &Topic("Central theme") : nullptr;
    TMindMapNode& root = Themed(c.mode, c.direction, "Root", parent, {300, 300});
    TMindMapNode& child = Topic("Child", &root);
    Update();
    // Where the line to the child starts (a free-form parent may move the root's own anchor
    // afterwards, when it connects the root).
    const TFloatPoint a = child.ParentRelation().Path().Points[0];
    if (c.centred) {
      EXPECT_EQ(a, root.GetPosition()) << c.mode << " " << c.withParent;
    } else if (c.mode == lmStrictHorizontal) {
      EXPECT_NEAR(a.x, root.GetBounds().Right() - AnchorInset(root), kEps) << c.mode << " " << c.withParent;
    } else {
      EXPECT_NEAR(a.y, root.GetBounds().Bottom() - AnchorInset(root), kEps) << c.mode << " " << c.withParent;
    }
  }
}

// rootLinesOnUnderline.
TEST_F(TreeAxisTest, OnlyHorizontalRootsStartTheirLinesOnTheirUnderline) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    bool onUnderline;
  };
  // With the baseline connection style and no border, a horizontal root starts its child lines
  // half a line width below its bottom edge, on its underline; a vertical root starts them at the
  // bottom edge itself.
  for (const Case c : {Case{lmStrictHorizontal, ldRight, true}, Case{lmStrictVertical, ldBottom, false}}) {
    map.Clear();
    map.Style().SetConnectionStyle(cnsBaseline);
    TMindMapNode& central = Topic("Central theme");
    TMindMapNode& root = Themed(c.mode, c.direction, "Underlined", &central, {300, 300});
    root.Style().SetBorderStyle(sbsNone);
    TMindMapNode& child = Topic("Child", &root);
    Update();
    // lw comes from the path that joins the root to the central theme; it must be positive for the
    // two expected heights to differ.
    const double lw = root.ParentRelation().Path().LineWidth;
    ASSERT_GT(lw, 0);
    const double bottom = root.GetBounds().Bottom();
    // Where the line to the child starts; without a border the anchor inset is 0, and a
    // vertical root's lines leave its bottom edge.
    EXPECT_NEAR(child.ParentRelation().Path().Points[0].y, c.onUnderline ? bottom + lw / 2 : bottom, kEps) << c.mode;
  }
}

// connect: a child with a nested layout of its own.
TEST_F(TreeAxisTest, NestedChildrenAreReachedAtTheirEdgeInColumnsAndAtTheirCentreInRows) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    TLayoutMode nested;
    TLayoutDirection nestedDirection;
    bool atCentre;
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldRight, lmStrictVertical, ldBottom, false},
      {lmStrictVertical, ldBottom, lmStrictHorizontal, ldRight, true},
  };
  // A horizontal tree reaches a vertically laid out child at the inner left edge of the child's
  // branch, inset and at the child's y, and the line extends on. A vertical tree reaches a
  // horizontally laid out child at its centre, with no extension. Points[3] is the end of the
  // four-point path.
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.direction);
    TMindMapNode& nested = Themed(c.nested, c.nestedDirection, "Nested", &root);
    Topic("Detail", &nested);
    Update();
    const TRelationPath& path = nested.ParentRelation().Path();
    if (c.atCentre) {
      EXPECT_EQ(path.Points[3], nested.GetPosition()) << c.mode;
      EXPECT_FALSE(path.Extends) << c.mode;
    } else {
      EXPECT_NEAR(path.Points[3].x, BranchRect(nested).left + AnchorInset(nested), kEps) << c.mode;
      EXPECT_NEAR(path.Points[3].y, nested.GetPosition().y, kEps) << c.mode;
      EXPECT_TRUE(path.Extends) << c.mode;
    }
  }
}

}  // namespace
}  // namespace mv::test
