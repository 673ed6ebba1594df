#include "draw/cairo_objects.h"

namespace mv {

ECairoException::ECairoException(cairo_status_t status)
    : EOWToolsException(cairo_status_to_string(status)), m_status(status) {}

void CheckCairoStatus(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw ECairoException(status);
}

void QuadCurveTo(cairo_t* cr, double cx, double cy, double x, double y) {
  double x0 = 0;
  double y0 = 0;
  cairo_get_current_point(cr, &x0, &y0);
  // The cubic with control points P0 + 2/3 (C - P0) and E + 2/3 (C - E) traces the same curve.
  cairo_curve_to(cr, x0 / 3 + 2 * cx / 3, y0 / 3 + 2 * cy / 3, x / 3 + 2 * cx / 3, y / 3 + 2 * cy / 3, x, y);
}

void SetSourceColor(cairo_t* cr, TColor color, double alpha) {
  // cairo_set_source_rgb is this with an alpha of 1; cairo keeps the alpha within 0..1.
  cairo_set_source_rgba(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0, alpha);
}

}  // namespace mv
