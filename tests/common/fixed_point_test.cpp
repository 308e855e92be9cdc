// The fixed-point values of the planetary state files.
#include "common/fixed_point.h"

#include <gtest/gtest.h>

namespace {

// F is read as unsigned and divided by 2^32 - 1, with counts from 2^31 up taken one lower: -1 is
// 4294967295, lowered to 4294967294, so the fraction stays below 1.
TEST(FixedPoint, DecodesTheFractionCountAsUnsignedWithTheUpperHalfOneLower) {
  const long double full = 4294967295.0L;
  struct Case {
    int16_t I;
    int32_t F;
    long double Scale, Expected;
  } cases[] = {
      {0, 0, 1, 0},
      {0, 1, 1, 1 / full},
      {0, -1, 1, 1 - 1 / full},
      {0, 2147483647, 1, 2147483647 / full},
      {0, -2147483647 - 1, 1, 2147483647 / full},
      {3, 0, 2, 1.5L},
      {-2, -1, 4, (-2 + 1 - 1 / full) / 4},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DecodeFixedPoint(c.I, c.F, c.Scale), c.Expected, 1e-18L) << c.I << " " << c.F;
  // The lowering makes the two middle counts, 2^31 - 1 and 2^31, decode alike.
  EXPECT_EQ(DecodeFixedPoint(0, 2147483647, 1), DecodeFixedPoint(0, -2147483647 - 1, 1));
  EXPECT_LT(DecodeFixedPoint(0, -1, 1), 1.0L);
}

}  // namespace
