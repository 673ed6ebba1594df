// Lines, arrows, hulls and group borders as pixels: each case paints a small document onto a
// small surface and reads the pixels across or along what it drew. Lines are checked away from
// the topics they join, so that what the topics draw over them does not matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "layout/topic_measurement.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "painter/map_painter.h"
#include "painter/paint_selection.h"
#include "styles/elements/node_group_style.h"
#include "styles/elements/relation_style.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

constexpr TColor kLine = RGBColor(0x20, 0x60, 0xC0);

struct LinePaintingTest : PaintTest {
  TMindMapNode& Topic(TMindMapNode* parent, TFloatPoint at) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetText("topic", TTextFormat::Plain);
    t.SetPosition(at);
    return t;
  }

  // A central theme at `from` with one child at `to`, joined by a straight line in kLine; answers
  // the child.
  TMindMapNode& Line(TFloatPoint from, TFloatPoint to, TRelationLineStyle type, float width = 0) {
    TMindMapNode& child = Topic(&Topic(nullptr, from), to);
    TRelationStyle& s = child.ParentRelation().Style();
    s.SetPathStyle(psStraight);
    s.SetLineStyle(type);
    if (width > 0) s.SetLineWidth(width);
    s.SetColor(kLine);
    return child;
  }

  // Lays the map out and makes sure the line to `child` runs straight between the two places.
  void LayOut(const TMindMapNode& child, TFloatPoint from, TFloatPoint to) {
    map.UpdateLayout();
    const TRelationPath& path = child.ParentRelation().Path();
    ASSERT_EQ(path.Points[0], from);
    ASSERT_EQ(path.Points[3], to);
  }
};

// Rows of column x that the drawing covers at least half.
int CoveredRows(cairo_surface_t* s, int x) {
  int n = 0;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y) n += PixelAt(s, x, y).a >= 128 ? 1 : 0;
  return n;
}

bool IsColor(TPixel p, TColor c, int tolerance = 8) {
  return p.a == 255 && std::abs(p.r - RedOf(c)) <= tolerance && std::abs(p.g - GreenOf(c)) <= tolerance &&
         std::abs(p.b - BlueOf(c)) <= tolerance;
}

// A horizontal line at map y 0.5 runs through the middle of pixel row 10 when the surface starts
// at map y -10.
constexpr TFloatPoint kFrom{0, 0.5};
constexpr TFloatPoint kTo{300, 0.5};
constexpr int kRow = 10;

TEST_F(LinePaintingTest, DoubleLineOfWidthFourAndAHalfHasAWhiteCoreOneWide) {
  const TMindMapNode& child = Line(kFrom, kTo, penDouble, 4.5f);
  ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
  auto s = Surface(40, 21);
  PaintWhole(s.get(), {130, -10});
  const int x = 20;
  EXPECT_TRUE(IsColor(PixelAt(s.get(), x, kRow), clWhite, 2));
  EXPECT_TRUE(IsColor(PixelAt(s.get(), x, kRow - 1), kLine, 2));
  EXPECT_TRUE(IsColor(PixelAt(s.get(), x, kRow + 1), kLine, 2));
  // 4.5 wide: rows 8 and 12 are covered in part, rows 7 and 13 not at all.
  EXPECT_GT(PixelAt(s.get(), x, kRow - 2).a, 0);
  EXPECT_LT(PixelAt(s.get(), x, kRow - 2).a, 255);
  EXPECT_EQ(PixelAt(s.get(), x, kRow - 3).a, 0);
  EXPECT_EQ(PixelAt(s.get(), x, kRow + 3).a, 0);
}

TEST_F(LinePaintingTest, FilledCircleArrowOnALineNineWideHasRadiusSevenAndAHalf) {
  TMindMapNode& child = Line(kFrom, kTo, penSolidThick, 9);
  child.ParentRelation().Style().SetTargetArrow(asFilledCircle);
  ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
  // The arrow's tip sits where the line enters the child's box; the circle is centred 7 x 1.5
  // units before it.
  const TExitPoint tip = child.ParentRelation().Path().ExitPoint(child.GetBounds(), false);
  ASSERT_GT(tip.direction.x, 0);
  const double centreX = tip.point.x - 7 * 1.5;
  const TFloatPoint origin{std::floor(centreX) - 20, -20};
  auto s = Surface(40, 41);
  PaintWhole(s.get(), origin);
  const int x = static_cast<int>(std::floor(centreX - origin.x));
  const int y = 20;  // map y 0.5
  // The line itself is 4.5 to each side; at 7 the circle alone covers, at 10 nothing does.
  for (int d : {-7, 7}) EXPECT_TRUE(IsColor(PixelAt(s.get(), x, y + d), kLine, 2)) << d;
  for (int d : {-10, 10}) EXPECT_EQ(PixelAt(s.get(), x, y + d).a, 0) << d;
  // Beyond the circle, at the same height, the line is bare again.
  EXPECT_EQ(PixelAt(s.get(), x - 12, y + 7).a, 0);
}

TEST_F(LinePaintingTest, FastLinesAtHalfZoomDrawCablesAsOneTranslucentSolidLine) {
  const TMindMapNode& child = Line(kFrom, kTo, penCable);
  ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
  // Zoom 0.5: map y 0.5 is the middle of row 10 when the surface starts at map y -20.5.
  const auto alphas = [&](TPaintOptions options) {
    auto s = Surface(60, 21);
    PaintWhole(s.get(), {120, -20.5}, 0.5, options);
    int low = 255;
    int high = 0;
    for (int x = 0; x < 60; ++x) {
      const TPixel p = PixelAt(s.get(), x, kRow);
      low = std::min<int>(low, p.a);
      high = std::max<int>(high, p.a);
      if (p.a > 0) {
        EXPECT_TRUE(std::abs(p.r - RedOf(kLine)) <= 3 && std::abs(p.b - BlueOf(kLine)) <= 3) << x;
      }
    }
    return std::pair{low, high};
  };
  const auto [fastLow, fastHigh] = alphas(poInteractive | poFastLines);
  EXPECT_NEAR(fastLow, 128, 8);
  EXPECT_NEAR(fastHigh, 128, 8);
  // Outside the viewer the cable keeps its dashes.
  const auto [low, high] = alphas(poFastLines);
  EXPECT_GT(high - low, 60);
}

TEST_F(LinePaintingTest, PatternedLinesHaveGapsAndSolidOnesNone) {
  const struct {
    TRelationLineStyle type;
    bool gaps;
  } cases[] = {{penCable, true},       {penWideCable, true},  {penDashedThin, true},
               {penSolidThick, false}, {penSolidThin, false}, {penTapered, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToPersistedName(c.type));
    map.Clear();
    const TMindMapNode& child = Line(kFrom, kTo, c.type, 2.5f);
    ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
    auto s = Surface(40, 21);
    PaintWhole(s.get(), {130, -10});
    int low = 255;
    int high = 0;
    for (int x = 0; x < 40; ++x) {
      low = std::min<int>(low, PixelAt(s.get(), x, kRow).a);
      high = std::max<int>(high, PixelAt(s.get(), x, kRow).a);
    }
    EXPECT_EQ(high, 255);
    if (c.gaps) {
      EXPECT_LT(low, 64);
    } else {
      EXPECT_EQ(low, 255);
    }
  }
}

TEST_F(LinePaintingTest, TaperedLinesNarrowTowardsOneEnd) {
  // Tapered lines narrow towards the child, reverse tapered ones towards the parent.
  for (const TRelationLineStyle type : {penTapered, penReverseTapered}) {
    SCOPED_TRACE(ToPersistedName(type));
    map.Clear();
    const TMindMapNode& child = Line(kFrom, kTo, type, 1);
    ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
    const TRelationPath& path = child.ParentRelation().Path();
    ASSERT_NE(path.Taper, 0);
    auto s = Surface(300, 21);
    PaintWhole(s.get(), {0, -10});
    // The width runs from LineWidth + 2 x Taper at the parent to LineWidth at the child.
    const auto widthAt = [&](double f) { return path.LineWidth + 2 * path.Taper * (1 - f); };
    const int nearParent = CoveredRows(s.get(), 75);
    const int nearChild = CoveredRows(s.get(), 225);
    EXPECT_NEAR(nearParent, widthAt(0.25), 1);
    EXPECT_NEAR(nearChild, widthAt(0.75), 1);
    if (type == penTapered) {
      EXPECT_GT(nearParent, nearChild + 2);
    } else {
      EXPECT_LT(nearParent + 2, nearChild);
    }
  }
}

TEST_F(LinePaintingTest, ThumbnailsDrawEveryLineSolidFiveWideWithoutArrows) {
  for (const TRelationLineStyle type : {penSolidThin, penCable, penDouble, penTapered}) {
    SCOPED_TRACE(ToPersistedName(type));
    map.Clear();
    TMindMapNode& child = Line(kFrom, kTo, type);
    child.ParentRelation().Style().SetTargetArrow(asFilledCircle);
    ASSERT_NO_FATAL_FAILURE(LayOut(child, kFrom, kTo));
    auto s = Surface(300, 21);
    PaintWhole(s.get(), {0, -10}, 1, poThumbnail);
    EXPECT_EQ(CoveredRows(s.get(), 150), 5);
    for (int y = kRow - 2; y <= kRow + 2; ++y) EXPECT_TRUE(IsColor(PixelAt(s.get(), 150, y), kLine, 2)) << y;
    for (int x = 100; x < 200; ++x) ASSERT_EQ(PixelAt(s.get(), x, kRow).a, 255) << x;
    // No arrow head where the line meets the child.
    const TExitPoint tip = child.ParentRelation().Path().ExitPoint(child.GetBounds(), false);
    const int arrowX = static_cast<int>(std::floor(tip.point.x - 7));
    EXPECT_EQ(PixelAt(s.get(), arrowX, kRow - 4).a, 0);
  }
}

TEST_F(LinePaintingTest, TheClipTestSkipsLinesOutsideThePaintRectangle) {
  const TMindMapNode& inside = Line({0, 0.5}, {300, 0.5}, penSolidThick, 3);
  // 3 units below the paint rectangle, yet 9 wide: it reaches in and must be drawn.
  const TMindMapNode& reaching = Line({0, 33.5}, {300, 33.5}, penSolidThick, 9);
  const TMindMapNode& outside = Line({0, 60.5}, {300, 60.5}, penSolidThick, 3);
  map.UpdateLayout();
  const auto paint = [&](TPaintOptions options) {
    auto s = Surface(40, 81);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -130, 10);
    const auto selection = TMindMapPaintSelection::WholeMap(map);
    PaintMap(s.get(), m, TFloatRect{130, -10, 40, 40}, options, selection, map);
    return s;
  };
  const auto rowOf = [](const TMindMapNode& child) {
    return static_cast<int>(std::floor(child.ParentRelation().Path().Points[0].y + 10));
  };
  auto clipped = paint(poClipTest);
  EXPECT_TRUE(IsColor(PixelAt(clipped.get(), 20, rowOf(inside)), kLine, 2));
  EXPECT_TRUE(IsColor(PixelAt(clipped.get(), 20, rowOf(reaching)), kLine, 2));
  EXPECT_EQ(PixelAt(clipped.get(), 20, rowOf(outside)).a, 0);
  auto whole = paint(0);
  EXPECT_TRUE(IsColor(PixelAt(whole.get(), 20, rowOf(outside)), kLine, 2));
}

TEST_F(LinePaintingTest, LinesFarLongerThanTheScreenShowTheSameWhereTheyAreSeen) {
  // Only the visible part of such a line is drawn; its dashes and its taper must come out as if
  // the whole line had been drawn.
  const struct {
    TRelationLineStyle type;
    TPathStyle path;
    int tolerance;  // a whole curve is flattened more coarsely than its visible part
  } cases[] = {{penCable, psStraight, 16}, {penDashedDouble, psStraight, 16}, {penTapered, psStraight, 16},
               {penSolidThick, psBezier, 64}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToPersistedName(c.type)) + " " + std::string(ToPersistedName(c.path)));
    map.Clear();
    TMindMapNode& child = Line({0, 0}, {200000, 30000}, c.type);
    child.ParentRelation().Style().SetPathStyle(c.path);
    map.UpdateLayout();
    const TFloatPoint seen = child.ParentRelation().Path().PointAt(0.4);
    const TFloatPoint origin{std::floor(seen.x) - 20, std::floor(seen.y) - 20};
    const auto paint = [&](TPaintOptions options) {
      auto s = Surface(40, 40);
      cairo_matrix_t m;
      cairo_matrix_init_translate(&m, -origin.x, -origin.y);
      const auto selection = TMindMapPaintSelection::WholeMap(map);
      PaintMap(s.get(), m, TFloatRect{origin.x, origin.y, 40, 40}, options, selection, map);
      return s;
    };
    auto part = paint(poClipTest);
    auto whole = paint(0);
    int drawn = 0;
    int worst = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const TPixel a = PixelAt(part.get(), x, y);
        const TPixel b = PixelAt(whole.get(), x, y);
        drawn += a.a > 0 ? 1 : 0;
        worst = std::max({worst, std::abs(a.a - b.a), a.a && b.a ? std::abs(a.r - b.r) : 0});
      }
    }
    EXPECT_GT(drawn, 40);
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST_F(LinePaintingTest, DefaultLineColorIsTheBorderColorOfTheTopicTheLineBelongsTo) {
  constexpr TColor kSource = RGBColor(0xC0, 0x20, 0x20);
  constexpr TColor kTarget = RGBColor(0x20, 0xA0, 0x20);
  const struct {
    const char* name;
    bool crossLink;
    bool asHierarchy;
    TColor expected;
  } cases[] = {{"parent line: the child", false, false, kTarget},
               {"cross link: its target", true, false, kTarget},
               {"cross link drawn as hierarchy: its source", true, true, kSource}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    TMindMapNode& source = Topic(nullptr, kFrom);
    TMindMapNode& target = c.crossLink ? Topic(nullptr, kTo) : Topic(&source, kTo);
    TMindMapRelation* relation = &target.ParentRelation();
    if (c.crossLink) {
      TCrossLink& link = map.AddCrossLink(&source, &target);
      link.SetAsHierarchy(c.asHierarchy);
      relation = &link;
    }
    relation->Style().SetPathStyle(psStraight);
    relation->Style().SetLineStyle(penSolidThick);
    relation->Style().SetLineWidth(3);
    map.UpdateLayout();
    source.PaletteStrokeColor = kSource;
    target.PaletteStrokeColor = kTarget;
    const TRelationPath& path = relation->Path();
    // Halfway along the line, wherever its ends were placed.
    const TFloatPoint mid = path.PointAt(0.5);
    auto s = Surface(21, 21);
    PaintWhole(s.get(), {std::floor(mid.x) - 10, std::floor(mid.y) - 10});
    EXPECT_TRUE(IsColor(PixelAt(s.get(), 10, 10), c.expected, 2));
  }
}

TEST_F(LinePaintingTest, ChartConnectorsDropFromTheParentTurnAcrossAndDropToTheChildWithTheirArrows) {
  TMindMapNode& root = Topic(nullptr, {0, 0});
  TLayoutOptions options;
  options.mode = lmTopDown;
  root.SetLayoutOptions(options);
  TMindMapNode& left = Topic(&root, {});
  Topic(&root, {});
  for (TMindMapNode* child : root.Children()) {
    child->ParentRelation().Style().SetLineStyle(penSolidThick);
    child->ParentRelation().Style().SetColor(kLine);
    child->ParentRelation().Style().SetTargetArrow(asFilledArrow);
  }
  map.UpdateLayout();
  const TRelationPath& path = left.ParentRelation().Path();
  ASSERT_FALSE(path.HasTrunk);
  ASSERT_EQ(path.SideCode, pcBelow);
  const TFloatPoint trunk = path.TrunkPoint;
  const TFloatPoint end = path.Points[3];
  ASSERT_LT(end.x, trunk.x - 20);
  ASSERT_GT(end.y, trunk.y + 20);
  const TFloatRect area = TMindMapPaintSelection::WholeMap(map).Bounds();
  const TFloatPoint origin{std::floor(area.left) - 10, std::floor(area.top) - 10};
  auto s = Surface(static_cast<int>(area.width) + 20, static_cast<int>(area.height) + 20);
  PaintWhole(s.get(), origin);
  const auto at = [&](TFloatPoint p) {
    return PixelAt(s.get(), static_cast<int>(std::floor(p.x - origin.x)), static_cast<int>(std::floor(p.y - origin.y)));
  };
  EXPECT_TRUE(IsColor(at({trunk.x, trunk.y - 7}), kLine, 2));             // the drop below the parent
  EXPECT_TRUE(IsColor(at({(trunk.x + end.x) / 2, trunk.y}), kLine, 2));   // across
  EXPECT_TRUE(IsColor(at({end.x, (trunk.y + end.y) / 2}), kLine, 2));     // down to the child
  EXPECT_EQ(at({(trunk.x + end.x) / 2, (trunk.y + end.y) / 2}).a, 0);      // never straight across
  // The arrow comes down the last run: its head spreads to both sides of it alike.
  EXPECT_TRUE(IsColor(at({end.x - 4, end.y - 6}), kLine, 2));
  EXPECT_TRUE(IsColor(at({end.x + 4, end.y - 6}), kLine, 2));
}

// ---------------------------------------------------------------- hulls and group borders

TEST_F(LinePaintingTest, BranchHullIsFilledWithItsColorAroundTheTopic) {
  constexpr TColor kHull = RGBColor(0xB0, 0xE0, 0xC0);
  TMindMapNode& topic = Topic(nullptr, {0, 0});
  topic.SetHull(TNodeHullStyle{kHull});
  map.UpdateLayout();
  const TFloatRect box = topic.GetBounds();
  const TFloatPoint origin{std::floor(box.left) - 20, std::floor(box.top) - 20};
  auto s = Surface(static_cast<int>(box.width) + 40, static_cast<int>(box.height) + 40);
  PaintWhole(s.get(), origin);
  const int x = static_cast<int>(std::floor(box.left + box.width / 2 - origin.x));
  const auto row = [&](double y) { return static_cast<int>(std::floor(y - origin.y)); };
  // The hull keeps 4 units around the box.
  EXPECT_TRUE(IsColor(PixelAt(s.get(), x, row(box.top - 2)), kHull, 2));
  EXPECT_TRUE(IsColor(PixelAt(s.get(), x, row(box.Bottom() + 2)), kHull, 2));
  EXPECT_EQ(PixelAt(s.get(), x, row(box.top - 7)).a, 0);
}

TEST_F(LinePaintingTest, GroupBorderIsFilledAndStrokedAndDimmedWithTheFilter) {
  constexpr TColor kFill = RGBColor(0xFF, 0xE0, 0x80);
  constexpr TColor kStroke = RGBColor(0x80, 0x40, 0x00);
  TMindMapNode& root = Topic(nullptr, {0, 0});
  TMindMapNode& child = Topic(&root, {200, 0});
  TNodeGroup& group = map.AddGroup();
  group.AddMember(&root);
  group.AddMember(&child);
  group.Style().SetBorderStyle(gbsRectangle);
  group.Style().SetPadding(20);
  group.Style().SetFillColor(kFill);
  group.Style().SetStrokeColor(kStroke);
  group.Style().SetBorderWidth(4);
  map.UpdateLayout();
  const TFloatRect r = group.LayoutState().Bounds;
  const double cy = r.top + r.height / 2;
  const TFloatPoint origin{std::floor(r.left) - 20, std::floor(cy) - 20};
  const auto pixel = [&](cairo_surface_t* s, double x) {
    return PixelAt(s, static_cast<int>(std::floor(x - origin.x)), 20);
  };
  const struct {
    const char* name;
    bool dimmed;
  } cases[] = {{"plain", false}, {"dimmed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPaintDecorations decorations;
    decorations.IsDimmed = [&](const TMindMapElement& e) { return c.dimmed && &e == &group; };
    auto s = Surface(60, 41);
    PaintWhole(s.get(), origin, 1, poInteractive, &decorations);
    // Inside the padding, left of the topics; the border is centred on the edge.
    EXPECT_TRUE(IsColor(pixel(s.get(), r.left + 10), c.dimmed ? DimColor(kFill, false) : kFill, 1));
    EXPECT_TRUE(IsColor(pixel(s.get(), r.left), c.dimmed ? DimColor(kStroke, false) : kStroke, 1));
    EXPECT_EQ(pixel(s.get(), r.left - 6).a, 0);
  }
}

}  // namespace
}  // namespace mv::test
