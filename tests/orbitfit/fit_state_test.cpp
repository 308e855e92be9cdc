// The orbit-fit program's state: the integrator's weight sets and their
// identities in exact integer arithmetic.
#include "orbitfit/fit_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Int = __int128;

Int I(Ext v) { return static_cast<Int>(v); }

// The stage weights of a set as exact integers: element 0 the denominator.
struct WeightSet {
  const char* name;
  const std::array<Ext, 9>* weights;
  int stages;     // stages used (numerators 1..stages)
  int cancelled;  // powers h^2 .. h^(2 cancelled) removed
  bool sumsToDenominator;
};

TEST(FitStartup, WeightSetsHaveTheirIdentitiesExactly) {
  FitIntegratorTables t;
  ReadIntegratorTables(t);
  const int substeps[8] = {1, 2, 3, 4, 5, 6, 8, 10};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(t.SubstepSequence[j], substeps[j]);
  for (int j = 8; j <= 12; ++j) EXPECT_EQ(t.SubstepSequence[j], 0);
  EXPECT_EQ(t.FirstSubstepCount, 1);
  EXPECT_EQ(t.ExtrapolationOrder, 6);
  EXPECT_EQ(t.ExtrapolationWeights, t.WeightSet1);
  EXPECT_EQ(t.WeightSet1[0], 922442320800.0L);
  EXPECT_EQ(t.WeightSet2[0], 49037788800.0L);
  EXPECT_EQ(t.MoonWeights[0], 2334743611200.0L);

  const WeightSet sets[] = {{"1 (A)", &t.WeightSet1, 7, 5, true},
                            {"2 (B)", &t.WeightSet2, 8, 7, true},
                            {"Moon (D)", &t.MoonWeights, 8, 6, true}};
  const Int L = 120;  // multiple of every substep count
  for (const WeightSet& s : sets) {
    const auto& w = *s.weights;
    Int sum = 0;
    for (int j = 1; j <= 8; ++j) {
      EXPECT_EQ(w[j], std::trunc(w[j])) << s.name;
      if (j > s.stages) {
        EXPECT_EQ(w[j], 0) << s.name << " stage " << j - 1;
      }
      sum += I(w[j]);
    }
    EXPECT_TRUE(sum == I(w[0])) << s.name << ": numerators do not add up to the denominator";
    // Sum_j w_j (L / n_j)^(2p) = 0 for p = 1..cancelled, not for the next p.
    for (int p = 1; p <= s.cancelled + 1; ++p) {
      Int terms = 0;
      for (int j = 0; j < s.stages; ++j) {
        Int f = 1;
        for (int q = 0; q < 2 * p; ++q) f *= L / substeps[j];
        terms += I(w[j + 1]) * f;
      }
      if (p <= s.cancelled) {
        EXPECT_TRUE(terms == 0) << s.name << " leaves h^" << 2 * p;
      } else {
        EXPECT_FALSE(terms == 0) << s.name << " also cancels h^" << 2 * p;
      }
    }
  }
  // The error weights are set 2 over the squared substep counts: they add
  // up to 0 and measure set 2's leading remaining term.
  EXPECT_EQ(t.ErrorWeights[0], t.WeightSet2[0]);
  Int sum = 0;
  for (int j = 1; j <= 8; ++j) {
    const Int n = substeps[j - 1];
    EXPECT_TRUE(I(t.ErrorWeights[j]) * n * n == I(t.WeightSet2[j])) << "stage " << j - 1;
    sum += I(t.ErrorWeights[j]);
  }
  EXPECT_TRUE(sum == 0);
}

}  // namespace
