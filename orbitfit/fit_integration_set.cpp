/*
 * Carries one variant of the N-body state from the run's start through the observation epochs and
 * fills one column of the computed table on the way. IntegrateSet copies the start arrays, brings
 * the velocities to Gm per step, turns the state into the working frame and then alternates Span,
 * which integrates to the next epoch, with ObserveInFrameOfDate. SetRun holds what these calls
 * share, while the moving state itself lives in FitDynamics. UpdateFittedRelativity prepares the
 * fitted body's term beforehand.
 */
#include "orbitfit/fit_integration_set.h"

#include <cmath>
#include <limits>

#include "common/rounding.h"
#include "orbitfit/computed_observation.h"
#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_gravity_factors.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/integration_span.h"
#include "orbitfit/orbit_elements.h"

namespace {

// Positions and velocities are turned together, so that the state never mixes two frames.
void RotateForward(FitDynamics& d, int32_t n) {
  RotateBodiesForward(d, n, d.PosX.data(), d.PosY.data(), d.PosZ.data(), -1);
  RotateBodiesForward(d, n, d.VelX.data(), d.VelY.data(), d.VelZ.data(), -1);
}

// Undoes the rotation with the frame held in d, so it must run before SetupFrameForEpoch puts
// another frame there.
void RotateBack(FitDynamics& d, int32_t n) {
  RotateBodiesBack(d, n, d.PosX.data(), d.PosY.data(), d.PosZ.data());
  RotateBodiesBack(d, n, d.VelX.data(), d.VelY.data(), d.VelZ.data());
}

// The locals of one set.
struct SetRun {
  const FitState& s;
  FitDynamics& d;
  int32_t k;
  ComputedTable& calc;
  const SetRunControl& control;
  ObservationOptions options;
  FitObservationFrame frame;
  Ext target = 0;  // the frame epoch, moved on by the integrator

  SetRun(const FitState& state, FitDynamics& dyn, int32_t set, ComputedTable& c,
         const SetRunControl& ctl)
      : s(state), d(dyn), k(set), calc(c), control(ctl),
        options(ctl.Options != nullptr ? *ctl.Options : ObservationOptionsOf(state)),
        frame(dyn, state.ParallaxStations) {}

  void Observe(int32_t j) {
    ComputeObservation(ObservationModelOf(d), k, j, d.CurrentEpoch, s, options, frame, calc);
    if (control.AbsMagEstimate != nullptr && s.MagnitudesLoaded != 0 && s.MagFlag[j] != 0) {
      // The factor is 2.1715 in single precision, widened to Ext; a long double literal would
      // shift the estimates slightly.
      const ObservationModel m = ObservationModelOf(d);
      (*control.AbsMagEstimate)[j] =
          s.Mag[j] - static_cast<Ext>(2.1715f) * MagnitudeGeometryTerm(d.NBodies, d.EarthIndex, m.State);
    }
  }

  // The computed observation j; around it the state is put in the frame of
  // the epoch itself for apparent places and radar, and back afterwards.
  void ObserveInFrameOfDate(int32_t j) {
    const bool ofDate = s.RadarType[j] != 0 || s.ApparentCoords != 0;
    const int32_t n = d.NBodies;
    if (ofDate) {
      RotateBack(d, n);
      SetupFrameForEpoch(d, d.CurrentEpoch, 0, 1);
      RotateForward(d, n);
    }
    Observe(j);
    if (ofDate) {
      // The integrator goes on in the frame of target, so the frame of date must be undone before
      // the next span.
      RotateBack(d, n);
      SetupFrameForEpoch(d, target, 1, 0);
      RotateForward(d, n);
    }
  }

  // Carries the state over |end - from| days; false when the step control
  // failed.
  bool Span(Ext from, Ext end, int32_t impulse) {
    const Ext base = s.BaseStep;
    const Ext span = std::fabs(end - from);
    d.JumpSpan = span;
    // Two observations at the same epoch need no integration, and the step and velocities stay as
    // they are.
    if (span == 0) return true;
    // The count is capped because casting a larger value to int32_t would be undefined.
    const Ext whole = std::floor(span / base);
    const int32_t n = whole > static_cast<Ext>(std::numeric_limits<int32_t>::max())
                          ? std::numeric_limits<int32_t>::max()
                          : static_cast<int32_t>(whole);
    // With a span of 10 and a base step of 3, n is 3 and the remainder 1. Rounding to 1e-12 day
    // turns subtraction noise such as 3e-17 into exactly 0.
    Ext remainder = RoundHalfEven((span - n * base) * 1e12L) / 1e12L;
    // Velocities are stored per step, so going back to the base step must rescale them: if the
    // last span ended with step 1 and the base is 3, they are multiplied by 3.
    d.PreviousStep = d.Step;
    d.Step = base;
    PrepareGravityFactors(d, d.NBodies, d.Step, d.PreviousStep, d.VelX.data(), d.VelY.data(),
                          d.VelZ.data());
    IntegrateSpan(d, n, remainder, target, d.NBodies, d.CurrentEpoch, d.PosX.data(), d.PosY.data(),
                  d.PosZ.data(), d.VelX.data(), d.VelY.data(), d.VelZ.data(), d.AccX.data(),
                  d.AccY.data(), d.AccZ.data(), impulse);
    return d.StepFailed == 0;
  }
};

}  // namespace

void UpdateFittedRelativity(FitState& s) {
  const int32_t N = s.NBodies;
  if (s.RelativisticPerturb != 0) {
    const Ext k = s.KmsToGmPerDay;
    const Ext v = OrbitEnergyBound(s, s.StartPosX[N] - s.StartPosX[0], s.StartPosY[N] - s.StartPosY[0],
                                   s.StartPosZ[N] - s.StartPosZ[0], (s.StartVelX[N] - s.StartVelX[0]) * k,
                                   (s.StartVelY[N] - s.StartVelY[0]) * k,
                                   (s.StartVelZ[N] - s.StartVelZ[0]) * k, s.BodyMass[0]);
    // Testing v for 0 first avoids the division. With a stored term of 1, a v of 1.1 is off by
    // 0.09 and changes nothing, while 1.3 is off by 0.23 and replaces it.
    if (v == 0 || std::fabs((v - s.SolarAttractionCorrection[N]) / v) > 0.2L)
      s.SolarAttractionCorrection[N] = v;
  }
  s.SolarAttractionCorrectionStart[N] = s.SolarAttractionCorrection[N];
}

// On cancellation or failure the set returns early, and column k is filled just up to the last
// epoch reached.
SetResult IntegrateSet(const FitState& s, FitDynamics& d, int32_t k, ComputedTable& calc,
                       const SetRunControl& control) {
  SetResult result;
  SetRun run(s, d, k, calc, control);
  const int32_t N = d.NBodies;
  const Ext kms = d.KmsToGmPerDay;
  for (int32_t i = 0; i <= N; ++i) {
    d.PosX[i] = d.StartPosX[i];
    d.PosY[i] = d.StartPosY[i];
    d.PosZ[i] = d.StartPosZ[i];
    d.VelX[i] = d.StartVelX[i] * kms;
    d.VelY[i] = d.StartVelY[i] * kms;
    d.VelZ[i] = d.StartVelZ[i] * kms;
  }
  d.SolarAttractionCorrectionStart[N] = d.SolarAttractionCorrection[N];
  d.Progress = nullptr;
  d.Cancel = control.Cancel;
  d.AbortFlag = 0;
  d.StepFailed = 0;

  // The integration over the observations.
  d.Step = s.BaseStep;
  // The velocities are per day here, which equals a step of 1; with a base step of 3 the call
  // below turns 2 Gm/day into 6 Gm per step.
  d.PreviousStep = 1;
  PrepareGravityFactors(d, N, d.Step, d.PreviousStep, d.VelX.data(), d.VelY.data(), d.VelZ.data());
  // Spans are passed on as positive lengths, so a backward run is expressed by reversed velocities
  // and StepDirection.
  d.StepDirection = 1;
  if (s.BackwardObs != 0) {
    for (int32_t i = 0; i <= N; ++i) {
      d.VelX[i] = -d.VelX[i];
      d.VelY[i] = -d.VelY[i];
      d.VelZ[i] = -d.VelZ[i];
    }
    d.StepDirection = -1;
  }
  d.CurrentEpoch = s.RunStartEpoch;
  run.target = s.RunTargetEpoch;
  if (s.ApparentCoords != 0)
    SetupFrameForEpoch(d, d.CurrentEpoch, 0, 1);
  else
    SetupFrameForEpoch(d, run.target, 1, 0);
  RotateForward(d, N);
  run.Observe(0);
  if (s.ApparentCoords != 0) {
    RotateBack(d, N);
    SetupFrameForEpoch(d, run.target, 1, 0);
    RotateForward(d, N);
  }

  const Ext span = s.ObsSpan;
  int32_t j = 0;
  // LastObs is an index, so it also counts the spans: 3 means the spans 0-1, 1-2 and 2-3, and 0
  // leaves observation 0 alone.
  for (int32_t remaining = s.LastObs; remaining > 0; --remaining) {
    if (control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed)) {
      result.Cancelled = true;
      return result;
    }
    const Ext t1 = s.ObsTime[j], t2 = s.ObsTime[j + 1];
    const Ext lo = std::min(t1, t2), hi = std::max(t1, t2);
    // A negative NonGravA4 carries the impulse date: -60000 gives the epoch 8455.5.
    if (d.NonGravA4 < 0 && d.AsymmetricNonGrav == 0) d.ImpulseEpoch = -d.NonGravA4 - 51544.5L;
    Ext end = t2;
    int32_t impulse = 0;
    // An impulse strictly inside the span splits it in two; lo and hi make the test work in both
    // time directions.
    if (d.ImpulseFromFile != 0 && d.ImpulseMode != 0 && d.ImpulseEpoch > lo && d.ImpulseEpoch < hi) {
      end = d.ImpulseEpoch;
      impulse = -1;
    }
    bool ok = run.Span(t1, end, impulse);
    if (ok && impulse != 0 && d.AbortFlag == 0) ok = run.Span(d.ImpulseEpoch, t2, 0);
    // Checked before ok, so that a stop asked for by the user is reported as cancelled and not as
    // a failure.
    if (d.AbortFlag != 0) {  // told to stop inside the span
      d.AbortFlag = 0;
      result.Cancelled = true;
      return result;
    }
    if (!ok) {
      result.Failure = d.StepMessage.empty() ? "Integration stopped" : d.StepMessage;
      return result;
    }
    ++j;
    run.ObserveInFrameOfDate(j);
    if (control.Progress != nullptr && span != 0)
      control.Progress->store(static_cast<double>((d.CurrentEpoch - s.RunStartEpoch) / span),
                              std::memory_order_relaxed);
    if (remaining == 1 && control.ExportLast)
      ExportBodySet(d, control.Fitted, N, t2, d.PosX.data(), d.PosY.data(), d.PosZ.data(),
                    d.VelX.data(), d.VelY.data(), d.VelZ.data(), -1, "LAST0", result.FailedWrites);
  }
  if (control.Progress != nullptr) control.Progress->store(1.0, std::memory_order_relaxed);
  d.Step = s.BaseStep;
  d.PreviousStep = 1;
  return result;
}
