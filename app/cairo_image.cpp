#include "app/cairo_image.h"

namespace mv {

QImage ImageFromSurface(cairo_surface_t* surface) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
    return {};
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (w <= 0 || h <= 0 || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) return {};
  // The bytes are the same in both libraries; the view is copied while the surface lives.
  const QImage view(cairo_image_surface_get_data(surface), w, h, cairo_image_surface_get_stride(surface),
                    format == CAIRO_FORMAT_ARGB32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return view.copy();
}

}  // namespace mv
