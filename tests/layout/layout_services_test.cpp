/*
 * Tests the update step that the fixture's Update runs after edits. A new map comes out measured
 * and laid out; later edits are measured and laid out at the next Update. Laying out again with no
 * text change measures nothing. A call made while the step is running is ignored, and the change
 * waits for the next step. Suspend and resume, numbering, hiding and deleting are followed through
 * Update. Registration hands the step to the model's services.
 */
#include "layout/layout_services.h"

#include <gtest/gtest.h>

#include <utility>

#include "layout_fixture.h"
#include "model/map_services.h"
#include "styles/manager/text_measure_context.h"
#include "styles/elements/node_style.h"

namespace mv::test {
namespace {

using UpdateStepTest = LayoutTest;

TEST_F(UpdateStepTest, NewDocumentIsLaidOutWhenItIsMade) {
  // Creating the map runs the step itself; the test calls no Update.
  map.NewMap("A new map", "", /*withCentralTheme=*/true);
  ASSERT_EQ(map.CentralThemes().size(), 1u);
  const TMindMapNode& theme = *map.CentralThemes().front();
  EXPECT_FALSE(map.LayoutNeeded());
  EXPECT_EQ(theme.ChangeFlags(), 0);
  // The theme has been measured, so its size is no longer the default.
  EXPECT_NE(theme.Size(), (TFloatPoint{TMindMapNode::kDefaultWidth, TMindMapNode::kDefaultHeight}));
  EXPECT_EQ(BranchRect(theme), theme.GetBounds());
  EXPECT_EQ(theme.GetPosition(), TMindMap::kDefaultLocation);
}

TEST_F(UpdateStepTest, ChangesAreMeasuredAndLaidOutAtTheNextUpdate) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  Update();
  // The expanded branch box, to compare with after collapsing and expanding again.
  const TFloatRect wide = BranchRect(root);

  // Collapse.
  root.SetCollapsed(true);
  Update();
  EXPECT_FALSE(map.LayoutNeeded());
  // Collapsed, the branch is just the root's own box.
  EXPECT_EQ(BranchRect(root), root.GetBounds());
  root.SetCollapsed(false);
  Update();
  EXPECT_EQ(BranchRect(root), wide);

  // A style change that moves the text into another font is measured again.
  const double textWidth = child.LayoutState().TextExtent.x;
  child.Style().SetFont(5.0f, 0);
  Update();
  // After the font change the text must be more than 1.5 times as wide as before.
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
  // The longer child now sets the branch's right edge.
  EXPECT_NEAR(BranchRect(root).Right(), child.GetBounds().Right(), 1e-9);
}

TEST_F(UpdateStepTest, LayingOutAgainMeasuresNoText) {
  TMindMapNode& root = Topic("Root of a measured map", nullptr, {0, 0});
  TMindMapNode& child = Topic("A child with its own text", &root, {250, 40});
  Topic("A grandchild", &child, {420, 80});
  Update();
  const auto& context = TTextMeasureContext::Instance();
  // Counters of the shared text measuring context, read before the relayouts.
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
  // Collapsing, hiding and border changes reuse the measured text: no new layouts and no new cache
  // entries.
  EXPECT_EQ(context.LayoutCount(), laidOut);
  EXPECT_EQ(context.CachedCount(), cached);
}

// Asks for the update step again while the document reports the work of the running one.
struct ReenteringEditor : IMindMapEditor {
  TMindMap* map = nullptr;
  bool done = false;
  // The root's change flags, read just after the nested call.
  std::uint8_t flagsAfterNestedCall = 0;
  // The map calls this during the step; done limits it to one nested attempt.
  void ElementsChanged() override {
    if (done) return;
    done = true;
    TMindMapNode& root = *map->CentralThemes().front();
    root.NotifyChange(nckLayout);
    UpdateDocumentLayout(*map);  // ignored: the step that reports is still running
    flagsAfterNestedCall = root.ChangeFlags();
  }
};

TEST_F(UpdateStepTest, NestedCallsWhileALayoutRunsAreIgnored) {
  TMindMapNode& root = Topic("Root");
  ReenteringEditor editor;
  editor.map = &map;
  map.AttachEditor(&editor);
  Update();
  ASSERT_TRUE(editor.done);
  // The nested call measured nothing; the change waits for the next step, which takes it.
  EXPECT_NE(editor.flagsAfterNestedCall, 0);
  Update();
  EXPECT_EQ(root.ChangeFlags(), 0);
  map.AttachEditor(nullptr);
}

TEST_F(UpdateStepTest, NothingIsLaidOutWhenNoGeometryChanged) {
  TMindMapNode& root = Topic("Root", nullptr, {0, 0});
  TMindMapNode& child = Topic("Child", &root, {200, 0});
  Update();
  const auto laidOut = child.ParentRelation().Path().Points;
  // A mark in the path that only a layout would overwrite.
  const TFloatPoint mark{-12345, 678};
  // A point only a fresh layout would overwrite.
  child.ParentRelation().Path().Points[1] = mark;
  Update();
  // The note indicator does not change the box.
  root.NotifyChange(nckNoteIndicator);
  Update();
  EXPECT_EQ(child.ParentRelation().Path().Points[1], mark);
  root.NotifyChange(nckLayout);
  Update();
  // A layout change lays the map out again and restores the line's points.
  EXPECT_EQ(child.ParentRelation().Path().Points, laidOut);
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
  // While suspended, the branch keeps its old size even though the child moved and its text
  // changed.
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
  // The hidden topic's branch shrinks to 32 x 16; its child no longer counts.
  EXPECT_EQ(hidden.LayoutState().BranchSize, (TFloatPoint{32, 16}));
  EXPECT_LT(BranchRect(root).Right(), 420);  // the hidden topic's 32 x 16 around (400, 0)
  ASSERT_GT(BranchRect(root).Bottom(), 500);
  map.DeleteTopic(&deleted);
  Update();
  // Deleting the far topic pulls the branch's bottom back up.
  EXPECT_LT(BranchRect(root).Bottom(), 100);
}

TEST_F(UpdateStepTest, NumbersFollowTopicsAddedAndRemoved) {
  // Numbers are recomputed at each Update as topics come and go.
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
  // Collapsing and expanding repeatedly with no viewer attached.
  for (int i = 0; i < 5; ++i) {
    child.SetCollapsed(false);
    root.SetCollapsed(i % 2 == 0);
    Update();
  }
  // The changed topics from these steps are not left waiting to be taken.
  EXPECT_TRUE(map.TakeChangedTopics().empty());
}

TEST_F(UpdateStepTest, RegistrationHandsTheStepAndTheStackingToTheModel) {
  // Both services are installed when the fixture registers the layout services for the suite.
  EXPECT_TRUE(static_cast<bool>(MapServices().updateLayout));
  EXPECT_TRUE(static_cast<bool>(MapServices().stackCentralThemes));
  TMindMapNode& root = Topic("Root");
  // The map's own UpdateLayout runs the registered step, which clears the root's flags.
  map.UpdateLayout();
  EXPECT_EQ(root.ChangeFlags(), 0);
  EXPECT_FALSE(map.LayoutNeeded());
}

}  // namespace
}  // namespace mv::test
