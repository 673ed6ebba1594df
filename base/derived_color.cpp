/*
 * Converts colors between RGB bytes and HLS on a 0..240 scale, truncating each division and
 * rounding halves to even so that every component lands on a whole number. DeriveStrokeColor
 * chains the two: ColorToHLS, then halving the luminance, then HLSToColor. A gray (all three bytes
 * equal) keeps the default hue 160 and saturation 0.
 */
#include "base/derived_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/rounding.h"

namespace mv {

THLSColor ColorToHLS(TColor color) {
  const double r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  THLSColor hls;
  // The +255 rounds to the nearest value before truncating: white gives (510*240+255)/510 = 240.5,
  // truncated to 240, and black gives 0.
  hls.luminance = std::trunc(((mx + mn) * 240 + 255) / 510);
  if (mx != mn) {
    const double d = mx - mn;
    if (hls.luminance <= 120)
      hls.saturation = std::trunc((d * 240 + (mx + mn) / 2) / (mx + mn));
    else
      hls.saturation = std::trunc((d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn));
    // Pure red (255,0,0) gives luminance 120, saturation 240, dr 0 and dg = db = 40, so h = db -
    // dg = 0.
    const double dr = std::trunc(((mx - r) * 40 + d / 2) / d);
    const double dg = std::trunc(((mx - g) * 40 + d / 2) / d);
    const double db = std::trunc(((mx - b) * 40 + d / 2) / d);
    double h;
    if (r == mx)
      h = db - dg;
    else if (g == mx)
      h = dr + 80 - db;
    else
      h = dg + 160 - dr;
    // The sector offsets can push h outside 0..240; this folds it back.
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    hls.hue = RoundHalfEven(h);
  }
  return hls;
}

TColor HLSToColor(const THLSColor& hls) {
  const double lum = std::clamp(hls.luminance, 0.0, 240.0);
  const double sat = std::clamp(hls.saturation, 0.0, 240.0);
  const double hue = hls.hue;
  std::uint8_t rgb[3];
  if (sat == 0) {
    const auto v = static_cast<std::uint8_t>(RoundHalfEven(lum * 255 / 240));
    rgb[0] = rgb[1] = rgb[2] = v;
  } else {
    const double m2 = lum <= 120 ? (lum * (sat + 240) + 120) / 240 : sat + lum - (sat * lum + 120) / 240;
    const double m1 = 2 * lum - m2;
    auto value = [&](double v) {
      if (v < 0) v += 240;
      if (v > 240) v -= 240;
      double result;
      if (v < 40)
        result = m1 + ((m2 - m1) * v + 20) / 40;
      else if (v < 120)
        result = m2;
      else if (v < 160)
        result = m1 + ((m2 - m1) * (160 - v) + 20) / 40;
      else
        result = m1;
      // The exact value is a multiple of 1/9600; snapping to that grid removes the binary
      // rounding noise that would otherwise decide ties the wrong way.
      return RoundHalfEven(RoundHalfEven(result * 9600) / 9600);
    };
    auto component = [&](double v) {
      const double c = RoundHalfEven((value(v) * 255 + 120) / 240);
      return static_cast<std::uint8_t>(std::clamp(c, 0.0, 255.0));
    };
    // The three channels sample the hue a third of the circle apart. Hue 0, luminance 120 and
    // saturation 240 give m2 = 240.5 and m1 = -0.5, and that turns back into (255, 0, 0).
    rgb[0] = component(hue + 80);
    rgb[1] = component(hue);
    rgb[2] = component(hue - 80);
  }
  return RGBColor(rgb[0], rgb[1], rgb[2]);
}

TColor DeriveStrokeColor(TColor color) {
  THLSColor hls = ColorToHLS(color);
  hls.luminance = std::floor(hls.luminance / 2);  // integer halving of a non-negative whole number
  return HLSToColor(hls);
}

}  // namespace mv
