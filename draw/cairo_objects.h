#pragma once
// Ownership of cairo handles and the few additions the program makes to cairo: the error
// exception, the quadratic curve and the source from a color. Drawing operations are cairo's own
// functions, called on `get()` of these references.
#include <cairo.h>

#include "base/exceptions.h"
#include "base/types.h"
#include "draw/counted_ref.h"

namespace mv {

struct TCairoContextTraits {
  static void Ref(cairo_t* cr) noexcept { cairo_reference(cr); }
  static void Unref(cairo_t* cr) noexcept { cairo_destroy(cr); }
};
struct TCairoSurfaceTraits {
  static void Ref(cairo_surface_t* surface) noexcept { cairo_surface_reference(surface); }
  static void Unref(cairo_surface_t* surface) noexcept { cairo_surface_destroy(surface); }
};
struct TCairoPatternTraits {
  static void Ref(cairo_pattern_t* pattern) noexcept { cairo_pattern_reference(pattern); }
  static void Unref(cairo_pattern_t* pattern) noexcept { cairo_pattern_destroy(pattern); }
};

// A cairo drawing context; pango-cairo operations take the same handle.
using ICairoContext = TCountedRef<cairo_t, TCairoContextTraits>;
// A cairo surface of any kind.
using ICairoSurface = TCountedRef<cairo_surface_t, TCairoSurfaceTraits>;
// A cairo image surface in memory (pictures, icons, bitmaps); the same handle type as any surface.
using IImageSurface = ICairoSurface;
// A cairo pattern (a source).
using ICairoPattern = TCountedRef<cairo_pattern_t, TCairoPatternTraits>;

// A failed cairo call. The message is cairo's text for the status.
class ECairoException : public EOWToolsException {
 public:
  explicit ECairoException(cairo_status_t status);
  cairo_status_t Status() const noexcept { return m_status; }

 private:
  cairo_status_t m_status;
};

// Raises ECairoException unless `status` is CAIRO_STATUS_SUCCESS.
void CheckCairoStatus(cairo_status_t status);

// Appends the quadratic Bezier curve from the current point through the control point (cx, cy)
// to (x, y), as the exactly equivalent cubic curve.
void QuadCurveTo(cairo_t* cr, double cx, double cy, double x, double y);

// Sets the source to a color (red, green and blue divided by 255) with the given opacity; the one
// place that turns a TColor into a cairo source.
void SetSourceColor(cairo_t* cr, TColor color, double alpha = 1);

}  // namespace mv
