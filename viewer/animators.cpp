/*
 * Keeps one optional due time per tick timer on the injected clock. TAnimator runs its timer every
 * 25 ms, turns the time since Start into a fraction of Duration, eases it, and passes each changed
 * value to ProgressChanged. TScrollAnimator moves the window origin from the origin saved by
 * AnimateBy by that fraction of its delta.
 */
#include "viewer/animators.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/rounding.h"
#include "viewer/scroll_window.h"

namespace mv {

void TTickTimer::SetEnabled(bool value) {
  if (!value) {
    m_due.reset();
  } else if (!m_due) {
    // A negative Interval counts as 0, so the first tick is due at once.
    m_due = m_clock.NowMs() + static_cast<std::uint64_t>(std::max(0, Interval));
  }
}

void TTickTimer::Tick() {
  if (!m_due) return;
  const std::uint64_t start = m_clock.NowMs();
  // A tick before the due time does nothing; with due 1000 and now 990 it returns.
  if (start < *m_due) return;
  // The next wait counts from the start of this callback; a callback may disable the timer.
  m_due = start + static_cast<std::uint64_t>(std::max(0, Interval));
  if (OnTimer) OnTimer();
}

std::optional<double> EaseProgress(std::uint8_t easingType, double t) {
  switch (easingType) {
    case etLinear:
      return t;
    case etSineInOut:
      return (1 - std::cos(std::numbers::pi * t)) / 2;
    case etQuadInOut:
      // At t = 0.75 this gives (4 - 1.5) * 0.75 - 1 = 0.875.
      return t < 0.5 ? 2 * t * t : (4 - 2 * t) * t - 1;
    case etCubicInOut:
      return t < 0.5 ? 4 * t * t * t : (2 * t - 2) * (2 * t - 2) * (t - 1) + 1;
    case etSmoothStep:
      return t * t * (3 - 2 * t);
    default:
      return std::nullopt;
  }
}

TAnimator::TAnimator(const IViewerClock& clock) : m_clock(clock), m_timer(clock) {
  m_timer.Interval = kTickIntervalMs;
  m_timer.OnTimer = [this] { Tick(); };
}

void TAnimator::Start() {
  // An existing start is kept, so Start while running continues the elapsed time.
  if (!m_stopwatchStart) m_stopwatchStart = m_clock.NowMs();
  m_progress = 0;
  m_timer.SetEnabled(true);
  m_running = true;
}

void TAnimator::Stop() {
  m_timer.SetEnabled(false);
  m_stopwatchStart.reset();
  m_progress = 0;
  m_running = false;
}

void TAnimator::SetProgress(double p) {
  if (p == m_progress) return;  // a NaN on either side never compares equal
  m_progress = p;
  ProgressChanged(p);
}

void TAnimator::Tick() {
  if (!m_running || !m_stopwatchStart) return;
  const std::uint64_t now = m_clock.NowMs();
  // A clock that went back counts as no time elapsed.
  const std::uint64_t elapsed = now > *m_stopwatchStart ? now - *m_stopwatchStart : 0;
  if (elapsed == 0) return;
  // With Duration 350 and elapsed 175, t is 0.5. A Duration of 0 never divides here: any elapsed
  // time of at least 1 goes straight to the end.
  if (elapsed < Duration) {
    const std::optional<double> p = EaseProgress(EasingType, static_cast<double>(elapsed) / Duration);
    if (p) SetProgress(*p);
    return;
  }
  // Progress 1 is reported before Stop, which sets the progress back to 0 without notice.
  SetProgress(1);
  Stop();
}

void TScrollAnimator::AnimateBy(TIntPoint delta) {
  // Stop clears the stopwatch, so the new run counts from now.
  Stop();
  m_delta = delta;
  m_startOrigin = m_window.Origin();
  Start();
}

void TScrollAnimator::ProgressChanged(double p) {
  auto at = [p](int start, int delta) {
    // The clamp keeps the value within int range; with start 100, delta 40 and p 0.5 this gives
    // 120. A NaN progress leaves the start coordinate.
    const double v = RoundHalfEven(std::clamp(start + delta * p, -1e9, 1e9));
    return std::isnan(v) ? start : static_cast<int>(v);
  };
  m_window.SetOrigin({at(m_startOrigin.x, m_delta.x), at(m_startOrigin.y, m_delta.y)});
}

}  // namespace mv
