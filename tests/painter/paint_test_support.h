#pragma once
// Painting small documents into image surfaces and reading their pixels back.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/engine_setup.h"
#include "model/mind_map.h"
#include "painter/map_painter.h"

namespace mv::test {

// One pixel as straight (not premultiplied) color and alpha.
struct TPixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  TColor Color() const { return RGBColor(r, g, b); }
};

struct TSurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using TSurfacePtr = std::unique_ptr<cairo_surface_t, TSurfaceDeleter>;

inline TPixel PixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t v = 0;
  std::memcpy(&v, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
  TPixel p;
  p.a = static_cast<std::uint8_t>(v >> 24);
  const auto unpremultiply = [&](std::uint32_t c) {
    return static_cast<std::uint8_t>(p.a == 0 ? 0 : (c * 255 + p.a / 2) / p.a);
  };
  p.r = unpremultiply((v >> 16) & 0xFF);
  p.g = unpremultiply((v >> 8) & 0xFF);
  p.b = unpremultiply(v & 0xFF);
  return p;
}

struct PaintTest : ::testing::Test {
  TMindMap map;

  static void SetUpTestSuite() { InitializeEngine(); }

  // Reads a native XML document (the text of a mindmap.xml) and lays it out.
  void Load(std::string_view xml) {
    map.LoadFromText(xml, "test.xml", true, 0);
    map.UpdateLayout();
  }

  // A transparent ARGB surface of w x h pixels.
  static TSurfacePtr Surface(int w, int h) {
    return TSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  }

  // Paints the whole map onto the surface: map point `origin` at the surface's top-left, `scale`
  // pixels per map unit.
  bool PaintWhole(cairo_surface_t* surface, TFloatPoint origin, double scale = 1, TPaintOptions options = 0,
                  const TPaintDecorations* decorations = nullptr) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, scale, scale);
    cairo_matrix_translate(&m, -origin.x, -origin.y);
    const double w = cairo_image_surface_get_width(surface) / scale;
    const double h = cairo_image_surface_get_height(surface) / scale;
    const auto selection = TMindMapPaintSelection::WholeMap(map);
    return PaintMap(surface, m, TFloatRect{origin.x, origin.y, w, h}, options, selection, map, decorations);
  }
};

}  // namespace mv::test
