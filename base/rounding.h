#pragma once
// Rounding to the nearest whole number with halves going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), whatever rounding mode the floating-point unit is in.
#include <cmath>

namespace mv {

inline double RoundHalfEven(double x) {
  const double lower = std::floor(x);
  const double diff = x - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace mv
