// Revealing a search match and keeping the fold state around a search (viewer/search_reveal.h),
// on the viewer's documents.
#include "viewer/search_reveal.h"

#include <cmath>

#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using SearchReveal = ViewerTest;

// Runs the viewer's timers until none is left (the scroll animation ends).
void RunTimers(TFakeClock& clock, TMindMapViewer& viewer) {
  // The clock jumps straight to each due time before Tick, so the animation finishes without
  // stepping through every millisecond.
  while (const std::optional<std::uint64_t> due = viewer.NextTimerDue()) {
    clock.now = *due;
    viewer.Tick();
  }
}

// With centring on, the match is handled in order. Its collapsed ancestor is expanded, the match
// becomes the only selection, and an animated scroll runs that ends with its centre within one
// pixel of the client centre.
TEST_F(SearchReveal, AMatchInACollapsedBranchIsExpandedSelectedAndCentred) {
  Open("viewer_basics.xml");
  TMindMapNode& folded = Topic("Folded one");
  ASSERT_TRUE(Topic("Collapsed branch").Collapsed());
  ASSERT_FALSE(folded.Visible());
  ShowSearchMatch(*viewer, folded, true);
  EXPECT_FALSE(Topic("Collapsed branch").Collapsed());
  EXPECT_TRUE(folded.Visible());
  EXPECT_EQ(viewer->Document().FocusedElement(), &folded);
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  EXPECT_TRUE(viewer->ScrollAnimator().Running());  // animated
  RunTimers(clock, *viewer);
  const TFloatRect b = folded.GetBounds();
  const TFloatPoint c = viewer->MapToClient({b.left + b.width / 2, b.top + b.height / 2});
  EXPECT_LE(std::abs(c.x - viewer->ClientWidth() / 2.0), 1.0);
  EXPECT_LE(std::abs(c.y - viewer->ClientHeight() / 2.0), 1.0);
}

// Without centring, a hidden match is unhidden and focused. The scroll then only brings its whole
// bounds inside the visible map rectangle.
TEST_F(SearchReveal, AHiddenMatchIsShownAndBroughtJustIntoSight) {
  Open("viewer_basics.xml");
  TMindMapNode& hidden = Topic("Hidden");
  ASSERT_TRUE(hidden.Hidden());
  ShowSearchMatch(*viewer, hidden, false);
  EXPECT_FALSE(hidden.Hidden());
  EXPECT_EQ(viewer->Document().FocusedElement(), &hidden);
  RunTimers(clock, *viewer);
  const TFloatRect v = viewer->VisibleMapRect();
  const TFloatRect b = hidden.GetBounds();
  EXPECT_GE(b.left, v.left);
  EXPECT_GE(b.top, v.top);
  EXPECT_LE(b.Right(), v.Right());
  EXPECT_LE(b.Bottom(), v.Bottom());
}

// Capture walks only what can be seen. "Folded one" sits below a collapsed topic, so it is not
// recorded as hidden even though it was just hidden. Clear forgets everything, and the queries
// then answer false.
TEST_F(SearchReveal, TheFoldStateIsTakenAsFarAsItCanBeSeen) {
  Open("viewer_basics.xml");
  TFoldState state;
  EXPECT_FALSE(state.Captured());
  Topic("Folded one").SetHidden(true);  // below a collapsed topic: not looked at
  state.Capture(viewer->Document());
  EXPECT_TRUE(state.Captured());
  EXPECT_TRUE(state.IsCollapsed(Topic("Collapsed branch")));
  EXPECT_TRUE(state.IsHidden(Topic("Hidden")));
  EXPECT_FALSE(state.IsHidden(Topic("Folded one")));
  EXPECT_FALSE(state.IsCollapsed(Topic("Hiding")));
  state.Clear();
  EXPECT_FALSE(state.Captured());
  EXPECT_FALSE(state.IsCollapsed(Topic("Collapsed branch")));
}

// Restoring collapses "Collapsed branch" again and expands "Grouped", which was folded during the
// search. "Hidden" was hidden before but is the focused match, so it stays shown.
TEST_F(SearchReveal, RestoringPutsTheFoldsBackAndKeepsThePickedMatchInSight) {
  Open("viewer_basics.xml");
  TFoldState state;
  state.Capture(viewer->Document());
  ShowSearchMatch(*viewer, Topic("Hidden"), true);
  Topic("Grouped").SetCollapsed(true);  // folded during the search
  RunTimers(clock, *viewer);
  RestoreFoldState(*viewer, state, true);
  EXPECT_TRUE(Topic("Collapsed branch").Collapsed());
  EXPECT_FALSE(Topic("Grouped").Collapsed());
  // The picked match was hidden before the search; it is revealed again as the selection.
  EXPECT_FALSE(Topic("Hidden").Hidden());
  EXPECT_EQ(viewer->Document().FocusedElement(), &Topic("Hidden"));
}

// With no selection and restore called with false, only the folds come back. No animation starts
// and the origin stays where it was.
TEST_F(SearchReveal, RestoringWithoutASelectionOnlyPutsTheFoldsBack) {
  Open("viewer_basics.xml");
  TFoldState state;
  state.Capture(viewer->Document());
  ShowSearchMatch(*viewer, Topic("Folded two"), false);
  viewer->Document().Select(nullptr);
  RunTimers(clock, *viewer);
  const TIntPoint origin = viewer->Origin();
  RestoreFoldState(*viewer, state, false);
  EXPECT_TRUE(Topic("Collapsed branch").Collapsed());
  EXPECT_FALSE(viewer->ScrollAnimator().Running());
  EXPECT_EQ(viewer->Origin(), origin);
}

}  // namespace
}  // namespace mv::test
