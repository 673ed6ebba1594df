#pragma once
// Many logical timers served by one host timer of 100 ms: a pool timer fires between its interval
// and its interval + 100 ms after it started, so intervals below 100 ms behave as 100 ms. The pool
// reads an injected clock; the host calls PoolTick whenever NextDue has come.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "viewer/viewer_input.h"

namespace mv {

class TTimerPoolComponent;

enum class TPoolTimerKind : std::uint8_t { Interval, OneShot };

struct TPoolTimer {
  int handle = 0;
  int interval = 0;             // ms
  std::uint64_t startTick = 0;  // clock ms when last started
  bool running = false;
  bool dead = false;  // removed at the next pool tick
  TPoolTimerKind kind = TPoolTimerKind::Interval;
  TTimerPoolComponent* owner = nullptr;
};

class TTimerPool {
 public:
  static constexpr int kPoolIntervalMs = 100;
  static constexpr int kFirstHandle = 10000 - 1;

  explicit TTimerPool(const IViewerClock& clock) : m_clock(clock) {}
  TTimerPool(const TTimerPool&) = delete;
  TTimerPool& operator=(const TTimerPool&) = delete;

  // Adds a running pool timer for the component and answers its handle.
  int Register(int interval, TTimerPoolComponent& component, TPoolTimerKind kind);
  // Stops and marks dead the timer of that handle, only when it belongs to the component.
  void Unregister(const TTimerPoolComponent& component, int handle);
  // Checks every timer, from the last to the first; dead ones are removed.
  void PoolTick();
  // When the host timer fires next; none before the first registration.
  std::optional<std::uint64_t> NextDue() const { return m_nextPoolTick; }
  // Once set, nothing fires any more.
  void BeginShutdown() { m_shuttingDown = true; }
  std::size_t Count() const { return m_timers.size(); }

 private:
  int NextHandle() const;
  bool Due(const TPoolTimer& timer, std::uint64_t now) const;

  const IViewerClock& m_clock;
  std::vector<std::unique_ptr<TPoolTimer>> m_timers;  // sorted by handle
  std::optional<std::uint64_t> m_nextPoolTick;
  bool m_shuttingDown = false;
};

// A timer of a control, served by the pool. Disabled and with an interval of 1000 ms when made.
class TTimerPoolComponent {
 public:
  explicit TTimerPoolComponent(TTimerPool& pool) : m_pool(pool) {}
  virtual ~TTimerPoolComponent();
  TTimerPoolComponent(const TTimerPoolComponent&) = delete;
  TTimerPoolComponent& operator=(const TTimerPoolComponent&) = delete;

  bool Enabled() const { return m_enabled; }
  int Interval() const { return m_interval; }
  int Handle() const { return m_handle; }
  virtual void SetEnabled(bool value);
  void SetInterval(int ms);
  std::function<void(int handle)> OnTimer;

  // Called by the pool when the timer of the handle is due.
  void Fire(int handle);

 protected:
  virtual TPoolTimerKind Kind() const = 0;
  // Stops a registered timer and registers a new one when enabled: the countdown starts anew.
  void Reregister();

 private:
  TTimerPool& m_pool;
  bool m_enabled = false;
  int m_interval = 1000;
  int m_handle = -1;
};

class TIntervalTimer final : public TTimerPoolComponent {
 public:
  using TTimerPoolComponent::TTimerPoolComponent;

 protected:
  TPoolTimerKind Kind() const override { return TPoolTimerKind::Interval; }
};

class TOneShotTimer final : public TTimerPoolComponent {
 public:
  using TTimerPoolComponent::TTimerPoolComponent;
  // Enabling always registers anew, so enabling a running one-shot timer restarts its countdown.
  void SetEnabled(bool value) override;

 protected:
  TPoolTimerKind Kind() const override { return TPoolTimerKind::OneShot; }
};

}  // namespace mv
