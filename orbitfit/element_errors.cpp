/*
 * Carries the fit's parameter errors and covariance over to quantities that were not solved for.
 * Velocity errors for a held semi-major axis come first, because the Jacobian's steps are those
 * same errors. Each usable parameter is then moved by its error, the other set recomputed, and the
 * quotients combined with the covariance; with fitted elements, closed formulas supply entries 7
 * to 10.
 */
#include "orbitfit/element_errors.h"

#include <algorithm>
#include <cmath>

#include "orbitfit/orbit_elements.h"

namespace {

using Elements = std::array<Ext, 11>;

// Difference of element m between two element sets, the short way round
// for angles and within half a period for the time to perihelion.
Ext ElementDifference(int32_t m, const Elements& a, const Elements& b) {
  if (m == 3 || m == 4 || m == 6 || m == 9) return AngleDifference(a[m], b[m]);
  Ext d = a[m] - b[m];
  // Only an ellipse repeats its perihelion: at 0.5 degrees a day the period is 720 days, so a
  // difference of 700 becomes -20.
  if (m == 10 && b[1] < 1 && b[7] > 0) {
    const Ext period = 360 / b[7];
    d -= period * std::nearbyint(d / period);
  }
  return d;
}

// Rounding can leave a variance slightly below zero; it then counts as 0.
Ext Root(Ext x) { return std::sqrt(std::max<Ext>(x, 0)); }

}  // namespace

void PropagateElementErrors(FitState& s, const ReportValues& v) {
  auto& Err = s.ParamError;
  const auto& Cov = s.Covariance;
  const Ext cs = s.CovarianceScale;
  const auto& d = v.d;
  const auto& E = v.E;
  auto fitted = [&](int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; };

  if (s.FixSemiMajorAxis != 0 && s.StartHelioDistance > 0 && s.FixedSpeed > 0) {
    const Ext R = s.StartHelioDistance, V = s.FixedSpeed, K = s.KmsToGmPerDay;
    const Ext sr2 = (Err[1] * Err[1] * d[1] * d[1] + Err[2] * Err[2] * d[2] * d[2] +
                     Err[3] * Err[3] * d[3] * d[3]) / (R * R);
    const Ext q = K * K * V * R * R;
    // From the vis-viva relation with the axis held: a distance error dr changes the speed by GM
    // dr / (r² v).
    const Ext sv2 = s.GMSun * s.GMSun * sr2 / (q * q);
    const Ext t4 = s.ParamSolution[4], t5 = s.ParamSolution[5];
    // Parameters 4 and 5 are direction angles here; their errors are copied because the lines
    // below overwrite them with velocity errors.
    const Ext s4 = Err[4], s5 = Err[5];
    const Ext c4 = std::cos(t4), n4 = std::sin(t4), c5 = std::cos(t5), n5 = std::sin(t5);
    const Ext tan4 = c4 != 0 ? n4 * n4 / (c4 * c4) : 0, cot4 = n4 != 0 ? c4 * c4 / (n4 * n4) : 0;
    const Ext tan5 = c5 != 0 ? n5 * n5 / (c5 * c5) : 0, cot5 = n5 != 0 ? c5 * c5 / (n5 * n5) : 0;
    Err[4] = std::fabs(d[4]) * Root(sv2 / (V * V) + tan4 * s4 * s4 + tan5 * s5 * s5);
    Err[5] = std::fabs(d[5]) * Root(sv2 / (V * V) + tan4 * s4 * s4 + cot5 * s5 * s5);
    Err[6] = std::fabs(d[6]) * Root(sv2 / (V * V) + cot4 * s4 * s4);
  }

  // J(j, m): change of quantity m per unit of parameter j.
  Ext J[7][11] = {};
  const bool kepler = s.FitKeplerElements != 0;
  for (int32_t j = 1; j <= 6; ++j) {
    // A skipped parameter leaves its Jacobian row at zero, which also avoids dividing by a zero or
    // non-finite step.
    if (!fitted(j) || Err[j] == 0 || !std::isfinite(Err[j])) continue;
    if (!kepler) {
      std::array<Ext, 7> moved = d;
      moved[j] += Err[j];
      const Elements En = FittedBodyElements(s, moved);
      const Elements Eo{0, E[1], E[2], E[3], E[4], E[5], E[6], E[7], E[8], E[9], E[10]};
      for (int32_t m = 1; m <= 10; ++m) J[j][m] = ElementDifference(m, En, Eo) / Err[j];
    } else {
      Ext el[11];
      for (int32_t m = 0; m <= 10; ++m) el[m] = E[m];
      el[j] += Err[j];
      const Ext ratio = FittedMassRatio(s);
      Ext e = el[1], i = el[2], w = el[3], node = el[4], a = el[5], M = el[6], q = el[8];
      Ext x, y, z, vx, vy, vz;
      ElementsToStateVector(s, 0, ratio, e, i, w, node, a, M, q, el[10], x, y, z, vx, vy, vz);
      const Ext S[7] = {0, x, y, z, vx, vy, vz};
      for (int32_t m = 1; m <= 6; ++m) J[j][m] = (S[m] - d[m]) / Err[j];
    }
  }
  if (s.JumpMode != 0) return;
  auto& EE = s.ElementError;
  const int32_t last = kepler ? 6 : 10;
  for (int32_t m = 1; m <= last; ++m) {
    Ext sum = 0;
    for (int32_t j = 1; j <= 6; ++j)
      for (int32_t l = 1; l <= 6; ++l) sum += J[l][m] * J[j][m] * Cov[j][l];
    // The covariance is unscaled, so the root takes the scale once; covariance terms inside a
    // variance take its square, cs2.
    EE[m] = Root(sum) * cs;
  }
  if (!kepler) {
    if (s.ParabolicFix != 0) EE[5] = 0;
    return;
  }
  const Ext cs2 = cs * cs;
  // Mean motion goes as a to the power -1.5, so a 1% error in a gives 1.5% here.
  EE[7] = E[5] != 0 ? std::fabs(1.5L * E[7] * Err[5] / E[5]) : 0;
  // From q = a(1 - e): a and e act with opposite signs, hence the negative covariance term.
  EE[8] = Root(Err[5] * Err[5] * (1 - E[1]) * (1 - E[1]) + E[5] * E[5] * Err[1] * Err[1] -
               2 * E[5] * (1 - E[1]) * Cov[1][5] * cs2);
  EE[9] = Root(Err[3] * Err[3] + Err[4] * Err[4] + 2 * Cov[3][4] * cs2);
  // Time from perihelion goes as M times a to the power 1.5; its two derivatives give these terms.
  EE[10] = Root(E[5] * E[5] * E[5] * Err[6] * Err[6] + 2.25L * E[6] * E[6] * E[5] * Err[5] * Err[5] +
                3 * E[5] * E[5] * E[6] * Cov[5][6] * cs2) *
           v.PerihelionTimeFactor;
  s.ParamLabels[5] = s.ParabolicElements != 0 ? " q " : " a ";
}

Ext AngleDifference(Ext a, Ext b) {
  // The remainder keeps its sign and stays within a turn, so one fold suffices: 350 - 10 = 340
  // becomes -20.
  Ext d = std::fmod(a - b, static_cast<Ext>(360));
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
