/*
 * Draws one arrow head with cairo at a line's exit point. The direction is normalised, and a size
 * factor derived from s0 scales a shape built from the tip, a base 7 units behind it and a side
 * offset 5 units across. The path is then filled, stroked or both.
 */
#include "painter/arrow_heads.h"

#include <cmath>
#include <numbers>

#include "draw/cairo_objects.h"
#include "painter/line_geometry.h"

namespace mv {

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

void PaintArrowHead(cairo_t* cr, TArrowStyle kind, const TExitPoint& at, double s0, TColor color, double alpha,
                    TColor background) {
  const double length = Length(at.direction);
  // A zero, NaN or infinite direction gives no usable unit vector, so nothing is drawn.
  if (kind == asNone || !(length > 0) || !std::isfinite(length)) return;
  const TFloatPoint u = Scale(at.direction, 1 / length);
  double s = 1;
  double lineWidth = 2;
  if (s0 > 1) {
    // Heads grow at a quarter of the rate of s0 above 1. For example, s0 = 5 gives s = 2 and a
    // line width of 2 * (1 + 1/8) = 2.25, while any s0 up to 1 keeps s = 1 and width 2.
    s = 1 + (s0 - 1) / 4;
    lineWidth = 2 * (1 + (s - 1) / 8);
  }
  const TFloatPoint tip = at.point;
  const TFloatPoint base = Sub(tip, Scale(u, 7 * s));
  // u turned a quarter turn: the head is 10 * s wide.
  const TFloatPoint side = Scale(TFloatPoint{-u.y, u.x}, 5 * s);
  enum class TArrowFill { None, Line, Background } fill = TArrowFill::None;
  cairo_new_path(cr);
  switch (kind) {
    case asSingleArrow:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      break;
    case asFilledArrow:
    case asOpenArrow:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      cairo_close_path(cr);
      fill = kind == asFilledArrow ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asInhibit:
      MoveTo(cr, Add(base, Scale(side, 1.5)));
      LineTo(cr, Sub(base, Scale(side, 1.5)));
      break;
    case asOpenCircle:
    case asFilledCircle:
      // Centred 7 * s behind the tip with radius 5 * s, so the circle stops 2 * s short of the
      // tip.
      cairo_arc(cr, base.x, base.y, 5 * s, 0, 2 * kPi);
      cairo_close_path(cr);
      fill = kind == asFilledCircle ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asOpenDiamond:
    case asFilledDiamond:
      MoveTo(cr, Add(base, side));
      LineTo(cr, tip);
      LineTo(cr, Sub(base, side));
      // The rear corner is 14 * s behind the tip, the tip mirrored about the base.
      LineTo(cr, Sub(tip, Scale(u, 14 * s)));
      cairo_close_path(cr);
      fill = kind == asFilledDiamond ? TArrowFill::Line : TArrowFill::Background;
      break;
    case asNone:
      return;
  }
  cairo_set_line_width(cr, lineWidth);
  // Open heads are first filled with the background so the line under them does not show.
  // fill_preserve keeps the path for the stroke that follows.
  if (fill == TArrowFill::Background) {
    SetSourceColor(cr, background);
    cairo_fill_preserve(cr);
  }
  SetSourceColor(cr, color, alpha);
  if (fill == TArrowFill::Line) cairo_fill_preserve(cr);
  cairo_stroke(cr);
}

}  // namespace mv
