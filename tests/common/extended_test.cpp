#include "common/extended.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Extended, HasSixtyFourBitMantissa) {
  EXPECT_EQ(std::numeric_limits<Ext>::digits, 64);
  // 1 + 2^-63 is representable in 80 bits and not in 64.
  Ext one = 1.0L;
  Ext tiny = 1.0L / 9223372036854775808.0L;
  EXPECT_NE(one + tiny, one);
}
