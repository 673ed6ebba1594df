#pragma once
// A window without scroll bars or fixed extent: an integer scroll origin, a buffer of the client
// area that is brought up to date before the window shows it, and a hook for a subclass to limit
// where the origin may go. Client pixel (cx, cy) shows drawing-space pixel (Origin.x + cx,
// Origin.y + cy). No toolkit: the widget that hosts it reports its size and shows the buffer when
// asked to (OnInvalidate).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace mv {

struct TIntPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
  // Sums saturate at the int range.
  friend TIntPoint operator+(TIntPoint a, TIntPoint b) {
    return {Saturate(static_cast<long long>(a.x) + b.x), Saturate(static_cast<long long>(a.y) + b.y)};
  }
  friend TIntPoint operator-(TIntPoint a, TIntPoint b) {
    return {Saturate(static_cast<long long>(a.x) - b.x), Saturate(static_cast<long long>(a.y) - b.y)};
  }
  static int Saturate(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
};

// A rectangle of whole pixels: left, top, width, height.
struct TIntRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TIntRect&, const TIntRect&) = default;
};

enum class TScrollAxis : std::uint8_t { Horizontal, Vertical };
enum class TScrollCode : std::uint8_t {
  LineBack,
  LineForward,
  PageBack,
  PageForward,
  ThumbPosition,
  ThumbTrack,
  Other
};

class TInfiniteScrollWindow {
 public:
  static constexpr int kInitialSize = 201;

  TInfiniteScrollWindow() = default;
  virtual ~TInfiniteScrollWindow() = default;
  TInfiniteScrollWindow(const TInfiniteScrollWindow&) = delete;
  TInfiniteScrollWindow& operator=(const TInfiniteScrollWindow&) = delete;

  int ClientWidth() const { return m_width; }
  int ClientHeight() const { return m_height; }
  // The host reports a new client size (pixels); the buffer is repainted in full.
  void SetClientSize(int width, int height);

  TIntPoint Origin() const { return m_origin; }
  // Nothing for the current origin; else Origin := ConstrainOrigin(p) and the buffer follows.
  void SetOrigin(TIntPoint p);
  void ScrollBy(TIntPoint delta) { SetOrigin(m_origin + delta); }
  // The commands of a scroll bar for one axis; the other coordinate is kept.
  void ScrollLines(TScrollAxis axis, TScrollCode code, int position);

  int LargeChange() const { return m_largeChange; }
  int SmallChange() const { return m_smallChange; }
  void SetLargeChange(int value) { m_largeChange = value < 1 ? 1 : value; }
  void SetSmallChange(int value) { m_smallChange = value < 1 ? 1 : value; }

  // The whole buffer must be repainted before the next paint.
  void InvalidateBuffer();
  // Only this part of the drawing space (pixels, independent of the origin) must be repainted;
  // many parts make it the whole buffer.
  void InvalidateDrawingRect(const TIntRect& rect);
  // The parts waiting to be repainted, in drawing-space pixels.
  const std::vector<TIntRect>& DirtyRects() const { return m_dirty; }
  // Whether the buffer must be repainted in full (an origin change alone only shifts it).
  bool BufferStale() const { return m_stale; }
  // The origin the buffer was last painted for; a buffer that is not stale but painted for
  // another origin is shifted and only the uncovered strips are painted.
  TIntPoint BufferOrigin() const { return m_bufferOrigin; }
  // Whether the buffer shows the current state exactly.
  bool BufferValid() const { return !m_stale && m_bufferOrigin == m_origin && m_dirty.empty(); }
  // Called by whoever repainted the buffer for the current origin.
  void BufferRefreshed() {
    m_stale = false;
    m_bufferOrigin = m_origin;
    m_dirty.clear();
  }

  // Asks the host to show the buffer again (after bringing it up to date).
  std::function<void()> OnInvalidate;

 protected:
  // The origin allowed for a desired one; the base allows every origin.
  virtual TIntPoint ConstrainOrigin(TIntPoint desired) { return desired; }
  // After a change of the client size (the buffer is already marked stale).
  virtual void ClientSizeChanged() {}
  void RequestRepaint() {
    if (OnInvalidate) OnInvalidate();
  }

 private:
  int m_width = kInitialSize;
  int m_height = kInitialSize;
  TIntPoint m_origin;
  TIntPoint m_bufferOrigin;
  bool m_stale = true;
  std::vector<TIntRect> m_dirty;
  int m_largeChange = 100;
  int m_smallChange = 10;
};

// Drag to pan: the drawing-space point under the mouse when the drag started stays under the
// mouse. Nothing scrolls until the mouse has moved 5 pixels from where it was pressed.
class TMindMapScroller {
 public:
  explicit TMindMapScroller(TInfiniteScrollWindow& window) : m_window(window) {}

  // Cancels a previous pan and starts one at the client position. A consumed pan is one that
  // started on an element (the press did something already).
  void Start(TIntPoint position, bool consumed);
  // False when no pan is active; true otherwise, also while the mouse is still within 5 pixels.
  bool Move(TIntPoint position);
  // A consumed pan answers whether it was active, another whether the mouse moved; then cancels.
  bool End();
  void Cancel();
  bool Active() const { return m_active; }
  bool Moved() const { return m_moved; }

  // Raised on every change of the active flag.
  std::function<void(bool active)> OnActiveChange;

 private:
  void SetActive(bool value);

  TInfiniteScrollWindow& m_window;
  TIntPoint m_start;
  double m_startX = 0;  // drawing-space point under the start position
  double m_startY = 0;
  bool m_active = false;
  bool m_moved = false;
  bool m_consumed = false;
};

}  // namespace mv
