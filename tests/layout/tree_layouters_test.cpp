/*
 * Tests the strict horizontal and vertical tree layouts end to end. Topics are built through the
 * fixture, Update lays out the map, and the tests compare boxes, branch sizes, side flags, growth
 * directions, anchors and the four points of each connecting path with exact values. Hand-built
 * cases fix the gaps, the sides, collapsed and hidden topics and the line shapes. Generate and
 * CheckTreeLayout then run seeded random maps of 300 topics against the general rules, and a last
 * test lays out a chain a million topics deep.
 */
#include "layout/tree_layouters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv::test {
namespace {

// Tolerance for edge comparisons, since positions are sums of doubles.
constexpr double kEps = 1e-6;

struct TreeLayoutTest : LayoutTest {
  // Gives the topic its own layout mode and direction, with that mode's default branch order, so
  // that it places its own children.
  TMindMapNode& Themed(TLayoutMode mode, TLayoutDirection direction, std::string_view text = "Central theme",
                       TMindMapNode* parent = nullptr, TFloatPoint at = {}) {
    TMindMapNode& t = Topic(text, parent, at);
    t.SetLayoutOptions({mode, direction, DefaultBranchOrder(mode)});
    return t;
  }
  // All children share one text and hence one size, which lets tests compute column heights from
  // kids[0] alone.
  std::vector<TMindMapNode*> Children(TMindMapNode& parent, int n, std::string_view text = "Branch") {
    std::vector<TMindMapNode*> out;
    for (int i = 0; i < n; ++i) out.push_back(&Topic(text, &parent));
    return out;
  }
};

// The side tests allow kEps, so a box lying exactly at the edge still counts.
bool RightOf(const TMindMapNode& child, const TMindMapNode& parent) {
  return child.GetBounds().left >= parent.GetBounds().Right() - kEps;
}
bool LeftOf(const TMindMapNode& child, const TMindMapNode& parent) {
  return child.GetBounds().Right() <= parent.GetBounds().left + kEps;
}
bool Below(const TMindMapNode& child, const TMindMapNode& parent) {
  return child.GetBounds().top >= parent.GetBounds().Bottom() - kEps;
}
bool Above(const TMindMapNode& child, const TMindMapNode& parent) {
  return child.GetBounds().Bottom() <= parent.GetBounds().top + kEps;
}

// Returns point i of the four-point path that joins the child to its parent: point 0 lies at the
// parent's side, point 3 at the child's.
const TFloatPoint& P(const TMindMapNode& child, int i) {
  return child.ParentRelation().Path().Points[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------- horizontal sides

TEST_F(TreeLayoutTest, HorizontalRootSplitsEqualChildrenBetweenItsSides) {
  struct Case {
    int children;
    int right;  // how many go to the right side
  };
  // The first ceil(n / 2) children go right and the rest left, so five children split 3 and 2.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}}) {
    map.Clear();
    TMindMapNode& root = Themed(lmStrictHorizontal, ldAuto);
    const auto kids = Children(root, c.children);
    Update();
    const double h = kids[0]->Size().y;
    for (int i = 0; i < c.children; ++i) {
      const TMindMapNode& k = *kids[static_cast<std::size_t>(i)];
      const bool right = i < c.right;
      EXPECT_TRUE(right ? RightOf(k, root) : LeftOf(k, root)) << c.children << " child " << i;
      // Inner edges 50 from the root's box.
      const double edge = right ? k.GetBounds().left - root.GetBounds().Right()
                                : root.GetBounds().left - k.GetBounds().Right();
      EXPECT_NEAR(edge, 50, kEps);
      EXPECT_EQ(k.LayoutState().SideFlags, right ? sfRight | sfBelow : sfLeft | sfBelow);
      EXPECT_EQ(k.LayoutState().GrowthDirection, right ? gdRight : gdLeft);
    }
    // Main branches 26 apart, each column centred on the root.
    const int left = c.children - c.right;
    for (int i = 1; i < c.right; ++i)
      EXPECT_NEAR(kids[static_cast<std::size_t>(i)]->GetBounds().top - kids[static_cast<std::size_t>(i - 1)]->GetBounds().Bottom(),
                  26, kEps);
    // The right column is centred on the root at y 0: with 3 children 30 high its top is -(90 +
    // 52) / 2 = -71.
    EXPECT_NEAR(kids[0]->GetBounds().top, -(c.right * h + (c.right - 1) * 26) / 2, kEps);
    const TFloatPoint branch = root.LayoutState().BranchSize;
    // Each used side adds a column of child width plus the gap of 50. The height is the longer
    // column or the root, whichever is larger, plus 6 once there are two children.
    const double column = kids[0]->Size().x + 50;
    EXPECT_NEAR(branch.x, root.Size().x + column + (left > 0 ? column : 0), kEps);
    const int longer = std::max(c.right, left);
    EXPECT_NEAR(branch.y, std::max(longer * h + (longer - 1) * 26, root.Size().y) + (c.children >= 2 ? 6 : 0), kEps);
    EXPECT_TRUE(RectContains(BranchRect(root), kids.back()->GetBounds()));
  }
}

TEST_F(TreeLayoutTest, ClockwiseRunsTheLeftColumnUpwards) {
  for (const TLayoutDirection d : {ldAuto, ldAutoCW}) {
    map.Clear();
    TMindMapNode& root = Themed(lmStrictHorizontal, d);
    const auto kids = Children(root, 4);
    Update();
    // Two right, two left; the right column always runs downwards.
    EXPECT_TRUE(RightOf(*kids[1], root) && RightOf(*kids[0], root));
    EXPECT_TRUE(LeftOf(*kids[2], root) && LeftOf(*kids[3], root));
    // Children 0 then 1 fill the right column from the top. With ldAutoCW the left column fills
    // from the bottom, so child 3 lands above child 2. In either order the two are one height plus
    // 26 apart.
    EXPECT_LT(kids[0]->GetPosition().y, kids[1]->GetPosition().y);
    if (d == ldAutoCW)
      EXPECT_LT(kids[3]->GetPosition().y, kids[2]->GetPosition().y);  // the last is nearest the top
    else
      EXPECT_GT(kids[3]->GetPosition().y, kids[2]->GetPosition().y);  // the last is nearest the bottom
    EXPECT_NEAR(std::abs(kids[3]->GetPosition().y - kids[2]->GetPosition().y), kids[2]->Size().y + 26, kEps);
  }
}

// With ldManual the children keep their order and are split at the first one placed left of the
// root. A at x 200 goes right, B at -200 goes left, and C goes left as well, below B, although it
// was placed at 200.
TEST_F(TreeLayoutTest, ManualDirectionSplitsAtTheFirstChildLeftOfTheRoot) {
  TMindMapNode& root = Themed(lmStrictHorizontal, ldManual);
  TMindMapNode& a = Topic("A", &root, {200, 0});
  TMindMapNode& b = Topic("B", &root, {-200, 0});
  TMindMapNode& c = Topic("C", &root, {200, 50});  // after the first left one: left as well
  Update();
  EXPECT_TRUE(RightOf(a, root));
  EXPECT_TRUE(LeftOf(b, root));
  EXPECT_TRUE(LeftOf(c, root));
  EXPECT_LT(b.GetPosition().y, c.GetPosition().y);
}

// Two horizontal trees sit under a free-form theme. The one at x -300 lies left of its parent and
// grows left, with its children 50 to its left on pcLeft paths. The one at 300 grows right.
TEST_F(TreeLayoutTest, NestedHorizontalTopicLeftOfItsParentGrowsLeft) {
  TMindMapNode& theme = Topic("Central theme", nullptr, {0, 0});
  TMindMapNode& west = Themed(lmStrictHorizontal, ldAuto, "West", &theme, {-300, 40});
  TMindMapNode& east = Themed(lmStrictHorizontal, ldAuto, "East", &theme, {300, 40});
  const auto westKids = Children(west, 2, "Detail");
  const auto eastKids = Children(east, 2, "Detail");
  Update();
  // Roots under a free-form parent stay where they are.
  EXPECT_EQ(west.GetPosition(), (TFloatPoint{-300, 40}));
  EXPECT_EQ(east.GetPosition(), (TFloatPoint{300, 40}));
  for (const TMindMapNode* k : westKids) {
    EXPECT_NEAR(west.GetBounds().left - k->GetBounds().Right(), 50, kEps);
    EXPECT_EQ(k->LayoutState().GrowthDirection, gdLeft);
    EXPECT_EQ(k->ParentRelation().Path().SideCode, pcLeft);
  }
  for (const TMindMapNode* k : eastKids) EXPECT_NEAR(k->GetBounds().left - east.GetBounds().Right(), 50, kEps);
  EXPECT_EQ(west.LayoutState().GrowthDirection, gdLeft);
  // Lines start at the near edge of the root's box, inset by its border.
  EXPECT_EQ(west.LayoutState().Anchor, (TFloatPoint{-300 - west.Size().x / 2 + AnchorInset(west), 40}));
  // The branch lies where the parent measured it, and holds every box.
  const TFloatRect branch = BranchRect(west);
  // The west branch ends at the right edge of the topic's own box because all its children lie to
  // its left.
  EXPECT_NEAR(branch.Right(), west.GetBounds().Right(), kEps);
  for (const TMindMapNode* k : westKids) EXPECT_TRUE(RectContains(branch, k->GetBounds()));
  EXPECT_TRUE(RectContains(BranchRect(theme), branch));
}

// ---------------------------------------------------------------- collapsed and hidden

TEST_F(TreeLayoutTest, CollapsedTopicKeepsItsOwnBoxAndPlacesNoChildren) {
  // For each mode, with and without a hull, a collapsed branch's BranchSize is its own box, plus
  // 10 across the growth axis when a hull is set. Its hidden children keep the positions they had
  // before.
  for (const TLayoutMode mode : {lmStrictHorizontal, lmStrictVertical}) {
    for (const bool hull : {false, true}) {
      map.Clear();
      TMindMapNode& root = Themed(mode, mode == lmStrictHorizontal ? ldRight : ldBottom);
      TMindMapNode& branch = Topic("Folded", &root);
      const auto kids = Children(branch, 3, "Hidden below");
      if (hull) branch.SetHull(TNodeHullStyle{});
      Update();
      const TFloatPoint unfolded = branch.LayoutState().BranchSize;
      std::vector<TFloatPoint> before;
      for (const TMindMapNode* k : kids) before.push_back(k->GetPosition());
      branch.SetCollapsed(true);
      Update();
      const double extra = hull ? 10 : 0;
      const TFloatPoint size = branch.Size();
      if (mode == lmStrictHorizontal)
        EXPECT_EQ(branch.LayoutState().BranchSize, (TFloatPoint{size.x, size.y + extra}));
      else
        EXPECT_EQ(branch.LayoutState().BranchSize, (TFloatPoint{size.x + extra, size.y}));
      // The folded size must differ from the unfolded one, which shows the three children counted
      // before folding.
      EXPECT_NE(branch.LayoutState().BranchSize, unfolded);
      for (std::size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->GetPosition(), before[i]);
      EXPECT_TRUE(RectContains(BranchRect(branch), branch.GetBounds()));
    }
  }
}

// A hidden child takes a 32 by 16 slot, and its own children become invisible. Its line ends 8
// past its inset anchor at the slot's inner edge and does not extend, while a shown sibling's line
// does.
TEST_F(TreeLayoutTest, HiddenChildTakesASmallSlotAndItsLineRunsOnToTheMarker) {
  TMindMapNode& root = Themed(lmStrictHorizontal, ldRight);
  const auto kids = Children(root, 3);
  TMindMapNode& deep = Topic("Below the hidden one", kids[1]);
  kids[1]->SetHidden(true);
  Update();
  EXPECT_FALSE(deep.Visible());
  EXPECT_EQ(kids[1]->LayoutState().BranchSize, (TFloatPoint{32, 16}));
  // Its slot is 16 high, 26 from each shown sibling (main branches).
  EXPECT_NEAR(kids[2]->GetBounds().top - kids[0]->GetBounds().Bottom(), 16 + 2 * 26, kEps);
  // x is the inner edge of the right column, 50 from the root's box.
  const double x = root.GetBounds().Right() + 50;
  const TRelationPath& path = kids[1]->ParentRelation().Path();
  EXPECT_NEAR(path.Points[3].x, x + AnchorInset(*kids[1]) + 8, kEps);
  EXPECT_FALSE(path.Extends);
  EXPECT_EQ(kids[1]->LayoutState().Anchor, path.Points[3]);
  EXPECT_TRUE(kids[0]->ParentRelation().Path().Extends);
}

// ---------------------------------------------------------------- vertical

TEST_F(TreeLayoutTest, VerticalRootPutsTheFirstChildrenAbove) {
  struct Case {
    int children;
    int above;
  };
  // The first ceil(n / 2) children go above and the rest below, each 60 from the root's box. Each
  // used row adds a child height plus 60, so two children 30 high under a root 40 high give 40 +
  // 90 * 2 = 220.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}}) {
    map.Clear();
    TMindMapNode& root = Themed(lmStrictVertical, ldAuto);
    const auto kids = Children(root, c.children);
    Update();
    for (int i = 0; i < c.children; ++i) {
      const TMindMapNode& k = *kids[static_cast<std::size_t>(i)];
      const bool above = i < c.above;
      EXPECT_TRUE(above ? Above(k, root) : Below(k, root)) << c.children << " child " << i;
      EXPECT_NEAR(above ? root.GetBounds().top - k.GetBounds().Bottom() : k.GetBounds().top - root.GetBounds().Bottom(),
                  60, kEps);
      EXPECT_EQ(k.ParentRelation().Path().SideCode, above ? pcAbove : pcBelow);
    }
    const TFloatPoint branch = root.LayoutState().BranchSize;
    const double h = kids[0]->Size().y;
    EXPECT_NEAR(branch.y, root.Size().y + (h + 60) * (c.children > c.above ? 2 : 1), kEps);
    for (const TMindMapNode* k : kids) EXPECT_TRUE(RectContains(BranchRect(root), k->GetBounds()));
  }
}

TEST_F(TreeLayoutTest, UpperRowChildWithItsOwnLayoutEndsAtTheRowsInnerEdge) {
  TMindMapNode& root = Themed(lmStrictVertical, ldManual);
  // Manually split: the first two above, the last below.
  TMindMapNode& nestedChild = Themed(lmStrictHorizontal, ldAuto, "Nested", &root, {-100, -200});
  TMindMapNode& plain = Topic("Plain", &root, {100, -200});
  TMindMapNode& lower = Topic("Lower", &root, {0, 200});
  TMindMapNode& grandchild = Topic("Detail", &nestedChild);
  Update();
  // innerTop is the upper row's inner edge, 60 above the root's box.
  const double innerTop = root.GetBounds().top - 60;
  // The nested branch ends at the row's inner edge, its centre half its height above it; the
  // own child's box touches the edge.
  const TFloatRect nested = BranchRect(nestedChild);
  EXPECT_NEAR(nested.Bottom(), innerTop, kEps);
  EXPECT_NEAR(nested.top + nested.height / 2, innerTop - nestedChild.LayoutState().BranchSize.y / 2, kEps);
  EXPECT_NEAR(plain.GetBounds().Bottom(), innerTop, kEps);
  EXPECT_TRUE(RightOf(grandchild, nestedChild));
  EXPECT_NEAR(lower.GetBounds().top, root.GetBounds().Bottom() + 60, kEps);
  // The line to a child with a layout of its own ends at its centre.
  EXPECT_EQ(P(nestedChild, 3), nestedChild.GetPosition());
  EXPECT_FALSE(nestedChild.ParentRelation().Path().Extends);
  EXPECT_EQ(plain.ParentRelation().Path().SideCode, pcAbove);
  EXPECT_EQ(lower.ParentRelation().Path().SideCode, pcBelow);
  // The upper row is centred on the root, its branches 32 apart.
  EXPECT_NEAR(plain.GetBounds().left - nested.Right(), 32, kEps);
  EXPECT_NEAR((nested.left + plain.GetBounds().Right()) / 2, root.GetPosition().x, kEps);
  // Every topic, including the nested child's own child, must lie within the root's branch.
  for (const TMindMapNode* k : {&nestedChild, &plain, &lower, &grandchild})
    EXPECT_TRUE(RectContains(BranchRect(root), k->GetBounds()));
}

TEST_F(TreeLayoutTest, TwoSidedVerticalChildIsCentredWhereItsParentPutsIt) {
  // A vertical topic with manually split rows inside a horizontal column.
  TMindMapNode& root = Themed(lmStrictHorizontal, ldRight);
  TMindMapNode& before = Topic("Before", &root);
  TMindMapNode& split = Themed(lmStrictVertical, ldManual, "Split", &root, {0, 0});
  TMindMapNode& after = Topic("After", &root);
  TMindMapNode& up = Topic("Up", &split, {0, -100});
  TMindMapNode& down = Topic("Down below", &split, {0, 100});
  Topic("Further down", &down);
  Update();
  EXPECT_TRUE(Above(up, split));
  EXPECT_TRUE(Below(down, split));
  // Inside the parent's column the split branch takes one slot: 26 below the previous sibling, 26
  // above the next and 50 right of the root. It holds all of its descendants.
  const TFloatRect branch = BranchRect(split);
  EXPECT_NEAR(branch.top, before.GetBounds().Bottom() + 26, kEps);
  EXPECT_NEAR(after.GetBounds().top, branch.Bottom() + 26, kEps);
  EXPECT_NEAR(branch.left, root.GetBounds().Right() + 50, kEps);
  for (const auto& t : map.Topics())
    if (split.IsAncestorOf(t.get())) {
      EXPECT_TRUE(RectContains(branch, t->GetBounds()));
    }
}

// ---------------------------------------------------------------- directions that are not the mode's

TEST_F(TreeLayoutTest, OtherDirectionsLayOutLikeRightAndBelow) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection plain;
    TLayoutDirection other;
  };
  // Directions that are not the mode's own, such as ldBottom for a horizontal tree or ldRight for
  // a vertical one, must lay out exactly like ldRight or ldBottom.
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldRight, ldBottom},     {lmStrictHorizontal, ldRight, ldTop},
      {lmStrictHorizontal, ldRight, ldEqualAngles}, {lmStrictVertical, ldBottom, ldAutoCW},
      {lmStrictVertical, ldBottom, ldRight},       {lmStrictVertical, ldBottom, ldAlternating},
  };
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.plain);
    const auto kids = Children(root, 4);
    Topic("Grandchild", kids[2]);
    Update();
    std::vector<TFloatPoint> plain;
    for (const auto& t : map.Topics()) plain.push_back(t->GetPosition());
    const TFloatPoint plainBranch = root.LayoutState().BranchSize;
    // boDefault is passed here rather than DefaultBranchOrder; positions and branch size must
    // still equal the first layout exactly.
    root.SetLayoutOptions({c.mode, c.other, boDefault});
    Update();
    // Positions are compared index by index, which relies on Topics() keeping its order across the
    // two updates.
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(map.Topics()[i]->GetPosition(), plain[i]);
    EXPECT_EQ(root.LayoutState().BranchSize, plainBranch);
    for (const TMindMapNode* k : kids) {
      EXPECT_TRUE(c.mode == lmStrictHorizontal ? RightOf(*k, root) : Below(*k, root));
      EXPECT_TRUE(RectContains(BranchRect(root), k->GetBounds()));
    }
  }
}

// ---------------------------------------------------------------- lines

TEST_F(TreeLayoutTest, BezierLinesLeaveACentredThemeFlatAndUseEqualHandlesDeeper) {
  TMindMapNode& root = Themed(lmStrictHorizontal, ldAuto);
  const auto kids = Children(root, 2);
  TMindMapNode& deep = Topic("Deeper", kids[1]);
  Update();
  // A centred two-sided theme starts each main line at its own centre. The line ends at the
  // child's inner edge, inset by its border, at the child's y.
  for (const TMindMapNode* k : kids) {
    const double sx = RightOf(*k, root) ? 1 : -1;
    const TFloatPoint p0 = P(*k, 0);
    const TFloatPoint p3 = P(*k, 3);
    EXPECT_EQ(p0, root.GetPosition());
    const double inner = sx > 0 ? k->GetBounds().left : k->GetBounds().Right();
    EXPECT_NEAR(p3.x, inner + sx * AnchorInset(*k), kEps);
    EXPECT_NEAR(p3.y, k->GetPosition().y, kEps);
    // t lies 35 beyond the start along the growth. Handle 2 sits 30 percent of the way from t to
    // the end, level with the end. Handle 1 sits 70 percent of the way from t to handle 2 and
    // drops only 2.5 percent of the rise, so the line leaves the theme almost flat. For p0.x = 0
    // and p3.x = 100, t = 35, u = 54.5 and handle 1 is at x 48.65.
    const double t = p0.x + sx * 35;
    const double u = 0.7 * t + 0.3 * p3.x;
    EXPECT_NEAR(P(*k, 2).x, u, kEps);
    EXPECT_NEAR(P(*k, 2).y, p3.y, kEps);
    EXPECT_NEAR(P(*k, 1).x, 0.3 * t + 0.7 * u, kEps);
    EXPECT_NEAR(P(*k, 1).y, 0.975 * p0.y + 0.025 * p3.y, kEps);
    EXPECT_EQ(k->ParentRelation().Path().Kind, TPathKind::Bezier);
  }
  // Deeper: from the far edge of the parent (inset), 30-unit handles on both ends.
  const TMindMapNode& parent = *kids[1];
  const double sx = RightOf(parent, root) ? 1 : -1;
  const TFloatPoint p0 = P(deep, 0);
  // The deeper line starts on the parent's far side, half its width out from its centre less the
  // inset.
  EXPECT_NEAR(p0.x, parent.GetPosition().x + sx * (parent.Size().x / 2 - AnchorInset(parent)), kEps);
  EXPECT_NEAR(P(deep, 1).x - p0.x, sx * 30, kEps);
  EXPECT_NEAR(P(deep, 3).x - P(deep, 2).x, sx * 30, kEps);
  EXPECT_EQ(P(deep, 1).y, p0.y);
  EXPECT_EQ(P(deep, 2).y, P(deep, 3).y);
}

TEST_F(TreeLayoutTest, OrthogonalElbowsSitBeforeTheChild) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    double before;  // distance of the elbow segment before the child
  };
  // Orthogonal and rounded lines have three segments: along the growth axis, across it, then along
  // it again. The cross segment lies 25 before the child in horizontal trees and 30 in vertical
  // ones.
  for (const Case c : {Case{lmStrictHorizontal, ldRight, 25}, Case{lmStrictHorizontal, ldLeft, 25},
                       Case{lmStrictVertical, ldBottom, 30}, Case{lmStrictVertical, ldTop, 30}}) {
    for (const TPathStyle style : {psOrtho, psRounded}) {
      map.Clear();
      TMindMapNode& root = Themed(c.mode, c.direction);
      TMindMapNode& child = Topic("Child", &root);
      TMindMapNode& grandchild = Topic("Grandchild", &child);
      // The style is set on both relations, so that both the root's line and a deeper line are
      // checked.
      for (TMindMapNode* t : {&child, &grandchild}) t->ParentRelation().Style().SetPathStyle(style);
      Update();
      for (const TMindMapNode* t : {&child, &grandchild}) {
        const TRelationPath& path = t->ParentRelation().Path();
        EXPECT_EQ(path.Kind, style == psRounded ? TPathKind::RoundedOrthogonal : TPathKind::Orthogonal);
        EXPECT_EQ(path.SegmentCount, 3);
        const TFloatPoint p0 = P(*t, 0), p1 = P(*t, 1), p2 = P(*t, 2), p3 = P(*t, 3);
        if (c.mode == lmStrictHorizontal) {
          const double sx = c.direction == ldRight ? 1 : -1;
          EXPECT_NEAR(p3.x - p1.x, sx * c.before, kEps);
          EXPECT_EQ(p1.x, p2.x);
          EXPECT_EQ(p1.y, p0.y);
          EXPECT_EQ(p2.y, p3.y);
        } else {
          const double sy = c.direction == ldBottom ? 1 : -1;
          EXPECT_NEAR(p3.y - p1.y, sy * c.before, kEps);
          EXPECT_EQ(p1.y, p2.y);
          EXPECT_EQ(p1.x, p0.x);
          EXPECT_EQ(p2.x, p3.x);
          // The line ends at the near edge, inset by the border.
          const double near = sy > 0 ? t->GetBounds().top : t->GetBounds().Bottom();
          EXPECT_NEAR(p3.y, near + sy * AnchorInset(*t), kEps);
        }
      }
    }
  }
}

TEST_F(TreeLayoutTest, TreeLinesDropTheirCustomPoint) {
  for (const TLayoutMode mode : {lmStrictHorizontal, lmStrictVertical}) {
    for (const TPathStyle style : {psBezier, psOrtho, psStraight}) {
      map.Clear();
      TMindMapNode& root = Themed(mode, ldAuto);
      TMindMapNode& child = Topic("Child", &root);
      child.ParentRelation().Style().SetPathStyle(style);
      // A custom point set on a tree line is cleared by the layout, so the path never becomes
      // CustomBezier.
      child.ParentRelation().SetCustomPoint({40, -30});
      Update();
      EXPECT_FALSE(child.ParentRelation().HasCustomPoint());
      EXPECT_NE(child.ParentRelation().Path().Kind, TPathKind::CustomBezier);
    }
  }
}

TEST_F(TreeLayoutTest, VerticalBezierHandlesAre36AndAnchorsAtTheFarEdge) {
  TMindMapNode& root = Themed(lmStrictVertical, ldBottom);
  TMindMapNode& child = Topic("Child", &root);
  TMindMapNode& grandchild = Topic("Grandchild", &child);
  Update();
  // In a vertical tree a topic's anchor sits at its bottom edge, inset, at its own x. A leaf's
  // anchor and extension point are its centre, and the handles run 36 down at each end.
  EXPECT_NEAR(root.LayoutState().Anchor.y, root.GetBounds().Bottom() - AnchorInset(root), kEps);
  EXPECT_NEAR(child.LayoutState().Anchor.y, child.GetBounds().Bottom() - AnchorInset(child), kEps);
  EXPECT_EQ(child.LayoutState().Anchor.x, child.GetPosition().x);
  // Without children the line continues to the centre.
  EXPECT_EQ(grandchild.LayoutState().Anchor, grandchild.GetPosition());
  EXPECT_EQ(grandchild.ParentRelation().Path().ExtensionPoint, grandchild.GetPosition());
  EXPECT_EQ(P(grandchild, 0), child.LayoutState().Anchor);
  EXPECT_NEAR(P(grandchild, 1).y - P(grandchild, 0).y, 36, kEps);
  EXPECT_NEAR(P(grandchild, 3).y - P(grandchild, 2).y, 36, kEps);
  EXPECT_NEAR(grandchild.GetBounds().top, child.GetBounds().Bottom() + 60, kEps);
}

TEST_F(TreeLayoutTest, SiblingsAreSpacedByTheirParentsLevel) {
  struct Case {
    TLayoutMode mode;
    double level1;  // gap between the children of a main branch
    double deeper;
  };
  // Sibling gaps depend on the parent's depth. Children of a main branch are 9 apart in horizontal
  // trees and 15 in vertical ones, deeper children 6 and 12. Gaps are measured between branch
  // rectangles.
  for (const Case c : {Case{lmStrictHorizontal, 9, 6}, Case{lmStrictVertical, 15, 12}}) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.mode == lmStrictHorizontal ? ldRight : ldBottom);
    TMindMapNode& main = Topic("Main", &root);
    const auto level2 = Children(main, 2, "Second");
    const auto level3 = Children(*level2[0], 3, "Third");
    Update();
    auto gap = [&c](const TMindMapNode& a, const TMindMapNode& b) {
      const TFloatRect ra = BranchRect(a), rb = BranchRect(b);
      return c.mode == lmStrictHorizontal ? rb.top - ra.Bottom() : rb.left - ra.Right();
    };
    EXPECT_NEAR(gap(*level2[0], *level2[1]), c.level1, kEps);
    EXPECT_NEAR(gap(*level3[0], *level3[1]), c.deeper, kEps);
    EXPECT_NEAR(gap(*level3[1], *level3[2]), c.deeper, kEps);
    // Two or more children add to the cross size of the branch (6 tall, 4 wide).
    const TFloatPoint b = level2[0]->LayoutState().BranchSize;
    if (c.mode == lmStrictHorizontal) {
      // With three children 20 high the column is 3 * 20 + 2 * 6 = 72, so the branch is 78 tall
      // when the column is taller than its parent.
      const double column = 3 * level3[0]->Size().y + 2 * 6;
      EXPECT_NEAR(b.y, std::max(column, level2[0]->Size().y) + 6, kEps);
    } else {
      const double row = 3 * level3[0]->Size().x + 2 * 12;
      EXPECT_NEAR(b.x, std::max(row, level2[0]->Size().x) + 4, kEps);
    }
  }
}

TEST_F(TreeLayoutTest, UnderlinedTopicsUnderTheBaselineStyleConnectToTheirUnderline) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Themed(lmStrictHorizontal, ldRight);
  TMindMapNode& child = Topic("Underlined", &root);
  TMindMapNode& leaf = Topic("Underlined leaf", &child);
  for (TMindMapNode* t : {&child, &leaf}) t->Style().SetBorderStyle(sbsNone);
  // With baseline connections and no border, both topics are underlined.
  Update();
  // lw is the width of the leaf's line; the underline lies half of it below the box.
  const double lw = leaf.ParentRelation().Path().LineWidth;
  // The line ends on the underline and runs along it to the far end, also for a leaf.
  EXPECT_NEAR(P(leaf, 3).y, leaf.GetBounds().Bottom() + lw / 2, kEps);
  EXPECT_NEAR(P(leaf, 3).x, leaf.GetBounds().left, kEps);  // no border: no inset
  EXPECT_NEAR(leaf.LayoutState().Anchor.x, leaf.GetBounds().Right(), kEps);
  EXPECT_TRUE(leaf.ParentRelation().Path().Extends);
  EXPECT_EQ(leaf.ParentRelation().Path().ExtensionPoint, leaf.LayoutState().Anchor);
  // Its branch has room for the underline.
  EXPECT_NEAR(leaf.LayoutState().BranchSize.y, leaf.Size().y + lw, kEps);
}

TEST_F(TreeLayoutTest, TaperedLinesReferToTheCentreOfATopic) {
  struct Case {
    TLayoutMode mode;
    TLayoutDirection direction;
    TRelationLineStyle line;
    bool childPath;  // the child's own path refers to the child, else the parent's path to the parent
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, ldRight, penReverseTapered, true},
      {lmStrictHorizontal, ldRight, penTapered, false},
      {lmStrictVertical, ldBottom, penTapered, true},
      {lmStrictVertical, ldBottom, penReverseTapered, false},
  };
  for (const auto& c : cases) {
    map.Clear();
    TMindMapNode& root = Themed(c.mode, c.direction);
    TMindMapNode& child = Topic("Child", &root);
    TMindMapNode& grandchild = Topic("Grandchild", &child);
    grandchild.ParentRelation().Style().SetLineStyle(c.line);
    Update();
    // When childPath holds, the grandchild's line extends to the grandchild's centre. Otherwise
    // the grandchild's taper makes the line into the child extend to the child's centre, and the
    // grandchild's line stops at its anchor.
    if (c.childPath) {
      EXPECT_EQ(grandchild.ParentRelation().Path().ExtensionPoint, grandchild.GetPosition());
      EXPECT_EQ(child.ParentRelation().Path().ExtensionPoint, child.LayoutState().Anchor);
    } else {
      EXPECT_EQ(child.ParentRelation().Path().ExtensionPoint, child.GetPosition());
      EXPECT_EQ(grandchild.ParentRelation().Path().ExtensionPoint, grandchild.LayoutState().Anchor);
    }
  }
}

// ---------------------------------------------------------------- generated maps

// Walks up to the topic whose layouter places `t` (the first ancestor-or-self with a mode).
const TMindMapNode* LayoutRoot(const TMindMapNode& t) {
  const TMindMapNode* r = &t;
  while (r->LayoutMode() == lmParent && r->Parent()) r = r->Parent();
  return r;
}

// Builds a random map of count topics from the seed, so the same seed always gives the same map.
// The theme gets themeMode and a random direction. Each later topic is placed within 200 of its
// parent, and in one roll of 20 each it gets a horizontal or vertical layout, is collapsed, is
// hidden or gets a hull.
void Generate(TreeLayoutTest& test, std::uint32_t seed, TLayoutMode themeMode, int count) {
  std::mt19937 rng(seed);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
  static const std::vector<std::string> words = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot",
                                                 "golf", "hotel", "india", "juliet", "kilo", "lima"};
  // Texts have one to six words, joined by a space or, one time in four, by a carriage return.
  auto text = [&] {
    std::string s;
    const int n = 1 + pick(6);
    for (int i = 0; i < n; ++i) {
      if (i) s += pick(4) == 0 ? "\r" : " ";
      s += words[static_cast<std::size_t>(pick(static_cast<int>(words.size())))];
    }
    return s;
  };
  // The horizontal list includes ldBottom and the vertical list ldAutoCW, so directions that are
  // not the mode's own are exercised too.
  const TLayoutDirection hDirections[] = {ldAuto, ldAutoCW, ldRight, ldLeft, ldManual, ldBottom};
  const TLayoutDirection vDirections[] = {ldAuto, ldTop, ldBottom, ldManual, ldAutoCW};
  auto direction = [&](TLayoutMode mode) {
    return mode == lmStrictHorizontal ? hDirections[pick(6)] : vDirections[pick(5)];
  };
  std::vector<TMindMapNode*> all;
  TMindMapNode& theme = test.Topic(text(), nullptr, {0, 0});
  theme.SetLayoutOptions({themeMode, direction(themeMode), boDefault});
  all.push_back(&theme);
  for (int i = 1; i < count; ++i) {
    // Mostly recent topics as parents: deep branches as well as wide ones.
    const int n = static_cast<int>(all.size());
    // Two times in three the parent is one of the last eight topics, which grows deep branches;
    // otherwise it is any topic, which grows wide ones. For n = 5 the recent choice is max(0, 4 -
    // k) with k up to 7, so early on index 0 is chosen often.
    TMindMapNode* parent = all[static_cast<std::size_t>(pick(3) == 0 ? pick(n) : std::max(0, n - 1 - pick(8)))];
    // pick(400) - 200 gives an offset from -200 to 199 on each axis.
    const TFloatPoint at{parent->GetPosition().x + pick(400) - 200, parent->GetPosition().y + pick(400) - 200};
    TMindMapNode& t = test.Topic(text(), parent, at);
    // Rolls 5 to 19 leave the topic plain, so about three topics in four follow their parent's
    // layout.
    const int roll = pick(20);
    if (roll == 0) t.SetLayoutOptions({lmStrictHorizontal, direction(lmStrictHorizontal), boDefault});
    if (roll == 1) t.SetLayoutOptions({lmStrictVertical, direction(lmStrictVertical), boDefault});
    if (roll == 2) t.SetCollapsed(true);
    if (roll == 3) t.SetHidden(true);
    if (roll == 4) t.SetHull(TNodeHullStyle{});
    all.push_back(&t);
  }
}

// Checks what every tree layout promises, for every shown topic of the map.
void CheckTreeLayout(const TMindMap& map) {
  std::vector<const TMindMapNode*> shown;
  for (const auto& t : map.Topics())
    if (t->Visible()) shown.push_back(t.get());
  // No two shown boxes overlap.
  std::vector<TFloatRect> boxes;
  for (const TMindMapNode* t : shown) boxes.push_back(t->GetBounds());
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      // The first box is shrunk by kEps on each side, so boxes that only touch do not count as
      // overlapping.
      const TFloatRect a{boxes[i].left + kEps, boxes[i].top + kEps, boxes[i].width - 2 * kEps, boxes[i].height - 2 * kEps};
      ASSERT_FALSE(RectsOverlap(a, boxes[j])) << shown[i]->PlainText() << " | " << shown[j]->PlainText();
    }
  for (const TMindMapNode* c : shown) {
    const TMindMapNode* p = c->Parent();
    if (!p) continue;
    const TFloatRect cb = c->GetBounds();
    const TFloatRect pb = p->GetBounds();
    // Every branch holds its parent's box... and each shown box lies in the branch of every
    // shown ancestor.
    for (const TMindMapNode* a = p; a; a = a->Parent())
      ASSERT_TRUE(RectContains(BranchRect(*a), cb)) << c->PlainText() << " outside the branch of " << a->PlainText();
    // The side the child's direction gives.
    const TMindMapNode* placer = LayoutRoot(*p);
    const TLayoutMode mode = placer->LayoutMode();
    const TRelationPath& path = c->ParentRelation().Path();
    if (mode == lmStrictHorizontal) {
      // pcRight requires the child right of its parent; any other code must be pcLeft with the
      // child left of it.
      ASSERT_TRUE(path.SideCode == pcRight ? RightOf(*c, *p) : path.SideCode == pcLeft && LeftOf(*c, *p))
          << c->PlainText();
      const TLayoutDirection d = placer->EffectiveLayoutOptions().direction;
      // Below the placer, each child keeps its parent's side. At the placer, ldLeft forces the
      // left side, and any direction other than the auto, clockwise and manual ones forces the
      // right.
      if (p != placer)  // grows the way its parent does
        ASSERT_EQ(path.SideCode, p->ParentRelation().Path().SideCode) << c->PlainText();
      else if (d == ldLeft)
        ASSERT_EQ(path.SideCode, pcLeft);
      else if (d != ldAuto && d != ldAutoCW && d != ldManual) {
        ASSERT_EQ(path.SideCode, pcRight);
      }
    } else if (mode == lmStrictVertical) {
      ASSERT_TRUE(path.SideCode == pcBelow ? Below(*c, *p) : path.SideCode == pcAbove && Above(*c, *p))
          << c->PlainText();
      const TLayoutDirection d = placer->EffectiveLayoutOptions().direction;
      // In the vertical tree only ldAuto and ldManual are free; ldTop forces above and every other
      // direction, ldAutoCW included, forces below.
      if (p != placer)
        ASSERT_EQ(path.SideCode, p->ParentRelation().Path().SideCode) << c->PlainText();
      else if (d == ldTop)
        ASSERT_EQ(path.SideCode, pcAbove);
      else if (d != ldAuto && d != ldManual) {
        ASSERT_EQ(path.SideCode, pcBelow);
      }
    } else {
      continue;
    }
    // The line runs from the parent's box to the child's box.
    const double tol = AnchorInset(*c) + AnchorInset(*p) + path.LineWidth;
    auto within = [tol](const TFloatRect& r, TFloatPoint q) {
      return q.x >= r.left - tol && q.x <= r.Right() + tol && q.y >= r.top - tol && q.y <= r.Bottom() + tol;
    };
    ASSERT_TRUE(within(pb, path.Points[0])) << c->PlainText();
    // A line that extends reaches the child's box by its extension (a child with a layout of its
    // own is connected at the inner edge of its branch).
    ASSERT_TRUE(within(cb, path.Extends ? path.ExtensionPoint : path.Points[3])) << c->PlainText();
  }
}

TEST_F(TreeLayoutTest, GeneratedMapsLayOutWithoutOverlapsOnTheirSides) {
  for (const TLayoutMode mode : {lmStrictHorizontal, lmStrictVertical}) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      map.Clear();
      // Six seeds per mode, 300 topics each.
      Generate(*this, seed, mode, 300);
      Update();
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " seed " << seed);
      CheckTreeLayout(map);
      // Stops at the first fatal failure, so one broken map does not flood the output.
      if (HasFatalFailure()) return;
      // A second pass changes nothing.
      std::vector<TFloatPoint> first;
      for (const auto& t : map.Topics()) first.push_back(t->GetPosition());
      // LayoutMap runs the layout again on the laid out map; every position must stay within kEps.
      LayoutMap(map);
      for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_NEAR(map.Topics()[i]->GetPosition().x, first[i].x, kEps);
        ASSERT_NEAR(map.Topics()[i]->GetPosition().y, first[i].y, kEps);
      }
    }
  }
}

// ---------------------------------------------------------------- depth

TEST_F(TreeLayoutTest, MillionDeepChainsLayOutInBothModes) {
  // Each topic is the only child of the one before, created straight through CreateTopic.
  constexpr int kDepth = 1000000;
  for (const TLayoutMode mode : {lmStrictHorizontal, lmStrictVertical}) {
    map.Clear();
    TMindMapNode& root = Themed(mode, mode == lmStrictHorizontal ? ldRight : ldBottom, "0");
    TMindMapNode* parent = &root;
    for (int i = 1; i < kDepth; ++i) parent = &map.CreateTopic(parent);
    TMindMapNode& last = *parent;
    Update();
    const TMindMapNode& previous = *last.Parent();
    EXPECT_TRUE(mode == lmStrictHorizontal ? RightOf(last, previous) : Below(last, previous));
    // Positions a million levels out carry the rounding of a million sums.
    EXPECT_TRUE(RectContains(BranchRect(root), last.GetBounds(), 1e-3));
    const double gap = mode == lmStrictHorizontal ? last.GetBounds().left - previous.GetBounds().Right()
                                                  : last.GetBounds().top - previous.GetBounds().Bottom();
    // The last gap must still be 50 or 60 within the looser 1e-3.
    EXPECT_NEAR(gap, mode == lmStrictHorizontal ? 50 : 60, 1e-3);
  }
}

}  // namespace
}  // namespace mv::test
