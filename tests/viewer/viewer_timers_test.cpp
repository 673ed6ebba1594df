// The viewer's deselect and long-press timers are one-shot timers of its timer pool on the
// injected clock (viewer/timer_pool.h): a host that ticks whenever NextTimerDue says sees each fire
// at the first pool tick, 100 ms apart, after its interval has passed.
#include "tests/viewer/viewer_test_support.h"

namespace mv::test {
namespace {

using ViewerTimers = ViewerTest;

// Ticks as the desktop host does, at every due time the viewer gives, until until (clock ms) or
// until no timer runs; answers the due times reported.
std::vector<std::uint64_t> RunHost(TFakeClock& clock, TMindMapViewer& viewer, std::uint64_t until) {
  std::vector<std::uint64_t> ticks;
  while (const std::optional<std::uint64_t> due = viewer.NextTimerDue()) {
    if (*due > until) break;
    clock.now = *due;
    ticks.push_back(*due);
    viewer.Tick();
  }
  return ticks;
}

TEST_F(ViewerTimers, TheDeselectTimerFiresAtThePoolTickAfterItsInterval) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  std::vector<std::optional<std::uint64_t>> reported;
  viewer->OnTimerChange = [&](std::optional<std::uint64_t> due) { reported.push_back(due); };
  const TIntPoint spot = EmptySpot();
  Click(spot);
  const std::uint64_t start = clock.now;
  ASSERT_EQ(reported, (std::vector<std::optional<std::uint64_t>>{start + 100}));
  // Pool ticks at 100, 200, ... 600: nothing; 650 is not more than the interval of 500 + 150.
  EXPECT_EQ(RunHost(clock, *viewer, start + 650),
            (std::vector<std::uint64_t>{start + 100, start + 200, start + 300, start + 400, start + 500, start + 600}));
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  EXPECT_EQ(RunHost(clock, *viewer, start + 5000), (std::vector<std::uint64_t>{start + 700}));
  EXPECT_TRUE(viewer->Document().Selection().empty());
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  EXPECT_EQ(reported.back(), std::nullopt);
}

TEST_F(ViewerTimers, TheLongPressFiresAtThePoolTickAfterItsInterval) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Links"));
  const std::vector<TToolHandle> tools = viewer->Tools();
  ASSERT_FALSE(tools.empty());
  ASSERT_EQ(tools.front().tool, TTopicTool::Collapse);
  const TFloatRect r = tools.front().rect;
  const TIntPoint p = ClientOf(TFloatPoint{r.left + r.width / 2, r.top + r.height / 2});
  Press(p);
  const std::uint64_t start = clock.now;
  RunHost(clock, *viewer, start + 700);  // 700 is not more than 500 + 200
  EXPECT_TRUE(shell.popups.empty());
  EXPECT_EQ(viewer->PressedTool(), TTopicTool::Collapse);
  EXPECT_EQ(RunHost(clock, *viewer, start + 5000), (std::vector<std::uint64_t>{start + 800}));
  EXPECT_EQ(shell.popups, std::vector<std::string>{"CollapseExpandPopup"});
  EXPECT_FALSE(viewer->PressedTool().has_value());
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
}

TEST_F(ViewerTimers, ALateHostFiresAtItsNextTickAndAStoppedTimerNeverFires) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  Click(EmptySpot());
  clock.now += 2000;  // the host was busy
  viewer->Tick();
  EXPECT_TRUE(viewer->Document().Selection().empty());

  viewer->Document().Select(&Topic("Grouped"));
  Click(EmptySpot());
  ASSERT_TRUE(viewer->NextTimerDue().has_value());
  viewer->CancelOperation();
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  clock.now += 2000;
  viewer->Tick();
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
}

TEST_F(ViewerTimers, TheScrollAnimationTicksBesideThePool) {
  Open("viewer_basics.xml");
  viewer->Document().Select(&Topic("Grouped"));
  Click(EmptySpot());
  const std::uint64_t start = clock.now;
  viewer->ScrollByDelta({100, 0}, true);
  // The animation's 25 ms ticks come first; the pool ticks every 100 ms beside them.
  EXPECT_EQ(viewer->NextTimerDue(), start + 25);
  RunHost(clock, *viewer, start + 400);
  EXPECT_FALSE(viewer->ScrollAnimator().Running());
  EXPECT_EQ(viewer->Document().Selection().size(), 1u);
  RunHost(clock, *viewer, start + 5000);
  EXPECT_TRUE(viewer->Document().Selection().empty());
  EXPECT_EQ(clock.now, start + 700);
}

}  // namespace
}  // namespace mv::test
