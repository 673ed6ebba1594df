#include "layout/list_layouters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"

namespace mv::test {
namespace {

constexpr double kEps = 1e-6;

using ListLayoutTest = LayoutTest;

TFloatRect Box(const TMindMapNode& t) {
  return t.GetBounds();
}

void ExpectPointNear(TFloatPoint actual, TFloatPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
}

void ExpectRectNear(const TFloatRect& actual, const TFloatRect& expected) {
  EXPECT_NEAR(actual.left, expected.left, kEps);
  EXPECT_NEAR(actual.top, expected.top, kEps);
  EXPECT_NEAR(actual.width, expected.width, kEps);
  EXPECT_NEAR(actual.height, expected.height, kEps);
}

// ---------------------------------------------------------------- list

TEST_F(ListLayoutTest, ListItemsAreIndentedBelowTheirParentsWithOneTrunkPerParent) {
  TMindMapNode& root = Topic("Project plan", nullptr, {40, 10});
  root.SetLayoutOptions(DefaultLayoutOptions(lmList));
  TMindMapNode& a = Topic("Research", &root);
  TMindMapNode& a1 = Topic("Read the papers", &a);
  TMindMapNode& a2 = Topic("Ask", &a);
  TMindMapNode& a3 = Topic("Write a long summary of everything", &a);
  TMindMapNode& b = Topic("Build", &root);
  Update();

  // The root of the map stays where it is.
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{40, 10}));
  const TFloatRect r = Box(root);
  // Children of the list's root: 30 in from its near edge, 9 below it.
  EXPECT_NEAR(Box(a).left, r.left + 30, kEps);
  EXPECT_NEAR(Box(a).top, r.Bottom() + 9, kEps);
  // Children of an item: 30 in, 6 below it, 6 between branches.
  EXPECT_NEAR(Box(a1).left, Box(a).left + 30, kEps);
  EXPECT_NEAR(Box(a1).top, Box(a).Bottom() + 6, kEps);
  EXPECT_NEAR(Box(a2).left, Box(a).left + 30, kEps);
  EXPECT_NEAR(Box(a2).top, Box(a1).Bottom() + 6, kEps);
  EXPECT_NEAR(Box(a3).top, Box(a2).Bottom() + 6, kEps);
  EXPECT_NEAR(Box(b).left, r.left + 30, kEps);
  EXPECT_NEAR(Box(b).top, Box(a3).Bottom() + 6, kEps);

  // Branch sizes from the measured boxes.
  const double aW = std::max({a.Size().x, 30 + a1.Size().x, 30 + a2.Size().x, 30 + a3.Size().x});
  const double aH = a.Size().y + a1.Size().y + a2.Size().y + a3.Size().y + 3 * 6;
  ExpectPointNear(a.LayoutState().BranchSize, {aW, aH});
  ExpectPointNear(root.LayoutState().BranchSize, {std::max(root.Size().x, 30 + std::max(aW, b.Size().x)),
                                                  root.Size().y + aH + b.Size().y + 2 * 6 + 3});
  EXPECT_TRUE(RectContains(BranchRect(root), Box(a3)));
  EXPECT_TRUE(RectContains(BranchRect(a), Box(a3)));
  EXPECT_NEAR(BranchRect(root).Bottom(), Box(b).Bottom(), kEps);

  // The connectors of a's children leave one vertical trunk 20 before their column, which starts at
  // a's centre and continues from each stub to the next.
  const double trunkX = Box(a).left + 10;
  double trunkY = a.GetPosition().y;
  for (TMindMapNode* c : {&a1, &a2, &a3}) {
    const TRelationPath& path = c->ParentRelation().Path();
    EXPECT_TRUE(path.HasTrunk);
    EXPECT_FALSE(path.Extends);
    EXPECT_EQ(path.SideCode, pcRight);
    EXPECT_EQ(path.Kind, TPathKind::Straight);
    ExpectPointNear(path.TrunkPoint, {trunkX, trunkY});
    ExpectPointNear(path.Points[0], {trunkX, c->GetPosition().y});
    ExpectPointNear(path.Points[3], c->GetPosition());
    ExpectPointNear(c->LayoutState().Anchor, c->GetPosition());
    EXPECT_EQ(c->LayoutState().SideFlags, sfRight | sfBelow);
    EXPECT_EQ(c->LayoutState().GrowthDirection, gdRight);
    trunkY = c->GetPosition().y;
  }
  EXPECT_EQ(root.LayoutState().SideFlags, sfRight | sfBelow);
}

struct ListDirectionCase {
  const char* name;
  TLayoutDirection direction;
  TBranchOrder flow;
  // Where the list topic lies from its free-form parent (for the automatic settings).
  TFloatPoint fromParent;
  bool right;
  bool down;
};

class ListDirectionTest : public LayoutTest, public ::testing::WithParamInterface<ListDirectionCase> {};

TEST_P(ListDirectionTest, ListGrowsTheWayItsDirectionsGive) {
  const ListDirectionCase& c = GetParam();
  TMindMapNode& top = Topic("Anchor", nullptr, {0, 0});
  const TFloatPoint at{c.fromParent.x * 400, c.fromParent.y * 300};
  TMindMapNode& list = Topic("A list", &top, at);
  list.SetLayoutOptions({lmList, c.direction, c.flow});
  TMindMapNode& item = Topic("First item", &list);
  TMindMapNode& sub1 = Topic("Sub item", &item);
  TMindMapNode& sub2 = Topic("Another sub item", &item);
  Update();

  const double sx = c.right ? 1 : -1;
  const double sy = c.down ? 1 : -1;
  // The list under a free-form parent stays where it is.
  EXPECT_EQ(list.GetPosition(), at);
  const TFloatRect l = Box(list);
  const TFloatRect i = Box(item);
  const auto nearEdge = [&](const TFloatRect& r) { return c.right ? r.left : r.Right(); };
  const auto innerEdge = [&](const TFloatRect& r) { return c.down ? r.top : r.Bottom(); };
  const auto outerEdge = [&](const TFloatRect& r) { return c.down ? r.Bottom() : r.top; };
  EXPECT_NEAR(nearEdge(i), nearEdge(l) + sx * 30, kEps);
  EXPECT_NEAR(innerEdge(i), outerEdge(l) + sy * 9, kEps);
  EXPECT_NEAR(nearEdge(Box(sub1)), nearEdge(i) + sx * 30, kEps);
  EXPECT_NEAR(innerEdge(Box(sub1)), outerEdge(i) + sy * 6, kEps);
  EXPECT_NEAR(innerEdge(Box(sub2)), outerEdge(Box(sub1)) + sy * 6, kEps);
  for (TMindMapNode* t : {&item, &sub1, &sub2}) {
    EXPECT_EQ(t->LayoutState().SideFlags, (c.right ? sfRight : sfLeft) | (c.down ? sfBelow : sfAbove));
    EXPECT_EQ(t->LayoutState().GrowthDirection, c.right ? gdRight : gdLeft);
    EXPECT_EQ(t->ParentRelation().Path().SideCode, c.right ? pcRight : pcLeft);
    EXPECT_TRUE(RectContains(BranchRect(list), Box(*t)));
  }
  // The free-form parent's branch, measured before the list was placed, holds the whole list.
  EXPECT_TRUE(RectContains(BranchRect(top), BranchRect(list)));
  // One trunk for both sub items, 20 before their column.
  const TRelationPath& p1 = sub1.ParentRelation().Path();
  const TRelationPath& p2 = sub2.ParentRelation().Path();
  ExpectPointNear(p1.TrunkPoint, {nearEdge(i) + sx * 10, item.GetPosition().y});
  ExpectPointNear(p2.TrunkPoint, {nearEdge(i) + sx * 10, sub1.GetPosition().y});
  ExpectPointNear(p2.Points[0], {nearEdge(i) + sx * 10, sub2.GetPosition().y});
}

INSTANTIATE_TEST_SUITE_P(Directions, ListDirectionTest,
                         ::testing::Values(ListDirectionCase{"DownRight", ldBottom, boLeftToRight, {1, 1}, true, true},
                                           ListDirectionCase{"UpRight", ldTop, boLeftToRight, {1, 1}, true, false},
                                           ListDirectionCase{"DownLeft", ldBottom, boRightToLeft, {1, 1}, false, true},
                                           ListDirectionCase{"UpLeft", ldTop, boRightToLeft, {1, 1}, false, false},
                                           // Automatic settings follow the list's place against its parent.
                                           ListDirectionCase{"AutoLeftAndUp", ldAuto, boAuto, {-1, -1}, false, false},
                                           ListDirectionCase{"AutoRightAndDown", ldAuto, boAuto, {1, 1}, true, true},
                                           ListDirectionCase{"AutoLeftAndDown", ldAuto, boAuto, {-1, 1}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListLayoutTest, UnderlinedItemsConnectAtTheirUnderlineUnderTheBaselineStyle) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmList));
  TMindMapNode& a = Topic("Underlined item", &root);
  TMindMapNode& b = Topic("Next", &root);
  a.Style().SetBorderStyle(sbsNone);
  Update();
  const double lw = a.ParentRelation().Path().LineWidth;
  const TRelationPath& path = a.ParentRelation().Path();
  const TFloatRect box = Box(a);
  // The stub ends at the near end of the underline; the line goes on to its far end.
  ExpectPointNear(path.Points[3], {box.left, a.GetPosition().y + (a.Size().y + lw) / 2});
  EXPECT_TRUE(path.Extends);
  ExpectPointNear(path.ExtensionPoint, {box.Right(), path.Points[3].y});
  ExpectPointNear(a.LayoutState().Anchor, path.Points[3]);
  // The item's branch is one line width higher, and the next item's trunk starts at the underline.
  EXPECT_NEAR(a.LayoutState().BranchSize.y, a.Size().y + lw, kEps);
  EXPECT_NEAR(b.ParentRelation().Path().TrunkPoint.y, path.Points[3].y, kEps);
  EXPECT_NEAR(Box(b).top, box.top - lw / 2 + a.Size().y + lw + 6, kEps);
}

TEST_F(ListLayoutTest, ContainedPicturesTakeTheirPlaceInTheColumn) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmList));
  TMindMapNode& a = Topic("With a picture", &root);
  TMindMapNode& b = Topic("Next", &root);
  // A picture that sticks out of the item's box to the left and below.
  TMindMapImage& picture = a.AddImage("");
  picture.SetSize(40, 30);
  Update();
  picture.SetOffset({-a.Size().x / 2 - 10, a.Size().y / 2 + 5});
  LayoutMap(map);
  ASSERT_EQ(picture.Width(), 40);
  const TFloatRect r = a.UnionWithAttached(a.GetBounds());
  ASSERT_LT(r.left, Box(a).left);
  ASSERT_GT(r.Bottom(), Box(a).Bottom());
  // The item's box and its picture together start at the column and 9 below the root.
  EXPECT_NEAR(r.left, Box(root).left + 30, kEps);
  EXPECT_NEAR(r.top, Box(root).Bottom() + 9, kEps);
  EXPECT_NEAR(Box(b).top, r.Bottom() + 6, kEps);
  ExpectPointNear(a.LayoutState().BranchSize, {r.width, r.height});
  ExpectRectNear(BranchRect(a), r);
}

// ---------------------------------------------------------------- top-down

TEST_F(ListLayoutTest, TopDownPutsChildrenInARowWithChartConnectors) {
  TMindMapNode& root = Topic("Organisation", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmTopDown));
  TMindMapNode& a = Topic("Sales", &root);
  TMindMapNode& b = Topic("Research and development", &root);
  TMindMapNode& c = Topic("Staff", &root);
  TMindMapNode& b1 = Topic("Laboratory", &b);
  TMindMapNode& b2 = Topic("Workshop with a long name", &b);
  Update();

  const TFloatRect r = Box(root);
  std::vector<TMindMapNode*> row{&a, &b, &c};
  double rowW = 0;
  double rowH = 0;
  for (TMindMapNode* t : row) {
    rowW += t->LayoutState().BranchSize.x;
    rowH = std::max(rowH, t->LayoutState().BranchSize.y);
  }
  rowW += 2 * 20;
  // The row is centred under the root, 60 below it, 20 between branches.
  double x = -rowW / 2;
  for (TMindMapNode* t : row) {
    EXPECT_NEAR(Box(*t).left, x, kEps);
    EXPECT_NEAR(Box(*t).top, r.Bottom() + 60, kEps);
    x += t->LayoutState().BranchSize.x + 20;
  }
  ExpectPointNear(root.LayoutState().BranchSize, {std::max(rowW, root.Size().x), root.Size().y + rowH + 60});
  // The subtree of a row child hangs below it as a list.
  EXPECT_NEAR(Box(b1).left, Box(b).left + 30, kEps);
  EXPECT_NEAR(Box(b1).top, Box(b).Bottom() + 6, kEps);
  EXPECT_NEAR(Box(b2).top, Box(b1).Bottom() + 6, kEps);
  ExpectPointNear(b2.ParentRelation().Path().TrunkPoint, {Box(b).left + 10, b1.GetPosition().y});

  // Chart connectors: from the middle of the root's lower edge down 15, across, and down to the
  // middle of the child's upper edge.
  const TFloatPoint anchor{0, r.Bottom()};
  ExpectPointNear(root.LayoutState().Anchor, anchor);
  for (TMindMapNode* t : row) {
    const TRelationPath& path = t->ParentRelation().Path();
    const TFloatPoint end{t->GetPosition().x, Box(*t).top};
    ExpectPointNear(path.TrunkPoint, {anchor.x, anchor.y + 15});
    // The path is the elbow that is drawn: anchor, the drop, the turn above the child, the child.
    EXPECT_EQ(path.Kind, TPathKind::Orthogonal);
    EXPECT_EQ(path.SegmentCount, 3);
    ExpectPointNear(path.Points[0], anchor);
    ExpectPointNear(path.Points[1], path.TrunkPoint);
    ExpectPointNear(path.Points[2], {end.x, anchor.y + 15});
    ExpectPointNear(path.Points[3], end);
    // Siblings share the drop and the run across.
    EXPECT_NEAR(path.SharedLength, 15 + std::abs(end.x - anchor.x), kEps);
    ExpectPointNear(t->LayoutState().Anchor, end);
    ExpectPointNear(path.ExtensionPoint, t->GetPosition());
    EXPECT_FALSE(path.HasTrunk);
    EXPECT_TRUE(path.Extends);
    EXPECT_EQ(path.SideCode, pcBelow);
    EXPECT_EQ(t->LayoutState().SideFlags, sfRight | sfBelow);
  }
}

TEST_F(ListLayoutTest, TopDownAboveItsRootGrowsUpwards) {
  TMindMapNode& root = Topic("Organisation", nullptr, {0, 0});
  root.SetLayoutOptions({lmTopDown, ldTop, boRightToLeft});
  TMindMapNode& a = Topic("First", &root);
  TMindMapNode& b = Topic("Second", &root);
  TMindMapNode& a1 = Topic("Below first", &a);
  Update();
  const TFloatRect r = Box(root);
  // Right to left: the first child is on the right.
  const double rowW = a.LayoutState().BranchSize.x + b.LayoutState().BranchSize.x + 20;
  EXPECT_NEAR(Box(a).Right(), rowW / 2, kEps);
  EXPECT_NEAR(Box(b).Right(), rowW / 2 - a.LayoutState().BranchSize.x - 20, kEps);
  EXPECT_NEAR(Box(a).Bottom(), r.top - 60, kEps);
  EXPECT_NEAR(Box(a1).Right(), Box(a).Right() - 30, kEps);
  EXPECT_NEAR(Box(a1).Bottom(), Box(a).top - 6, kEps);
  const TRelationPath& path = a.ParentRelation().Path();
  ExpectPointNear(path.TrunkPoint, {0, r.top - 15});
  ExpectPointNear(path.Points[3], {a.GetPosition().x, Box(a).Bottom()});
  EXPECT_EQ(path.SideCode, pcAbove);
}

// ---------------------------------------------------------------- linear

TEST_F(ListLayoutTest, LinearAlternatesChildrenAboveAndBelowTheAxis) {
  TMindMapNode& root = Topic("2026", nullptr, {0, 0});
  root.SetLayoutOptions({lmHLinear, ldAlternating, boAuto});
  std::vector<TMindMapNode*> kids;
  for (const char* text : {"January", "February is short", "March", "April"}) kids.push_back(&Topic(text, &root));
  TMindMapNode& detail = Topic("Detail of January", kids[0]);
  Update();

  const TFloatRect r = Box(root);
  double x = r.Right() + 20;
  double upH = 0;
  double downH = 0;
  double sumW = 0;
  TFloatPoint prev = root.GetPosition();
  for (std::size_t i = 0; i < kids.size(); ++i) {
    TMindMapNode& k = *kids[i];
    const bool below = i % 2 == 1;
    const TFloatRect b = Box(k);
    EXPECT_NEAR(b.left, x, kEps);
    if (below)
      EXPECT_NEAR(b.top, 24, kEps);
    else
      EXPECT_NEAR(b.Bottom(), -24, kEps);
    EXPECT_EQ(k.LayoutState().SideFlags, (below ? sfBelow : sfAbove) | sfRight);
    EXPECT_EQ(k.LayoutState().GrowthDirection, gdRight);
    // A stub from the axis; the axis runs back to the previous child.
    const TRelationPath& path = k.ParentRelation().Path();
    ExpectPointNear(path.Points[0], {k.GetPosition().x, 0});
    ExpectPointNear(path.Points[3], k.GetPosition());
    ExpectPointNear(path.TrunkPoint, {prev.x, 0});
    EXPECT_TRUE(path.HasTrunk);
    EXPECT_FALSE(path.Extends);
    prev = k.GetPosition();
    const TFloatPoint branch = k.LayoutState().BranchSize;
    (below ? downH : upH) = std::max(below ? downH : upH, branch.y);
    sumW += branch.x;
    x += branch.x + 20;
  }
  // The first child's list grows upwards, away from the axis.
  EXPECT_NEAR(Box(detail).left, Box(*kids[0]).left + 30, kEps);
  EXPECT_NEAR(Box(detail).Bottom(), Box(*kids[0]).top - 6, kEps);
  const double h = root.Size().y;
  ExpectPointNear(root.LayoutState().BranchSize,
                  {root.Size().x + sumW + 20 * 4, std::max(upH + 24, h / 2) + std::max(downH + 24, h / 2)});
  for (TMindMapNode* k : kids) EXPECT_TRUE(RectContains(BranchRect(root), BranchRect(*k)));
}

TEST_F(ListLayoutTest, LinearOnOneSideHangsEveryChildThere) {
  for (const TLayoutDirection direction : {ldTop, ldBottom}) {
    TMindMapNode& root = Topic("Line", nullptr, {0, direction == ldTop ? 0.0 : 500.0});
    root.SetLayoutOptions({lmHLinear, direction, boRightToLeft});
    TMindMapNode& a = Topic("One", &root);
    TMindMapNode& b = Topic("Two", &root);
    Update();
    const bool below = direction == ldBottom;
    const double axis = root.GetPosition().y;
    for (TMindMapNode* k : {&a, &b}) {
      if (below)
        EXPECT_NEAR(Box(*k).top, axis + 24, kEps);
      else
        EXPECT_NEAR(Box(*k).Bottom(), axis - 24, kEps);
      EXPECT_EQ(k->LayoutState().GrowthDirection, gdLeft);
    }
    // Right to left: the time line runs to the left of the root.
    EXPECT_NEAR(Box(a).Right(), Box(root).left - 20, kEps);
    EXPECT_NEAR(Box(b).Right(), Box(a).left - 20, kEps);
  }
}

TEST_F(ListLayoutTest, CompactLinearInterleavesTheTwoSides) {
  TMindMapNode& root = Topic("Milestones", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmHLinear));  // alternating-compact
  std::vector<TMindMapNode*> kids;
  for (const char* text : {"A wide first milestone with many words", "B", "C is medium", "D", "E also medium"})
    kids.push_back(&Topic(text, &root));
  // A wide list under the last child but one reaches past the narrow last child.
  Topic("A very very long detail of this milestone that reaches far beyond the next", kids[3]);
  Update();

  std::vector<double> w;
  std::vector<double> wb;
  for (TMindMapNode* k : kids) {
    w.push_back(k->Size().x);
    wb.push_back(k->LayoutState().BranchSize.x);
  }
  std::vector<double> pos(kids.size(), 0);
  pos[1] = std::max((w[0] - w[1]) / 2 + 40, 0.0);
  for (std::size_t i = 2; i < kids.size(); ++i)
    pos[i] = std::max(wb[i - 2] + 40 + pos[i - 2], w[i - 1] / 2 + 40 + pos[i - 1]);
  const double start = Box(root).Right() + 20;
  for (std::size_t i = 0; i < kids.size(); ++i) EXPECT_NEAR(Box(*kids[i]).left, start + pos[i], kEps) << i;
  // Every child's branch lies inside the root's, including the one that ends furthest out.
  for (TMindMapNode* k : kids) EXPECT_TRUE(RectContains(BranchRect(root), BranchRect(*k)));
  double reach = 0;
  for (std::size_t i = 0; i < kids.size(); ++i) reach = std::max(reach, pos[i] + wb[i]);
  ASSERT_GT(reach, pos.back() + wb.back());
  EXPECT_NEAR(root.LayoutState().BranchSize.x, root.Size().x + 20 + reach, kEps);
}

// ---------------------------------------------------------------- collapsed and hidden

struct ModeSizes {
  const char* name;
  TLayoutMode mode;
  TFloatPoint hiddenBranch;
  // What a hull adds to a collapsed root's branch.
  TFloatPoint hullExtra;
};

class ModeSizeTest : public LayoutTest, public ::testing::WithParamInterface<ModeSizes> {};

TEST_P(ModeSizeTest, CollapsedRootPlacesNoChildrenAndHiddenRootsGetTheModesBranch) {
  const ModeSizes& c = GetParam();
  TMindMapNode& top = Topic("Top", nullptr, {0, 0});
  TMindMapNode& root = Topic("Collapsed root", &top, {300, 40});
  root.SetLayoutOptions(DefaultLayoutOptions(c.mode));
  TMindMapNode& a = Topic("Child", &root, {1000, 1000});
  TMindMapNode& b = Topic("Other child", &root, {-1000, 1000});
  root.SetCollapsed(true);
  Update();
  EXPECT_EQ(a.GetPosition(), (TFloatPoint{1000, 1000}));
  EXPECT_EQ(b.GetPosition(), (TFloatPoint{-1000, 1000}));
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{300, 40}));
  ExpectPointNear(root.LayoutState().BranchSize, root.Size());
  ExpectRectNear(BranchRect(root), Box(root));

  root.SetHull(TNodeHullStyle{});
  LayoutMap(map);
  ExpectPointNear(root.LayoutState().BranchSize, {root.Size().x + c.hullExtra.x, root.Size().y + c.hullExtra.y});
  EXPECT_EQ(a.GetPosition(), (TFloatPoint{1000, 1000}));

  // Hidden, the root stands for a small branch around its location.
  root.SetHidden(true);
  Update();
  ExpectPointNear(root.LayoutState().BranchSize, c.hiddenBranch);
  ExpectPointNear(RectCenter(BranchRect(root)), root.GetPosition());
  EXPECT_EQ(a.GetPosition(), (TFloatPoint{1000, 1000}));
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSizeTest,
                         ::testing::Values(ModeSizes{"List", lmList, {32, 22}, {0, 10}},
                                           ModeSizes{"TopDown", lmTopDown, {32, 16}, {10, 0}},
                                           ModeSizes{"Linear", lmHLinear, {32, 16}, {10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnderFreeFormTest : public LayoutTest, public ::testing::WithParamInterface<ModeSizes> {};

TEST_P(UnderFreeFormTest, FreeFormParentsBranchHoldsTheNestedLayout) {
  // The free-form parent unites its children's branches when it has measured them, before they
  // are placed: the nested layout's branch must already lie where placing puts it.
  for (const TFloatPoint at : {TFloatPoint{-400, -300}, TFloatPoint{400, 300}, TFloatPoint{-400, 300}}) {
    map.Clear();
    TMindMapNode& top = Topic("Top", nullptr, {0, 0});
    TMindMapNode& nested = Topic("Nested layout", &top, at);
    nested.SetLayoutOptions(DefaultLayoutOptions(GetParam().mode));
    std::vector<TMindMapNode*> all{&top, &nested};
    for (const char* text : {"One", "Two with more words", "Three"}) all.push_back(&Topic(text, &nested));
    all.push_back(&Topic("Below two", all[3]));
    Update();
    EXPECT_EQ(nested.GetPosition(), at);
    for (const TMindMapNode* t : all) {
      EXPECT_TRUE(RectContains(BranchRect(nested), Box(*t)) || t == &top) << t->PlainText();
      EXPECT_TRUE(RectContains(BranchRect(top), Box(*t))) << t->PlainText();
    }
    const TFloatRect before = BranchRect(nested);
    // What measuring gave the free-form parent is what placing left.
    TNestedNodeLayouter layouter(map);
    layouter.GetLayouter(nested).Measure(nested, 1);
    ExpectRectNear(BranchRect(nested), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UnderFreeFormTest,
                         ::testing::Values(ModeSizes{"List", lmList, {32, 22}, {0, 10}},
                                           ModeSizes{"TopDown", lmTopDown, {32, 16}, {10, 0}},
                                           ModeSizes{"Linear", lmHLinear, {32, 16}, {10, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListLayoutTest, HiddenAndCollapsedItemsKeepTheirPlaceInTheColumn) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(lmList));
  TMindMapNode& hidden = Topic("Hidden item", &root);
  TMindMapNode& collapsed = Topic("Collapsed item", &root);
  TMindMapNode& under = Topic("Under the collapsed item", &collapsed, {777, 777});
  TMindMapNode& last = Topic("Last", &root);
  hidden.SetHidden(true);
  collapsed.SetCollapsed(true);
  Update();
  const TFloatRect r = Box(root);
  // The hidden item is a 32 x 22 placeholder at the top of the column.
  ExpectPointNear(hidden.LayoutState().BranchSize, {32, 22});
  ExpectRectNear(BranchRect(hidden), {r.left + 30, r.Bottom() + 9, 32, 22});
  ExpectPointNear(hidden.ParentRelation().Path().Points[3], hidden.GetPosition());
  EXPECT_NEAR(Box(collapsed).top, r.Bottom() + 9 + 22 + 6, kEps);
  ExpectPointNear(collapsed.LayoutState().BranchSize, collapsed.Size());
  EXPECT_EQ(under.GetPosition(), (TFloatPoint{777, 777}));
  EXPECT_NEAR(Box(last).top, Box(collapsed).Bottom() + 6, kEps);
}

// ---------------------------------------------------------------- generated maps

// Random maps with one of the three modes at the root and, when mixed, some topics with modes
// of their own; collapsed and hidden topics here and there.
struct GeneratedMap {
  TMindMapNode* root = nullptr;
  std::vector<TMindMapNode*> topics;
};

TLayoutOptions RandomOptions(TLayoutMode mode, std::mt19937& rng) {
  const std::vector<TLayoutDirection> directions =
      mode == lmHLinear ? std::vector<TLayoutDirection>{ldAlternating, ldAlternatingCompact, ldTop, ldBottom}
                        : std::vector<TLayoutDirection>{ldAuto, ldTop, ldBottom};
  const std::vector<TBranchOrder> orders{boAuto, boLeftToRight, boRightToLeft};
  return {mode, directions[rng() % directions.size()], orders[rng() % orders.size()]};
}

GeneratedMap Generate(LayoutTest& t, unsigned seed, TLayoutMode rootMode, bool mixed) {
  static const std::vector<std::string> words{"alpha", "beta", "gamma", "delta", "long-winded", "x",     "epsilon",
                                              "zeta",  "eta",  "theta", "iota",  "kappa",       "lambda"};
  std::mt19937 rng(seed);
  GeneratedMap m;
  m.root = &t.Topic("Root of the generated map", nullptr, {static_cast<double>(seed % 7) * 13, 5});
  m.root->SetLayoutOptions(RandomOptions(rootMode, rng));
  m.topics.push_back(m.root);
  const TLayoutMode modes[] = {lmList, lmTopDown, lmHLinear};
  for (int i = 1; i < 300; ++i) {
    // Mostly near the last topics made, so that branches get deep.
    const std::size_t n = m.topics.size();
    const std::size_t parent = rng() % 3 == 0 ? rng() % n : n - 1 - rng() % std::min<std::size_t>(n, 6);
    std::string text;
    const int count = 1 + static_cast<int>(rng() % 7);
    for (int w = 0; w < count; ++w) {
      if (w) text += rng() % 5 == 0 ? "\n" : " ";
      text += words[rng() % words.size()];
    }
    TMindMapNode& topic = t.Topic(text, m.topics[parent]);
    if (mixed && rng() % 10 == 0) topic.SetLayoutOptions(RandomOptions(modes[rng() % 3], rng));
    m.topics.push_back(&topic);
  }
  // Not too near the root, so that most of the map stays shown.
  for (std::size_t i = 20; i < m.topics.size(); ++i) {
    if (rng() % 20 == 0) m.topics[i]->SetCollapsed(true);
    if (rng() % 25 == 0) m.topics[i]->SetHidden(true);
  }
  return m;
}

// The layout root whose layouter places the children of p.
const TMindMapNode* PlacingRoot(const TMindMapNode& p) {
  const TMindMapNode* t = &p;
  while (t->LayoutMode() == lmParent && t->Parent()) t = t->Parent();
  return t;
}

// Checks that c's branch lies on the side of p that its placing gave it. A child with a layout of
// its own takes its own directions' flags as its sides, so for it the side is read from its
// connector (horizontally) and either vertical side is accepted.
void CheckSide(const TMindMapNode& p, const TMindMapNode& c) {
  const std::uint8_t f = c.LayoutState().SideFlags;
  const std::uint8_t code = c.ParentRelation().Path().SideCode;
  const bool nested = c.LayoutMode() != lmParent;
  ASSERT_NE(f & (sfRight | sfLeft), 0);
  ASSERT_NE(f & (sfBelow | sfAbove), 0);
  const TFloatRect pb = p.GetBounds();
  const TFloatRect cb = BranchRect(c);
  const auto vertical = [&](double below, double above) {
    if (nested)
      EXPECT_TRUE(cb.top >= below - kEps || cb.Bottom() <= above + kEps);
    else if (f & sfBelow)
      EXPECT_GE(cb.top, below - kEps);
    else
      EXPECT_LE(cb.Bottom(), above + kEps);
  };
  const TMindMapNode* root = PlacingRoot(p);
  const TLayoutMode mode = root->LayoutMode();
  if (root == &p && mode == lmTopDown) {
    ASSERT_TRUE(code == pcBelow || code == pcAbove);
    if (code == pcBelow)
      EXPECT_GE(cb.top, pb.Bottom() + 60 - kEps);
    else
      EXPECT_LE(cb.Bottom(), pb.top - 60 + kEps);
    return;
  }
  ASSERT_TRUE(code == pcRight || code == pcLeft);
  if (!nested) {
    EXPECT_EQ((f & sfRight) != 0, code == pcRight);
  }
  if (root == &p && mode == lmHLinear) {
    const double axis = p.GetPosition().y;
    if (code == pcRight)
      EXPECT_GE(cb.left, pb.Right() + 20 - kEps);
    else
      EXPECT_LE(cb.Right(), pb.left - 20 + kEps);
    vertical(axis + 24, axis - 24);
    return;
  }
  // List items: indented from the parent's near edge, below or above it.
  if (code == pcRight)
    EXPECT_GE(cb.left, pb.left + 30 - kEps);
  else
    EXPECT_LE(cb.Right(), pb.Right() - 30 + kEps);
  vertical(pb.Bottom() + 6, pb.top - 6);
}

void CheckConnection(const TMindMapNode& p, const TMindMapNode& c) {
  const TRelationPath& path = c.ParentRelation().Path();
  const TFloatRect cb = c.GetBounds();
  const TFloatPoint end = path.Points[3];
  EXPECT_TRUE(end.x >= cb.left - kEps && end.x <= cb.Right() + kEps && end.y >= cb.top - kEps &&
              end.y <= cb.Bottom() + kEps);
  const TFloatRect pb = p.GetBounds();
  const TMindMapNode* root = PlacingRoot(p);
  if (root == &p && root->LayoutMode() == lmTopDown) {
    EXPECT_NEAR(path.TrunkPoint.x, p.GetPosition().x, kEps);
    EXPECT_TRUE(path.TrunkPoint.y >= pb.top - 15 - kEps && path.TrunkPoint.y <= pb.Bottom() + 15 + kEps);
    return;
  }
  ASSERT_TRUE(path.HasTrunk);
  if (root == &p && root->LayoutMode() == lmHLinear) {
    // The axis through the root's centre, from the previous child (or the root) to this one.
    EXPECT_NEAR(path.TrunkPoint.y, p.GetPosition().y, kEps);
    EXPECT_NEAR(path.Points[0].y, p.GetPosition().y, kEps);
    const double lo = std::min(p.GetPosition().x, c.GetPosition().x);
    const double hi = std::max(p.GetPosition().x, c.GetPosition().x);
    EXPECT_TRUE(path.TrunkPoint.x >= lo - kEps && path.TrunkPoint.x <= hi + kEps);
    return;
  }
  // A list trunk: inside the parent's column, running from the parent's middle towards the stub.
  EXPECT_TRUE(path.TrunkPoint.x >= pb.left && path.TrunkPoint.x <= pb.Right());
  EXPECT_NEAR(path.Points[0].x, path.TrunkPoint.x, kEps);
  const double from = p.GetPosition().y;
  const double lo = std::min(from, path.Points[0].y);
  const double hi = std::max(from, path.Points[0].y);
  EXPECT_TRUE(path.TrunkPoint.y >= lo - kEps && path.TrunkPoint.y <= hi + kEps);
}

struct GeneratedCase {
  TLayoutMode mode;
  bool mixed;
};

std::string CaseName(const GeneratedCase& c) {
  const std::string mode = c.mode == lmList ? "List" : c.mode == lmTopDown ? "TopDown" : "Linear";
  return mode + (c.mixed ? "Mixed" : "Alone");
}

class GeneratedMapTest : public LayoutTest, public ::testing::WithParamInterface<GeneratedCase> {};

TEST_P(GeneratedMapTest, ShownTopicsDoNotOverlapAndConnectorsReachTheirChildren) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    map.Clear();
    const GeneratedMap m = Generate(*this, seed, GetParam().mode, GetParam().mixed);
    NormalizeLayoutModes(map);
    Update();
    std::vector<const TMindMapNode*> shown;
    for (const TMindMapNode* t : m.topics)
      if (t->Visible()) shown.push_back(t);
    ASSERT_GT(shown.size(), 50U);
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        ASSERT_FALSE(RectsOverlap(shown[i]->GetBounds(), shown[j]->GetBounds()))
            << shown[i]->PlainText() << " / " << shown[j]->PlainText();
    const TFloatRect all = BranchRect(*m.root);
    for (const TMindMapNode* t : m.topics) {
      const TMindMapNode* p = t->Parent();
      // Only what the layout placed: children of shown, expanded topics.
      if (!p || !p->Visible() || p->Collapsed()) continue;
      SCOPED_TRACE(t->PlainText());
      EXPECT_TRUE(RectContains(all, BranchRect(*t)));
      EXPECT_TRUE(RectContains(BranchRect(*p), BranchRect(*t)));
      CheckSide(*p, *t);
      CheckConnection(*p, *t);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, GeneratedMapTest,
                         ::testing::Values(GeneratedCase{lmList, false}, GeneratedCase{lmTopDown, false},
                                           GeneratedCase{lmHLinear, false}, GeneratedCase{lmList, true},
                                           GeneratedCase{lmTopDown, true}, GeneratedCase{lmHLinear, true}),
                         [](const auto& info) { return CaseName(info.param); });

// ---------------------------------------------------------------- depth

class DeepChainTest : public LayoutTest, public ::testing::WithParamInterface<TLayoutMode> {};

TEST_P(DeepChainTest, MillionDeepChainLaysOut) {
  constexpr int kDepth = 1000000;
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  root.SetLayoutOptions(DefaultLayoutOptions(GetParam()));
  TMindMapNode* parent = &root;
  for (int i = 1; i < kDepth; ++i) parent = &map.CreateTopic(parent);
  TMindMapNode* last = parent;
  Update();
  // Tens of millions of map units away, sums of sizes are exact only to a few ulps.
  const TFloatRect all = BranchRect(root);
  const TFloatRect lastBox = last->GetBounds();
  EXPECT_GE(lastBox.left, all.left - 1e-3);
  EXPECT_GE(lastBox.top, all.top - 1e-3);
  EXPECT_LE(lastBox.Right(), all.Right() + 1e-3);
  EXPECT_LE(lastBox.Bottom(), all.Bottom() + 1e-3);
  // Deep down the chain is a list: every item 30 in and 6 below its parent.
  const TMindMapNode& above = *last->Parent();
  EXPECT_NEAR(std::abs(last->GetBounds().left - above.GetBounds().left), 30, 1e-3);
  const TFloatRect a = above.GetBounds();
  const TFloatRect b = last->GetBounds();
  EXPECT_NEAR(std::max(b.top - a.Bottom(), a.top - b.Bottom()), 6, 1e-3);
  EXPECT_TRUE(last->ParentRelation().Path().HasTrunk);
  root.SetCollapsed(true);
  Update();
  ExpectPointNear(root.LayoutState().BranchSize, root.Size());
}

INSTANTIATE_TEST_SUITE_P(Modes, DeepChainTest, ::testing::Values(lmList, lmTopDown, lmHLinear), [](const auto& info) {
  return std::string(info.param == lmList ? "List" : info.param == lmTopDown ? "TopDown" : "Linear");
});

}  // namespace
}  // namespace mv::test
