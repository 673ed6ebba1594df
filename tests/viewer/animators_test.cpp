/*
 * Tests the viewer's animation pieces against a fake clock: easing curves, the base animator's
 * progress reports, a tick timer, and the scroll animator that moves a window's origin over 350
 * ms. It also covers how the viewer runs that animator on its own timer and stops it on input, and
 * a timer pool that hands out handles and fires one-shot and interval timers on its ticks. Each
 * test sets clock.now by hand and calls Tick or PoolTick, so every time is exact and nothing
 * waits. The expected values show the clock starting at 1000.
 */
#include "viewer/animators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "tests/viewer/viewer_test_support.h"
#include "viewer/timer_pool.h"

namespace mv::test {
namespace {

// An animator whose reports are recorded.
class TRecordingAnimator final : public TAnimator {
 public:
  using TAnimator::TAnimator;
  // Every value passed to ProgressChanged, in the order the animator reported it.
  std::vector<double> reported;

 protected:
  void ProgressChanged(double p) override { reported.push_back(p); }
};

TEST(Easing, CurvesOfEveryType) {
  struct Case {
    std::uint8_t type;
    double t;
    double expected;
  };
  // The expected values follow the usual closed forms. Quad in-out at 0.25 is 2·0.25² = 0.125 and
  // at 0.75 is 1 − 2·0.25² = 0.875. Cubic at 0.25 is 4·0.25³ = 0.0625. Smooth step at 0.25 is
  // 3·0.0625 − 2·0.015625 = 0.15625.
  const Case cases[] = {
      {etLinear, 0.3, 0.3},
      {etSineInOut, 0.5, 0.5},
      {etSineInOut, 0.25, (1 - std::cos(std::numbers::pi / 4)) / 2},
      {etQuadInOut, 0.25, 0.125},
      {etQuadInOut, 0.75, 0.875},
      {etCubicInOut, 0.25, 0.0625},
      {etCubicInOut, 0.75, 0.9375},
      {etSmoothStep, 0.5, 0.5},
      {etSmoothStep, 0.25, 0.15625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " at " << c.t);
    ASSERT_TRUE(EaseProgress(c.type, c.t).has_value());
    EXPECT_NEAR(*EaseProgress(c.type, c.t), c.expected, 1e-12);
  }
  // Type 5 is none of the types above, so EaseProgress returns no value instead of a curve.
  EXPECT_FALSE(EaseProgress(5, 0.5).has_value());
}

// Zero elapsed time leaves progress at 0 and reports nothing; a tick one millisecond later reports
// once with progress above 0.
TEST(Animator, ATickInTheStartingMillisecondChangesNothing) {
  TFakeClock clock;
  TRecordingAnimator animator(clock);
  animator.Start();
  animator.Tick();
  EXPECT_TRUE(animator.reported.empty());
  EXPECT_EQ(animator.Progress(), 0);
  clock.now += 1;
  animator.Tick();
  ASSERT_EQ(animator.reported.size(), 1u);
  EXPECT_GT(animator.Progress(), 0);
}

// With an unknown easing type, ticks before the end report nothing. Once 350 ms have passed (200 +
// 150), the animator reports a single 1.0 and stops.
TEST(Animator, UnknownEasingWaitsForTheEnd) {
  TFakeClock clock;
  TRecordingAnimator animator(clock);
  animator.EasingType = 9;
  animator.Start();
  clock.now += 200;
  animator.Tick();
  EXPECT_TRUE(animator.reported.empty());
  clock.now += 150;
  animator.Tick();
  EXPECT_EQ(animator.reported, std::vector<double>{1.0});
  EXPECT_FALSE(animator.Running());
}

// Five calls give three reports. 0 matches the starting progress and the repeated 0.5 matches the
// last one, so neither is reported. Both NaNs are reported because NaN never compares equal to the
// previous value.
TEST(Animator, SetProgressReportsOnlyChangesAndNaNAlways) {
  TFakeClock clock;
  TRecordingAnimator animator(clock);
  animator.SetProgress(0);
  animator.SetProgress(0.5);
  animator.SetProgress(0.5);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  animator.SetProgress(nan);
  animator.SetProgress(nan);
  ASSERT_EQ(animator.reported.size(), 3u);
  EXPECT_EQ(animator.reported[0], 0.5);
  EXPECT_TRUE(std::isnan(animator.reported[1]) && std::isnan(animator.reported[2]));
}

// The interval runs from the start of one callback to the start of the next. The callback at 1025
// takes 10 ms, yet the next one is due at 1050, not 1060. A tick at 1024 is early and does
// nothing, and NextDue is empty while the timer is disabled.
TEST(TickTimer, TicksCountFromCallbackStartToCallbackStart) {
  TFakeClock clock;
  TTickTimer timer(clock);
  timer.Interval = 25;
  std::vector<std::uint64_t> starts;
  timer.OnTimer = [&] {
    starts.push_back(clock.now);
    clock.now += 10;  // a slow callback
  };
  EXPECT_FALSE(timer.NextDue().has_value());
  timer.SetEnabled(true);
  ASSERT_EQ(timer.NextDue(), 1025u);
  clock.now = 1024;
  timer.Tick();
  EXPECT_TRUE(starts.empty());
  clock.now = 1025;
  timer.Tick();
  // The 10 ms spent in the callback come off the next wait.
  EXPECT_EQ(timer.NextDue(), 1050u);
  clock.now = *timer.NextDue();
  timer.Tick();
  EXPECT_EQ(starts, (std::vector<std::uint64_t>{1025, 1050}));
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.NextDue().has_value());
}

// A 100-pixel scroll from (7,3) is at x = 57 after 175 ms and exactly at 107 after 350 ms. At that
// point the animator stops, resets progress to 0 and leaves its timer with nothing due.
TEST(ScrollAnimator, HalfwayAt175AndExactlyThereAt350) {
  TFakeClock clock;
  TInfiniteScrollWindow window;
  window.SetOrigin({7, 3});
  TScrollAnimator animator(clock, window);
  animator.AnimateBy({100, 0});
  EXPECT_EQ(animator.StartOrigin(), (TIntPoint{7, 3}));
  // Jumps the clock straight to each due time up to 1000 + elapsed and ticks there, as a host
  // timer would.
  auto runUntil = [&](std::uint64_t elapsed) {
    while (animator.Timer().NextDue() && *animator.Timer().NextDue() <= 1000 + elapsed) {
      clock.now = *animator.Timer().NextDue();
      animator.Timer().Tick();
    }
  };
  runUntil(175);
  EXPECT_EQ(window.Origin(), (TIntPoint{7 + 50, 3}));
  runUntil(325);
  EXPECT_LT(window.Origin().x, 107);
  EXPECT_TRUE(animator.Running());
  runUntil(350);
  EXPECT_EQ(window.Origin(), (TIntPoint{107, 3}));
  EXPECT_FALSE(animator.Running());
  EXPECT_EQ(animator.Progress(), 0);
  EXPECT_FALSE(animator.Timer().NextDue().has_value());
}

// One tick 400 ms after the start, past the 350 ms duration, lands exactly on the target rather
// than overshooting it.
TEST(ScrollAnimator, ALateFirstTickEndsExactlyAtTheTarget) {
  TFakeClock clock;
  TInfiniteScrollWindow window;
  TScrollAnimator animator(clock, window);
  animator.AnimateBy({-37, 91});
  clock.now += 400;
  animator.Timer().Tick();
  EXPECT_EQ(window.Origin(), (TIntPoint{-37, 91}));
  EXPECT_FALSE(animator.Running());
}

// A second request halfway through starts from the current origin (50,0) and applies only its own
// delta. The unfinished 50 pixels of x are dropped, so the scroll ends at (50,40).
TEST(ScrollAnimator, ANewRequestStartsFromWhereTheViewIs) {
  TFakeClock clock;
  TInfiniteScrollWindow window;
  TScrollAnimator animator(clock, window);
  animator.AnimateBy({100, 0});
  clock.now += 175;
  animator.Tick();
  ASSERT_EQ(window.Origin().x, 50);
  animator.AnimateBy({0, 40});
  EXPECT_EQ(animator.StartOrigin(), (TIntPoint{50, 0}));
  clock.now += 350;
  animator.Tick();
  EXPECT_EQ(window.Origin(), (TIntPoint{50, 40}));
}

// --- through the viewer

using ViewerAnimation = ViewerTest;

// A zero delta schedules no timer and leaves the origin as it was.
TEST_F(ViewerAnimation, AZeroDeltaNeverReachesTheAnimator) {
  Open("viewer_basics.xml");
  const TIntPoint before = viewer->Origin();
  viewer->ScrollByDelta({0, 0}, true);
  EXPECT_FALSE(viewer->ScrollAnimator().Running());
  EXPECT_FALSE(viewer->NextTimerDue().has_value());
  EXPECT_EQ(viewer->Origin(), before);
}

// Nothing moves until the first viewer tick, 25 ms later. OnTimerChange receives each new due time
// and nullopt once the timer stops. Seven 25 ms advances add up to 175 ms, which is halfway, or 50
// pixels.
TEST_F(ViewerAnimation, AnimatedScrollRunsOnTheViewerTicks) {
  Open("viewer_basics.xml");
  const TIntPoint start = viewer->Origin();
  std::vector<std::optional<std::uint64_t>> reported;
  viewer->OnTimerChange = [&](std::optional<std::uint64_t> due) { reported.push_back(due); };
  viewer->ScrollByDelta({100, 0}, true);
  EXPECT_EQ(viewer->Origin(), start);
  ASSERT_EQ(viewer->NextTimerDue(), clock.now + 25);
  EXPECT_EQ(reported.back(), clock.now + 25);
  for (int i = 0; i < 7; ++i) Advance(25);
  EXPECT_EQ(viewer->Origin().x, start.x + 50);
  while (viewer->NextTimerDue()) {
    clock.now = *viewer->NextTimerDue();
    viewer->Tick();
  }
  EXPECT_EQ(viewer->Origin(), (TIntPoint{start.x + 100, start.y}));
  EXPECT_EQ(reported.back(), std::nullopt);
}

// In each case, one tick into a new scroll, the input must stop the animator and clear its timer.
// A further 400 ms must then leave the origin where the input found it. The same fixture is
// reused, so each case starts its own scroll.
TEST_F(ViewerAnimation, InputStopsARunningAnimation) {
  Open("viewer_basics.xml");
  const TIntPoint spot = EmptySpot();
  struct Case {
    const char* name;
    std::function<void(ViewerAnimation&)> input;
  };
  const std::vector<Case> cases = {
      {"key",
       [](ViewerAnimation& t) {
         t.viewer->KeyDown({TViewerKey::Other, 0});
       }},
      {"key with Ctrl",
       [](ViewerAnimation& t) {
         t.viewer->KeyDown({TViewerKey::Other, ssCtrl});
       }},
      {"wheel",
       [](ViewerAnimation& t) {
         t.viewer->MouseWheel({{10, 10}, 0, 0});
       }},
      {"press",
       [spot](ViewerAnimation& t) {
         t.Press(spot);
         t.Release(spot);
       }},
      {"cancel", [](ViewerAnimation& t) { t.viewer->CancelOperation(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer->ScrollByDelta({0, 60}, true);
    Advance(25);
    ASSERT_TRUE(viewer->ScrollAnimator().Running());
    const TIntPoint at = viewer->Origin();
    c.input(*this);
    EXPECT_FALSE(viewer->ScrollAnimator().Running());
    EXPECT_FALSE(viewer->ScrollAnimator().Timer().NextDue().has_value());
    Advance(400);
    EXPECT_EQ(viewer->Origin(), at);
  }
}

// --- the timer pool

struct Pool : ::testing::Test {
  TFakeClock clock;
  TTimerPool pool{clock};
  // Jumps the clock to each pool due time up to `until` and runs one pool tick there.
  void Run(std::uint64_t until) {
    while (pool.NextDue() && *pool.NextDue() <= until) {
      clock.now = *pool.NextDue();
      pool.PoolTick();
    }
  }
};

// Handles are given out from 9999 downward in the order the timers are enabled; the pool's first
// tick is due 100 ms after the clock's start.
TEST_F(Pool, HandlesCountDownFrom9999) {
  TIntervalTimer a(pool), b(pool), c(pool);
  a.SetEnabled(true);
  b.SetEnabled(true);
  c.SetEnabled(true);
  EXPECT_EQ(a.Handle(), 9999);
  EXPECT_EQ(b.Handle(), 9998);
  EXPECT_EQ(c.Handle(), 9997);
  EXPECT_EQ(pool.NextDue(), 1100u);
}

// An interval of 250 from 1000 is not yet past at the ticks of 1100 and 1200 (200 ms elapsed), but
// is at 1300. The timer fires there once and leaves the pool, so Count drops to 0.
TEST_F(Pool, AOneShotFiresOnceBetweenItsIntervalAndAHundredMore) {
  TOneShotTimer timer(pool);
  std::vector<std::uint64_t> fired;
  timer.OnTimer = [&](int) { fired.push_back(clock.now); };
  timer.SetInterval(250);
  timer.SetEnabled(true);
  Run(2000);
  // Due once more than 250 ms have passed: at the pool tick of 1300.
  EXPECT_EQ(fired, std::vector<std::uint64_t>{1300});
  EXPECT_EQ(pool.Count(), 0u);
}

// Enabling again at 1200 restarts the countdown at 1200. 1450 falls between pool ticks, so the
// timer fires at 1500 and never at 1300.
TEST_F(Pool, EnablingARunningOneShotRestartsItsCountdown) {
  TOneShotTimer timer(pool);
  std::vector<std::uint64_t> fired;
  timer.OnTimer = [&](int) { fired.push_back(clock.now); };
  timer.SetInterval(250);
  timer.SetEnabled(true);
  Run(1200);
  timer.SetEnabled(true);
  Run(2000);
  EXPECT_EQ(fired, std::vector<std::uint64_t>{1500});
}

// The slow timer (150) first fires at 1200, the first tick more than 150 ms after 1000. It
// restarts there, so it fires again at 1400 and at 1600. The fast timer (20) fires on every 100 ms
// tick. Once slow is disabled, it adds no further firings.
TEST_F(Pool, IntervalTimersRestartWhenTheyFireAndShortOnesActAsAHundred) {
  TIntervalTimer slow(pool), fast(pool);
  std::vector<std::uint64_t> slowFired, fastFired;
  slow.OnTimer = [&](int) { slowFired.push_back(clock.now); };
  fast.OnTimer = [&](int) { fastFired.push_back(clock.now); };
  slow.SetInterval(150);
  fast.SetInterval(20);
  slow.SetEnabled(true);
  fast.SetEnabled(true);
  Run(1600);
  EXPECT_EQ(slowFired, (std::vector<std::uint64_t>{1200, 1400, 1600}));
  EXPECT_EQ(fastFired, (std::vector<std::uint64_t>{1100, 1200, 1300, 1400, 1500, 1600}));
  slow.SetEnabled(false);
  Run(2000);
  EXPECT_EQ(slowFired.size(), 3u);
}

TEST_F(Pool, UnregisterOnlyForTheOwnerAndMismatchedHandlesFail) {
  TIntervalTimer mine(pool), other(pool);
  int fired = 0;
  mine.OnTimer = [&](int) { ++fired; };
  mine.SetInterval(100);
  mine.SetEnabled(true);
  // Unregistering through a timer that does not own the handle is ignored, so mine still fires
  // once by 1200.
  pool.Unregister(other, mine.Handle());
  Run(1200);
  EXPECT_EQ(fired, 1);
  // Firing with a handle other than the timer's own throws EOWToolsException, whose message the
  // try block checks.
  EXPECT_THROW(mine.Fire(mine.Handle() + 1), EOWToolsException);
  try {
    mine.Fire(mine.Handle() + 1);
  } catch (const EOWToolsException& e) {
    EXPECT_STREQ(e.what(), "Timer pool handles do not match");
  }
}

// After BeginShutdown, an enabled timer never fires, however far the clock runs.
TEST_F(Pool, NothingFiresAfterShutdownBegins) {
  TIntervalTimer timer(pool);
  int fired = 0;
  timer.OnTimer = [&](int) { ++fired; };
  timer.SetInterval(100);
  timer.SetEnabled(true);
  pool.BeginShutdown();
  Run(1500);
  EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace mv::test
