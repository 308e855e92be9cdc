/*
 * Moves the whole N-body system to another date, either in place before a run or from the fit's
 * start state for a report. Both jumps sign the velocities by the direction of time, scale them to
 * Gm per step, rotate the state into the working frame, integrate a positive span and rotate back.
 * JumpToTargetEpoch then opens the slot of the fitted body. JumpToUserDate makes a nominal pass
 * and, where a clone can be made, a second pass whose differences become the errors shown by the
 * report.
 */
#include "orbitfit/fit_jump.h"

#include <array>
#include <cmath>
#include <limits>

#include "common/file_names.h"
#include "common/free_format.h"
#include "engine/barycentre.h"
#include "engine/random_numbers.h"
#include "orbitfit/element_errors.h"
#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_gravity_factors.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/integration_span.h"
#include "orbitfit/iteration_status.h"
#include "orbitfit/jump_progress_console.h"
#include "orbitfit/monte_carlo_clones.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/report_values.h"
#include "orbitfit/starting_conditions.h"
#include "platform/console.h"
#include "services/message_box.h"

namespace {

void ScaleVelocities(FitDynamics& d, int32_t n, Ext f) {
  for (int32_t i = 0; i <= n; ++i) {
    d.VelX[i] *= f;
    d.VelY[i] *= f;
    d.VelZ[i] *= f;
  }
}

// Whole steps of the base step in span days (span >= 0), and the rest.
void SplitSpan(Ext span, Ext step, int32_t& whole, Ext& remainder) {
  // A span of 100 days with step 3 gives 33 whole steps and a remainder of 1. The cap keeps the
  // cast to int32_t defined for huge spans.
  const Ext n = std::floor(span / step);
  whole = n > static_cast<Ext>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                   : static_cast<int32_t>(n);
  remainder = span - whole * step;
}

// Clears the flag and the message as it reads them, so a later jump does not report this failure
// again. The stand-by text guarantees that an empty result means success.
std::string TakeStepFailure(FitDynamics& d) {
  if (d.StepFailed == 0) return {};
  d.StepFailed = 0;
  std::string m = d.StepMessage;
  d.StepMessage.clear();
  return m.empty() ? std::string("Integration stopped") : m;
}

// Splits the span by the current d.Step, so callers set the step and rescale the velocities first.
// The direction of time is not in span but in StepDirection and the signs of the velocities.
void Integrate(FitDynamics& d, int32_t n, Ext span, Ext& frameTarget, int32_t impulse) {
  int32_t whole;
  Ext remainder;
  SplitSpan(span, d.Step, whole, remainder);
  IntegrateSpan(d, whole, remainder, frameTarget, n, d.CurrentEpoch, d.PosX.data(), d.PosY.data(),
                d.PosZ.data(), d.VelX.data(), d.VelY.data(), d.VelZ.data(), d.AccX.data(),
                d.AccY.data(), d.AccZ.data(), impulse);
}

// Elements of the fitted body relative to the Sun (f 1) or as they stand
// (f 0): e, i, w, node, a, M, n in 1..7.
void FittedElements(const FitState& s, Ext f, const Ext pos[3], const Ext vel[3], Ext out[8]) {
  // Entry 0 is a filler that puts the position in 1..3 and the velocity in 4..6. The velocity of
  // body 0 comes from JumpEpochVelX..Z, which must already be filled for this date.
  const std::array<Ext, 7> d = {0,
                                pos[0] - f * s.PosX[0],
                                pos[1] - f * s.PosY[0],
                                pos[2] - f * s.PosZ[0],
                                vel[0] - f * s.JumpEpochVelX[0],
                                vel[1] - f * s.JumpEpochVelY[0],
                                vel[2] - f * s.JumpEpochVelZ[0]};
  const std::array<Ext, 11> E = FittedBodyElements(s, d);
  for (int32_t k = 1; k <= 7; ++k) out[k] = E[static_cast<size_t>(k)];
}

}  // namespace

std::string JumpToTargetEpoch(FitState& s, platform::Console* con, int32_t kmsVelocities) {
  // The sign has to be taken before JumpSpan is overwritten with its absolute value.
  s.StepDirection = s.JumpSpan < 0 ? -1 : 1;
  s.Step = s.BaseStep;
  const Ext span = std::fabs(s.JumpSpan);
  s.JumpSpan = span;
  if (con) {
    con->Color(14);
    con->PrintAt(12, 28, "Jumping to Target Epoch ");
    con->Color(7);
    con->Print(" ...");
    con->Color(14);
    con->Refresh();
  }
  const int32_t n = s.NBodies;
  // One factor does both jobs: for a backward jump from km/s it is -KmsToGmPerDay.
  ScaleVelocities(s, n, s.StepDirection * (kmsVelocities != 0 ? s.KmsToGmPerDay : 1));
  Ext bx, by, bz;
  ShiftToBarycentre(n, s.BodyMass.data(), s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.VelX.data(),
                    s.VelY.data(), s.VelZ.data(), s.MoonIndex, s.EarthIndex, bx, by, bz);
  // PreviousStep is used as the caller left it: velocities per day belong with the value 1, and a
  // step of 3 then multiplies them by 3.
  PrepareGravityFactors(s, n, s.Step, s.PreviousStep, s.VelX.data(), s.VelY.data(), s.VelZ.data());
  // The first frame epoch lies one interval ahead in the direction of travel, so it is earlier
  // than the current epoch for a backward jump.
  s.FrameTarget = s.CurrentEpoch + s.StepDirection * s.FrameInterval;
  SetupFrameForEpoch(s, s.FrameTarget, 1, 0);
  RotateBodiesForward(s, n, s.PosX.data(), s.PosY.data(), s.PosZ.data(), -1);
  RotateBodiesForward(s, n, s.VelX.data(), s.VelY.data(), s.VelZ.data(), -1);
  Integrate(s, n, span, s.FrameTarget, 0);
  // A failure does not end the function here: the frame and the velocity signs are still restored,
  // and the message is returned at the end.
  const std::string failure = TakeStepFailure(s);
  RotateBodiesBack(s, n, s.PosX.data(), s.PosY.data(), s.PosZ.data());
  RotateBodiesBack(s, n, s.VelX.data(), s.VelY.data(), s.VelZ.data());
  // A backward jump ran with reversed velocities; turning them round again lets VelocityUnit below
  // be positive.
  if (s.StepDirection == -1) {
    s.StepDirection = 1;
    ScaleVelocities(s, n, -1);
  }
  // Raised after the integration and the rotations, which cover the loaded bodies alone. Each call
  // adds one slot, so a repeated jump needs NBodies reset first.
  s.NBodies = n + 1;
  // A stored velocity is km/s times KmsToGmPerDay times the step, so dividing by this unit gives
  // km/s.
  s.VelocityUnit = s.Step * s.KmsToGmPerDay;
  for (int32_t i = 0; i <= s.NBodies; ++i) {
    s.JumpVelX[i] = s.VelX[i];
    s.JumpVelY[i] = s.VelY[i];
    s.JumpVelZ[i] = s.VelZ[i];
  }
  s.SavedVelocityUnit = s.VelocityUnit;
  s.SavedCurrentEpoch = s.CurrentEpoch;
  s.RandomRunActive = 0;
  // The 28 blanks cover the 24 characters of the message and the 4 of its dots.
  if (con) con->PrintAt(12, 28, std::string(28, ' '));
  return failure;
}

// Pass 0 integrates the nominal orbit and pass 1 the clone, both from the same start arrays. An
// abort or a failed step clears JumpMode and goes back to the options.
JumpOutcome JumpToUserDate(FitState& s, platform::Console& con) {
  const int32_t N = s.NBodies;
  // With f 1 the fitted body's state is taken relative to body 0, and with f 0, for an Earth
  // satellite, as it stands.
  const Ext f = s.EarthSatellite != 0 ? 0 : 1;
  ConsoleJumpProgress progress(con);
  for (;;) {
    s.JumpPassFlag = 0;
    // The date, asked by the report's menu (G).
    const Ext jumpEpoch = s.JumpTargetEpoch;

    Ext nominalPos[3] = {0, 0, 0}, nominalVel[3] = {0, 0, 0}, nominal[8] = {}, clone[8] = {};
    bool clones = true;
    for (int32_t pass = 0; pass < (clones ? 2 : 1); ++pass) {
      std::string incrName = "INCRVECT.DAT";
      if (pass == 1) {
        // One clone, about a sigma away in every fitted parameter. Without
        // one (no covariance yet) the date shows the nominal orbit alone.
        std::string failure = MakeClones(s, 1, 1, ProcessRandomState());
        if (failure.empty() && s.FitKeplerElements != 0) {
          // Its state form; the non-gravitational values the conversion
          // reads are those the file gives again below.
          const Ext a1 = s.NonGravA1, a2 = s.NonGravA2, a3 = s.NonGravA3, a4 = s.NonGravA4;
          FailedWriteList unwritten;
          if (!RewriteNumbersFile(s, incrName, unwritten)) failure = FailedWritesText(unwritten);
          s.NonGravA1 = a1, s.NonGravA2 = a2, s.NonGravA3 = a3, s.NonGravA4 = a4;
        }
        if (!failure.empty()) {
          ShowMessageBox(failure, 0, "GoTo Epoch");
          clones = false;
          break;
        }
      }
      // Start of the pass: the cycle's start state at the run's start.
      s.CurrentEpoch = s.RunStartEpoch;
      // A local copy, so that the integrator moving the frame epoch on leaves RunTargetEpoch
      // intact for the next pass.
      Ext frameTarget = s.RunTargetEpoch;
      s.JumpSpan = jumpEpoch - s.RunStartEpoch;
      if (s.NonGravA4 < 0 && s.AsymmetricNonGrav == 0) s.ImpulseEpoch = -s.NonGravA4 - 51544.5L;
      int32_t impulse = 0;
      const Ext lo = std::min(s.RunStartEpoch, jumpEpoch), hi = std::max(s.RunStartEpoch, jumpEpoch);
      if (s.ImpulseFromFile != 0 && s.ImpulseMode != 0 && s.ImpulseEpoch > lo && s.ImpulseEpoch < hi) {
        // The first leg ends at the impulse: with the start at 0, the date at 100 and the impulse
        // at 40, the legs are 40 and 60 days.
        impulse = -1;
        s.JumpSpan = s.ImpulseEpoch - s.RunStartEpoch;
      }
      s.StepDirection = s.JumpSpan < 0 ? -1 : 1;
      s.JumpSpan = std::fabs(s.JumpSpan);
      // Starting afresh in each pass discards the state the nominal pass left at the date.
      for (int32_t i = 0; i <= N; ++i) {
        s.PosX[i] = s.StartPosX[i];
        s.PosY[i] = s.StartPosY[i];
        s.PosZ[i] = s.StartPosZ[i];
        s.VelX[i] = s.StepDirection * s.StartVelX[i] * s.KmsToGmPerDay;
        s.VelY[i] = s.StepDirection * s.StartVelY[i] * s.KmsToGmPerDay;
        s.VelZ[i] = s.StepDirection * s.StartVelZ[i] * s.KmsToGmPerDay;
      }
      if (pass == 1) {
        FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", incrName));
        // The first line is skipped; the six numbers of the state and then the line of
        // non-gravitational values follow, and must be read in this order.
        in.ReadNumber();
        in.ReadLine();
        Ext c[6];
        for (Ext& v : c) v = in.ReadNumber();
        ReadNonGravLine(s, in);
        s.PosX[N] = c[0] + f * s.PosX[0];
        s.PosY[N] = c[1] + f * s.PosY[0];
        s.PosZ[N] = c[2] + f * s.PosZ[0];
        // VelX[0] already carries the direction and the unit from the loop above, so only the
        // clone's own value is converted.
        s.VelX[N] = s.StepDirection * c[3] * s.KmsToGmPerDay + f * s.VelX[0];
        s.VelY[N] = s.StepDirection * c[4] * s.KmsToGmPerDay + f * s.VelY[0];
        s.VelZ[N] = s.StepDirection * c[5] * s.KmsToGmPerDay + f * s.VelZ[0];
      }
      // The integration, split at an impulse between the start and the date.
      s.Step = s.BaseStep;
      // The velocities are per day at this point, so the previous step counts as 1.
      s.PreviousStep = 1;
      PrepareGravityFactors(s, N, s.Step, s.PreviousStep, s.VelX.data(), s.VelY.data(), s.VelZ.data());
      SetupFrameForEpoch(s, frameTarget, 1, 0);
      RotateBodiesForward(s, N, s.PosX.data(), s.PosY.data(), s.PosZ.data(), -1);
      RotateBodiesForward(s, N, s.VelX.data(), s.VelY.data(), s.VelZ.data(), -1);
      // The object is a local of this function, so the pointer is cleared again right after the
      // integration, before any return.
      s.Progress = &progress;
      Integrate(s, N, s.JumpSpan, frameTarget, impulse);
      if (impulse != 0 && s.AbortFlag == 0 && s.StepFailed == 0) {
        s.JumpSpan = std::fabs(jumpEpoch - s.ImpulseEpoch);
        // The first leg may have ended on another step; the ratio of the two brings the velocities
        // back to the base step.
        s.PreviousStep = s.Step;
        s.Step = s.BaseStep;
        PrepareGravityFactors(s, N, s.Step, s.PreviousStep, s.VelX.data(), s.VelY.data(), s.VelZ.data());
        Integrate(s, N, s.JumpSpan, frameTarget, 0);
      }
      s.Progress = nullptr;
      RotateBodiesBack(s, N, s.PosX.data(), s.PosY.data(), s.PosZ.data());
      RotateBodiesBack(s, N, s.VelX.data(), s.VelY.data(), s.VelZ.data());
      // The direction is part of the unit, so dividing by it gives forward velocities in km/s: for
      // a backward run with step 3, both the stored value and the unit are negative.
      s.VelocityUnit = s.KmsToGmPerDay * s.StepDirection * s.Step;
      if (s.AbortFlag != 0) {
        s.AbortFlag = 0;
        s.JumpMode = 0;
        return JumpOutcome::kOptions;
      }
      const std::string failure = TakeStepFailure(s);
      if (!failure.empty()) {
        s.FailureMessage = failure;
        s.JumpMode = 0;
        return JumpOutcome::kOptions;
      }
      for (int32_t i = 0; i <= N; ++i) {
        s.JumpEpochVelX[i] = s.VelX[i] / s.VelocityUnit;
        s.JumpEpochVelY[i] = s.VelY[i] / s.VelocityUnit;
        s.JumpEpochVelZ[i] = s.VelZ[i] / s.VelocityUnit;
      }
      const Ext pos[3] = {s.PosX[N], s.PosY[N], s.PosZ[N]};
      const Ext vel[3] = {s.JumpEpochVelX[N], s.JumpEpochVelY[N], s.JumpEpochVelZ[N]};
      if (pass == 0) {
        for (int c = 0; c < 3; ++c) {
          nominalPos[c] = pos[c];
          nominalVel[c] = vel[c];
        }
        FittedElements(s, f, pos, vel, nominal);
        // Marks the clone pass; the flag returns to 0 once the clone has been integrated or could
        // not be made.
        s.JumpPassFlag = -1;
        continue;
      }
      // The clone's distance from the nominal orbit.
      s.JumpPassFlag = 0;
      const Ext D[3] = {nominalPos[0] - pos[0], nominalPos[1] - pos[1], nominalPos[2] - pos[2]};
      const int32_t r = s.ReferenceBody;
      const Ext R[3] = {s.PosX[r] - nominalPos[0], s.PosY[r] - nominalPos[1], s.PosZ[r] - nominalPos[2]};
      for (int c = 0; c < 3; ++c) {
        s.ParamError[c + 1] = std::fabs(D[c]);
        s.ParamError[c + 4] = std::fabs(nominalVel[c] - vel[c]);
      }
      const Ext D2 = D[0] * D[0] + D[1] * D[1] + D[2] * D[2];
      const Ext R2 = R[0] * R[0] + R[1] * R[1] + R[2] * R[2];
      // The small-angle ratio of the clone's offset to the distance of the reference body: 1
      // against 1000 is 0.001 radian, about 0.0573 degrees. A zero distance gives 0 instead of a
      // division by zero.
      s.Sigma = R2 > 0 ? s.DegPerRad * std::sqrt(D2 / R2) : 0;
      FittedElements(s, f, pos, vel, clone);
      for (int32_t m = 1; m <= 7; ++m) {
        // Elements 3, 4 and 6 (w, node, M) wrap at a full turn, so a plain difference across the
        // zero point would come out far too large. The inclination does not wrap.
        const bool angle = m == 3 || m == 4 || m == 6;
        s.ElementError[m] = std::fabs(angle ? AngleDifference(nominal[m], clone[m]) : nominal[m] - clone[m]);
      }
      // The report is to show the nominal orbit, so the clone's state in slot N is replaced after
      // the differences have been taken.
      s.PosX[N] = nominalPos[0];
      s.PosY[N] = nominalPos[1];
      s.PosZ[N] = nominalPos[2];
      s.JumpEpochVelX[N] = nominalVel[0];
      s.JumpEpochVelY[N] = nominalVel[1];
      s.JumpEpochVelZ[N] = nominalVel[2];
      if (s.FitKeplerElements != 0)
        for (int32_t m = 1; m <= 6; ++m) std::swap(s.ElementError[m], s.ParamError[m]);
    }
    if (!clones) {
      // Without a clone the state at the date is the nominal one alone; its
      // projected uncertainty cannot be given.
      s.JumpPassFlag = 0;
      s.Sigma = 0;
      progress.EraseBar();
    }

    // The fitted body's relativity term for the state at the date.
    if (s.RelativisticPerturb != 0 && s.EarthSatellite == 0) {
      // The velocities are back in km/s here and need the factor to Gm/day; the one-fifth rule is
      // that of UpdateFittedRelativity.
      const Ext v = OrbitEnergyBound(s, s.PosX[N] - s.PosX[0], s.PosY[N] - s.PosY[0], s.PosZ[N] - s.PosZ[0],
                                     (s.JumpEpochVelX[N] - s.JumpEpochVelX[0]) * s.KmsToGmPerDay,
                                     (s.JumpEpochVelY[N] - s.JumpEpochVelY[0]) * s.KmsToGmPerDay,
                                     (s.JumpEpochVelZ[N] - s.JumpEpochVelZ[0]) * s.KmsToGmPerDay,
                                     s.BodyMass[0]);
      if (v == 0 || std::fabs((v - s.SolarAttractionCorrection[N]) / v) > 0.2L)
        s.SolarAttractionCorrection[N] = v;
    } else if (s.RelativisticPerturb == 0) {
      s.SolarAttractionCorrection[N] = 0;
    }
    s.SolarAttractionCorrectionStart[N] = s.SolarAttractionCorrection[N];

    int32_t pause = 0, ignore = 0, full = -1;
    ShowIterationStatus(s, con, 0, pause, ignore, -1, 0, jumpEpoch);
    // The report gets the forward km/s velocities, not VelX..Z, which are still per step and
    // signed by direction.
    const ReportStates st{s.PosX.data(), s.PosY.data(), s.PosZ.data(), s.JumpEpochVelX.data(),
                          s.JumpEpochVelY.data(), s.JumpEpochVelZ.data()};
    full = 1;
    PrintOut(s, con, full, -1, st, jumpEpoch, s.MeanAbsMagnitude);
    // The menu left JumpMode set, so the loop starts over and reads the new JumpTargetEpoch.
    if (s.JumpMode != 0) continue;
    if (s.QuitRequested != 0) return JumpOutcome::kQuit;
    return JumpOutcome::kContinue;
  }
}
