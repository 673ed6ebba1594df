#pragma once
// Comparing a painted picture with its expected picture within a tolerance: fonts antialias a
// little differently from one machine to the next, so a pixel counts as different only when one
// of its channels differs by more than `channelTolerance`, and a picture passes while at most
// `maxDifferentShare` of its pixels differ. The difference picture shows the expected picture
// faded, with every differing pixel in red.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/painter/paint_test_support.h"

namespace mv::test {

struct TGoldenTolerance {
  int channelTolerance = 40;
  double maxDifferentShare = 0.004;
};

struct TGoldenComparison {
  bool sameSize = false;
  long long differentPixels = 0;
  long long totalPixels = 0;
  int largestChannelDifference = 0;
  TSurfacePtr diff;  // only when the sizes match
  bool Passes(const TGoldenTolerance& t) const {
    return sameSize && static_cast<double>(differentPixels) <= t.maxDifferentShare * static_cast<double>(totalPixels);
  }
  std::string Describe() const {
    if (!sameSize) return "the pictures differ in size";
    return std::to_string(differentPixels) + " of " + std::to_string(totalPixels) +
           " pixels differ (largest channel difference " + std::to_string(largestChannelDifference) + ")";
  }
};

// One pixel of an image surface (any of the 32-bit formats) as straight color over white, so
// that an RGB24 picture and an ARGB32 picture read back from PNG compare alike.
inline TPixel OpaquePixelAt(cairo_surface_t* surface, int x, int y) {
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) {
    // The top byte of an RGB24 pixel is undefined.
    cairo_surface_flush(surface);
    std::uint32_t v = 0;
    std::memcpy(&v,
                cairo_image_surface_get_data(surface) +
                    static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface) +
                    static_cast<std::size_t>(x) * 4,
                4);
    return TPixel{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
                  255};
  }
  const TPixel p = PixelAt(surface, x, y);
  if (p.a == 255) return p;
  const auto over = [&](std::uint8_t c) {
    return static_cast<std::uint8_t>((c * p.a + 255 * (255 - p.a) + 127) / 255);
  };
  return TPixel{over(p.r), over(p.g), over(p.b), 255};
}

inline TGoldenComparison CompareGolden(cairo_surface_t* actual, cairo_surface_t* expected,
                                       const TGoldenTolerance& tolerance) {
  TGoldenComparison result;
  const int w = cairo_image_surface_get_width(actual);
  const int h = cairo_image_surface_get_height(actual);
  result.sameSize = w == cairo_image_surface_get_width(expected) && h == cairo_image_surface_get_height(expected);
  if (!result.sameSize) return result;
  result.totalPixels = static_cast<long long>(w) * h;
  result.diff.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  cairo_surface_flush(result.diff.get());
  unsigned char* out = cairo_image_surface_get_data(result.diff.get());
  const int stride = cairo_image_surface_get_stride(result.diff.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TPixel a = OpaquePixelAt(actual, x, y);
      const TPixel e = OpaquePixelAt(expected, x, y);
      const int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b)});
      result.largestChannelDifference = std::max(result.largestChannelDifference, d);
      std::uint32_t v = 0;
      if (d > tolerance.channelTolerance) {
        ++result.differentPixels;
        v = 0xFF0000u;
      } else {
        const auto fade = [](std::uint8_t c) { return static_cast<std::uint32_t>(191 + c / 4); };
        v = (fade(e.r) << 16) | (fade(e.g) << 8) | fade(e.b);
      }
      std::memcpy(out + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, &v, 4);
    }
  cairo_surface_mark_dirty(result.diff.get());
  return result;
}

}  // namespace mv::test
