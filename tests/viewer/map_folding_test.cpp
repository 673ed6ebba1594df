/*
 * Tests folding the map down to a level and fitting the selected branches into the view.
 * FoldToLevel is driven both through the viewer and as a free function on a bare TMindMap. The
 * bare-map test attaches a counting editor to check that a fold sends one element notice and does
 * no layout until UpdateLayout runs. The fit tests compare SelectedBranchesBounds with the
 * viewer's scale, client size and visible map rectangle.
 */
#include "viewer/map_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using FoldToLevelTest = ViewerTest;

// The levels include 0, a level deeper than the map (9) and a negative one (-4, checked as 0). A
// repeated 1 comes after the others, which shows each fold sets the state outright rather than
// relative to the last one. With level 2, for example, a level-2 topic that has children stays
// visible but collapsed, and a level-3 topic is hidden.
TEST_F(FoldToLevelTest, ShowsTheLevelsDownToTheGivenOne) {
  Open("nav_lists.xml");
  TMindMap& map = viewer->Document();
  for (int level : {2, 0, 1, 3, 9, -4, 1}) {
    SCOPED_TRACE(level);
    viewer->FoldToLevel(level);
    const int shown = std::max(0, level);
    for (const auto& t : map.Topics()) {
      SCOPED_TRACE(t->PlainText());
      EXPECT_EQ(t->Visible(), t->Level() <= shown);
      EXPECT_EQ(t->Collapsed(), t->HasChildren() && t->Level() >= shown);
    }
  }
}

// A topic marked hidden stays hidden under a deep fold, while the child of a collapsed branch
// becomes visible.
TEST_F(FoldToLevelTest, HiddenTopicsStayHidden) {
  Open("viewer_basics.xml");
  viewer->FoldToLevel(5);
  EXPECT_TRUE(Topic("Hidden").Hidden());
  EXPECT_FALSE(Topic("Hidden").Visible());
  EXPECT_TRUE(Topic("Folded one").Visible());
}

// When a fold hides the selected topic, the selection moves up to an ancestor that stays shown:
// "Open list" at level 1 and "Host" at level 0.
TEST_F(FoldToLevelTest, ASelectedTopicThatIsFoldedAwayPassesItsSelectionUp) {
  Open("nav_lists.xml");
  TMindMap& map = viewer->Document();
  viewer->FoldToLevel(9);
  map.Select(&Topic("O2a"));
  viewer->FoldToLevel(1);
  EXPECT_EQ(map.FocusedElement(), &Topic("Open list"));
  viewer->FoldToLevel(0);
  EXPECT_EQ(map.FocusedElement(), &Topic("Host"));
}

// Counts what the document tells its viewer.
class TCountingEditor final : public IMindMapEditor {
 public:
  // Counts each element-change notice the document sends.
  void ElementsChanged() override { ++elements; }
  // Counts each selection-change notice.
  void SelectionChanged() override { ++selections; }
  int elements = 0;
  int selections = 0;
};

// Selecting the last topic makes it likely the fold removes the selection, which is why selection
// notices are allowed up to one.
TEST_F(FoldToLevelTest, IsOneUpdateWithOneLayoutPass) {
  TMindMap map;
  map.LoadFromText(ViewerDocument("nav_lists.xml"), "nav_lists.xml", true, 0);
  map.UpdateLayout();
  TCountingEditor editor;
  map.AttachEditor(&editor);
  map.Select(&*map.Topics().back());
  // The counters are reset after loading and selecting, so only the fold's own notices are
  // counted.
  editor.elements = editor.selections = 0;
  const std::uint64_t before = map.LayoutStamp();
  FoldToLevel(map, 1);
  EXPECT_EQ(editor.elements, 1);
  EXPECT_LE(editor.selections, 1);
  // The layout stamp changes only when a layout pass runs. It is therefore unchanged right after
  // the fold, changes on the first UpdateLayout, and stays the same on a second call.
  EXPECT_EQ(map.LayoutStamp(), before);  // nothing laid out inside the command
  map.UpdateLayout();
  const std::uint64_t after = map.LayoutStamp();
  EXPECT_NE(after, before);
  map.UpdateLayout();
  EXPECT_EQ(map.LayoutStamp(), after);  // one pass brought everything up to date
  // The map is detached first because the local editor is destroyed before the map.
  map.AttachEditor(nullptr);
}

using FitSelectedBranch = ViewerTest;

// After fitting, the branch takes 90 % of the client along its tighter axis and its centre lies
// within one pixel of the client centre.
TEST_F(FitSelectedBranch, TheSelectedBranchFillsTheView) {
  Open("nav_lists.xml");
  TMindMap& map = viewer->Document();
  viewer->FoldToLevel(9);
  map.Select(&Topic("Open list"));
  viewer->FitSelectedBranches();
  const std::optional<TFloatRect> branch = SelectedBranchesBounds(map);
  ASSERT_TRUE(branch.has_value());
  for (const char* t : {"Open list", "O1", "O1a", "O2", "O2a"}) {
    const TFloatRect b = Topic(t).GetBounds();
    EXPECT_GE(b.left, branch->left - 1e-9) << t;
    EXPECT_LE(b.Bottom(), branch->Bottom() + 1e-9) << t;
  }
  const double s = viewer->Scale();
  // The larger of the width and height ratios is the axis that limits the zoom. That ratio is the
  // one that must come to 0.9.
  const double fill = std::max(branch->width * s / viewer->ClientWidth(), branch->height * s / viewer->ClientHeight());
  EXPECT_NEAR(fill, 0.9, 0.01);
  const TFloatPoint centre = viewer->MapToClient({branch->left + branch->width / 2, branch->top + branch->height / 2});
  EXPECT_NEAR(centre.x, viewer->ClientWidth() / 2.0, 1.0);
  EXPECT_NEAR(centre.y, viewer->ClientHeight() / 2.0, 1.0);
  // A collapsed branch counts with what it shows.
  map.RunInUpdate([&] { Topic("Open list").SetCollapsed(true); });
  map.UpdateLayout();
  const std::optional<TFloatRect> folded = SelectedBranchesBounds(map);
  ASSERT_TRUE(folded.has_value());
  EXPECT_LT(folded->height, branch->height);
}

// Two branches selected with ToggleSelect are fitted as one area, so every listed topic lies
// inside the visible map rectangle.
TEST_F(FitSelectedBranch, SeveralBranchesAreFittedTogether) {
  Open("nav_lists.xml");
  TMindMap& map = viewer->Document();
  map.Select(&Topic("Open list"));
  map.ToggleSelect(&Topic("M2"), false);
  viewer->FitSelectedBranches();
  const TFloatRect visible = viewer->VisibleMapRect();
  for (const char* t : {"Open list", "O2a", "M2", "M2a"}) {
    const TFloatRect b = Topic(t).GetBounds();
    EXPECT_GE(b.left, visible.left) << t;
    EXPECT_GE(b.top, visible.top) << t;
    EXPECT_LE(b.Right(), visible.Right()) << t;
    EXPECT_LE(b.Bottom(), visible.Bottom()) << t;
  }
}

// With nothing selected the fit is skipped and the whole view state compares equal to before.
TEST_F(FitSelectedBranch, NothingSelectedLeavesTheView) {
  Open("nav_lists.xml");
  viewer->Document().Select(nullptr);
  const TViewState before = viewer->ViewState();
  viewer->FitSelectedBranches();
  EXPECT_EQ(viewer->ViewState(), before);
}

}  // namespace
}  // namespace mv::test
