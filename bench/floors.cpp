/*
 * Supplies the baselines that benchmarks are compared against: a per-thread CPU clock, a walk that
 * gathers the visible topics touching a rectangle, a plain cairo painting of those topics, and
 * text measurement through one pango layout. TopicsIn produces the list that PaintViewportFloor
 * draws. TBarePango creates its surface, context and layout once and reuses the layout for every
 * text it measures.
 */
#include "bench/floors.h"

#include <pango/pangocairo.h>
#include <time.h>

#include <cmath>
#include <numbers>
#include <string>

#include "draw/cairo_objects.h"
#include "draw/pango_objects.h"
#include "styles/manager/style_manager.h"

namespace mv::bench {

namespace {

// The comparisons are inclusive, so a rectangle whose Right() equals the other's left still meets
// it. Shapes that touch only at an edge or a corner are therefore kept.
bool Meets(const TFloatRect& a, const TFloatRect& b) {
  return a.left <= b.Right() && a.Right() >= b.left && a.top <= b.Bottom() && a.Bottom() >= b.top;
}

void RoundedRect(cairo_t* cr, const TFloatRect& r, double radius) {
  constexpr double pi = std::numbers::pi;
  const double x = r.left, y = r.top, w = r.width, h = r.height;
  // The new sub-path stops the first arc from being joined by a line to any current point, so each
  // topic's outline stays closed and separate.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + radius, y + radius, radius, pi, 1.5 * pi);
  cairo_arc(cr, x + w - radius, y + radius, radius, 1.5 * pi, 2 * pi);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, 0.5 * pi);
  cairo_arc(cr, x + radius, y + h - radius, radius, 0.5 * pi, pi);
  cairo_close_path(cr);
}

}  // namespace

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::vector<const TMindMapNode*> TopicsIn(const TMindMap& map, const TFloatRect& r) {
  std::vector<const TMindMapNode*> found;
  // The themes are pushed in reverse, so the first theme is popped first; children are pushed the
  // same way, which yields document pre-order.
  std::vector<const TMindMapNode*> stack(map.CentralThemes().rbegin(), map.CentralThemes().rend());
  while (!stack.empty()) {
    const TMindMapNode* t = stack.back();
    stack.pop_back();
    // A hidden topic is dropped together with its whole subtree, while a collapsed topic can still
    // be found but its children are never walked.
    if (!t->Visible()) continue;
    if (Meets(t->GetBounds(), r)) found.push_back(t);
    if (t->Collapsed()) continue;
    stack.insert(stack.end(), t->Children().rbegin(), t->Children().rend());
  }
  return found;
}

void PaintViewportFloor(cairo_surface_t* surface, const std::vector<const TMindMapNode*>& topics,
                        const cairo_matrix_t& matrix) {
  ICairoContext cr = ICairoContext::Adopt(cairo_create(surface));
  // The white fill comes before the transform, so it covers the whole surface in pixels whatever
  // the matrix is.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_transform(cr.get(), &matrix);
  IPangoLayout layout = CreateLayout(cr.get());
  pango_layout_set_font_description(layout.get(), StyleManager().SubBranchData().FontDescription());
  cairo_set_line_width(cr.get(), 1.5);
  for (const TMindMapNode* t : topics) {
    const TFloatRect r = t->GetBounds();
    // The radius of 7 and the text offsets of 8 and 6 are in map units, because they are drawn
    // after the transform.
    RoundedRect(cr.get(), r, 7);
    cairo_set_source_rgb(cr.get(), 0.9, 0.95, 1.0);
    // fill_preserve keeps the outline so the stroke that follows draws the same path.
    cairo_fill_preserve(cr.get());
    cairo_set_source_rgb(cr.get(), 0.2, 0.4, 0.7);
    cairo_stroke(cr.get());
    const std::string& text = t->PlainText();
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
    cairo_move_to(cr.get(), r.left + 8, r.top + 6);
    pango_cairo_show_layout(cr.get(), layout.get());
    // Clears the path and current point so the next rectangle starts from nothing.
    cairo_new_path(cr.get());
  }
  cairo_surface_flush(surface);
}

// The 8 x 8 surface only gives the context and layout a target and is never drawn on. The members
// are initialised in declaration order: surface, context, then layout.
TBarePango::TBarePango()
    : m_surface(ICairoSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8))),
      m_cr(ICairoContext::Adopt(cairo_create(m_surface.get()))),
      m_layout(CreateLayout(m_cr.get())) {
  pango_layout_set_font_description(m_layout.get(), StyleManager().SubBranchData().FontDescription());
}

double TBarePango::MeasureAll(const std::vector<std::string>& texts) {
  double sum = 0;
  for (const std::string& text : texts) {
    pango_layout_set_text(m_layout.get(), text.data(), static_cast<int>(text.size()));
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout.get(), &ink, &logical);
    // Only the logical width counts; the ink rectangle is fetched and ignored.
    sum += logical.width;
  }
  return sum;
}

}  // namespace mv::bench
