#include "layout/relation_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout_fixture.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv::test {
namespace {

using RelationPathsTest = LayoutTest;

constexpr double kEps = 1e-9;

void ExpectNear(TFloatPoint actual, TFloatPoint expected, double tolerance = kEps) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TFloatPoint Mid(TFloatPoint a, TFloatPoint b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

const TRelationPath& LineTo(const TMindMapNode& topic) {
  return topic.ParentRelation().Path();
}

TEST_F(RelationPathsTest, WidthAndTaperFollowTheLineStyleAndTheDepth) {
  // A chain five levels deep; each case styles the line into one of its topics.
  std::vector<TMindMapNode*> chain{&Topic("Root", nullptr, {0, 0})};
  for (int d = 1; d <= 5; ++d) chain.push_back(&Topic("Level", chain.back(), {100.0 * d, 0}));
  Update();
  const struct {
    TRelationLineStyle line;
    float width;
    TPathStyle path;
    int depth;
    double expectedWidth;
    int expectedTaper;
  } cases[] = {
      {penCable, 3.0f, psBezier, 1, 3.0, 0},           {penTapered, 3.0f, psBezier, 2, 3.0, 6},
      {penTapered, 2.0f, psBezier, 2, 2.0, 4},  // round(4.5) goes to the even 4
      {penTapered, 0.5f, psStraight, 3, 0.5, 4},       {penTapered, 3.0f, psOrtho, 2, 3.0, 0},
      {penTapered, 3.0f, psRounded, 2, 3.0, 0},        {penReverseTapered, 3.0f, psBezier, 1, 15.0, -6},
      {penReverseTapered, 1.5f, psBezier, 4, 9.5, -4}, {penAutoTapered, 2.0f, psBezier, 1, 8.0, 3},
      {penAutoTapered, 2.0f, psBezier, 2, 6.0, 1},     {penAutoTapered, 2.0f, psBezier, 4, 2.0, 1},
      {penAutoTapered, 2.0f, psBezier, 5, 2.0, 0},     {penAutoTapered, 2.0f, psRounded, 1, 2.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "line style " << int(c.line) << " width " << c.width << " depth " << c.depth);
    TMindMapNode& topic = *chain[static_cast<std::size_t>(c.depth)];
    TRelationStyle& style = topic.ParentRelation().Style();
    style.SetLineStyle(c.line);
    style.SetLineWidth(c.width);
    style.SetPathStyle(c.path);
    topic.NotifyChange(nckLayout);
    Update();
    EXPECT_DOUBLE_EQ(LineTo(topic).LineWidth, c.expectedWidth);
    EXPECT_EQ(LineTo(topic).Taper, c.expectedTaper);
    style.Reset();
  }
  // A line without a parent end (the central theme's own) is never tapered.
  chain[0]->ParentRelation().Style().SetLineStyle(penTapered);
  PrepareRelationPaths(map);
  EXPECT_EQ(LineTo(*chain[0]).Taper, 0);
  // A cross link counts from the deeper of its target and one below its source.
  TCrossLink& link = map.AddCrossLink(chain[2], chain[0]);
  link.Style().SetLineStyle(penAutoTapered);
  link.Style().SetLineWidth(2.0f);
  PrepareRelationPaths(map);
  EXPECT_DOUBLE_EQ(link.Path().LineWidth, 2.0 + 8 - 2 * 3);
  EXPECT_EQ(link.Path().Taper, 1);
}

TEST_F(RelationPathsTest, CenteredLinesLeaveAlongTheDominantAxisAndCarryTheParentsRun) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& right = Topic("Right", &root, {300, 40});
  TMindMapNode& farRight = Topic("Far right", &right, {900, 300});
  TMindMapNode& below = Topic("Below", &root, {20, 300});
  TMindMapNode& left = Topic("Left", &root, {-300, 10});
  TMindMapNode& backRight = Topic("Back right", &left, {-100, 50});
  Update();

  const TRelationPath& r = LineTo(right);
  EXPECT_EQ(r.Kind, TPathKind::Bezier);
  EXPECT_EQ(r.SideCode, pcRight);
  EXPECT_FALSE(r.Extends);
  ExpectNear(r.Points[0], {0, 0});
  ExpectNear(r.Points[1], {150, 10});
  ExpectNear(r.Points[2], {150, 40});
  ExpectNear(r.Points[3], {300, 40});

  // Mostly downwards, yet it keeps its parent's side; the parent's run of 150 (its half of 300)
  // moves the first control point along the axis instead of the midpoint.
  const TRelationPath& fr = LineTo(farRight);
  EXPECT_EQ(fr.SideCode, pcRight);
  ExpectNear(fr.Points[0], right.GetPosition());
  ExpectNear(fr.Points[1], {300 + 150, 40 + 260.0 / 4});
  ExpectNear(fr.Points[2], {600, 300});

  const TRelationPath& b = LineTo(below);
  EXPECT_EQ(b.SideCode, pcBelow);
  ExpectNear(b.Points[1], {20.0 / 4, 150});
  ExpectNear(b.Points[2], {20, 150});

  // A carry against the direction of the child does not bend the curve.
  EXPECT_EQ(LineTo(left).SideCode, pcLeft);
  const TRelationPath& br = LineTo(backRight);
  EXPECT_EQ(br.SideCode, pcLeft);
  ExpectNear(br.Points[1], {-200, 10 + 40.0 / 4});
  ExpectNear(br.Points[2], {-200, 50});

  // Free-form topics start their own lines at their location.
  EXPECT_EQ(right.LayoutState().Anchor, right.GetPosition());
  EXPECT_EQ(left.LayoutState().Anchor, left.GetPosition());

  // A collapsed topic's children keep the lines they had.
  right.SetCollapsed(true);
  farRight.SetPosition({1200, 300});
  Update();
  ExpectNear(LineTo(farRight).Points[3], {900, 300});
}

TEST_F(RelationPathsTest, CenteredOrthogonalLinesRunBetweenTheBoxes) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {400, 200});
  child.ParentRelation().Style().SetPathStyle(psRounded);
  Update();
  TRelationPath expected;
  expected.SetAutoOrthogonal(root.GetBounds(), child.GetBounds(), true);
  const TRelationPath& path = LineTo(child);
  EXPECT_EQ(path.Kind, TPathKind::RoundedOrthogonal);
  EXPECT_EQ(path.SegmentCount, expected.SegmentCount);
  for (int i = 0; i < 4; ++i) ExpectNear(path.Points[i], expected.Points[i]);
}

TEST_F(RelationPathsTest, BaselineLinesEndAtTheNearEndOfTheUnderline) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& right = Topic("Right", &root, {300, 0});
  TMindMapNode& deeper = Topic("Deeper", &right, {500, 60});
  TMindMapNode& left = Topic("Left", &root, {-300, 20});
  // Right of the root, but its branch lies mostly to the left.
  TMindMapNode& leaning = Topic("Leaning", &root, {60, 150});
  Topic("Far left", &leaning, {-600, 150});
  for (TMindMapNode* t : {&right, &left, &leaning}) t->Style().SetBorderStyle(sbsNone);
  Update();

  for (TMindMapNode* t : {&right, &left, &leaning}) {
    SCOPED_TRACE(t->Text());
    const TRelationPath& p = LineTo(*t);
    const bool isLeft = t != &right;
    const double sx = isLeft ? -1 : 1;
    const TFloatPoint loc = t->GetPosition();
    const double y = loc.y + t->Size().y / 2 + p.LineWidth / 2;
    EXPECT_EQ(p.SideCode, isLeft ? pcLeft : pcRight);
    ExpectNear(p.Points[0], root.GetPosition());
    ExpectNear(p.Points[3], {loc.x - sx * t->Size().x / 2, y});
    ExpectNear(t->LayoutState().Anchor, {loc.x + sx * t->Size().x / 2, y});
    EXPECT_TRUE(p.Extends);
    EXPECT_EQ(p.ExtensionPoint, t->LayoutState().Anchor);
    // The curve arrives level, at least 20 units before the underline.
    EXPECT_EQ(p.Points[2].y, p.Points[3].y);
    EXPECT_LE(sx * p.Points[2].x, sx * (p.Points[3].x - sx * 20) + kEps);
  }
  // A boxed topic is reached at its location; its line starts at the far end of its parent's
  // underline and bends no earlier than the parent's line ran on: 20 units.
  const TRelationPath& d = LineTo(deeper);
  ExpectNear(d.Points[0], right.LayoutState().Anchor);
  ExpectNear(d.Points[3], deeper.GetPosition());
  EXPECT_FALSE(d.Extends);
  EXPECT_GE(d.Points[1].x, d.Points[0].x + 20 - kEps);

  // Orthogonal lines turn 20 units past the start when nothing else decides.
  left.ParentRelation().Style().SetPathStyle(psOrtho);
  left.NotifyChange(nckLayout);
  Update();
  const TRelationPath& o = LineTo(left);
  EXPECT_EQ(o.Kind, TPathKind::Orthogonal);
  EXPECT_EQ(o.SegmentCount, 3);
  ExpectNear(o.Points[1], {-20, 0});
  ExpectNear(o.Points[2], {-20, o.Points[3].y});
}

TEST_F(RelationPathsTest, ChildrenWithALayoutOfTheirOwnKeepTheirAnchor) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& tree = Topic("Tree", &root, {300, 0});
  tree.SetLayoutOptions(DefaultLayoutOptions(lmStrictHorizontal));
  TMindMapNode& leaf = Topic("Leaf", &tree);
  Update();
  // The horizontal layout starts its lines at the far edge of its root, and the free-form line
  // into that root leads on to there.
  const TFloatPoint anchor = tree.LayoutState().Anchor;
  EXPECT_NEAR(anchor.x, tree.GetPosition().x + tree.Size().x / 2 - AnchorInset(tree), kEps);
  EXPECT_EQ(LineTo(tree).ExtensionPoint, anchor);
  ExpectNear(LineTo(tree).Points[3], tree.GetPosition());
  ExpectNear(LineTo(leaf).Points[0], anchor);
}

TEST_F(RelationPathsTest, LeftRightLinesRunFromEdgeToEdge) {
  map.Style().SetConnectionStyle(cnsLeftRight);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& right = Topic("Right", &root, {400, 30});
  TMindMapNode& deeper = Topic("Deeper", &right, {700, 60});
  TMindMapNode& left = Topic("Left", &root, {-400, 0});
  // Straight above the root: the line starts at the root's location.
  TMindMapNode& above = Topic("Above", &root, {0, -200});
  for (TMindMapNode* t : {&right, &left}) t->Style().SetBorderStyle(sbsNone);
  Update();

  const TFloatRect rootBox = root.GetBounds();
  const double rootInset = AnchorInset(root);
  ASSERT_GT(rootInset, 0);
  const TRelationPath& r = LineTo(right);
  EXPECT_EQ(r.SideCode, pcRight);
  ExpectNear(r.Points[0], {rootBox.Right() - rootInset, 0});
  ExpectNear(r.Points[3], {right.GetBounds().left, 30});  // no border: no inset
  ExpectNear(right.LayoutState().Anchor, {right.GetBounds().Right(), 30});
  EXPECT_FALSE(r.Extends);

  const TRelationPath& l = LineTo(left);
  EXPECT_EQ(l.SideCode, pcLeft);
  ExpectNear(l.Points[0], {rootBox.left + rootInset, 0});
  ExpectNear(l.Points[3], {left.GetBounds().Right(), 0});
  // Without children the lines leave from the location.
  EXPECT_EQ(left.LayoutState().Anchor, left.GetPosition());

  const double inset = AnchorInset(deeper);
  ExpectNear(LineTo(deeper).Points[0], right.LayoutState().Anchor);
  ExpectNear(LineTo(deeper).Points[3], {deeper.GetBounds().left + inset, 60});

  ExpectNear(LineTo(above).Points[0], root.GetPosition());
}

TEST_F(RelationPathsTest, CustomPointSurvivesALayout) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {300, 100});
  const TFloatPoint offset{-40, 70};
  child.ParentRelation().SetCustomPoint(offset);
  Update();
  for (const TFloatPoint at : {TFloatPoint{300, 100}, TFloatPoint{-250, 320}}) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    child.SetPosition(at);
    root.SetPosition({at.x / 3, 0});
    child.NotifyChange(nckLayout);
    Update();
    const TRelationPath& p = LineTo(child);
    EXPECT_EQ(p.Kind, TPathKind::CustomBezier);
    ExpectNear(p.Points[0], root.GetPosition());
    ExpectNear(p.Points[3], at);
    const TFloatPoint mid = Mid(root.GetPosition(), at);
    ExpectNear(p.PointAt(0.5), {mid.x + offset.x, mid.y + offset.y}, 1e-6);
    EXPECT_TRUE(child.ParentRelation().HasCustomPoint());
  }
  // A straight line cannot bend through it and drops it.
  child.ParentRelation().Style().SetPathStyle(psStraight);
  child.NotifyChange(nckLayout);
  Update();
  EXPECT_FALSE(child.ParentRelation().HasCustomPoint());
  EXPECT_EQ(LineTo(child).Kind, TPathKind::Straight);
  ExpectNear(LineTo(child).PointAt(0.5), Mid(root.GetPosition(), child.GetPosition()));
}

TEST_F(RelationPathsTest, CrossLinksRunBetweenTheirTopics) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& a = Topic("A", &root, {300, -100});
  TMindMapNode& a1 = Topic("A1", &a, {500, -150});
  TMindMapNode& b = Topic("B", &root, {-300, 100});
  TCrossLink& link = map.AddCrossLink(&a1, &b);
  TCrossLink& straight = map.AddCrossLink(&a, &b);
  straight.Style().SetPathStyle(psStraight);
  straight.SetCustomPoint({10, 10});
  TCrossLink& ortho = map.AddCrossLink(&b, &a);
  ortho.Style().SetPathStyle(psOrtho);
  Update();

  // Mostly sideways: the handles run 0.4 of the way along x.
  const TFloatPoint s = a1.GetPosition();
  const TFloatPoint t = b.GetPosition();
  const double dx = t.x - s.x;
  const TRelationPath& p = link.Path();
  EXPECT_EQ(p.Kind, TPathKind::Bezier);
  ExpectNear(p.Points[0], s);
  ExpectNear(p.Points[1], {s.x + 0.4 * dx, s.y});
  ExpectNear(p.Points[2], {t.x - 0.4 * dx, t.y});
  ExpectNear(p.Points[3], t);
  EXPECT_EQ(link.Style().Level(), 3);  // the deeper end's level, plus one

  EXPECT_FALSE(straight.HasCustomPoint());
  EXPECT_EQ(straight.Path().Kind, TPathKind::Straight);
  ExpectNear(straight.Path().Points[0], a.GetPosition());
  ExpectNear(straight.Path().Points[3], b.GetPosition());

  TRelationPath expected;
  expected.SetAutoOrthogonal(b.GetBounds(), a.GetBounds(), false);
  EXPECT_EQ(ortho.Path().Kind, TPathKind::Orthogonal);
  for (int i = 0; i < 4; ++i) ExpectNear(ortho.Path().Points[i], expected.Points[i]);

  // A custom point survives moving the ends, as for parent relations.
  link.SetCustomPoint({0, 80});
  a1.SetPosition({700, -400});
  a1.NotifyChange(nckLayout);
  Update();
  const TFloatPoint mid = Mid(a1.GetPosition(), b.GetPosition());
  EXPECT_EQ(link.Path().Kind, TPathKind::CustomBezier);
  ExpectNear(link.Path().PointAt(0.5), {mid.x, mid.y + 80}, 1e-6);
}

TEST_F(RelationPathsTest, RelationsDrawnAsHierarchyContinueTheLinesOfTheirEnds) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& a = Topic("A", &root, {300, -100});
  TMindMapNode& b = Topic("B", &root, {-300, 200});
  a.Style().SetBorderStyle(sbsNone);
  TCrossLink& link = map.AddCrossLink(&a, &b);
  link.SetAsHierarchy(true);
  Update();
  // From the far end of A's underline, leaving to the right as A's own line does, into the end
  // of B's line, arriving from the left side as B's own line does.
  const TRelationPath& own = LineTo(a);
  ASSERT_TRUE(own.Extends);
  const TFloatPoint s = own.ExtensionPoint;
  const TFloatPoint t = LineTo(b).Points[3];
  ASSERT_EQ(LineTo(b).SideCode, pcLeft);
  const double dx = t.x - s.x;
  const double dy = t.y - s.y;
  const double l = 20 * (1 + std::abs(dy) / 100);
  const TRelationPath& p = link.Path();
  ExpectNear(p.Points[0], s);
  ExpectNear(p.Points[1], {std::max(s.x + 0.4 * dx, s.x + l), s.y});
  ExpectNear(p.Points[2], {std::max(t.x - 0.4 * dx, t.x + l), t.y});
  ExpectNear(p.Points[3], t);
}

TEST_F(RelationPathsTest, CrossLinkEndsMoveOntoTheUnderline) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& a = Topic("Underlined", &root, {300, 0});
  TMindMapNode& b = Topic("Far below", &root, {320, 600});
  a.Style().SetBorderStyle(sbsNone);
  TCrossLink& link = map.AddCrossLink(&a, &b);
  TCrossLink& up = map.AddCrossLink(&b, &a);
  Update();
  const TRelationPath& own = LineTo(a);
  const double underline = own.ExtensionPoint.y + own.LineWidth / 2;
  // Leaving through the bottom edge: the start lies on the underline (within the bisection's
  // tolerance), and the first handle leans along x as a moved end does.
  const TRelationPath& p = link.Path();
  EXPECT_NEAR(p.Points[0].y, underline, 1.5);
  EXPECT_NEAR(p.Points[0].x, a.GetPosition().x + (p.Points[0].y - a.GetPosition().y) * 20.0 / 600, 1.5);
  const double dx = p.Points[3].x - p.Points[0].x;
  EXPECT_NEAR(p.Points[1].x, p.Points[0].x + 0.2 * dx, kEps);
  ExpectNear(p.Points[3], b.GetPosition());
  // The same at the target end of a link that arrives from below.
  EXPECT_NEAR(up.Path().Points[3].y, underline, 1.5);
  ExpectNear(up.Path().Points[0], b.GetPosition());
  // Not under the baseline style: the ends stay at the locations.
  map.Style().SetConnectionStyle(cnsCentered);
  a.NotifyChange(nckLayout);
  Update();
  ExpectNear(link.Path().Points[0], a.GetPosition());
}

TEST_F(RelationPathsTest, NestedRootsGetTheSameLinesInEveryPass) {
  // A radial root under a free-form theme, and a free-form root inside a horizontal tree: their
  // own lines are built by the layout around them, after their subtrees' lines.
  TMindMapNode& theme = Topic("Theme", nullptr, {0, 0});
  TMindMapNode& radial = Topic("Radial", &theme, {400, 300});
  radial.SetLayoutOptions(DefaultLayoutOptions(lmRadial));
  for (int i = 0; i < 6; ++i) Topic("Ring " + std::to_string(i), &radial);
  TMindMapNode& tree = Topic("Tree", &theme, {-400, 0});
  tree.SetLayoutOptions(DefaultLayoutOptions(lmStrictHorizontal));
  TMindMapNode& free = Topic("Free", &tree);
  free.SetLayoutOptions(DefaultLayoutOptions(lmFree));
  Topic("Above", &free, {0, -500});
  Topic("Beside", &free, {-900, 40});
  Update();
  std::vector<TRelationPath> first;
  for (const auto& t : map.Topics()) first.push_back(t->ParentRelation().Path());
  LayoutMap(map);
  std::size_t i = 0;
  for (const auto& t : map.Topics()) {
    SCOPED_TRACE(t->PlainText());
    const TRelationPath& again = t->ParentRelation().Path();
    EXPECT_EQ(again.SideCode, first[i].SideCode);
    for (std::size_t k = 0; k < 4; ++k) ExpectNear(again.Points[k], first[i].Points[k]);
    ++i;
  }
  // Ring members around the root take their sides from where they lie, not one for all.
  std::vector<std::uint8_t> sides;
  for (const TMindMapNode* member : radial.Children()) sides.push_back(LineTo(*member).SideCode);
  EXPECT_NE(std::count(sides.begin(), sides.end(), sides.front()), static_cast<std::ptrdiff_t>(sides.size()));
}

TEST_F(RelationPathsTest, DeepChainsConnectInEveryStyle) {
  constexpr int kDepth = 200000;
  TMindMapNode* parent = &Topic("0", nullptr, {0, 0});
  TMindMapNode* first = nullptr;
  for (int i = 1; i < kDepth; ++i) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetPosition({static_cast<double>(i) * 100, static_cast<double>(i % 5)});
    if (!first) first = &t;
    parent = &t;
  }
  map.AddCrossLink(first, parent);
  for (TConnectionStyle style : {cnsCentered, cnsBaseline, cnsLeftRight}) {
    SCOPED_TRACE(int(style));
    map.Style().SetConnectionStyle(style);
    parent->NotifyChange(nckLayout);
    Update();
    const TRelationPath& p = LineTo(*parent);
    EXPECT_EQ(p.SideCode, pcRight);
    ExpectNear(p.Points[0],
               style == cnsCentered ? parent->Parent()->GetPosition() : parent->Parent()->LayoutState().Anchor);
  }
}

}  // namespace
}  // namespace mv::test
