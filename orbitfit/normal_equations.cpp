/*
 * Makes one damped least-squares step from a table of computed positions. SolveNormalEquations
 * builds the normal matrix and the right-hand side from difference quotients, saves the matrix,
 * and has InvertMatrix turn it into the covariance in place before forming the corrections. Fixed
 * parameters keep their indices and are skipped throughout. ScaledQuadraticForm stands apart and
 * takes a matrix without gaps.
 */
#include "orbitfit/normal_equations.h"

#include <cmath>

namespace {

// An index past the end of the flags counts as a fixed parameter.
bool Free(const std::vector<int32_t>& flags, int32_t a) {
  return static_cast<size_t>(a) < flags.size() && flags[static_cast<size_t>(a)] != 0;
}

}  // namespace

bool SolveNormalEquations(int32_t NParams, int32_t LastObs, const std::vector<int32_t>& FitParamFlags,
                          const std::vector<int32_t>& ExcludedFlag,
                          const ParamVector& ParamIncrement, ParamVector& ParamCorrection,
                          ParamMatrix& Covariance, ParamMatrix& SavedNormalMatrix,
                          const ComputedTable& calc, const std::vector<Ext>& WeightedObs,
                          int32_t* singular) {
  for (ParamVector& row : Covariance) row.fill(0);
  ParamVector B{};
  // Each observation 0..LastObs has three rows, so r / 3 is its index: with LastObs 4 there are 15
  // rows, and rows 12 to 14 belong to observation 4.
  const int32_t rows = 3 * LastObs + 3;
  for (int32_t a = 1; a <= NParams; ++a) {
    if (!Free(FitParamFlags, a)) continue;
    for (int32_t b = 1; b <= NParams; ++b) {
      if (!Free(FitParamFlags, b)) {
        Covariance[a][b] = 0;
        continue;
      }
      Ext n = 0;
      for (int32_t r = 0; r < rows; ++r) {
        if (ExcludedFlag[static_cast<size_t>(r / 3)] != 0) continue;
        const Ext c0 = calc.Row(r, 0);
        // Column 0 is the nominal orbit and column a the one with parameter a changed, so the
        // increment of a free parameter must not be 0.
        const Ext pa = (calc.Row(r, a) - c0) / ParamIncrement[a];
        const Ext pb = b == a ? pa : (calc.Row(r, b) - c0) / ParamIncrement[b];
        n += pa * pb;
        // Summed on the diagonal pass only, so that each residual enters B[a] once.
        if (b == a) B[a] += (c0 - WeightedObs[static_cast<size_t>(r)]) * pa;
      }
      Covariance[a][b] = n;
    }
  }
  // Saved before the inversion overwrites Covariance; entries of fixed parameters keep their old
  // values.
  for (int32_t a = 1; a <= NParams; ++a)
    for (int32_t b = 1; b <= NParams; ++b)
      if (Free(FitParamFlags, a) && Free(FitParamFlags, b)) SavedNormalMatrix[a][b] = Covariance[a][b];
  if (!InvertMatrix(NParams, Covariance, FitParamFlags, singular)) return false;
  const Ext damping = static_cast<Ext>(0.75f);
  for (int32_t a = 1; a <= NParams; ++a) {
    if (!Free(FitParamFlags, a)) continue;
    Ext s = 0;
    for (int32_t b = 1; b <= NParams; ++b)
      if (Free(FitParamFlags, b)) s += B[b] * Covariance[a][b];
    // The residuals are computed minus observed, hence the minus sign; a sum of 4 gives a
    // correction of -3.
    ParamCorrection[a] = -damping * s;
  }
  return true;
}

// Gauss-Jordan inversion in place with row pivoting. For example, rows (2, 1) and (1, 3) become
// (0.6, -0.2) and (-0.2, 0.4).
bool InvertMatrix(int32_t n, ParamMatrix& M, const std::vector<int32_t>& FitParamFlags, int32_t* singular) {
  std::array<int32_t, kParamBound + 1> p{};
  for (int32_t k = 1; k <= n; ++k) p[k] = k;
  for (int32_t i = 1; i <= n; ++i) {
    if (!Free(FitParamFlags, i)) continue;
    int32_t r = i;
    Ext size = std::fabs(M[i][i]);
    for (int32_t k = i + 1; k <= n; ++k)
      if (Free(FitParamFlags, k) && std::fabs(M[k][i]) > size) {
        size = std::fabs(M[k][i]);
        r = k;
      }
    // Only a pivot of exactly 0 is reported as singular, and M is then left partly reduced.
    if (size == 0) {
      if (singular != nullptr) *singular = i;
      return false;
    }
    if (r > i) {
      for (int32_t m = 1; m <= n; ++m)
        if (Free(FitParamFlags, m)) std::swap(M[r][m], M[i][m]);
      std::swap(p[r], p[i]);
    }
    const Ext q = 1 / M[i][i];
    for (int32_t j = 1; j <= n; ++j)
      if (Free(FitParamFlags, j)) M[j][i] *= q;
    M[i][i] = q;
    for (int32_t m = 1; m <= n; ++m) {
      if (m == i || !Free(FitParamFlags, m)) continue;
      for (int32_t j = 1; j <= n; ++j)
        if (j != i && Free(FitParamFlags, j)) M[j][m] -= M[i][m] * M[j][i];
      // Row i changes last, because the loop above still needs its old value.
      M[i][m] = -q * M[i][m];
    }
  }
  // The row swaps leave the columns of the inverse permuted; p puts each back in its place.
  ParamVector scratch{};
  for (int32_t j = 1; j <= n; ++j) {
    if (!Free(FitParamFlags, j)) continue;
    for (int32_t m = 1; m <= n; ++m)
      if (Free(FitParamFlags, m)) scratch[p[m]] = M[j][m];
    for (int32_t m = 1; m <= n; ++m)
      if (Free(FitParamFlags, m)) M[j][m] = scratch[m];
  }
  return true;
}

// Uses every index 1..n without looking at flags, so MakeClones packs the free parameters together
// first. A scale of 0 gives 0 instead of a division by zero.
Ext ScaledQuadraticForm(int32_t n, Ext s, const ParamMatrix& A, const ParamVector& x) {
  Ext q = 0;
  for (int32_t i = 1; i <= n; ++i) {
    Ext t = 0;
    for (int32_t j = 1; j <= n; ++j) t += A[i][j] * x[j];
    q += t * x[i];
  }
  return s == 0 ? 0 : q / (s * s);
}
