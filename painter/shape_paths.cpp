#include "painter/shape_paths.h"

#include <numbers>

#include "layout/cloud_shape.h"

namespace mv {

void AddEllipsePath(cairo_t* cr, const TFloatRect& r) {
  // A unit circle scaled to the rectangle: a scale by zero would put the context in an error state.
  if (!(r.width > 0) || !(r.height > 0)) return;
  cairo_save(cr);
  cairo_translate(cr, r.left + r.width / 2, r.top + r.height / 2);
  cairo_scale(cr, r.width / 2, r.height / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void AddCloudPath(cairo_t* cr, const TFloatRect& r) {
  const TCloudPoints& p = CloudShapePoints();
  const double cx = r.left + r.width / 2;
  const double cy = r.top + r.height / 2;
  const auto at = [&](std::size_t i) { return TFloatPoint{cx + r.width * p[i].x, cy + r.height * p[i].y}; };
  const TFloatPoint start = at(0);
  cairo_move_to(cr, start.x, start.y);
  for (std::size_t i = 1; i + 2 < p.size(); i += 3) {
    const TFloatPoint c1 = at(i), c2 = at(i + 1), end = at(i + 2);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
  }
  cairo_close_path(cr);
}

}  // namespace mv
