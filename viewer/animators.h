#pragma once
// Scroll animation on an injected clock. A tick timer stands in for the worker-thread timer of a
// desktop toolkit: the host calls Tick when NextDue has come (it asks the viewer for the earliest
// due time of all its timers), so ticks follow each other every Interval milliseconds measured
// from the start of one callback to the start of the next, and a slow callback shortens the next
// wait instead of lengthening the animation. Everything runs on the user-interface thread.
#include <cstdint>
#include <functional>
#include <optional>

#include "viewer/viewer_input.h"

namespace mv {

class TInfiniteScrollWindow;

// A repeating timer served by the host's tick source.
class TTickTimer {
 public:
  explicit TTickTimer(const IViewerClock& clock) : m_clock(clock) {}

  // Milliseconds from the start of one callback to the start of the next.
  int Interval = 1000;
  std::function<void()> OnTimer;

  // Enabling a stopped timer starts the first wait now; enabling a running one changes nothing.
  void SetEnabled(bool value);
  bool Enabled() const { return m_due.has_value(); }
  // When the next callback is due (clock milliseconds); none while disabled.
  std::optional<std::uint64_t> NextDue() const { return m_due; }
  // Runs the callback when it is due by the clock, and sets the next due time from the moment the
  // callback started.
  void Tick();

 private:
  const IViewerClock& m_clock;
  std::optional<std::uint64_t> m_due;
};

// Easing curves of an animator.
inline constexpr std::uint8_t etLinear = 0;
inline constexpr std::uint8_t etSineInOut = 1;
inline constexpr std::uint8_t etQuadInOut = 2;
inline constexpr std::uint8_t etCubicInOut = 3;
inline constexpr std::uint8_t etSmoothStep = 4;
// The eased progress of a fraction t (0 < t < 1); none for an unknown easing type.
std::optional<double> EaseProgress(std::uint8_t easingType, double t);

// Turns elapsed time into an eased progress between 0 and 1, ticked every 25 ms.
class TAnimator {
 public:
  static constexpr int kTickIntervalMs = 25;
  static constexpr std::uint32_t kDefaultDurationMs = 350;

  explicit TAnimator(const IViewerClock& clock);
  virtual ~TAnimator() = default;
  TAnimator(const TAnimator&) = delete;
  TAnimator& operator=(const TAnimator&) = delete;

  std::uint8_t EasingType = etSmoothStep;
  std::uint32_t Duration = kDefaultDurationMs;
  double Progress() const { return m_progress; }
  bool Running() const { return m_running; }

  // Starts the stopwatch (a running one keeps running), progress back to 0 without notice.
  void Start();
  // Stops the timer and resets the stopwatch; progress back to 0 without notice.
  void Stop();
  // Stores and reports a progress that differs from the last one (a NaN always differs).
  void SetProgress(double p);
  // One animation step: the eased progress of the elapsed time, or 1 and the end.
  void Tick();
  TTickTimer& Timer() { return m_timer; }
  const TTickTimer& Timer() const { return m_timer; }

 protected:
  virtual void ProgressChanged(double /*progress*/) {}

 private:
  const IViewerClock& m_clock;
  TTickTimer m_timer;
  std::optional<std::uint64_t> m_stopwatchStart;
  double m_progress = 0;
  bool m_running = false;
};

// Moves a window's origin smoothly by a pixel delta.
class TScrollAnimator final : public TAnimator {
 public:
  TScrollAnimator(const IViewerClock& clock, TInfiniteScrollWindow& window) : TAnimator(clock), m_window(window) {}

  // Stops a running animation and starts a new one from wherever the view is now.
  void AnimateBy(TIntPoint delta);
  TIntPoint Delta() const { return m_delta; }
  TIntPoint StartOrigin() const { return m_startOrigin; }

 protected:
  void ProgressChanged(double progress) override;

 private:
  TInfiniteScrollWindow& m_window;
  TIntPoint m_delta;
  TIntPoint m_startOrigin;
};

}  // namespace mv
