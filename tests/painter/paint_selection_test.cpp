// What one paint takes in: whole maps, selected branches, their bounds; and the dimming color rule.
#include <gtest/gtest.h>

#include "base/derived_color.h"
#include "base/exceptions.h"
#include "model/mind_map_node.h"
#include "model/node_group.h"
#include "painter/paint_selection.h"
#include "tests/painter/paint_test_support.h"

namespace mv::test {
namespace {

// The tree is root with children a and b, and a1 under a. SetUp selects nothing.
struct SelectionTest : PaintTest {
  TMindMapNode* root = nullptr;
  TMindMapNode* a = nullptr;
  TMindMapNode* a1 = nullptr;
  TMindMapNode* b = nullptr;

  void SetUp() override {
    root = &map.CreateTopic(nullptr);
    root->SetText("root", TTextFormat::Plain);
    a = &map.CreateTopic(root);
    a->SetText("a", TTextFormat::Plain);
    a1 = &map.CreateTopic(a);
    a1->SetText("a1", TTextFormat::Plain);
    b = &map.CreateTopic(root);
    b->SetText("b", TTextFormat::Plain);
    map.UpdateLayout();
  }
};

TEST_F(SelectionTest, NoSelectedTopicRaisesTheMessage) {
  try {
    (void)TMindMapPaintSelection::SelectedBranches(map);
    // Reached only if SelectedBranches returns instead of throwing.
    FAIL() << "no error";
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "No topics selected");
  }
}

TEST_F(SelectionTest, ABranchAndItsChildAreTakenOnce) {
  map.Select(a);
  map.ToggleSelect(a1, false);
  // a1 lies inside a's branch, so only a becomes a root. Contains reaches a1 as a descendant but
  // neither the sibling b nor the parent root.
  const auto s = TMindMapPaintSelection::SelectedBranches(map);
  ASSERT_EQ(s.Roots().size(), 1u);
  EXPECT_EQ(s.Roots()[0], a);
  EXPECT_TRUE(s.Contains(*a1));
  EXPECT_FALSE(s.Contains(*b));
  EXPECT_FALSE(s.Contains(*root));
}

// b is selected before a, yet the roots come back as a then b: document order wins over selection
// order. Only the link with both ends in selected branches (a1 to b) and the group whose members
// are all selected (a and b) are taken. Anything touching root is left out.
TEST_F(SelectionTest, RootsComeInDocumentOrderAndTakeOnlyInnerLinksAndGroups) {
  map.Select(b);
  map.ToggleSelect(a, false);
  TCrossLink& inner = map.AddCrossLink(a1, b);
  map.AddCrossLink(root, b);
  TNodeGroup& innerGroup = map.AddGroup();
  innerGroup.AddMember(a);
  innerGroup.AddMember(b);
  TNodeGroup& outerGroup = map.AddGroup();
  outerGroup.AddMember(root);
  outerGroup.AddMember(b);
  // Laid out after adding the links and groups, before the selection reads their geometry.
  map.UpdateLayout();
  const auto s = TMindMapPaintSelection::SelectedBranches(map);
  ASSERT_EQ(s.Roots().size(), 2u);
  EXPECT_EQ(s.Roots()[0], a);
  EXPECT_EQ(s.Roots()[1], b);
  ASSERT_EQ(s.CrossLinks().size(), 1u);
  EXPECT_EQ(s.CrossLinks()[0], &inner);
  ASSERT_EQ(s.Groups().size(), 1u);
  EXPECT_EQ(s.Groups()[0], &innerGroup);
}

// Each topic's rectangle must lie inside the whole map's bounds on all four sides.
TEST_F(SelectionTest, BoundsHoldEveryVisibleTopicOfTheBranches) {
  const TFloatRect whole = TMindMapPaintSelection::WholeMap(map).Bounds();
  for (const TMindMapNode* t : {root, a, a1, b}) {
    const TFloatRect r = t->GetBounds();
    EXPECT_LE(whole.left, r.left);
    EXPECT_LE(whole.top, r.top);
    EXPECT_GE(whole.Right(), r.Right());
    EXPECT_GE(whole.Bottom(), r.Bottom());
  }
  const TFloatRect branch = TMindMapPaintSelection::Branches(map, {a1}).Bounds();
  // A leaf's branch is just the leaf, so its bounds equal the topic's own rectangle exactly.
  EXPECT_EQ(branch, a1->GetBounds());
  // A collapsed branch shows only its root.
  a->SetCollapsed(true);
  map.UpdateLayout();
  // With a collapsed, a1 is hidden and no longer widens the branch bounds.
  EXPECT_EQ(TMindMapPaintSelection::Branches(map, {a}).Bounds(), a->GetBounds());
}

// For red (200, 30, 30), dimming for a light background must cut saturation below a fifth and
// raise luminance. Dimming for a dark background must drop luminance below 31%. clNone and clWhite
// must pass through unchanged.
TEST(DimColor, FadesTowardsTheBackground) {
  const TColor red = RGBColor(200, 30, 30);
  const THLSColor before = ColorToHLS(red);
  const THLSColor light = ColorToHLS(DimColor(red, false));
  const THLSColor dark = ColorToHLS(DimColor(red, true));
  EXPECT_LT(light.saturation, before.saturation * 0.2);
  EXPECT_GT(light.luminance, before.luminance);
  EXPECT_LT(dark.luminance, before.luminance * 0.31);
  EXPECT_EQ(DimColor(clNone, false), clNone);
  EXPECT_EQ(DimColor(clWhite, false), clWhite);
}

}  // namespace
}  // namespace mv::test
