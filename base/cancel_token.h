#pragma once
// Stopping long work early: opening a large document on a worker thread is abandoned when the user
// opens another one or closes the window. The work's long loops (measuring every topic, the layout
// passes) look at the flag every few hundred topics and leave by ELoadCancelled; whoever started
// the work catches it and drops everything half-built.
#include <atomic>
#include <cstdint>

namespace mv {

// Raised by CheckCancelled. It is deliberately not an error (no std::exception): handlers that
// turn errors into messages let it through, and nothing reports it.
class ELoadCancelled {};

// A read-only view of a cancel flag that someone else sets (from any thread).
class TCancelToken {
 public:
  TCancelToken() = default;
  explicit TCancelToken(const std::atomic<bool>* flag) : m_flag(flag) {}

  bool Cancelled() const noexcept { return m_flag != nullptr && m_flag->load(std::memory_order_relaxed); }

 private:
  const std::atomic<bool>* m_flag = nullptr;
};

// Makes the token the one the calling thread's long loops check, for as long as the scope lives
// (the previous one comes back afterwards). Without a scope nothing is ever cancelled.
class TCancelScope {
 public:
  explicit TCancelScope(TCancelToken token);
  ~TCancelScope();
  TCancelScope(const TCancelScope&) = delete;
  TCancelScope& operator=(const TCancelScope&) = delete;

 private:
  TCancelToken m_previous;
};

// Raises ELoadCancelled when the calling thread's token is set. Never raises while an exception is
// already leaving (a check reached from a destructor then lets the work finish instead).
void CheckCancelled();

// One step (one topic) of a long loop: CheckCancelled once every kCancelInterval steps of the
// calling thread, counted over all loops, so that many short loops (a layouter per small branch)
// add up like one long one.
inline constexpr std::uint32_t kCancelInterval = 256;
void CancelPoint();

}  // namespace mv
