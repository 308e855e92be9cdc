// An 80-bit value split into two 64-bit values comes back bit for bit: the
// force model's constants go through the split on every use, so a split
// that lost a bit would change every result.
#include "engine/split_ext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

bool SameBits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(SplitExtTest, ValuesComeBackBitForBit) {
  // Zeros of both signs, values whose low 11 bits of mantissa are set, at
  // the ends of the range of 64-bit values, and the force model's kind of
  // constants.
  const Ext cases[] = {0.0L,
                       -0.0L,
                       1.0L,
                       1.0L + 0x1p-63L,
                       1.0L - 0x1p-64L,
                       -3.14159265358979323846264338327950288L,
                       1.453e-07L,
                       1 - 2.5e-16L * 8766,
                       0.8974L,
                       -0.4239L,
                       8.918e3L * (1 + 0x1p-60L),
                       0x1.fffffffffffff7fep+1023L,
                       0x1p-1000L * (1 + 0x1p-62L),
                       0x1p-1022L};
  for (const Ext v : cases) {
    const SplitExt s(v);
    EXPECT_TRUE(SameBits(s.Value(), v)) << static_cast<double>(v);
    EXPECT_TRUE(SameBits(SplitExt(-v).Value(), -v)) << static_cast<double>(v);
  }
  // Mantissas of every pattern across the exponents the model uses.
  std::mt19937_64 random(20261217);
  for (int k = 0; k < 100000; ++k) {
    const Ext mantissa = 1 + static_cast<Ext>(random() >> 1) * 0x1p-63L;
    const Ext v = std::ldexp(mantissa, static_cast<int>(random() % 400) - 200);
    ASSERT_TRUE(SameBits(SplitExt(v).Value(), v)) << k;
  }
}

}  // namespace
