#pragma once
// Input as the viewer sees it: plain event records that any toolkit can fill, and the clock the
// viewer's timers read. Positions are client pixels.
#include <cstdint>

#include "viewer/scroll_window.h"

namespace mv {

enum class TMouseButton : std::uint8_t { Left, Right, Middle };

// Modifier keys held with an event.
using TShiftState = std::uint8_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssCtrl = 2;
inline constexpr TShiftState ssAlt = 4;

struct TMouseEvent {
  TIntPoint position;
  TMouseButton button = TMouseButton::Left;
  TShiftState shift = 0;
  // The press is the second press of a double click.
  bool doubleClick = false;
};

struct TWheelEvent {
  TIntPoint position;
  // Notches turned: positive away from the user (wheel up), negative towards the user.
  int notches = 0;
  TShiftState shift = 0;
};

enum class TViewerKey : std::uint8_t { Escape, PageUp, PageDown, Home, End, Left, Up, Right, Down, Other };

struct TKeyEvent {
  TViewerKey key = TViewerKey::Other;
  TShiftState shift = 0;
};

// Milliseconds from any fixed start; never goes backwards.
class IViewerClock {
 public:
  virtual ~IViewerClock() = default;
  virtual std::uint64_t NowMs() const = 0;
};

// The cursor the viewer asks for over what is under the mouse.
enum class TViewerCursor : std::uint8_t {
  Default,  // the viewer's own arrow (screen cursor 11)
  Arrow,
  Hand,
};

}  // namespace mv
