// The 80-bit forms of shared routines that the orbit-fit program uses: the
// random generators follow the 64-bit ones' sequence, the nutation series
// takes an 80-bit time, Delta T returns 80 bits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nutation.h"
#include "engine/random_numbers.h"
#include "engine/time_scales.h"

namespace {

TEST(ExtendedForms, RandomGeneratorsFollowTheSameSequence) {
  RandomState a, b;
  SeedRandom(a, 2024, 777);
  SeedRandom(b, 2024, 777);
  int32_t flag = 0;
  for (int k = 0; k < 1000; ++k) {
    const long double u = UniformRandomExt(b, flag);
    EXPECT_EQ(static_cast<double>(u), UniformRandom(a, flag));
    EXPECT_EQ(u, static_cast<long double>(b.RandY) / kRandModulus);
  }
  // The polar method in 80 bits; the second deviate of a pair comes with
  // the sigma of its own call.
  RandomState copy = b;
  long double v1, v2, s;
  do {
    v1 = 2 * UniformRandomExt(copy, flag) - 1;
    v2 = 2 * UniformRandomExt(copy, flag) - 1;
    s = v1 * v1 + v2 * v2;
  } while (!(s > 0 && s < 1));
  const long double f = std::sqrt(-2 * std::log(s) / s);
  long double one = 1, three = 3;
  EXPECT_EQ(GaussianRandomExt(b, one), v2 * f);
  EXPECT_EQ(GaussianRandomExt(b, three), v1 * f * 3);
  EXPECT_EQ(b.GaussCachedExt, 0);
}

TEST(ExtendedForms, NutationSeriesTakesAnExtendedTime) {
  for (double t : {-365250.0, -1.5, 0.0, 8765.4321, 100000.0}) {
    Ext p1, e1, p2, e2;
    NutationSeries(t, p1, e1);
    NutationSeriesExt(t, p2, e2);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(e1, e2);
  }
}

TEST(ExtendedForms, DeltaTKeepsEightyBits) {
  // 2017: the cubic row that the fit program's form keeps to 2020.
  const Ext T = 17 * 365.25L + 0.123456789L;
  const Ext u = 2000 + T / 365.25L - 2000;
  const Ext expected = (73.897L + u * (-1.89L + u * (0.14084L - 0.00283L * u))) / 86400;
  EXPECT_LT(std::fabs(DeltaTOrbitFit(T) / expected - 1), 1e-18L);
}

}  // namespace
