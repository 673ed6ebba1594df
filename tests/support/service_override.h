#pragma once
// Overrides one process-wide service (a MapServices() hook) for the life of the guard. The old
// value comes back on every way out of the test, a failed assertion included, so that the tests
// after it find the set-up they expect.
#include <utility>

namespace mv::test {

template <typename T>
class TServiceOverride {
 public:
  // Keeps the slot's value to put back; the test may change the slot meanwhile.
  explicit TServiceOverride(T& slot) : m_slot(slot), m_saved(slot) {}
  TServiceOverride(T& slot, T value) : m_slot(slot), m_saved(std::exchange(slot, std::move(value))) {}
  ~TServiceOverride() { m_slot = std::move(m_saved); }
  TServiceOverride(const TServiceOverride&) = delete;
  TServiceOverride& operator=(const TServiceOverride&) = delete;

  // The value the slot had before.
  const T& Saved() const { return m_saved; }

 private:
  T& m_slot;
  T m_saved;
};

}  // namespace mv::test
