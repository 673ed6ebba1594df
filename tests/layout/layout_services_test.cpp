#include "layout/layout_services.h"

#include <gtest/gtest.h>

#include <utility>

#include "layout_fixture.h"
#include "model/map_services.h"
#include "styling/manager/text_measure_context.h"
#include "styling/styles/node_style.h"

namespace mv::test {
namespace {

using UpdateStepTest = LayoutTest;

TEST_F(UpdateStepTest, NewDocumentIsLaidOutWhenItIsMade) {
  map.NewMap("A new map", "", /*withCentralTheme=*/true);
  ASSERT_EQ(map.CentralThemes().size(), 1u);
  const TMindMapNode& theme = *map.CentralThemes().front();
  EXPECT_FALSE(map.LayoutNeeded());
  EXPECT_EQ(theme.ChangeFlags(), 0);
  EXPECT_NE(theme.Size(), (TFloatPoint{TMindMapNode::kDefaultWidth, TMindMapNode::kDefaultHeight}));
  EXPECT_EQ(BranchRect(theme), theme.GetBounds());
  EXPECT_EQ(theme.GetPosition(), TMindMap::kDefaultLocation);
}

TEST_F(UpdateStepTest, ChangesAreMeasuredAndLaidOutAtTheNextUpdate) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  Update();
  const TFloatRect wide = BranchRect(root);

  // Collapse.
  root.SetCollapsed(true);
  Update();
  EXPECT_FALSE(map.LayoutNeeded());
  EXPECT_EQ(BranchRect(root), root.GetBounds());
  root.SetCollapsed(false);
  Update();
  EXPECT_EQ(BranchRect(root), wide);

  // A style change that moves the text into another font is measured again.
  const double textWidth = child.LayoutState().TextExtent.x;
  child.Style().SetFont(5.0f, 0);
  Update();
  EXPECT_GT(child.LayoutState().TextExtent.x, 1.5 * textWidth);
  EXPECT_TRUE(RectContains(BranchRect(root), child.GetBounds()));

  // A shape change.
  const double width = child.Size().x;
  child.Style().SetBorderStyle(sbsNone);
  Update();
  EXPECT_LT(child.Size().x, width);

  // New text.
  child.SetText("A much longer text for the child topic", TTextFormat::Plain);
  Update();
  EXPECT_GT(child.Size().x, width);
  EXPECT_NEAR(BranchRect(root).Right(), child.GetBounds().Right(), 1e-9);
}

TEST_F(UpdateStepTest, LayingOutAgainMeasuresNoText) {
  TMindMapNode& root = Topic("Root of a measured map", nullptr, {0, 0});
  TMindMapNode& child = Topic("A child with its own text", &root, {250, 40});
  Topic("A grandchild", &child, {420, 80});
  Update();
  const auto& context = TTextMeasureContext::Instance();
  const std::uint64_t laidOut = context.LayoutCount();
  const std::size_t cached = context.CachedCount();
  LayoutMap(map);
  child.SetCollapsed(true);
  Update();
  child.SetCollapsed(false);
  child.SetHidden(true);
  Update();
  child.Style().SetBorderStyle(sbsRectangle);
  Update();
  EXPECT_EQ(context.LayoutCount(), laidOut);
  EXPECT_EQ(context.CachedCount(), cached);
}

TEST_F(UpdateStepTest, NestedCallsWhileALayoutRunsAreIgnored) {
  Topic("Root");
  int prepared = 0;
  auto registered = std::exchange(LayoutHooks().preparePaths, [&](TMindMap& m) {
    ++prepared;
    UpdateDocumentLayout(m);  // ignored
    m.CentralThemes().front()->NotifyChange(nckLayout);
  });
  Update();
  LayoutHooks().preparePaths = std::move(registered);
  EXPECT_EQ(prepared, 1);
}

TEST_F(UpdateStepTest, NothingIsLaidOutWhenNoGeometryChanged) {
  Topic("Root");
  Update();
  int prepared = 0;
  auto registered = std::exchange(LayoutHooks().preparePaths, [&](TMindMap&) { ++prepared; });
  Update();
  // The note indicator does not change the box.
  map.CentralThemes().front()->NotifyChange(nckNoteIndicator);
  Update();
  EXPECT_EQ(prepared, 0);
  map.CentralThemes().front()->NotifyChange(nckLayout);
  Update();
  EXPECT_EQ(prepared, 1);
  LayoutHooks().preparePaths = std::move(registered);
}

TEST_F(UpdateStepTest, SuspendedLayoutOnlyRefreshesAnchors) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  Update();
  const TFloatRect branch = BranchRect(root);
  map.SuspendLayout();
  child.SetPosition({900, 0});
  child.SetText("Changed while dragging", TTextFormat::Plain);
  Update();
  EXPECT_EQ(root.LayoutState().BranchSize, (TFloatPoint{branch.width, branch.height}));
  map.ResumeLayout();  // the full layout follows without any further change
  Update();
  EXPECT_TRUE(RectContains(BranchRect(root), child.GetBounds()));
}

TEST_F(UpdateStepTest, HidingOrDeletingAfterALayoutLaysTheMapOutAgain) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& hidden = Topic("Hidden", &root, {400, 0});
  Topic("Below the hidden one", &hidden, {600, 0});
  TMindMapNode& deleted = Topic("Deleted", &root, {0, 500});
  Topic("Stays", &root, {100, 0});
  Update();
  ASSERT_GT(BranchRect(root).Right(), 600);
  hidden.SetHidden(true);
  Update();
  EXPECT_EQ(hidden.LayoutState().BranchSize, (TFloatPoint{32, 16}));
  EXPECT_LT(BranchRect(root).Right(), 420);  // the hidden topic's 32 x 16 around (400, 0)
  ASSERT_GT(BranchRect(root).Bottom(), 500);
  map.DeleteTopic(&deleted);
  Update();
  EXPECT_LT(BranchRect(root).Bottom(), 100);
}

TEST_F(UpdateStepTest, NumbersFollowTopicsAddedAndRemoved) {
  map.AutoNumbering = anInside;
  TMindMapNode& root = Topic("Root");
  TMindMapNode& first = Topic("First", &root);
  TMindMapNode& second = Topic("Second", &root);
  Update();
  ASSERT_EQ(second.LayoutState().NumberText, "2");
  map.DeleteTopic(&first);
  Update();
  EXPECT_EQ(second.LayoutState().NumberText, "1");
  TMindMapNode& added = map.CreateTopic(&root);
  Update();
  EXPECT_EQ(added.LayoutState().NumberText, "2");
}

TEST_F(UpdateStepTest, WithoutAViewerChangedTopicsDoNotPileUp) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  Update();
  for (int i = 0; i < 5; ++i) {
    child.SetCollapsed(false);
    root.SetCollapsed(i % 2 == 0);
    Update();
  }
  EXPECT_TRUE(map.TakeChangedTopics().empty());
}

TEST_F(UpdateStepTest, RegistrationHandsTheStepAndTheStackingToTheModel) {
  EXPECT_TRUE(static_cast<bool>(MapServices().updateLayout));
  EXPECT_TRUE(static_cast<bool>(MapServices().stackCentralThemes));
  TMindMapNode& root = Topic("Root");
  map.UpdateLayout();
  EXPECT_EQ(root.ChangeFlags(), 0);
  EXPECT_FALSE(map.LayoutNeeded());
}

}  // namespace
}  // namespace mv::test
