/*
 * Each thread's current token lives in a thread-local slot; a scope swaps its token in and puts
 * the previous one back.
 */
#include "base/cancel_token.h"

#include <exception>

namespace mv {
namespace {

TCancelToken& ThreadToken() {
  thread_local TCancelToken token;
  return token;
}

}  // namespace

TCancelScope::TCancelScope(TCancelToken token) : m_previous(ThreadToken()) { ThreadToken() = token; }

TCancelScope::~TCancelScope() { ThreadToken() = m_previous; }

void CancelPoint() {
  thread_local std::uint32_t steps = 0;
  // The counter is never reset, so steps carry over across loops and scopes on the same thread.
  if (++steps % kCancelInterval == 0) CheckCancelled();
}

void CheckCancelled() {
  if (ThreadToken().Cancelled() && std::uncaught_exceptions() == 0) throw ELoadCancelled();
}

}  // namespace mv
