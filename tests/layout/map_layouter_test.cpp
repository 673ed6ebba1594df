#include "layout/map_layouter.h"
#include "layout/relation_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "layout_fixture.h"
#include "styles/elements/mind_map_style.h"
#include "styles/elements/node_style.h"
#include "styles/elements/relation_style.h"

namespace mv::test {
namespace {

using LayouterTest = LayoutTest;

// A central theme with two main branches and a grandchild, scattered by hand.
struct FreeMap {
  TMindMapNode* root;
  TMindMapNode* a;
  TMindMapNode* b;
  TMindMapNode* a1;
};

FreeMap MakeFreeMap(LayoutTest& t) {
  FreeMap m{};
  m.root = &t.Topic("Central theme", nullptr, {0, 0});
  m.a = &t.Topic("Main branch A", m.root, {250, -120});
  m.b = &t.Topic("Main branch B", m.root, {-260, 90});
  m.a1 = &t.Topic("Detail of A", m.a, {480, -200});
  return m;
}

TEST_F(LayouterTest, FreeFormKeepsEveryLocationThroughRepeatedPasses) {
  const FreeMap m = MakeFreeMap(*this);
  Update();
  std::vector<TFloatPoint> before;
  for (const auto& t : map.Topics()) before.push_back(t->GetPosition());
  for (int pass = 0; pass < 3; ++pass) {
    LayoutMap(map);
    for (std::size_t i = 0; i < map.Topics().size(); ++i) EXPECT_EQ(map.Topics()[i]->GetPosition(), before[i]);
  }
  // The root's branch encloses every box and is the smallest rectangle that does.
  const TFloatRect branch = BranchRect(*m.root);
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (const auto& t : map.Topics()) {
    const TFloatRect b = t->GetBounds();
    EXPECT_TRUE(RectContains(branch, b));
    left = std::min(left, b.left);
    right = std::max(right, b.Right());
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.Bottom());
  }
  EXPECT_NEAR(branch.left, left, 1e-9);
  EXPECT_NEAR(branch.Right(), right, 1e-9);
  EXPECT_NEAR(branch.top, top, 1e-9);
  EXPECT_NEAR(branch.Bottom(), bottom, 1e-9);
  EXPECT_TRUE(RectContains(BranchRect(*m.a), m.a1->GetBounds()));
  EXPECT_EQ(BranchRect(*m.a1), m.a1->GetBounds());
  // Free-form roots start their lines at their own location.
  EXPECT_EQ(m.root->LayoutState().Anchor, m.root->GetPosition());
  EXPECT_EQ(m.root->LayoutState().SideFlags, 0);
}

TEST_F(LayouterTest, HiddenTopicTakesA32By16Branch) {
  const FreeMap m = MakeFreeMap(*this);
  m.b->SetHidden(true);
  Update();
  EXPECT_EQ(m.b->LayoutState().BranchSize, (TFloatPoint{32, 16}));
  EXPECT_EQ(BranchRect(*m.b), (TFloatRect{-260 - 16, 90 - 8, 32, 16}));
  EXPECT_TRUE(RectContains(BranchRect(*m.root), BranchRect(*m.b)));
  EXPECT_FALSE(RectContains(BranchRect(*m.root), m.b->GetBounds()));
}

TEST_F(LayouterTest, CollapsedTopicsBranchIsItsOwnBoxAndItsDescendantsStay) {
  const FreeMap m = MakeFreeMap(*this);
  Update();
  const TFloatPoint detailAt = m.a1->GetPosition();
  const TFloatPoint detailBranch = m.a1->LayoutState().BranchSize;
  ASSERT_NE(BranchRect(*m.a), m.a->GetBounds());
  m.a->SetCollapsed(true);
  EXPECT_TRUE(map.LayoutNeeded() || m.a->ChangeFlags() != 0);
  Update();
  EXPECT_FALSE(m.a1->Visible());
  EXPECT_EQ(BranchRect(*m.a), m.a->GetBounds());
  EXPECT_EQ(m.a1->GetPosition(), detailAt);
  EXPECT_EQ(m.a1->LayoutState().BranchSize, detailBranch);
  EXPECT_FALSE(RectContains(BranchRect(*m.root), m.a1->GetBounds()));
  m.a->SetCollapsed(false);
  Update();
  EXPECT_TRUE(RectContains(BranchRect(*m.root), m.a1->GetBounds()));
}

TEST_F(LayouterTest, EmptyDocumentLaysOutWithoutEffect) {
  LayoutMap(map);
  RefreshFreeFormPaths(map);
  NormalizeLayoutModes(map);
  StackCentralThemes(map);
  Update();
  EXPECT_TRUE(map.Topics().empty());
  EXPECT_FALSE(map.LayoutNeeded());
}

TEST_F(LayouterTest, ModeNormalizationKeepsTheTreeConsistent) {
  struct Case {
    TLayoutMode parent;  // own mode of the central theme's child
    TLayoutMode child;   // own mode of the grandchild
    TLayoutMode expected;
  };
  const std::vector<Case> cases = {
      {lmStrictHorizontal, lmStrictHorizontal, lmParent},  // a child never repeats its parent's mode
      {lmFree, lmFree, lmParent},
      {lmStrictHorizontal, lmRadial, lmParent},  // radial only directly under free form
      {lmFree, lmRadial, lmRadial},
      {lmMatrix, lmList, lmParent},  // nothing nests in matrix or radial
      {lmRadial, lmStrictVertical, lmParent},
      {lmRadial, lmFree, lmParent},
      {lmStrictHorizontal, lmList, lmList},
      {lmStrictHorizontal, lmFree, lmFree},
  };
  for (const auto& c : cases) {
    TMindMapNode& root = Topic("Root");
    TMindMapNode& child = Topic("Child", &root);
    TMindMapNode& grandchild = Topic("Grandchild", &child);
    child.SetLayoutOptions(DefaultLayoutOptions(c.parent));
    grandchild.SetLayoutOptions(DefaultLayoutOptions(c.child));
    NormalizeLayoutModes(map);
    EXPECT_EQ(grandchild.LayoutMode(), c.expected) << int(c.parent) << " " << int(c.child);
    EXPECT_EQ(grandchild.LayoutOptions().has_value(), c.expected != lmParent);
  }
  // A central theme without a mode counts as free form; its mode-free children inherit, so a
  // free-form grandchild under them repeats it.
  TMindMapNode& root = Topic("Root");
  TMindMapNode& child = Topic("Child", &root);
  TMindMapNode& grandchild = Topic("Grandchild", &child);
  grandchild.SetLayoutOptions(DefaultLayoutOptions(lmFree));
  NormalizeLayoutModes(map);
  EXPECT_EQ(grandchild.LayoutMode(), lmParent);
  EXPECT_EQ(InheritedMode(grandchild), lmFree);
}

TEST_F(LayouterTest, StackingPutsCentralThemesBelowEachOther60Apart) {
  TMindMapNode& first = Topic("First", nullptr, {0, 0});
  Topic("below first", &first, {40, 150});
  TMindMapNode& second = Topic("Second", nullptr, {500, -300});
  TMindMapNode& secondChild = Topic("above second", &second, {520, -420});
  TMindMapNode& third = Topic("Third", nullptr, {-100, 50});
  // Stacking lays the themes out horizontally first; the offsets to compare are those of that
  // layout.
  for (TMindMapNode* theme : {&first, &second, &third}) theme->SetLayoutOptions(DefaultLayoutOptions(lmStrictHorizontal));
  Update();
  const TFloatPoint offset{secondChild.GetPosition().x - second.GetPosition().x,
                           secondChild.GetPosition().y - second.GetPosition().y};
  StackCentralThemes(map);
  const TFloatRect a = BranchRect(first);
  const TFloatRect b = BranchRect(second);
  const TFloatRect c = BranchRect(third);
  EXPECT_NEAR(a.top, 0, 1e-9);
  EXPECT_NEAR(b.top, a.Bottom() + 60, 1e-9);
  EXPECT_NEAR(c.top, b.Bottom() + 60, 1e-9);
  // Only vertical moves, whole subtrees at once.
  EXPECT_EQ(second.GetPosition().x, 500);
  EXPECT_EQ(third.GetPosition().x, -100);
  EXPECT_NEAR(secondChild.GetPosition().y - second.GetPosition().y, offset.y, 1e-9);
  EXPECT_EQ(first.LayoutMode(), lmStrictHorizontal);
}

TEST_F(LayouterTest, MillionDeepChainLaysOutWithoutRecursion) {
  constexpr int kDepth = 1000000;
  TMindMapNode* parent = &Topic("0", nullptr, {0, 0});
  TMindMapNode* root = parent;
  for (int i = 1; i < kDepth; ++i) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetPosition({static_cast<double>(i % 7) * 10, static_cast<double>(i)});
    parent = &t;
  }
  Update();
  NormalizeLayoutModes(map);
  RefreshFreeFormPaths(map);
  const TFloatRect branch = BranchRect(*root);
  EXPECT_TRUE(RectContains(branch, parent->GetBounds()));
  EXPECT_NEAR(branch.Bottom(), parent->GetBounds().Bottom(), 1e-6);
  root->SetCollapsed(true);
  Update();
  EXPECT_EQ(BranchRect(*root), root->GetBounds());
}

TEST_F(LayouterTest, ModesChangingAtEveryLevelOfADeepChainLayOutWithoutRecursion) {
  // Every level hands its child to another layouter; a chain this deep must not nest that many.
  constexpr int kDepth = 200000;
  TMindMapNode* parent = &Topic("0", nullptr, {0, 0});
  TMindMapNode* root = parent;
  for (int i = 1; i < kDepth; ++i) {
    TMindMapNode& t = map.CreateTopic(parent);
    t.SetLayoutOptions(DefaultLayoutOptions(i % 2 ? lmStrictHorizontal : lmStrictVertical));
    t.SetPosition({0, static_cast<double>(i)});
    parent = &t;
  }
  Update();
  EXPECT_FALSE(NormalizeLayoutModes(map));  // no child repeats its parent's mode: all stay
  // Locations 200,000 levels out carry the rounding of as many sums.
  EXPECT_TRUE(RectContains(BranchRect(*root), parent->GetBounds(), 1e-3));
}

TEST_F(LayouterTest, UnderlinedTopicsAnchorAtTheFarEndOfTheirBaseline) {
  map.Style().SetConnectionStyle(cnsBaseline);
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& right = Topic("Right", &root, {300, 0});
  TMindMapNode& left = Topic("Left", &root, {-300, 0});
  for (TMindMapNode* t : {&right, &left}) t->Style().SetBorderStyle(sbsNone);
  Update();
  // Free-form roots of their own (the full pass would reset a mode that repeats the parent's, so
  // the reduced pass finishes them).
  for (TMindMapNode* t : {&right, &left}) t->SetLayoutOptions(DefaultLayoutOptions(lmFree));
  RefreshFreeFormPaths(map);
  const double lineWidth = right.ParentRelation().Style().LineWidth();
  EXPECT_EQ(right.LayoutState().Anchor,
            (TFloatPoint{300 + right.Size().x / 2, right.Size().y / 2 + lineWidth / 2}));
  EXPECT_EQ(left.LayoutState().Anchor, (TFloatPoint{-300 - left.Size().x / 2, left.Size().y / 2 + lineWidth / 2}));
  EXPECT_EQ(root.LayoutState().Anchor, root.GetPosition());
}

TEST_F(LayouterTest, FreeFormRootsHaveTheirPathsBuiltByTheConnector) {
  std::vector<TMindMapNode*> roots;
  const TFreeFormConnector record = [&roots](TNestedNodeLayouter&, TMindMapNode& root) { roots.push_back(&root); };
  map.Style().SetConnectionStyle(cnsLeftRight);
  const FreeMap m = MakeFreeMap(*this);
  Update();
  LayoutMap(map, record);
  EXPECT_EQ(roots, (std::vector<TMindMapNode*>{m.root}));
  // A free-form topic under a free-form parent is placed by the parent's layouter.
  m.a->SetLayoutOptions(DefaultLayoutOptions(lmFree));
  roots.clear();
  LayoutMap(map, record);
  EXPECT_EQ(roots, (std::vector<TMindMapNode*>{m.root}));
  // The reduced pass finishes every free-form root, moving nothing.
  roots.clear();
  const TFloatPoint at = m.a->GetPosition();
  RefreshFreeFormPaths(map, record);
  EXPECT_EQ(roots, (std::vector<TMindMapNode*>{m.root, m.a}));
  EXPECT_EQ(m.a->GetPosition(), at);
}

TEST_F(LayouterTest, TheMapsConnectionStyleChoosesTheBuilder) {
  const FreeMap m = MakeFreeMap(*this);
  TMindMapNode& child = *m.root->Children().front();
  const struct {
    TConnectionStyle style;
    void (*build)(TNestedNodeLayouter&, TMindMapNode&);
  } cases[] = {
      {cnsCentered, [](TNestedNodeLayouter& l, TMindMapNode& r) { ConnectCentered(l, r, false); }},
      {cnsBaseline, ConnectBaseline},
      {cnsLeftRight, ConnectLeftRight},
  };
  std::vector<std::array<TFloatPoint, 4>> built;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    map.Style().SetConnectionStyle(c.style);
    Update();
    LayoutMap(map, [&c](TNestedNodeLayouter& l, TMindMapNode& r) { c.build(l, r); });
    const auto expected = child.ParentRelation().Path().Points;
    LayoutMap(map);
    EXPECT_EQ(child.ParentRelation().Path().Points, expected);
    built.push_back(expected);
  }
  // The styles draw different lines, so the comparison above tells them apart.
  EXPECT_NE(built[0], built[1]);
  EXPECT_NE(built[1], built[2]);
  EXPECT_NE(built[0], built[2]);
}

}  // namespace
}  // namespace mv::test
