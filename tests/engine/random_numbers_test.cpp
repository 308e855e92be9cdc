#include "engine/random_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The recurrence computed independently, in 128-bit integers.
int64_t Next(int64_t& prev, int64_t& curr) {
  const __int128 v = static_cast<__int128>(271828183) * curr + static_cast<__int128>(314159269) * prev;
  const int64_t n = static_cast<int64_t>(v % 2147483647);
  prev = curr;
  curr = n;
  return n;
}

TEST(RandomTest, ShuffledRecurrenceOfAnInjectedSeed) {
  RandomState st;
  SeedRandom(st, 12345, 678901);
  // The table holds the first 97 values, the value handed out is the 98th.
  int64_t p = 12345, c = 678901;
  std::vector<int64_t> seq;
  for (int k = 0; k < 98; ++k) seq.push_back(Next(p, c));
  for (int j = 1; j <= 97; ++j) EXPECT_EQ(st.RandShuffle[j], seq[j - 1]);
  EXPECT_EQ(st.RandY, seq[97]);

  // Each call hands out the slot chosen by the last value and refills it
  // with the next value of the recurrence.
  std::array<int64_t, 98> table{};
  for (int j = 1; j <= 97; ++j) table[j] = seq[j - 1];
  int64_t y = seq[97];
  int32_t flag = 0;
  for (int k = 0; k < 500; ++k) {
    const int j = static_cast<int>((97 * y) / 2147483647) + 1;
    y = table[j];
    table[j] = Next(p, c);
    const double u = UniformRandom(st, flag);
    ASSERT_EQ(u, static_cast<double>(y) / 2147483647) << k;
    ASSERT_GE(u, 0);
    ASSERT_LT(u, 1);
  }
  // A handed-out 0 gives exactly 0.
  RandomState zero;
  SeedRandom(zero, 0, 0);
  EXPECT_EQ(UniformRandom(zero, flag), 0);

  // A negative flag reseeds and refills the whole table.
  RandomState fresh;
  SeedRandom(fresh, 1, 1);
  const auto before = fresh.RandShuffle;
  flag = -1;
  UniformRandom(fresh, flag);
  int changed = 0;
  for (int j = 1; j <= 97; ++j) changed += fresh.RandShuffle[j] != before[j];
  EXPECT_GE(changed, 96);
}

TEST(RandomTest, GaussianPairOrder) {
  RandomState st;
  SeedRandom(st, 2024, 777);
  RandomState copy = st;
  int32_t flag = 0;
  double v1, v2, s;
  do {
    v1 = 2 * UniformRandom(copy, flag) - 1;
    v2 = 2 * UniformRandom(copy, flag) - 1;
    s = v1 * v1 + v2 * v2;
  } while (!(s > 0 && s < 1));
  const double f = std::sqrt(-2 * std::log(s) / s);
  double one = 1, two = 2;
  EXPECT_DOUBLE_EQ(GaussianRandom(st, one), v2 * f);
  EXPECT_DOUBLE_EQ(GaussianRandom(st, two), 2 * v1 * f);
  EXPECT_EQ(st.GaussCached, 0);
}

TEST(RandomTest, LargeSamplesAreUniformAndNormal) {
  RandomState st;
  SeedRandom(st, 31415, 92653);
  int32_t flag = 0;
  constexpr int kBins = 100, kSamples = 200000;
  std::vector<int> bins(kBins);
  for (int k = 0; k < kSamples; ++k) ++bins[static_cast<int>(UniformRandom(st, flag) * kBins)];
  double chi2 = 0;
  const double expect = static_cast<double>(kSamples) / kBins;
  for (int b : bins) chi2 += (b - expect) * (b - expect) / expect;
  // 99 degrees of freedom: mean 99, standard deviation 14.
  EXPECT_LT(chi2, 99 + 5 * 14.07);
  EXPECT_GT(chi2, 99 - 5 * 14.07);

  // Normal deviates: the fractions within 1 and 2 sigma, and the moments.
  double sigma = 3, sum = 0, sum2 = 0;
  int in1 = 0, in2 = 0;
  for (int k = 0; k < kSamples; ++k) {
    const double g = GaussianRandom(st, sigma);
    sum += g;
    sum2 += g * g;
    in1 += std::fabs(g) < 3;
    in2 += std::fabs(g) < 6;
  }
  EXPECT_NEAR(sum / kSamples, 0, 0.03);
  EXPECT_NEAR(std::sqrt(sum2 / kSamples), 3, 0.03);
  EXPECT_NEAR(static_cast<double>(in1) / kSamples, 0.682689, 0.005);
  EXPECT_NEAR(static_cast<double>(in2) / kSamples, 0.954500, 0.003);
}

}  // namespace
