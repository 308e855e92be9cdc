// The normal equations and their inversion: the 5 x 5 Hilbert matrix against
// its exact integer inverse, a linear model whose least-squares solution is
// known exactly, and a singular matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orbitfit/fit_cycle.h"
#include "orbitfit/normal_equations.h"

namespace {

long double Binomial(int n, int k) {
  long double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

std::vector<int32_t> FreeFlags(std::initializer_list<int32_t> freeParams) {
  std::vector<int32_t> f(kParamBound + 1, 0);
  for (int32_t a : freeParams) f[static_cast<size_t>(a)] = -1;
  return f;
}

}  // namespace

TEST(InvertMatrix, HilbertAgainstItsExactInverse) {
  // Free parameters 1, 3, 4, 6, 7: the gaps must not matter.
  const int32_t idx[5] = {1, 3, 4, 6, 7};
  const std::vector<int32_t> flags = FreeFlags({1, 3, 4, 6, 7});
  ParamMatrix M{};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) M[idx[i]][idx[j]] = 1.0L / (i + j + 1);
  ASSERT_TRUE(InvertMatrix(7, M, flags));
  const int n = 5;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const long double b = Binomial(i + j - 2, i - 1);
      const long double exact = ((i + j) % 2 ? -1 : 1) * (i + j - 1) * Binomial(n + i - 1, n - j) *
                                Binomial(n + j - 1, n - i) * b * b;
      EXPECT_NEAR(static_cast<double>(M[idx[i - 1]][idx[j - 1]] / exact), 1.0, 1e-12);
    }
  EXPECT_EQ(M[2][2], 0);  // not free: untouched
}

TEST(InvertMatrix, PivotBelowTheDiagonal) {
  // A zero on the diagonal forces row exchanges; the inverse comes back in
  // order, and A times it is the identity.
  const std::vector<int32_t> flags = FreeFlags({1, 2, 3});
  const long double A[3][3] = {{0, 2, 1}, {3, 0, 4}, {5, 6, 0}};
  ParamMatrix M{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) M[i + 1][j + 1] = A[i][j];
  ASSERT_TRUE(InvertMatrix(3, M, flags));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      long double s = 0;
      for (int k = 0; k < 3; ++k) s += A[i][k] * M[k + 1][j + 1];
      EXPECT_NEAR(static_cast<double>(s), i == j ? 1.0 : 0.0, 1e-17);
    }
}

TEST(SolveNormalEquations, LinearModelCorrectionIsThreeQuartersOfTheSolution) {
  // Computed observations linear in parameters 2, 3 and 5 (4 is not free):
  // C(p) = G p + c. The observations are C(p_true) exactly, so the
  // least-squares solution is p0 - p_true and the correction
  // 0.75 (p_true - p0). Observation 2 is excluded and its garbage ignored.
  const int32_t last = 3;
  const std::vector<int32_t> flags = FreeFlags({2, 3, 5});
  const std::vector<int32_t> excluded = {0, 0, -1, 0};
  ParamVector p0{}, truth{}, h{};
  p0[2] = 1.0L, p0[3] = -2.0L, p0[5] = 0.5L;
  truth[2] = 1.3L, truth[3] = -2.25L, truth[5] = 0.6L;
  h[2] = 1e-3L, h[3] = 2e-3L, h[5] = 5e-4L;
  auto model = [](int32_t r, const ParamVector& p) {
    return (r + 1) * p[2] + std::sin(0.7L * r) * p[3] + (r * r % 5 - 2) * p[5] + 0.1L * r;
  };
  const int32_t rows = 3 * last + 3;
  ComputedTable calc;
  calc.Resize(last);
  std::vector<long double> y(static_cast<size_t>(rows));
  for (int32_t k : {0, 2, 3, 5}) {
    ParamVector p = p0;
    if (k) p[k] += h[k];
    for (int32_t r = 0; r < rows; ++r) {
      const size_t j = ComputedTable::At(r / 3, k);
      (r % 3 == 0 ? calc.A : r % 3 == 1 ? calc.B : calc.C)[j] = model(r, p);
    }
  }
  for (int32_t r = 0; r < rows; ++r) y[static_cast<size_t>(r)] = r / 3 == 2 ? 1e6L : model(r, truth);
  ParamVector corr{};
  corr[4] = 42;
  ParamMatrix cov{}, saved{};
  EXPECT_TRUE(SolveNormalEquations(13, last, flags, excluded, h, corr, cov, saved, calc, y));
  for (int32_t a : {2, 3, 5})
    EXPECT_NEAR(static_cast<double>(corr[a]), 0.75 * static_cast<double>(truth[a] - p0[a]), 1e-12)
        << a;
  EXPECT_EQ(corr[4], 42);  // not free: untouched
  // The saved matrix times the covariance is the identity on the free part.
  for (int32_t a : {2, 3, 5})
    for (int32_t b : {2, 3, 5}) {
      long double s = 0;
      for (int32_t k : {2, 3, 5}) s += saved[a][k] * cov[k][b];
      EXPECT_NEAR(static_cast<double>(s), a == b ? 1.0 : 0.0, 1e-12);
    }
  // One free parameter: -0.75 B / N.
  ParamVector x{};
  x[2] = 1;
  EXPECT_NEAR(static_cast<double>(ScaledQuadraticForm(13, 2, saved, x)),
              static_cast<double>(saved[2][2] / 4), 1e-15);
  EXPECT_EQ(ScaledQuadraticForm(13, 0, saved, x), 0);
}

// A singular matrix is no end of the program: the parameter that no
// observation fixes is named, the corrections stay as they were, and the
// cycle's solution says why the fit ends.
TEST(SolveNormalEquations, SingularMatrix) {
  // Parameter 2 is free but no observation depends on it.
  const std::vector<int32_t> flags = FreeFlags({1, 2});
  ComputedTable calc;
  calc.Resize(0);
  calc.A[ComputedTable::At(0, 1)] = 1e-3L;
  ParamVector h{}, corr{};
  h[1] = h[2] = 1e-3L;
  corr[1] = 7;
  ParamMatrix cov{}, saved{};
  int32_t singular = 0;
  EXPECT_FALSE(SolveNormalEquations(13, 0, flags, {0}, h, corr, cov, saved, calc, {0, 0, 0}, &singular));
  EXPECT_EQ(singular, 2);
  EXPECT_EQ(corr[1], 7);

  auto state = std::make_unique<FitState>();
  FitState& s = *state;
  s.FitParamFlags = flags;
  s.NParams = 13;
  s.LastObs = 0;
  s.ExcludedFlag = {0};
  s.WeightedObs = {0, 0, 0};
  s.Calc = calc;
  s.ParamIncrement = h;
  s.ParamLabels[2] = " Y0";
  EXPECT_EQ(SolveCycle(s),
            "Singular Matrix ! The fit has failed: the observations do not fix parameter 2 (Y0), so the "
            "normal equations have no solution");
  EXPECT_EQ(s.QuitRequested, 0);
}
