/*
 * Keeps the scroll origin and buffer bookkeeping of an unbounded window and pans it by dragging.
 * Size changes and too many dirty parts mark the whole buffer stale, while origin changes only
 * request a repaint so the painter can shift the buffer; TMindMapScroller turns press, move and
 * release into SetOrigin calls.
 */
#include "viewer/scroll_window.h"

#include <algorithm>

#include "base/rounding.h"

namespace mv {

void TInfiniteScrollWindow::SetClientSize(int width, int height) {
  width = width < 0 ? 0 : width;
  height = height < 0 ? 0 : height;
  // Negative sizes count as zero, and an unchanged size does nothing.
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  InvalidateBuffer();
  ClientSizeChanged();
}

void TInfiniteScrollWindow::SetOrigin(TIntPoint p) {
  if (p == m_origin) return;
  const TIntPoint allowed = ConstrainOrigin(p);
  // A constraint that keeps the origin where it is requests no repaint.
  if (allowed == m_origin) return;
  m_origin = allowed;
  RequestRepaint();
}

void TInfiniteScrollWindow::ScrollLines(TScrollAxis axis, TScrollCode code, int position) {
  const bool horizontal = axis == TScrollAxis::Horizontal;
  long long value = horizontal ? m_origin.x : m_origin.y;
  switch (code) {
    case TScrollCode::LineBack:
      value -= m_smallChange;
      break;
    case TScrollCode::LineForward:
      value += m_smallChange;
      break;
    case TScrollCode::PageBack:
      value -= m_largeChange;
      break;
    case TScrollCode::PageForward:
      value += m_largeChange;
      break;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack:
      value = position;
      break;
    default:
      return;
  }
  // The sum is saturated from long long, so x at INT_MAX - 5 plus a LineForward of 10 stops at
  // INT_MAX instead of wrapping.
  const int v = TIntPoint::Saturate(value);
  SetOrigin(horizontal ? TIntPoint{v, m_origin.y} : TIntPoint{m_origin.x, v});
}

void TInfiniteScrollWindow::InvalidateBuffer() {
  m_stale = true;
  m_dirty.clear();
  RequestRepaint();
}

void TInfiniteScrollWindow::InvalidateDrawingRect(const TIntRect& rect) {
  constexpr std::size_t kMaxDirtyRects = 16;
  // A stale buffer is repainted in full anyway; the seventeenth rectangle becomes a full
  // invalidation.
  if (m_stale || rect.width <= 0 || rect.height <= 0) return;
  if (m_dirty.size() >= kMaxDirtyRects) {
    InvalidateBuffer();
    return;
  }
  m_dirty.push_back(rect);
  RequestRepaint();
}

void TMindMapScroller::SetActive(bool value) {
  if (m_active == value) return;
  m_active = value;
  if (OnActiveChange) OnActiveChange(value);
}

void TMindMapScroller::Start(TIntPoint position, bool consumed) {
  Cancel();
  m_start = position;
  m_startX = static_cast<double>(m_window.Origin().x) + position.x;
  m_startY = static_cast<double>(m_window.Origin().y) + position.y;
  m_consumed = consumed;
  SetActive(true);
}

bool TMindMapScroller::Move(TIntPoint position) {
  if (!m_active) return false;
  if (!m_moved) {
    const long long dx = static_cast<long long>(position.x) - m_start.x;
    const long long dy = static_cast<long long>(position.y) - m_start.y;
    // A squared distance under 25 is the 5-pixel dead zone, skipped once m_moved is set.
    if (dx * dx + dy * dy < 25) return true;
  }
  m_moved = true;
  auto toInt = [](double v) { return static_cast<int>(RoundHalfEven(std::clamp(v, -1e9, 1e9))); };
  // Origin (100, 50) and start (20, 30) give drawing point (120, 80); the mouse at (30, 30) then
  // sets origin (90, 50).
  m_window.SetOrigin({toInt(m_startX - position.x), toInt(m_startY - position.y)});
  return true;
}

bool TMindMapScroller::End() {
  // This is read before Cancel clears both flags.
  const bool outcome = m_consumed ? m_active : m_moved;
  Cancel();
  return outcome;
}

void TMindMapScroller::Cancel() {
  m_moved = false;
  SetActive(false);
}

}  // namespace mv
