// DeriveStrokeColor against an exact re-computation in whole-number fractions, so that a slip in
// the truncation or rounding steps of the real-number version shows up as a different color.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "base/derived_color.h"

namespace mv {
namespace {

using i64 = std::int64_t;

// C++ division truncates toward zero, so a nonzero remainder with operands of opposite sign needs
// one more step down. For example, -7/2 gives -3, which is corrected to -4.
i64 FloorDiv(i64 n, i64 d) {
  i64 q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}

// n / d (d > 0) rounded to the nearest integer, halves to even.
i64 RoundFraction(i64 n, i64 d) {
  // twiceRest compares the remainder with half of d without using fractions. For 5/2: q is 2,
  // twiceRest 2 equals d, and q is even, so the result is 2. For 7/2: q is 3 and odd, so the
  // result is 4.
  const i64 q = FloorDiv(n, d);
  const i64 twiceRest = 2 * (n - q * d);
  if (twiceRest > d) return q + 1;
  if (twiceRest < d) return q;
  return (q % 2 == 0) ? q : q + 1;
}

// Converts to hue, saturation and lightness on a 0 to 240 scale, halves the lightness, and
// converts back, all in integer fractions. For white, lum is (510*240+255)/510 floored, which is
// 240; sat is 0; l2 is 120; and 120*255/240 = 127.5 rounds to even, giving 128, which is 0x80.
TColor ExactDerive(TColor c) {
  const i64 r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  const i64 mx = std::max({r, g, b}), mn = std::min({r, g, b});
  // (mx+mn)*240/510 rounded half up: adding half the divisor before flooring does the rounding.
  const i64 lum = FloorDiv((mx + mn) * 240 + 255, 510);
  i64 hue = 160, sat = 0;
  if (mx != mn) {
    const i64 d = mx - mn;
    // trunc((d*240 + s/2) / s) == floor((2*d*240 + s) / (2*s)) for positive s
    const i64 s = lum <= 120 ? mx + mn : 510 - mx - mn;
    sat = FloorDiv(2 * d * 240 + s, 2 * s);
    auto part = [&](i64 x) { return FloorDiv(2 * (mx - x) * 40 + d, 2 * d); };
    const i64 dr = part(r), dg = part(g), db = part(b);
    i64 h = r == mx ? db - dg : (g == mx ? dr + 80 - db : dg + 160 - dr);
    // Brings a hue that left the range by one turn back into 0 to 240.
    if (h < 0) h += 240;
    if (h > 240) h -= 240;
    hue = h;
  }
  const i64 l2 = lum / 2;
  i64 out[3];
  if (sat == 0) {
    out[0] = out[1] = out[2] = RoundFraction(l2 * 255, 240);
  } else {
    // m1 and m2 in 240ths.
    const i64 m2 = l2 <= 120 ? l2 * (sat + 240) + 120 : 240 * (sat + l2) - (sat * l2 + 120);
    const i64 m1 = 480 * l2 - m2;
    auto value = [&](i64 v) {
      if (v < 0) v += 240;
      if (v > 240) v -= 240;
      if (v < 40) return RoundFraction(40 * m1 + (m2 - m1) * v + 4800, 9600);
      if (v < 120) return RoundFraction(m2, 240);
      if (v < 160) return RoundFraction(40 * m1 + (m2 - m1) * (160 - v) + 4800, 9600);
      return RoundFraction(m1, 240);
    };
    const i64 hues[3] = {hue + 80, hue, hue - 80};
    // value is in 240ths, so multiplying by 255, adding 120 and dividing by 240 rounds it to a
    // channel value, which is then capped at 255.
    for (int i = 0; i < 3; ++i) out[i] = std::min<i64>(RoundFraction(value(hues[i]) * 255 + 120, 240), 255);
  }
  return RGBColor(static_cast<std::uint8_t>(out[0]), static_cast<std::uint8_t>(out[1]),
                  static_cast<std::uint8_t>(out[2]));
}

TEST(DeriveStrokeColor, KnownColors) {
  struct Case {
    TColor in, out;
  } cases[] = {
      {RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0x80, 0x80, 0x80)},
      {RGBColor(0x00, 0x00, 0x00), RGBColor(0x00, 0x00, 0x00)},
      // Worked by hand: L 120, S 240, H 0; half the lightness gives m2 120.5 -> 120 -> 128.
      {RGBColor(0xFF, 0x00, 0x00), RGBColor(0x80, 0x00, 0x00)},
  };
  for (const auto& c : cases) EXPECT_EQ(DeriveStrokeColor(c.in), c.out) << std::hex << c.in;
}

TEST(DeriveStrokeColor, MatchesExactComputationOnPaletteColors) {
  const TColor colors[] = {RGBColor(0xE3, 0xC8, 0xAE), RGBColor(0xF3, 0xB1, 0xBF), RGBColor(0xEB, 0xBC, 0x4A),
                           RGBColor(0x9E, 0xC6, 0xAE), RGBColor(0xFD, 0xF4, 0xAC), RGBColor(0xB5, 0x91, 0x28),
                           RGBColor(0x25, 0x99, 0xD1), RGBColor(0x10, 0x44, 0x5C), RGBColor(0x00, 0x33, 0xFF),
                           RGBColor(0xFF, 0x80, 0xC0), RGBColor(0x01, 0x02, 0x03), RGBColor(0x80, 0x80, 0x80)};
  for (TColor c : colors) EXPECT_EQ(DeriveStrokeColor(c), ExactDerive(c)) << std::hex << c;
}

TEST(DeriveStrokeColor, MatchesExactComputationOnManyColors) {
  // The fixed seed draws the same 20000 colors on every run, and only the first five mismatches
  // are reported individually.
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFF);
  int mismatches = 0;
  for (int i = 0; i < 20000; ++i) {
    const TColor c = any(random);
    if (DeriveStrokeColor(c) != ExactDerive(c)) {
      if (++mismatches <= 5) ADD_FAILURE() << "color " << std::hex << c;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace mv
