#include "engine/extrapolation_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using Int = __int128;

class WeightTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { FillExtrapolationTables(t); }
  ExtrapolationTables t;
  static Int I(double v) { return static_cast<Int>(v); }
};

// Every StageWeights row is the Aitken-Neville extrapolation to h = 0 in
// powers of h^2: w(k,j) / D(k) = prod_{i != j} n_j^2 / (n_j^2 - n_i^2),
// checked in exact integer arithmetic.
TEST_F(WeightTablesTest, StageWeightsAreTheAitkenNevilleWeightsExactly) {
  const int n[9] = {1, 2, 3, 4, 5, 6, 8, 10, 12};
  for (int k = 0; k <= 8; ++k) {
    Int sum = 0;
    for (int j = 0; j <= k; ++j) {
      Int num = 1, den = 1;
      for (int i = 0; i <= k; ++i) {
        if (i == j) continue;
        num *= n[j] * n[j];
        den *= n[j] * n[j] - n[i] * n[i];
      }
      EXPECT_TRUE(I(t.StageWeights[k][j + 1]) * den == I(t.StageWeights[k][0]) * num)
          << "row " << k << " stage " << j;
      sum += I(t.StageWeights[k][j + 1]);
    }
    EXPECT_TRUE(sum == I(t.StageWeights[k][0])) << "row " << k;
    for (int j = k + 2; j <= 9; ++j) EXPECT_EQ(t.StageWeights[k][j], 0.0);
  }
  for (int j = 0; j < 9; ++j) EXPECT_EQ(t.SubstepSequence[j], n[j]);
  for (int j = 9; j < 12; ++j) EXPECT_EQ(t.SubstepSequence[j], 0.0);
}

// Error rows: numerator j is the stage weight over n_j^2 (an integer), the
// row sums to 0, only rows 6..8 are filled.
TEST_F(WeightTablesTest, ErrorWeightsAreStageWeightsOverSquaredSubsteps) {
  for (int k = 0; k <= 8; ++k) {
    Int sum = 0;
    for (int j = 1; j <= 9; ++j) {
      if (k < 6) {
        EXPECT_EQ(t.ErrorWeights[k][j], 0.0);
        continue;
      }
      const Int nj = static_cast<Int>(t.SubstepSequence[j - 1]);
      if (j <= k + 1) {
        EXPECT_TRUE(I(t.ErrorWeights[k][j]) * nj * nj == I(t.StageWeights[k][j])) << k << "," << j;
      }
      sum += I(t.ErrorWeights[k][j]);
    }
    EXPECT_TRUE(sum == 0) << "row " << k;
    if (k >= 6) {
      EXPECT_EQ(t.ErrorWeights[k][0], t.StageWeights[k][0]);
    }
  }
}

// Moon rows sum to their denominator and cancel the error terms h^2 ..
// h^(2k-2), but not h^(2k).
TEST_F(WeightTablesTest, MoonWeightsCancelAllButTheLastErrorTerm) {
  for (int k = 6; k <= 8; ++k) {
    Int sum = 0;
    for (int j = 1; j <= 9; ++j) sum += I(t.MoonWeights[k][j]);
    EXPECT_TRUE(sum == I(t.MoonWeights[k][0])) << "row " << k;
    for (int p = 1; p <= k; ++p) {
      long double s = 0, scale = 0;
      for (int j = 1; j <= k + 1; ++j) {
        const long double term = t.MoonWeights[k][j] / std::pow(t.SubstepSequence[j - 1], 2.0L * p);
        s += term;
        scale += std::fabs(term);
      }
      if (p < k)
        EXPECT_LT(std::fabs(s / scale), 1e-15L) << "row " << k << " power " << p;
      else
        EXPECT_GT(std::fabs(s / scale), 1e-6L) << "row " << k;
    }
  }
  for (int k = 0; k < 6; ++k) EXPECT_EQ(t.MoonWeights[k][0], 0.0);
}

TEST(StagesForOrderTest, MapsTheOrderOptionToALevel) {
  const int32_t cases[][2] = {{0, 6}, {1, 8}, {-1, 7}, {5, 7}};
  for (const auto& c : cases) {
    int32_t level = 0;
    StagesForOrder(c[0], level);
    EXPECT_EQ(level, c[1]) << "setting " << c[0];
  }
}

}  // namespace
