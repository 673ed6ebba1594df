#include "base/derived_color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/rounding.h"

namespace mv {

TColor DeriveStrokeColor(TColor color) {
  const double r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  const double lum = std::trunc(((mx + mn) * 240 + 255) / 510);
  double hue = 160;
  double sat = 0;
  if (mx != mn) {
    const double d = mx - mn;
    if (lum <= 120)
      sat = std::trunc((d * 240 + (mx + mn) / 2) / (mx + mn));
    else
      sat = std::trunc((d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn));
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
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    hue = RoundHalfEven(h);
  }
  const double l2 = std::floor(lum / 2);  // integer halving of a non-negative whole number

  std::uint8_t rgb[3];
  if (sat == 0) {
    const auto v = static_cast<std::uint8_t>(RoundHalfEven(l2 * 255 / 240));
    rgb[0] = rgb[1] = rgb[2] = v;
  } else {
    const double m2 = l2 <= 120 ? (l2 * (sat + 240) + 120) / 240 : sat + l2 - (sat * l2 + 120) / 240;
    const double m1 = 2 * l2 - m2;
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
    rgb[0] = component(hue + 80);
    rgb[1] = component(hue);
    rgb[2] = component(hue - 80);
  }
  return RGBColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace mv
