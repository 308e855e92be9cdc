#include "orbitfit/fit_corrections.h"

#include <algorithm>
#include <cmath>

#include "orbitfit/fit_verdict.h"

namespace {

constexpr Ext kAbsoluteThreshold = 2.75e-9L;
constexpr Ext kRelativeThreshold = 1e-5L;
constexpr Ext kShrink = 0.7L;
// More shrinking than this cannot be needed for a finite correction and a
// positive limit (0.7^20000 is far below the smallest 80-bit number).
constexpr int kMostShrinks = 20000;

bool Free(const FitState& s, int32_t k) { return s.FitParamFlags[static_cast<size_t>(k)] != 0; }

// While parameter k is free and |correction(k)| > limit, multiplies
// corrections from..to by 0.7.
void ShrinkWhile(FitState& s, int32_t k, Ext limit, int32_t from, int32_t to) {
  if (!Free(s, k)) return;
  for (int n = 0; n < kMostShrinks && std::fabs(s.ParamCorrection[k]) > limit; ++n)
    for (int32_t j = from; j <= to; ++j) s.ParamCorrection[j] *= kShrink;
}

}  // namespace

int32_t CyclesToSettle(const FitState& s) {
  if (s.ContinuousRuns != 0) return s.CycleLimit;
  return s.Sigma <= kLargestFitSigma ? 2 * kMostCyclesToSettle : kMostCyclesToSettle;
}

void ConvergenceTest(FitState& s) {
  s.PauseFlag = (s.Cycle > 2 && s.Cycle % 32 == 2) ? -1 : 0;
  const Ext d1 = std::fabs(s.Sigma - s.SigmaPrevious), r1 = d1 / s.Sigma;
  const Ext d2 = std::fabs(s.Sigma - s.SigmaBeforePrevious), r2 = d2 / s.Sigma;
  s.FailFlag = 0;
  if (d1 < kAbsoluteThreshold || r1 < kRelativeThreshold) {
    if (s.ContinuousRuns != 0 || d2 < kAbsoluteThreshold || (r2 < kRelativeThreshold && s.Cycle > 1)) {
      s.FullReport = -1;
      s.Converged = -1;
    }
  } else if (s.Cycle - s.SettleFrom > CyclesToSettle(s)) {
    s.FullReport = -1;
    s.Converged = -1;
    s.FailFlag = -1;
  }
  s.SigmaBeforePrevious = s.SigmaPrevious;
  s.SigmaPrevious = s.Sigma;
  s.CycleDone = -1;
}

std::string LimitCorrections(FitState& s) {
  const int32_t N = s.NBodies;
  for (int32_t k = 1; k <= s.NParams; ++k)
    if (Free(s, k) && !std::isfinite(s.ParamCorrection[k]))
      return "The fit has failed: the correction of parameter " + std::to_string(k) + " (" +
             s.ParamLabels[k] + ") is not a finite number";

  const int32_t c = s.ReferenceBody;
  const Ext dx = s.StartPosX[N] - s.StartPosX[c], dy = s.StartPosY[N] - s.StartPosY[c],
            dz = s.StartPosZ[N] - s.StartPosZ[c];
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  const Ext start = s.AuInGm * s.StartingDistance;
  const Ext P = r > start ? r / 2 : start / 2;
  const Ext V = s.EarthSatellite != 0 ? 2 : 5 + 100 / std::sqrt(P);
  const int32_t n = s.NParams;
  if (s.FitKeplerElements == 0) {
    for (int32_t k = 1; k <= 3; ++k) ShrinkWhile(s, k, P, 1, 3);
    for (int32_t k = 4; k <= 6; ++k) ShrinkWhile(s, k, V, 1, n);
  } else {
    for (int32_t k = 1; k <= 6; ++k) ShrinkWhile(s, k, 30, 1, n);
    ShrinkWhile(s, 1, 0.25L, 1, n);
  }
  ShrinkWhile(s, 13, 100, 13, 13);
  if (s.FitExtended != 0) {
    for (int32_t k = 7; k <= 12; ++k) ShrinkWhile(s, k, 30, 1, n);
    ShrinkWhile(s, 8, 0.25L, 1, n);
  }
  if (s.ImpulseMode == -1 && Free(s, 10)) {
    ShrinkWhile(s, 10, 180, 10, 10);
    // The impulse epoch the next cycle integrates with (a correction c of
    // parameter 10 moves it by -c) stays strictly between the third and the
    // third-last observation. With fewer observations, or an epoch already
    // outside, there is no window to keep.
    if (s.LastObs >= 4 && std::isfinite(s.ImpulseEpoch)) {
      const Ext lo = std::min(s.ObsTime[2], s.ObsTime[s.LastObs - 2]);
      const Ext hi = std::max(s.ObsTime[2], s.ObsTime[s.LastObs - 2]);
      if (s.ImpulseEpoch > lo && s.ImpulseEpoch < hi) {
        for (int i = 0; i < kMostShrinks; ++i) {
          const Ext t = s.ImpulseEpoch - s.ParamCorrection[10];
          if (t > lo && t < hi) break;
          for (int32_t j = 1; j <= 10; ++j) s.ParamCorrection[j] *= kShrink;
        }
      }
    }
  }
  if (s.AsymmetricNonGrav == -1 && Free(s, 10)) ShrinkWhile(s, 10, 180, 10, 10);
  return {};
}
