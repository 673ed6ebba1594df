#pragma once
// Small drawing steps that the topic painter's files share (internal to painter/).
#include <cairo.h>

#include <numbers>

#include "base/types.h"
#include "draw/cairo_objects.h"

namespace mv {

// The color itself when it is one, else black or white, whichever stands out on the background.
inline TColor RealOr(TColor color, bool darkBackground) {
  if (IsRealColor(color)) return color;
  return darkBackground ? clWhite : clBlack;
}

// A circle as a closed sub-path of the current path.
inline void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
}

// Fills the current path in one color and strokes it in another, `width` wide.
inline void FillAndStroke(cairo_t* cr, TColor fill, TColor stroke, double width) {
  SetSourceColor(cr, fill);
  cairo_fill_preserve(cr);
  SetSourceColor(cr, stroke);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace mv
