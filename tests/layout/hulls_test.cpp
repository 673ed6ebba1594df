// Branch hulls, group border outlines and the shapes they share: the convex hull, the cloud
// outline, and the point tests of ellipses and diamonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/derived_color.h"
#include "base/rounding.h"
#include "embedded_resources.h"
#include "layout/cloud_shape.h"
#include "layout/graham_scan.h"
#include "layout/group_borders.h"
#include "layout/map_hulls.h"
#include "layout_fixture.h"
#include "model/node_group.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_group_style.h"

namespace mv {

// gtest finds this PrintTo through the namespace of TGrahamPoint, so failed comparisons of hull
// points print each point as "(x, y)" and not as raw bytes.
void PrintTo(const TGrahamPoint& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}

namespace test {
namespace {

using P = TGrahamPoint;

// Z part of the cross product of (a - o) and (b - o): positive for a turn in the sense ConvexHull
// lists its corners, zero on a line. For example, (0,0), (10,0), (10,10) gives 10*10 - 0*10 = 100.
// The double is cast to 64 bits, so a fractional result such as 0.4 counts as zero.
std::int64_t Cross(TFloatPoint o, TFloatPoint a, TFloatPoint b) {
  return static_cast<std::int64_t>((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x));
}

// Inside or on the border of a hull listed as ConvexHull lists it.
bool HullContains(const TFloatPoints& hull, TFloatPoint p) {
  // With fewer than three corners there is no area, so nothing is inside.
  if (hull.size() < 3) return false;
  // p is inside when it lies on the positive side of every edge, or on the edge itself (cross 0),
  // taking edges from each corner to the next and wrapping around at the end.
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0) return false;
  return true;
}

// Every turn of the outline goes the same way and no three corners lie on a line.
bool IsStrictlyConvex(const TFloatPoints& hull) {
  // Each triple of consecutive corners, wrapping around, must turn with a positive cross. Zero
  // (three corners on a line) or negative fails. An empty list passes, because the loop never
  // runs.
  for (std::size_t i = 0; i < hull.size(); ++i)
    if (Cross(hull[i], hull[(i + 1) % hull.size()], hull[(i + 2) % hull.size()]) <= 0) return false;
  return true;
}

double Round(double v) {
  return RoundHalfEven(v);
}

// The corners of r grown by m, rounded as hull points are, in hull order from the top left.
TFloatPoints GrownCorners(const TFloatRect& r, double m) {
  // Each side moves outward by m and is then rounded. For the box at (10.25, -3.5) with m = 4:
  // left = Round(6.25) = 6 and top = Round(-7.5) = -8.
  const double left = Round(r.left - m), top = Round(r.top - m);
  const double right = Round(r.Right() + m), bottom = Round(r.Bottom() + m);
  // Corners go top left, top right, bottom right, bottom left. ConvexHull starts at the smallest
  // y, then the smallest x, and turns the same way.
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// The smallest rectangle holding both; width and height run from the smaller left/top to the
// larger right/bottom.
TFloatRect Unite(const TFloatRect& a, const TFloatRect& b) {
  const double l = std::min(a.left, b.left), t = std::min(a.top, b.top);
  return {l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

// The hull listed with a simpler method (monotone chain), started at the same corner.
TGrahamPoints ReferenceHull(TGrahamPoints points) {
  // Sorting by x and then y puts equal points next to each other, so unique removes every
  // duplicate.
  std::sort(points.begin(), points.end(), [](P a, P b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // Fewer than three distinct points give an empty hull, as ConvexHull does for one point, two
  // points or none.
  if (points.size() < 3) return {};
  // Coordinate differences are widened to 64 bits before multiplying. With coordinates up to
  // ±1,000,000 a difference reaches 2,000,000, and its products reach 4e12, far beyond 32 bits.
  auto cross = [](P o, P a, P b) {
    return std::int64_t{a.x - o.x} * (b.y - o.y) - std::int64_t{a.y - o.y} * (b.x - o.x);
  };
  // The lower and upper chains together never hold more than twice the point count, so indexing by
  // k stays in range.
  TGrahamPoints hull(2 * points.size());
  std::size_t k = 0;
  for (const P& p : points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Upper chain, walking back from the last sorted point. t = k + 1 stops the pops before they
  // reach into the finished lower chain.
  for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
    hull[k++] = points[i - 1];
  }
  // The last point added repeats the first sorted point, so it is cut off.
  hull.resize(k - 1);
  // Points all on one line reduce to their two ends here, which gives an empty hull.
  if (hull.size() < 3) return {};
  // The rotation starts the list at the same pivot ConvexHull uses, so the two lists can be
  // compared element by element.
  const auto first = std::min_element(hull.begin(), hull.end(), [](P a, P b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::rotate(hull.begin(), first, hull.end());
  return hull;
}

// ---------------------------------------------------------------- convex hull

TEST(ConvexHull, Cases) {
  // Each case lists its input points and the exact hull expected, pivot first.
  const struct {
    const char* name;
    TGrahamPoints in;
    TGrahamPoints out;
  } cases[] = {
      {"square with a point inside", {{10, 10}, {0, 10}, {5, 5}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"points on the edges are left out",
       {{5, 0}, {0, 0}, {10, 5}, {10, 0}, {5, 10}, {10, 10}, {0, 5}, {0, 10}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"points on the first line from the pivot: the farthest is kept",
       {{10, 10}, {4, 0}, {0, 0}, {8, 0}, {2, 0}},
       {{0, 0}, {8, 0}, {10, 10}}},
      {"duplicates, the pivot among them",
       {{0, 0}, {10, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 10}, {10, 0}},
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {"pivot: the smallest y, then the smallest x", {{2, 3}, {9, -2}, {-4, -2}, {0, 8}}, {{-4, -2}, {9, -2}, {0, 8}}},
      {"all on one line", {{0, 0}, {5, 5}, {2, 2}, {9, 9}}, {}},
      {"two distinct points", {{1, 1}, {7, 3}, {1, 1}, {7, 3}, {1, 1}}, {}},
      {"one point many times", {{4, 4}, {4, 4}, {4, 4}, {4, 4}}, {}},
      {"fewer than three points", {{0, 0}, {10, 0}}, {}},
      {"no points", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ConvexHull is given a named copy of the case's input and never the const table entry.
    TGrahamPoints points = c.in;
    EXPECT_EQ(ConvexHull(points), c.out);
  }
}

TEST(ConvexHull, AgreesWithAMonotoneChainOnRandomPoints) {
  // Small grids make collinear points and duplicates common; sets of more than a few dozen points
  // are thinned out before they are sorted.
  const struct {
    // Coordinates are drawn from -maxCoordinate to +maxCoordinate.
    int maxCoordinate;
    // The point count is drawn from 0 to maxCount, so empty inputs occur too.
    int maxCount;
    int rounds;
  } kinds[] = {{5, 14, 3000}, {30, 400, 300}, {1000000, 400, 300}};
  // A fixed seed makes every run draw the same point sets, so a failing round can be repeated.
  std::mt19937 random(2024);
  for (const auto& kind : kinds) {
    std::uniform_int_distribution<int> coordinate(-kind.maxCoordinate, kind.maxCoordinate);
    std::uniform_int_distribution<int> count(0, kind.maxCount);
    for (int round = 0; round < kind.rounds; ++round) {
      TGrahamPoints points(static_cast<std::size_t>(count(random)));
      for (P& p : points) p = {coordinate(random), coordinate(random)};
      // ConvexHull gets its own copy, so points reaches ReferenceHull exactly as generated.
      TGrahamPoints copy = points;
      const TGrahamPoints hull = ConvexHull(copy);
      // ASSERT stops at the first mismatch; the message names the coordinate range and the round.
      ASSERT_EQ(hull, ReferenceHull(points)) << "coordinates up to " << kind.maxCoordinate << ", round " << round;
    }
  }
}

TEST(GrahamScan, MarginCornersRoundHalvesToEven) {
  TGrahamScan scan;
  // A new scan has margin 4.
  EXPECT_EQ(scan.Margin(), 4);
  scan.SetMargin(0.5);
  // 0.5 and -0.5 both round to 0: one point, no hull.
  scan.AddPoint({0, 0});
  // Each added point becomes the four corners of a square with half-width equal to the margin,
  // even when all four round to the same place.
  EXPECT_EQ(scan.Points().size(), 4u);
  EXPECT_EQ(scan.Hull(), TGrahamPoints());
  // 0.5 -> 0 and 1.5 -> 2 around (1, 1); 2.5 -> 2 and 3.5 -> 4 around (3, 3).
  scan.Clear();
  scan.AddPoint({1, 1});
  scan.AddPoint({3, 3});
  // The squares are [0,2]x[0,2] and [2,4]x[2,4]. Their shared corner (2,2) lies inside, which
  // leaves six corners.
  EXPECT_EQ(scan.Hull(), (TGrahamPoints{{0, 0}, {2, 0}, {4, 2}, {4, 4}, {2, 4}, {0, 2}}));
  scan.SetMargin(2);
  scan.Clear();
  // With margin 2, the box reaches left 10-2 = 8 and top 20-2 = 18. Its right is 40.5+2 = 42.5,
  // which rounds to 42, and its bottom is 25+2 = 27.
  scan.AddBox({10, 20, 30.5, 5});
  EXPECT_EQ(scan.Hull(), (TGrahamPoints{{8, 18}, {42, 18}, {42, 27}, {8, 27}}));
}

TEST(GrahamScan, BoundingBoxReplacesThePoints) {
  // Margin 0 keeps the corners at the exact extremes of the points.
  TGrahamScan scan(0);
  scan.AddPoint({0, 10});
  scan.AddPoint({20, 0});
  scan.AddPoint({5, 30});
  scan.ToBoundingBox();
  // The three points span x 0..20 and y 0..30; their box corners take the place of the points.
  EXPECT_EQ(scan.Points(), (TGrahamPoints{{0, 0}, {20, 0}, {20, 30}, {0, 30}}));
  EXPECT_EQ(scan.Hull(), (TGrahamPoints{{0, 0}, {20, 0}, {20, 30}, {0, 30}}));
  TGrahamScan empty;
  // With no points there is no box, so the list stays empty.
  empty.ToBoundingBox();
  EXPECT_TRUE(empty.Points().empty());
}

TEST(GrahamScan, HostileCoordinatesStayFinite) {
  TGrahamScan scan(4);
  scan.AddPoint({1e300, -1e300});
  scan.AddPoint({std::nan(""), 0});
  // The box has a huge width and height.
  scan.AddBox({-1e18, 5, 2e18, 1e308});
  const TGrahamPoints hull = scan.Hull();
  // Even with NaN and huge inputs, the scan must still produce at least a triangle.
  ASSERT_GE(hull.size(), 3u);
  for (const P& p : hull) {
    // 1 << 29 is 536,870,912. Every coordinate must stay within that, whatever came in.
    EXPECT_LE(std::abs(std::int64_t{p.x}), std::int64_t{1} << 29);
    EXPECT_LE(std::abs(std::int64_t{p.y}), std::int64_t{1} << 29);
  }
}

// ---------------------------------------------------------------- branch hulls

using HullTest = LayoutTest;

TEST_F(HullTest, LoneTopicHullIsItsBoxGrownByFour) {
  // A fractional position makes the margin corners depend on the half-even rounding.
  TMindMapNode& topic = Topic("Alone", nullptr, {10.25, -3.5});
  topic.SetHull(TNodeHullStyle{});
  Update();
  const std::vector<TMapHull> hulls = BuildHulls(map);
  ASSERT_EQ(hulls.size(), 1u);
  EXPECT_EQ(hulls[0].Topic, &topic);
  // A topic with no children gets just its box grown by the margin of 4.
  EXPECT_EQ(hulls[0].Points, GrownCorners(topic.GetBounds(), 4));
  EXPECT_TRUE(hulls[0].CanDraw());
  // The outline color comes from the fill color, and its width is 0.5.
  EXPECT_EQ(hulls[0].StrokeColor, DeriveStrokeColor(hulls[0].FillColor));
  EXPECT_EQ(hulls[0].StrokeWidth, 0.5);
  // The topic remembers the fill color of the hull around it.
  EXPECT_EQ(topic.LayoutState().HullColor, hulls[0].FillColor);
}

TEST_F(HullTest, RowAndColumnLayoutsGetRectangularHulls) {
  // The hulled topic has two children set apart diagonally: a free-form hull around them has
  // slanted sides, a rectangular one is the box around everything it encloses.
  const struct {
    const char* name;
    TLayoutMode parentMode;
    TLayoutMode ownMode;
    bool rectangular;
  } cases[] = {
      {"free form", lmFree, lmParent, false},
      {"own list", lmFree, lmList, true},
      {"own matrix", lmFree, lmMatrix, true},
      {"inside a list", lmList, lmParent, true},
      {"inside top-down", lmTopDown, lmParent, true},
      {"inside linear", lmHLinear, lmParent, true},
      {"inside a matrix", lmMatrix, lmParent, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The map is cleared so each case starts with only these four topics.
    map.Clear();
    TMindMapNode& root = Topic("Root", nullptr, {0, 0});
    root.SetLayoutOptions(DefaultLayoutOptions(c.parentMode));
    TMindMapNode& topic = Topic("Hulled", &root, {0, 100});
    topic.SetLayoutOptions(DefaultLayoutOptions(c.ownMode));
    topic.SetHull(TNodeHullStyle{});
    TMindMapNode& near = Topic("Near", &topic, {150, 160});
    TMindMapNode& far = Topic("A child farther away", &topic, {400, 320});
    Update();
    // Lines from each parent's centre to its child's, wherever the layout put them.
    for (TMindMapNode* t : {&topic, &near, &far})
      t->ParentRelation().Path().SetStraight(t->Parent()->GetPosition(), t->GetPosition());
    // Stops the case if the topic's own layout mode did not take effect.
    ASSERT_EQ(topic.LayoutMode(), c.ownMode);

    const std::vector<TMapHull> hulls = BuildHulls(map);
    ASSERT_EQ(hulls.size(), 1u);
    const TFloatPoints& points = hulls[0].Points;
    for (TMindMapNode* t : {&topic, &near, &far})
      for (const TFloatPoint& corner : GrownCorners(t->GetBounds(), 4)) EXPECT_TRUE(HullContains(points, corner));
    TFloatRect all = Unite(Unite(topic.GetBounds(), near.GetBounds()), far.GetBounds());
    if (c.parentMode == lmList || c.parentMode == lmTopDown || c.parentMode == lmHLinear) {
      // The lines to children in these modes start on a trunk; the hull reaches those starts.
      for (TMindMapNode* t : {&near, &far}) {
        const TFloatPoint start = t->ParentRelation().Path().Points[0];
        // A zero-size rectangle at the line's start adds just that point to the box.
        all = Unite(all, {start.x, start.y, 0, 0});
      }
    }
    // A rectangular hull is exactly the grown box around all three topics and those line starts. A
    // free-form hull has more than four corners, because its sides slant toward the diagonal
    // children.
    if (c.rectangular)
      EXPECT_EQ(points, GrownCorners(all, 4));
    else
      EXPECT_GT(points.size(), 4u);
    EXPECT_TRUE(IsStrictlyConvex(points));
  }
}

TEST_F(HullTest, NestedHullsEncloseTheInnerOnesAndShadeByDepth) {
  const TColor fill = RGBColor(0x42, 0x85, 0xF4);
  const struct {
    const char* name;
    TColor background;
    bool darkerInside;
  } cases[] = {
      {"light background", RGBColor(0xFF, 0xFF, 0xFF), true},
      {"light grey background", RGBColor(0xC0, 0xC0, 0xC0), true},
      {"dark background", RGBColor(0x10, 0x10, 0x20), false},
      {"black background", RGBColor(0x00, 0x00, 0x00), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    map.Style().SetBackgroundColor(c.background);
    TMindMapNode& root = Topic("Root", nullptr, {0, 0});
    TMindMapNode& middle = Topic("Middle", &root, {180, 60});
    TMindMapNode& plain = Topic("No hull of its own", &middle, {320, 140});
    TMindMapNode& inner = Topic("Inner", &plain, {420, 20});
    TMindMapNode& outside = Topic("Outside", nullptr, {0, 600});
    // All four share one fill color. "plain" has no hull, so it takes its color from the hull of
    // "middle".
    for (TMindMapNode* t : {&root, &middle, &plain, &inner}) t->SetOwnColors(fill, clDefault, clDefault);
    for (TMindMapNode* t : {&root, &middle, &inner}) t->SetHull(TNodeHullStyle{});
    Update();

    const std::vector<TMapHull> hulls = BuildHulls(map);
    // Three hulls: "plain" and "outside" have none.
    ASSERT_EQ(hulls.size(), 3u);
    // Inner first, in the order they were visited.
    EXPECT_EQ(hulls[0].Topic, &inner);
    EXPECT_EQ(hulls[1].Topic, &middle);
    EXPECT_EQ(hulls[2].Topic, &root);
    // Each hull's corners must lie in the next hull in the list, which is the one around it.
    for (std::size_t i = 0; i + 1 < hulls.size(); ++i)
      for (const TFloatPoint& p : hulls[i].Points) EXPECT_TRUE(HullContains(hulls[i + 1].Points, p)) << i;

    // HLS luminance runs from 0 to 240; dividing by 240 gives 0..1.
    const double l = ColorToHLS(c.background).luminance / 240;
    const THLSColor topicColor = ColorToHLS(fill);
    for (int depth = 1; depth <= 3; ++depth) {
      // At l >= 0.2 each level darkens by 5%. On white, depth 1 gives 0.95 (228) and depth 2 gives
      // 0.9025 (216). Below 0.2 the shade brightens toward white. On black, depth 1 gives
      // 0.1+0.9*0.1 = 0.19 (45) and depth 2 gives 0.271 (65).
      const double expected = l >= 0.2 ? l * std::pow(0.95, depth)
                                        : l + (1 - l) * (0.1 + 0.9 * (1 - std::pow(0.9, depth)));
      // Depth 1 is the root's hull, the last in the list; depth 3 is the innermost, at index 0.
      const THLSColor hls = ColorToHLS(hulls[3 - depth].FillColor);
      // Whole 8-bit channels move the luminance by at most one step when read back.
      EXPECT_NEAR(hls.luminance, std::trunc(expected * 240), 1) << depth;
      // The shade keeps the topic's hue, within 4 units.
      EXPECT_NEAR(hls.hue, topicColor.hue, 4) << depth;
    }
    for (std::size_t i = 0; i + 1 < hulls.size(); ++i) {
      const double innerLum = ColorToHLS(hulls[i].FillColor).luminance;
      const double outerLum = ColorToHLS(hulls[i + 1].FillColor).luminance;
      // On light backgrounds inner hulls are darker than the one around them; on dark ones they
      // are lighter.
      if (c.darkerInside)
        EXPECT_LT(innerLum, outerLum) << i;
      else
        EXPECT_GT(innerLum, outerLum) << i;
    }
    // Each topic remembers the innermost hull around it.
    EXPECT_EQ(root.LayoutState().HullColor, hulls[2].FillColor);
    EXPECT_EQ(middle.LayoutState().HullColor, hulls[1].FillColor);
    EXPECT_EQ(plain.LayoutState().HullColor, hulls[1].FillColor);
    EXPECT_EQ(inner.LayoutState().HullColor, hulls[0].FillColor);
    // A topic outside every hull has no hull color.
    EXPECT_EQ(outside.LayoutState().HullColor, clNone);
  }
}

TEST_F(HullTest, OwnHullColorWinsAndCollapsedOrHiddenBranchesShrinkTheHull) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  TMindMapNode& grandchild = Topic("Grandchild", &child, {400, 200});
  const TColor own = RGBColor(0x12, 0xAB, 0x34);
  // A color given in the hull style is used as the fill as it is.
  root.SetHull(TNodeHullStyle{own});
  Update();
  std::vector<TMapHull> hulls = BuildHulls(map);
  ASSERT_EQ(hulls.size(), 1u);
  EXPECT_EQ(hulls[0].FillColor, own);
  // The hull covers the whole branch, down to the grandchild.
  EXPECT_TRUE(HullContains(hulls[0].Points, grandchild.GetPosition()));

  // Collapsed: only the topic's own box.
  root.SetCollapsed(true);
  Update();
  hulls = BuildHulls(map);
  ASSERT_EQ(hulls.size(), 1u);
  EXPECT_EQ(hulls[0].Points, GrownCorners(root.GetBounds(), 4));
  // Under a collapsed topic the child is inside no hull, so its hull color is cleared.
  EXPECT_EQ(child.LayoutState().HullColor, clNone);

  // A hidden child: the hull reaches the end of its line, not its box.
  root.SetCollapsed(false);
  child.SetHidden(true);
  Update();
  const TFloatPoint end{120, 40};
  // The line is set after Update, so BuildHulls reads this end.
  child.ParentRelation().Path().SetStraight(root.GetPosition(), end);
  hulls = BuildHulls(map);
  ASSERT_EQ(hulls.size(), 1u);
  // The line's end, grown by the margin of 4 like a box corner, is inside the hull.
  EXPECT_TRUE(HullContains(hulls[0].Points, {end.x + 4, end.y + 4}));
  // The hidden child's own position does not count.
  EXPECT_FALSE(HullContains(hulls[0].Points, child.GetPosition()));
}

// BuildHulls runs on a chain a million topics deep, with no Update before it.
TEST_F(HullTest, MillionDeepChainWithAHullOnTheRoot) {
  constexpr int kDepth = 1000000;
  TMindMapNode* parent = &Topic("0", nullptr, {0, 0});
  TMindMapNode* root = parent;
  root->SetHull(TNodeHullStyle{});
  for (int i = 1; i < kDepth; ++i) {
    TMindMapNode& t = map.CreateTopic(parent);
    // x zigzags over 0..60 while y grows by 1 per level.
    t.SetPosition({static_cast<double>(i % 7) * 10, static_cast<double>(i)});
    parent = &t;
  }
  const std::vector<TMapHull> hulls = BuildHulls(map);
  ASSERT_EQ(hulls.size(), 1u);
  // The deepest topic's grown box must still be inside the root's hull.
  for (const TFloatPoint& corner : GrownCorners(parent->GetBounds(), 4))
    EXPECT_TRUE(HullContains(hulls[0].Points, corner));
  // It inherits the root's hull color across all those levels.
  EXPECT_EQ(parent->LayoutState().HullColor, hulls[0].FillColor);
}

TEST_F(HullTest, HullOnEveryTopicOfADeepChain) {
  constexpr int kDepth = 100000;
  TMindMapNode* parent = &Topic("0", nullptr, {0, 0});
  TMindMapNode* root = parent;
  root->SetHull(TNodeHullStyle{});
  for (int i = 1; i < kDepth; ++i) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetPosition({static_cast<double>(i % 7) * 10, static_cast<double>(i) * 3});
    t.SetHull(TNodeHullStyle{});
    parent = &t;
  }
  // Colors are assigned directly here, without Update.
  AssignHullColors(map);
  const std::vector<TMapHull> hulls = BuildHulls(map);
  // One hull for each topic, the deepest first and the root last.
  ASSERT_EQ(hulls.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(hulls.front().Topic, parent);
  EXPECT_EQ(hulls.back().Topic, root);
  // The deepest topic has no children, so its hull is its own grown box.
  EXPECT_EQ(hulls.front().Points, GrownCorners(parent->GetBounds(), 4));
  for (const TFloatPoint& p : hulls.front().Points) EXPECT_TRUE(HullContains(hulls.back().Points, p));
  // The shading bottoms out instead of wrapping around.
  EXPECT_EQ(ColorToHLS(hulls.front().FillColor).luminance, 0);
}

// ---------------------------------------------------------------- group borders

using GroupBorderTest = LayoutTest;

TEST_F(GroupBorderTest, ShapesAroundTheMembers) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& a = Topic("First member", &root, {150, -40});
  TMindMapNode& b = Topic("Second", &root, {320, 90});
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&a);
  group.AddMember(&b);
  Update();
  const TFloatRect members = Unite(a.GetBounds(), b.GetBounds());
  // Keeps r's centre and gives it the size w x h.
  auto resized = [](const TFloatRect& r, double w, double h) {
    return TFloatRect{r.left + r.width / 2 - w / 2, r.top + r.height / 2 - h / 2, w, h};
  };
  const struct {
    TGroupBorderStyle style;
    // The padding is added on every side of the members' box before the shape is fitted.
    int padding;
    TFloatRect (*shape)(const TFloatRect&);
  } cases[] = {
      {gbsRoundRect, 4, [](const TFloatRect& r) { return TFloatRect{r.left - 7, r.top - 7, r.width + 14, r.height + 14}; }},
      {gbsRectangle, 10, [](const TFloatRect& r) { return r; }},
      {gbsRectangle, 0, [](const TFloatRect& r) { return r; }},
      {gbsEllipse, 4, nullptr},
      {gbsCircle, 4, nullptr},
      {gbsDiamond, 4, nullptr},
      {gbsCloud, 20, nullptr},
  };
  for (const auto& c : cases) {
    // The trace shows the style as a number, since the enum has no printer.
    SCOPED_TRACE(static_cast<int>(c.style));
    group.Style().SetBorderStyle(c.style);
    group.Style().SetPadding(c.padding);
    Update();
    UpdateGroupBorder(group);
    const double p = c.padding;
    // The members' box, padded on every side.
    const TFloatRect r{members.left - p, members.top - p, members.width + 2 * p, members.height + 2 * p};
    TFloatRect expected;
    switch (c.style) {
      case gbsEllipse:
        // Ellipse: 1.3 times as wide and 1.41 times as tall as the padded box, around the same
        // centre.
        expected = resized(r, r.width * 1.3, r.height * 1.41);
        break;
      case gbsCircle: {
        // The circle's diameter is the padded box's diagonal, so it passes through the box's
        // corners.
        const double d = std::sqrt(r.width * r.width + r.height * r.height);
        expected = resized(r, d, d);
        break;
      }
      case gbsDiamond: {
        // For a diamond w wide and h = w*tan(30 deg) tall, the corner (W/2, H/2) lies on its edge
        // when W/w + H/h = 1, which gives w = W + H/tan(30 deg). For W = 100, H = 40: w = 169.28
        // and h = 97.74.
        const double w = r.width + r.height / std::tan(std::numbers::pi / 6);
        expected = resized(r, w, w * std::tan(std::numbers::pi / 6));
        break;
      }
      case gbsCloud:
        // The cloud scales the padded box by its own fixed factors, around the same centre.
        expected = resized(r, r.width * 1.3357664233576642336, r.height * 1.4857142857142857143);
        break;
      default:
        expected = c.shape(r);
    }
    const TGroupLayoutState& s = group.LayoutState();
    EXPECT_TRUE(s.HasOutline);
    // Only the hull styles fill HullPoints; these shapes leave it empty.
    EXPECT_TRUE(s.HullPoints.empty());
    EXPECT_NEAR(s.Bounds.left, expected.left, 1e-9);
    EXPECT_NEAR(s.Bounds.top, expected.top, 1e-9);
    EXPECT_NEAR(s.Bounds.width, expected.width, 1e-9);
    EXPECT_NEAR(s.Bounds.height, expected.height, 1e-9);
    // The group's bounds are the outline's bounds, and its centre hits the group.
    EXPECT_EQ(group.GetBounds(), s.Bounds);
    EXPECT_TRUE(group.HitTest(RectCenter(s.Bounds)));
  }
  // The circle passes through the corners of the padded rectangle; the diamond too.
  group.Style().SetPadding(4);
  group.Style().SetBorderStyle(gbsCircle);
  UpdateGroupBorder(group);
  const TFloatRect padded{members.left - 4, members.top - 4, members.width + 8, members.height + 8};
  // A corner moved 0.01 inward is inside the circle and 0.01 outward is outside, since the corner
  // lies on the curve.
  EXPECT_TRUE(PointInEllipse(group.LayoutState().Bounds, {padded.left + 0.01, padded.top + 0.01}));
  EXPECT_FALSE(PointInEllipse(group.LayoutState().Bounds, {padded.left - 0.01, padded.top - 0.01}));
  group.Style().SetBorderStyle(gbsDiamond);
  UpdateGroupBorder(group);
  EXPECT_TRUE(PointInDiamond(group.LayoutState().Bounds, {padded.left + 0.01, padded.top + 0.01}));
  EXPECT_FALSE(PointInDiamond(group.LayoutState().Bounds, {padded.left - 0.01, padded.top - 0.01}));
}

TEST_F(GroupBorderTest, HullShapesKeepTheHullOfTheMembers) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& a = Topic("First member", &root, {150, -40});
  TMindMapNode& b = Topic("Second", &a, {320, 90});
  TMindMapNode& other = Topic("Not a member", &root, {0, 300});
  // A 30 x 30 picture on b's line must also be inside the border.
  TMindMapImage& picture = b.ParentRelation().AddImage("pic");
  picture.SetSize(30, 30);
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&a);
  group.AddMember(&b);
  for (TGroupBorderStyle style : {gbsHull, gbsCloudHull}) {
    SCOPED_TRACE(static_cast<int>(style));
    group.Style().SetBorderStyle(style);
    group.Style().SetPadding(6);
    Update();
    // The line from a to b is set straight after Update and before the border is built.
    b.ParentRelation().Path().SetStraight(a.GetPosition(), b.GetPosition());
    UpdateGroupBorder(group);
    const TGroupLayoutState& s = group.LayoutState();
    ASSERT_TRUE(s.HasOutline);
    ASSERT_GE(s.HullPoints.size(), 3u);
    // The border is the convex hull itself, with no corners on a line.
    EXPECT_TRUE(IsStrictlyConvex(s.HullPoints));
    // Around the members' boxes and the picture on the line between them, each grown by the padding.
    TFloatPoints corners;
    for (const TFloatRect& box : {a.GetBounds(), b.GetBounds(), picture.GetBounds()})
      for (const TFloatPoint& corner : GrownCorners(box, 6)) corners.push_back(corner);
    for (const TFloatPoint& corner : corners) EXPECT_TRUE(HullContains(s.HullPoints, corner));
    // Every hull corner is one of the padded corners; no other points go into it.
    for (const TFloatPoint& p : s.HullPoints) EXPECT_NE(std::find(corners.begin(), corners.end(), p), corners.end());
    // A topic that is not a member stays outside.
    EXPECT_FALSE(HullContains(s.HullPoints, other.GetPosition()));
    // The bounds are the box around the hull.
    double left = s.HullPoints[0].x, right = left, top = s.HullPoints[0].y, bottom = top;
    for (const TFloatPoint& p : s.HullPoints) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    EXPECT_EQ(s.Bounds, (TFloatRect{left, top, right - left, bottom - top}));
  }
}

TEST_F(GroupBorderTest, HiddenCollapsedAndShrunkMembers) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& hidden = Topic("Hidden", &root, {200, 0});
  TMindMapNode& folded = Topic("Folded", &root, {0, 200});
  TMindMapNode& underFolded = Topic("Under the folded one", &folded, {200, 200});
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&hidden);
  group.Style().SetBorderStyle(gbsRectangle);
  group.Style().SetPadding(0);
  hidden.SetHidden(true);
  folded.SetCollapsed(true);
  Update();

  // A member hidden by its own flag: a 1 x 1 rectangle at the end of its line.
  hidden.ParentRelation().Path().SetStraight(root.GetPosition(), {150, 10});
  UpdateGroupBorder(group);
  EXPECT_TRUE(group.LayoutState().HasOutline);
  EXPECT_EQ(group.GetBounds(), (TFloatRect{150, 10, 1, 1}));

  // A member under a collapsed topic is not shown: no outline at all, and nothing hits it.
  TNodeGroup& unseen = map.AddGroup();
  unseen.AddMember(&underFolded);
  UpdateGroupBorder(unseen);
  // A group with no shown member has no outline, empty bounds, and hits nothing.
  EXPECT_FALSE(unseen.LayoutState().HasOutline);
  EXPECT_EQ(unseen.GetBounds(), TFloatRect{});
  EXPECT_FALSE(unseen.HitTest({0, 0}));
  // A member hidden by its own flag still counts as shown; one under a collapsed topic does not.
  EXPECT_FALSE(GroupShowsMember(underFolded));
  EXPECT_TRUE(GroupShowsMember(hidden));

  // A negative padding shrinks by at most half the size.
  TNodeGroup& tight = map.AddGroup();
  tight.AddMember(&root);
  tight.Style().SetBorderStyle(gbsRectangle);
  tight.Style().SetPadding(-4);
  // The size is set without Update, and UpdateGroupBorder reads it straight away.
  root.SetSize({6, 20});
  UpdateGroupBorder(tight);
  const TFloatRect box = root.GetBounds();
  // Width 6 can lose at most 3 per side, so its width becomes 0 at left + 3. Height 20 loses the
  // full 4 per side and keeps 12.
  EXPECT_EQ(tight.GetBounds(), (TFloatRect{box.left + 3, box.top + 4, 0, box.height - 8}));
}

TEST_F(GroupBorderTest, UpdatedAfterEveryLayout) {
  TMindMapNode& a = Topic("Member", nullptr, {0, 0});
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&a);
  group.Style().SetBorderStyle(gbsRectangle);
  Update();
  const TFloatRect first = group.GetBounds();
  EXPECT_TRUE(group.LayoutState().HasOutline);
  EXPECT_TRUE(RectContains(first, a.GetBounds()));
  a.SetText("A much longer text than before", TTextFormat::Plain);
  // Update alone rebuilds the border; UpdateGroupBorder is not called here.
  Update();
  EXPECT_GT(group.GetBounds().width, first.width);
  EXPECT_TRUE(RectContains(group.GetBounds(), a.GetBounds()));
}

TEST(PointInShape, EllipseAndDiamond) {
  // The centre is (60, 40) and the half-axes are 50 and 20. For (95, 30) the ellipse sum is 0.7^2
  // + 0.5^2 = 0.74 < 1 (inside), while the diamond sum is 0.7 + 0.5 = 1.2 > 1 (outside).
  const TFloatRect r{10, 20, 100, 40};
  const struct {
    TFloatPoint p;
    bool ellipse;
    bool diamond;
  } cases[] = {
      {{60, 40}, true, true},    // centre
      {{109, 40}, true, true},   // near the right end of both
      {{60, 21}, true, true},    // near the top end of both
      {{105, 25}, false, false}, // near the top right corner
      {{95, 30}, true, false},   // inside the ellipse, outside the rhombus
      {{30, 38}, true, true},    // left part of both
      {{111, 40}, false, false}, // just outside r
      {{60, 61}, false, false},  // below r
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(PointInEllipse(r, c.p), c.ellipse);
    EXPECT_EQ(PointInDiamond(r, c.p), c.diamond);
  }
  // A rectangle with zero width or zero height holds none of these points.
  EXPECT_FALSE(PointInEllipse({10, 20, 0, 40}, {10, 40}));
  EXPECT_FALSE(PointInEllipse({10, 20, 100, 0}, {60, 20}));
}

// ---------------------------------------------------------------- cloud outline

TFloatPoint FromFrame(double x, double y) {
  // Maps a point of the outline file's frame into unit coordinates. It subtracts (222, 163),
  // divides by 366 and 208, and flips y, so (222, 163) becomes (0, 0) and (405, 59) becomes (0.5,
  // 0.5).
  return {(x - 222) / 366, -(y - 163) / 208};
}

TEST(CloudShape, ShortListIsCompletedWithTheFixedPoint) {
  // Blank lines, text, three numbers, one number and the decimal "1.5,2" are all skipped. Spaces
  // around the numbers and a \r\n ending are accepted.
  const TCloudPoints points = ReadCloudShapePoints(
      "222,163\r\n"
      "\n"
      "   \n"
      "a comment, not a point\n"
      "1,2,3\n"
      "7\n"
      "1.5,2\n"
      "405,59\n"
      " -144 , 371 \n");
  EXPECT_EQ(points[0], (TFloatPoint{0, 0}));
  EXPECT_EQ(points[1], (TFloatPoint{0.5, 0.5}));
  EXPECT_EQ(points[2], FromFrame(-144, 371));
  // Entries the text does not supply are all filled with the same point.
  for (std::size_t i = 3; i < points.size(); ++i) EXPECT_EQ(points[i], FromFrame(79, 224)) << i;
  const TCloudPoints none = ReadCloudShapePoints("");
  // Empty text gives a list made entirely of that filler.
  for (const TFloatPoint& p : none) EXPECT_EQ(p, FromFrame(79, 224));
}

TEST(CloudShape, ReadingStopsAfterTwentyEightPoints) {
  std::string text;
  // Thirty well-formed lines, from (200, 100) up to (229, 129).
  for (int i = 0; i < 30; ++i) text += std::to_string(200 + i) + "," + std::to_string(100 + i) + "\n";
  const TCloudPoints points = ReadCloudShapePoints(text);
  EXPECT_EQ(points[0], FromFrame(200, 100));
  // The 28th line is the last one read; the last two are left out.
  EXPECT_EQ(points[27], FromFrame(227, 127));
}

TEST(CloudShape, BundledOutlineIsAClosedCloudInTheUnitSquare) {
  const auto resource = FindResource("CLOUD_SHAPE_POINTS");
  ASSERT_TRUE(resource.has_value());
  const TCloudPoints& points = CloudShapePoints();
  // The bundled list is exactly what reading the embedded resource gives.
  EXPECT_EQ(points, ReadCloudShapePoints(*resource));
  // All 28 lines are there: the start is not the filler, and the last curve ends at the start.
  EXPECT_NE(points[0], FromFrame(79, 224));
  EXPECT_EQ(points[27], points[0]);
  // Every third point, from index 0 to 27, lies within ±0.5 of the centre.
  for (std::size_t i = 0; i < points.size(); i += 3) {
    EXPECT_LE(std::abs(points[i].x), 0.5) << i;
    EXPECT_LE(std::abs(points[i].y), 0.5) << i;
  }
  const TFloatRect r{100, 50, 366, 208};
  const TFloatPoints mapped = CloudInRect(r);
  ASSERT_EQ(mapped.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Each point maps to the rectangle's centre plus its unit offset scaled by the rectangle's
    // width and height.
    EXPECT_NEAR(mapped[i].x, r.left + r.width / 2 + r.width * points[i].x, 1e-9);
    EXPECT_NEAR(mapped[i].y, r.top + r.height / 2 + r.height * points[i].y, 1e-9);
  }
}

}  // namespace
}  // namespace test
}  // namespace mv
