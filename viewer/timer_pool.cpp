/*
 * Runs many logical timers from one host tick. Components register with the pool when enabled and
 * get a handle. Each PoolTick fires the due timers through their owner's Fire, which checks the
 * handle and calls OnTimer. Unregistering only marks a timer dead, and the next PoolTick erases
 * dead timers, so a handler may stop timers while the pool walks its list.
 */
#include "viewer/timer_pool.h"

#include <algorithm>

#include "base/exceptions.h"

namespace mv {

int TTimerPool::NextHandle() const {
  if (m_timers.empty()) return kFirstHandle;
  const int smallest = std::min(32000, m_timers.front()->handle);
  const int largest = std::max(0, m_timers.back()->handle);
  // Handles count down from 9999: with timers 9998 and 9999 the next is 9997, and once the
  // smallest reaches 0, new handles go above the largest.
  return smallest > 0 ? smallest - 1 : largest + 1;
}

int TTimerPool::Register(int interval, TTimerPoolComponent& component, TPoolTimerKind kind) {
  const std::uint64_t now = m_clock.NowMs();
  // Only the first registration starts the pool tick schedule.
  if (!m_nextPoolTick) m_nextPoolTick = now + kPoolIntervalMs;
  auto timer = std::make_unique<TPoolTimer>();
  timer->handle = NextHandle();
  timer->interval = interval;
  timer->startTick = now;
  timer->running = true;
  timer->kind = kind;
  timer->owner = &component;
  const int handle = timer->handle;
  const auto at = std::lower_bound(m_timers.begin(), m_timers.end(), handle,
                                   [](const std::unique_ptr<TPoolTimer>& t, int h) { return t->handle < h; });
  m_timers.insert(at, std::move(timer));
  return handle;
}

void TTimerPool::Unregister(const TTimerPoolComponent& component, int handle) {
  const auto at = std::lower_bound(m_timers.begin(), m_timers.end(), handle,
                                   [](const std::unique_ptr<TPoolTimer>& t, int h) { return t->handle < h; });
  // The owner check keeps a component from stopping a timer whose handle belongs to another.
  if (at == m_timers.end() || (*at)->handle != handle || (*at)->owner != &component) return;
  (*at)->running = false;
  (*at)->dead = true;
}

bool TTimerPool::Due(const TPoolTimer& timer, std::uint64_t now) const {
  if (!timer.running) return false;
  const std::uint64_t elapsed = now >= timer.startTick ? now - timer.startTick : 0;
  // Strictly more than the interval must have passed; a negative interval counts as 0, and a clock
  // behind the start counts as no time.
  return elapsed > static_cast<std::uint64_t>(std::max(0, timer.interval));
}

void TTimerPool::PoolTick() {
  const std::uint64_t now = m_clock.NowMs();
  if (m_nextPoolTick) m_nextPoolTick = now + kPoolIntervalMs;
  std::size_t i = m_timers.size();
  while (i > 0) {
    // A handler may register or unregister timers: the position is checked against the list anew.
    if (i > m_timers.size()) i = m_timers.size();
    if (i == 0) break;
    // Walking backwards means erasing at i leaves the positions still to visit unchanged.
    --i;
    TPoolTimer& timer = *m_timers[i];
    if (timer.dead) {
      m_timers.erase(m_timers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (m_shuttingDown || !Due(timer, now)) continue;
    const int handle = timer.handle;
    TTimerPoolComponent* owner = timer.owner;
    if (timer.kind == TPoolTimerKind::Interval) {
      // An interval timer restarts from now before its handler runs.
      timer.startTick = now;
      owner->Fire(handle);
    } else {
      // A one-shot timer stops before firing, so it cannot fire twice.
      timer.running = false;
      // Marked dead afterwards also when the handler fails; found again by handle, since the
      // handler may have changed the list.
      auto markDead = [this, handle] {
        for (auto& t : m_timers)
          if (t->handle == handle) t->dead = true;
      };
      try {
        owner->Fire(handle);
      } catch (...) {
        markDead();
        throw;
      }
      markDead();
    }
  }
}

TTimerPoolComponent::~TTimerPoolComponent() {
  if (m_handle >= 0) m_pool.Unregister(*this, m_handle);
}

void TTimerPoolComponent::Reregister() {
  if (m_handle >= 0) m_pool.Unregister(*this, m_handle);
  m_handle = -1;
  if (m_enabled) m_handle = m_pool.Register(m_interval, *this, Kind());
}

void TTimerPoolComponent::SetEnabled(bool value) {
  if (value == m_enabled) return;
  m_enabled = value;
  Reregister();
}

void TTimerPoolComponent::SetInterval(int ms) {
  if (ms == m_interval) return;
  m_interval = ms;
  Reregister();
}

void TTimerPoolComponent::Fire(int handle) {
  // A mismatch throws; for a one-shot timer, PoolTick still marks it dead and rethrows.
  if (handle != m_handle) throw EOWToolsException("Timer pool handles do not match");
  if (OnTimer) OnTimer(handle);
}

void TOneShotTimer::SetEnabled(bool value) {
  if (!value) {
    TTimerPoolComponent::SetEnabled(false);
    return;
  }
  if (!Enabled()) {
    TTimerPoolComponent::SetEnabled(true);
  } else {
    // The base SetEnabled returns early when already enabled, so a fresh registration is forced
    // here.
    Reregister();
  }
}

}  // namespace mv
