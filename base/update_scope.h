#pragma once
// An update bracket that closes on every path: BeginUpdate when the scope starts, EndUpdate when
// it ends, also when an exception leaves it. Works with anything that has BeginUpdate/EndUpdate
// (documents, element styles, sheets).
#include <exception>

namespace mv {

template <typename T>
class TUpdateScope {
 public:
  explicit TUpdateScope(T& target) : m_target(target), m_uncaught(std::uncaught_exceptions()) {
    m_target.BeginUpdate();
  }
  // Closing the bracket delivers notifications, which may raise. While an exception is already
  // on its way out that one is the error to report, so a second one from delivering is dropped;
  // otherwise it reaches the caller.
  ~TUpdateScope() noexcept(false) {
    if (std::uncaught_exceptions() > m_uncaught) {
      try {
        m_target.EndUpdate();
      } catch (...) {
      }
    } else {
      m_target.EndUpdate();
    }
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  T& m_target;
  int m_uncaught;
};

}  // namespace mv
