#include "layout/node_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "layout_fixture.h"

namespace mv::test {
namespace {

using PlacementTest = LayoutTest;

constexpr double kDeg = std::numbers::pi / 180;

double Gap(const TMindMapNode& a, const TMindMapNode& b) {
  return BoxGap(a.GetBounds(), b.GetBounds());
}

// Every pair of topics keeps the spacing, except a topic and its parent.
void ExpectSpaced(const TMindMap& map, const std::vector<TMindMapNode*>& placed) {
  for (const TMindMapNode* p : placed)
    for (const auto& o : map.Topics())
      if (o.get() != p && o.get() != p->Parent() && o->Parent() != p) {
        EXPECT_GE(Gap(*p, *o) + 1e-9, TMVNodeLayouter::kSpacing) << p->Text() << " / " << o->Text();
      }
}

TEST(AngleListTest, ListsHoldTheirAnglesOnceInOrder) {
  const auto& main = MainBranchAngles();
  ASSERT_EQ(main.Count(), 10);
  const std::vector<double> degrees = {-60, -180.0 / 7, 0, 180.0 / 7, 60, 120, 1080.0 / 7, 180, 1440.0 / 7, -120};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(main[i] / kDeg, degrees[static_cast<size_t>(i)], 1e-9);

  TAngleList list;
  list.AddSymmetric(45 * kDeg, 30 * kDeg);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_NEAR(list[1] / kDeg, 30, 1e-9);
  EXPECT_NEAR(list[2] / kDeg, -30, 1e-9);
  list.Add(30.5 * kDeg);  // within a degree of 30
  EXPECT_EQ(list.Count(), 3);
  // 5-degree steps up to 45 add what is not there yet.
  EXPECT_EQ(DeepAngles().Count(), 19);
  for (double a : DeepAngles().Angles()) EXPECT_LE(std::abs(a), 45 * kDeg + 1e-9);
  // Every 10 degrees from -180 to 180.
  EXPECT_EQ(NearAngles().Count(), 37);
}

TEST(BoxGapTest, GapIsZeroForIntersectingBoxesAndMeasuredBetweenInscribedEllipses) {
  EXPECT_EQ(BoxGap({0, 0, 10, 10}, {5, 5, 10, 10}), 0);
  EXPECT_NEAR(BoxGap({0, 0, 100, 20}, {150, 0, 100, 20}), 50, 1e-9);
  EXPECT_NEAR(BoxGap({0, 0, 20, 100}, {0, 130, 20, 100}), 30, 1e-9);
  EXPECT_NEAR(EllipseRadius(100, 20, 0), 50, 1e-9);
  EXPECT_NEAR(EllipseRadius(100, 20, std::numbers::pi / 2), 10, 1e-9);
}

TEST_F(PlacementTest, NewMainBranchesTakeTheFirstFreeMainBranchAngle) {
  TMindMapNode& root = Topic("Central theme", nullptr, {0, 0});
  Update();
  TMindMapNode& first = Topic("First", &root);
  Update();
  PlaceNewTopic(first);
  // -60 degrees: up and to the right.
  EXPECT_GT(first.GetPosition().x, 0);
  EXPECT_NEAR(first.GetPosition().y, 300 * std::sin(-60 * kDeg), 1e-9);
  TMindMapNode& second = Topic("Second", &root);
  Update();
  PlaceNewTopic(second);
  EXPECT_NE(second.GetPosition(), first.GetPosition());
  ExpectSpaced(map, {&first, &second});
  // A sibling continues after the previous one instead of starting over at -60 degrees: the
  // previous one lies below right, so the next free angle is further round.
  TMindMapNode& third = Topic("Third", &root);
  third.SetPosition({});
  second.SetPosition({150, 260});
  Update();
  PlaceNewSibling(third);
  EXPECT_LT(third.GetPosition().x, 0);
  EXPECT_GT(third.GetPosition().y, 0);
  ExpectSpaced(map, {&third});
}

TEST_F(PlacementTest, DeeperTopicsGoOnInTheDirectionOfTheirParentsBranch) {
  TMindMapNode& root = Topic("Central theme", nullptr, {0, 0});
  TMindMapNode& main = Topic("Main", &root, {-300, 0});
  TMindMapNode& deep = Topic("Deep", &main);
  Update();
  PlaceNewTopic(deep);
  const TFloatPoint p = deep.GetPosition();
  const double angle = std::atan2(p.y - 0, p.x + 300);
  // Leftwards, within 45 degrees of the root-to-main direction (180 degrees).
  EXPECT_LT(p.x, -300);
  EXPECT_GE(std::abs(angle), 135 * kDeg - 1e-9);
  ExpectSpaced(map, {&deep});
}

TEST_F(PlacementTest, TopicsWithoutParentOrHiddenStayWhereTheyAre) {
  TMindMapNode& root = Topic("Central theme", nullptr, {10, 20});
  TMindMapNode& hidden = Topic("Hidden", &root, {30, 40});
  hidden.SetHidden(true);
  Update();
  PlaceNewTopic(root);
  PlaceNewTopic(hidden);
  EXPECT_EQ(root.GetPosition(), (TFloatPoint{10, 20}));
  EXPECT_EQ(hidden.GetPosition(), (TFloatPoint{30, 40}));
}

TEST_F(PlacementTest, OverlapIsResolvedAlongTheLineFromTheParent) {
  TMindMapNode& root = Topic("Central theme", nullptr, {0, 0});
  TMindMapNode& a = Topic("Sibling", &root, {300, 0});
  TMindMapNode& b = Topic("Sibling", &root, {310, 0});
  Update();
  ResolveOverlap(b);
  EXPECT_EQ(b.GetPosition().y, 0);
  EXPECT_GT(b.GetPosition().x, 310);
  TFloatRect grown = b.GetBounds();
  grown = {grown.left - 8, grown.top - 2, grown.width + 16, grown.height + 4};
  EXPECT_FALSE(RectsOverlap(grown, a.GetBounds()));
  // A topic that overlaps nothing stays.
  const TFloatPoint at = a.GetPosition();
  ResolveOverlap(a);
  EXPECT_EQ(a.GetPosition(), at);
}

TEST_F(PlacementTest, SearchesEndAtDistancesWhereAStepChangesNothing) {
  // 1e18 + 10 == 1e18: a search that added up its steps would never end here.
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& far = Topic("Far", &root, {1e18, 0});
  Topic("On top of it", &root, {1e18, 0});
  Update();
  ResolveOverlap(far);  // gives up pushing and places the topic afresh
  EXPECT_TRUE(std::isfinite(far.GetPosition().x));
  EXPECT_TRUE(std::isfinite(far.GetPosition().y));
}

TEST_F(PlacementTest, PastedSubtreeIsSpreadOutAndRelocatedSubtreeKeepsItsShape) {
  TMindMapNode& root = Topic("Central theme", nullptr, {0, 0});
  TMindMapNode& main = Topic("Main", &root, {250, 0});
  // Pasted on top of each other.
  TMindMapNode& pasted = Topic("Pasted", &main, {250, 0});
  TMindMapNode& c1 = Topic("One", &pasted, {250, 0});
  TMindMapNode& c2 = Topic("Two", &pasted, {250, 0});
  Update();
  PlaceSubtree(pasted, true);
  ExpectSpaced(map, {&pasted, &c1, &c2});

  pasted.SetPosition(main.GetPosition());  // dropped onto its parent
  const TFloatPoint o1{c1.GetPosition().x - pasted.GetPosition().x, c1.GetPosition().y - pasted.GetPosition().y};
  const TFloatPoint o2{c2.GetPosition().x - pasted.GetPosition().x, c2.GetPosition().y - pasted.GetPosition().y};
  RelocateSubtree(pasted);
  EXPECT_NE(pasted.GetPosition(), main.GetPosition());
  EXPECT_NEAR(c1.GetPosition().x - pasted.GetPosition().x, o1.x, 1e-9);
  EXPECT_NEAR(c1.GetPosition().y - pasted.GetPosition().y, o1.y, 1e-9);
  EXPECT_NEAR(c2.GetPosition().x - pasted.GetPosition().x, o2.x, 1e-9);
  EXPECT_NEAR(c2.GetPosition().y - pasted.GetPosition().y, o2.y, 1e-9);
}

TEST_F(PlacementTest, NewCentralThemeGoesToTheDefaultLocationOrTheNearestHullPoint) {
  EXPECT_EQ(LocationForNewCentralTheme(map), TMindMap::kDefaultLocation);
  TMindMapNode& root = Topic("A wide central theme text", nullptr, {100, 50});
  Update();
  ASSERT_GT(root.Size().x, root.Size().y);
  // The hull is the box grown by 75; the nearest point to its centre is on the top or bottom edge.
  const TFloatPoint p = LocationForNewCentralTheme(map);
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(std::abs(p.y - 50), root.Size().y / 2 + 75, 1e-9);
}

}  // namespace
}  // namespace mv::test
