#include <gtest/gtest.h>

#include <cmath>

#include "model/relation_path.h"

namespace mv {
namespace {

void ExpectNear(TFloatPoint actual, TFloatPoint expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

TEST(RelationPath, CustomCurvePassesThroughItsPointWhenTheEndsMove) {
  TRelationPath path;
  path.SetStraight({0, 0}, {100, 0});
  path.SetCustomPoint({50, 40});
  ExpectNear(path.CustomOffset, {0, 40});
  path.SetCustomBezier({0, 0}, {100, 0});
  ExpectNear(path.PointAt(0.5), {50, 40});
  // The topics move apart: the curve follows, through the midpoint plus the same offset.
  path.SetCustomBezier({-20, 10}, {200, 30});
  ExpectNear(path.PointAt(0.5), {90, 60});
  ExpectNear(path.MidPoint(), path.CustomPoint());
}

TEST(RelationPath, AutomaticElbowsFollowTheFreeSpaceBetweenTheBoxes) {
  struct Case {
    const char* name;
    TFloatRect source, target;
    int segments;
    TFloatPoint p1, p2;
  };
  const Case cases[] = {
      // Overlapping vertically, 40 apart horizontally: the vertical segment in the middle of the gap.
      {"side by side", {0, 0, 100, 40}, {140, 10, 100, 40}, 3, {120, 20}, {120, 30}},
      {"left of the source", {0, 0, 100, 40}, {-140, 10, 100, 40}, 3, {-20, 20}, {-20, 30}},
      // Far apart vertically: vertical, horizontal, vertical, elbows in the middle of the gap.
      {"below", {0, 0, 100, 40}, {30, 140, 100, 40}, 3, {50, 90}, {80, 90}},
      {"above", {0, 0, 100, 40}, {30, -140, 100, 40}, 3, {50, -50}, {80, -50}},
      // Close in both directions: one elbow where the target lies outside the source's band.
      {"close, lower", {0, 0, 100, 40}, {60, 40, 100, 40}, 2, {50, 60}, {50, 60}},
      {"aligned", {0, 0, 100, 40}, {0, 100, 100, 40}, 1, {50, 20}, {50, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRelationPath path;
    path.SetAutoOrthogonal(c.source, c.target, true);
    EXPECT_EQ(path.Kind, TPathKind::RoundedOrthogonal);
    EXPECT_EQ(path.SegmentCount, c.segments);
    ExpectNear(path.Points[0], {c.source.left + c.source.width / 2, c.source.top + c.source.height / 2});
    ExpectNear(path.Points[3], {c.target.left + c.target.width / 2, c.target.top + c.target.height / 2});
    if (c.segments > 1) {
      ExpectNear(path.Points[1], c.p1);
      if (c.segments == 3) ExpectNear(path.Points[2], c.p2);
    }
  }
}

TEST(RelationPath, ExitPointsLieOnTheBoxBorder) {
  const TFloatRect source{0, 0, 100, 40};
  const TFloatRect target{200, 0, 100, 40};
  TRelationPath path;
  path.SetBezier({50, 20}, {150, 20}, {150, 20}, {250, 20});
  const TExitPoint start = path.ExitPoint(source, true);
  EXPECT_NEAR(start.point.x, 100, std::sqrt(2.0));
  EXPECT_NEAR(start.point.y, 20, 1e-9);
  EXPECT_LT(start.direction.x, 0);  // runs back towards the source
  const TExitPoint end = path.ExitPoint(target, false);
  EXPECT_NEAR(end.point.x, 200, std::sqrt(2.0));
  EXPECT_GT(end.direction.x, 0);

  path.SetAutoOrthogonal(source, target, false);
  ExpectNear(path.ExitPoint(source, true).point, {100, 20});
  ExpectNear(path.ExitPoint(target, false).point, {200, 20});
  // An end outside the box is its own exit point.
  ExpectNear(path.ExitPoint({500, 500, 10, 10}, true).point, path.Points[0]);
}

TEST(RelationPath, HitTestingCoversTheLineTrunkAndExtension) {
  TRelationPath path;
  path.SetStraight({0, 0}, {100, 0});
  EXPECT_TRUE(path.HitTest({50, 3.9}, 1));
  EXPECT_FALSE(path.HitTest({50, 4.1}, 1));
  EXPECT_FALSE(path.HitTest({-10, -20}, 1));
  path.HasTrunk = true;
  path.TrunkPoint = {0, -40};
  EXPECT_TRUE(path.HitTest({-1, -20}, 1));
  path.Extends = true;
  path.ExtensionPoint = {160, 0};
  EXPECT_TRUE(path.HitTest({150, 1}, 1));
  path.SetBezier({0, 0}, {0, 100}, {100, 100}, {100, 0});
  EXPECT_TRUE(path.HitTest(path.PointAt(0.3), 0.25));
  EXPECT_FALSE(path.HitTest({50, 40}, 1));
}

TEST(RelationPath, HitTestingFollowsTheCornersAsDrawn) {
  // A sharp corner is hit at its vertex; a rounded one turns about 4.14 units inside it, just
  // out of reach of a line 1 wide.
  struct TCase {
    bool rounded;
    bool vertexHit;
  };
  for (const TCase c : {TCase{false, true}, TCase{true, false}}) {
    TRelationPath path;
    path.SetOrthogonal({0, 0}, {0, 50}, {100, 50}, {100, 100}, c.rounded);
    path.LineWidth = 1;
    EXPECT_EQ(path.HitTest({0, 50}), c.vertexHit) << c.rounded;
    // On the arc of the rounded corner: r (1 - 1/sqrt 2) from the vertex along the diagonal.
    const double in = 10 * (1 - 1 / std::sqrt(2.0));
    EXPECT_TRUE(path.HitTest({in, 50 - in})) << c.rounded;
    EXPECT_FALSE(path.HitTest({50, 55})) << c.rounded;
    EXPECT_TRUE(path.HitTest({50, 53.9})) << c.rounded;
  }
}

TEST(RelationPath, TaperedLinesAreHitAcrossTheirWidestPart) {
  TRelationPath path;
  path.SetStraight({0, 0}, {100, 0});
  path.LineWidth = 1;
  EXPECT_DOUBLE_EQ(path.HitTolerance(), 4);
  // A taper of 4 draws the start 9 wide: its mitred corners reach 9 out.
  path.Taper = 4;
  EXPECT_DOUBLE_EQ(path.DrawnWidth(), 9);
  EXPECT_DOUBLE_EQ(path.HitTolerance(), 10);
  EXPECT_TRUE(path.HitTest({0, 9.9}));
  EXPECT_FALSE(path.HitTest({50, 10.1}));
  // Narrowing towards the parent: the line's own width is the widest.
  path.LineWidth = 9;
  path.Taper = -4;
  EXPECT_DOUBLE_EQ(path.DrawnWidth(), 9);
  EXPECT_DOUBLE_EQ(path.HitTolerance(), 36);
}

TEST(RelationPath, BoxesHoldTheDrawnLine) {
  TRelationPath path;
  path.SetBezier({0, 0}, {0, 100}, {100, 100}, {100, 0});
  // The control box reaches the control points, the centre line's box only the curve's top (75).
  const TFloatRect control = path.ControlBox();
  EXPECT_DOUBLE_EQ(control.height, 100);
  const TFloatRect centre = path.CentreLineBox();
  EXPECT_NEAR(centre.height, 75, 1e-9);
  EXPECT_NEAR(centre.width, 100, 1e-9);
  // Trunk and extension count.
  path.HasTrunk = true;
  path.TrunkPoint = {-30, 0};
  path.Extends = true;
  path.ExtensionPoint = {100, -20};
  const TFloatRect all = path.CentreLineBox();
  EXPECT_DOUBLE_EQ(all.left, -30);
  EXPECT_DOUBLE_EQ(all.top, -20);
  const TFloatRect hit = path.HitBox();
  EXPECT_DOUBLE_EQ(hit.left, -30 - path.HitTolerance());
}

}  // namespace
}  // namespace mv
