// RoundHalfEven: nearest whole number, halves to the even neighbour in every rounding mode.
#include "base/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace mv {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourInEveryRoundingMode) {
  const struct {
    double in, out;
  } cases[] = {
      {0.5, 0},  {1.5, 2},  {2.5, 2},    {3.5, 4}, {-0.5, 0},          {-1.5, -2},     {-2.5, -2},
      {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7, 7},   {1e15 + 0.5, 1e15}, {4.4999999, 4},
  };
  for (const int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    std::fesetround(mode);
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in << " in mode " << mode;
  }
  std::fesetround(FE_TONEAREST);
}

}  // namespace
}  // namespace mv
