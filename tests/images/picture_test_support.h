#pragma once
// Small pictures made inside the tests, as surfaces and as PNG bytes.
#include <cairo.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "draw/cairo_objects.h"
#include "draw/cairo_png.h"

namespace mv::testing {

// A w x h ARGB picture filled with one opaque color.
inline IImageSurface SolidSurface(int w, int h, double r = 0.2, double g = 0.4, double b = 0.8) {
  IImageSurface s = IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  ICairoContext cr = ICairoContext::Adopt(cairo_create(s.get()));
  cairo_set_source_rgb(cr.get(), r, g, b);
  cairo_paint(cr.get());
  cairo_surface_flush(s.get());
  return s;
}

inline std::string PngBytes(const IImageSurface& surface) {
  std::ostringstream out;
  WriteToPngStream(surface.get(), out);
  return out.str();
}

inline std::string SolidPng(int w, int h) {
  return PngBytes(SolidSurface(w, h));
}

// The 32-bit ARGB pixel (premultiplied) at (x, y).
inline std::uint32_t PixelAt(const IImageSurface& surface, int x, int y) {
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
}
inline int AlphaAt(const IImageSurface& surface, int x, int y) {
  return static_cast<int>(PixelAt(surface, x, y) >> 24);
}
inline int RedAt(const IImageSurface& s, int x, int y) {
  return static_cast<int>((PixelAt(s, x, y) >> 16) & 0xFF);
}
inline int GreenAt(const IImageSurface& s, int x, int y) {
  return static_cast<int>((PixelAt(s, x, y) >> 8) & 0xFF);
}
inline int BlueAt(const IImageSurface& s, int x, int y) {
  return static_cast<int>(PixelAt(s, x, y) & 0xFF);
}

// A transparent canvas to draw on, with its context.
struct TCanvas {
  IImageSurface surface;
  ICairoContext cr;
  TCanvas(int w, int h)
      : surface(IImageSurface::Adopt(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))),
        cr(ICairoContext::Adopt(cairo_create(surface.get()))) {}
  // Number of pixels with any opacity.
  int InkCount() const {
    cairo_surface_flush(surface.get());
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface.get()); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(surface.get()); ++x) n += AlphaAt(surface, x, y) > 0;
    return n;
  }
};

}  // namespace mv::testing
