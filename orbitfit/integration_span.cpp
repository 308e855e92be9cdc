#include "orbitfit/integration_span.h"

#include <cmath>

#include "orbitfit/fit_extrapolation_step.h"
#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_gravity_factors.h"
#include "orbitfit/jump_progress.h"

namespace {

// Shortest step the control may fall to (days) before it gives up.
constexpr Ext kShortestStep = 1e-9L;

// The locals of one IntegrateSpan call.
struct Span {
  FitDynamics& d;
  int32_t n;
  Ext *X, *Y, *Z, *VX, *VY, *VZ, *AX, *AY, *AZ;
  Ext& time;
  Ext& frameEpoch;
  bool adaptive = false;
  Ext nominal = 0, timeLeft = 0, epsilon = 0, stepTaken = 0, error = 0;
  int32_t barColour = 12, barLength = 0;
};

void ChangeStep(Span& s, Ext newStep) {
  FitDynamics& d = s.d;
  d.PreviousStep = d.Step;
  d.Step = newStep;
  PrepareGravityFactors(d, s.n, d.Step, d.PreviousStep, s.VX, s.VY, s.VZ);
}

// Sets the working frame up again for the middle of the next window of
// 2 FrameInterval days once the time has left the present one.
void RefreshFrame(Span& s) {
  FitDynamics& d = s.d;
  if (std::fabs(s.time - s.frameEpoch) < d.FrameInterval) return;
  s.frameEpoch = s.time + d.StepDirection * d.FrameInterval;
  RotateBodiesBack(d, s.n, s.X, s.Y, s.Z);
  RotateBodiesBack(d, s.n, s.VX, s.VY, s.VZ);
  SetupFrameForEpoch(d, s.frameEpoch, 1, 0);
  RotateBodiesForward(d, s.n, s.X, s.Y, s.Z, -1);
  RotateBodiesForward(d, s.n, s.VX, s.VY, s.VZ, -1);
}

void CopyState(int32_t n, const Ext* fx, const Ext* fy, const Ext* fz, Ext* tx, Ext* ty, Ext* tz) {
  for (int32_t i = 0; i <= n; ++i) {
    tx[i] = fx[i];
    ty[i] = fy[i];
    tz[i] = fz[i];
  }
}

// One accepted step (several tries when the adaptive control rejects one).
// While the nominal step is not complete it holds the caller's loop counter
// back by one. False when the step could not be made acceptable.
bool TakeStep(Span& s, int32_t& counter) {
  FitDynamics& d = s.d;
  FitStepWork& w = d.Work;
  const int32_t n = s.n;
  const bool control = s.adaptive && d.MoonIndex < n;
  if (control) {
    CopyState(n, s.X, s.Y, s.Z, w.SaveX.data(), w.SaveY.data(), w.SaveZ.data());
    CopyState(n, s.VX, s.VY, s.VZ, w.SaveVX.data(), w.SaveVY.data(), w.SaveVZ.data());
  }
  for (;;) {
    ExtrapolationStep(d, n, s.X, s.Y, s.Z, s.VX, s.VY, s.VZ, s.error, s.AX, s.AY, s.AZ);
    s.stepTaken = d.Step;
    if (!control) return true;
    const bool finite = std::isfinite(s.error);
    if (finite && !(s.error > kFitUpperTolerance)) break;
    // Rejected: back to the start of the step with a shorter one. A
    // non-finite estimate says nothing about the size needed: halve.
    CopyState(n, w.SaveX.data(), w.SaveY.data(), w.SaveZ.data(), s.X, s.Y, s.Z);
    CopyState(n, w.SaveVX.data(), w.SaveVY.data(), w.SaveVZ.data(), s.VX, s.VY, s.VZ);
    Ext shorter = finite ? std::ldexp(d.Step, -FitRejectionExponent(s.error)) : d.Step / 2;
    if (shorter > 2) shorter = 2;
    if (!(shorter >= kShortestStep)) {
      d.StepFailed = -1;
      d.StepMessage = finite ? "Integration stopped: no step down to 1e-9 days meets the tolerance"
                             : "Integration stopped: the error estimate is not a finite number";
      return false;
    }
    ChangeStep(s, shorter);
    CopyState(n, s.VX, s.VY, s.VZ, w.SaveVX.data(), w.SaveVY.data(), w.SaveVZ.data());
  }
  s.timeLeft -= d.Step;
  if (s.timeLeft > s.epsilon) {
    --counter;
    Ext next = d.Step;
    if (s.error < kFitLowerTolerance) next = std::ldexp(d.Step, FitGrowthExponent(s.error));
    if (next > s.timeLeft - s.epsilon) next = s.timeLeft;
    if (next > 2 && next < 3) next = 2;
    if (std::fabs(d.Step - next) > s.epsilon) ChangeStep(s, next);
  } else {
    s.timeLeft = s.nominal;
    if (std::fabs(d.Step - s.nominal) > s.epsilon) ChangeStep(s, s.nominal);
  }
  return true;
}

// The Earth's oblateness acts on the fitted body within 4 Gm of the Earth.
void CloseApproachTest(Span& s) {
  FitDynamics& d = s.d;
  if (!s.adaptive || d.LastStartingBody >= s.n) return;
  const int32_t e = d.EarthIndex, n = s.n;
  const Ext dx = s.X[n] - s.X[e], dy = s.Y[n] - s.Y[e], dz = s.Z[n] - s.Z[e];
  d.EarthJ2Active = (dx * dx + dy * dy + dz * dz < 16 && d.EarthJ2Perturbation != 0) ? -1 : 0;
}

// Every 30th step of a jump to a user date: the bar and the stop key. True
// when the user confirmed the stop.
bool ProgressAndStopKey(Span& s, int32_t i, int32_t wholeSteps) {
  JumpProgress* p = s.d.Progress;
  if (p == nullptr) return false;
  const int32_t bar = static_cast<int32_t>(std::nearbyint(static_cast<double>(i) / wholeSteps * 80));
  if (bar > s.barLength) {
    p->ShowBar(s.barColour, bar);
    s.barLength = bar;
  }
  return p->StopConfirmed();
}

bool Cancelled(const FitDynamics& d) {
  return d.Cancel != nullptr && d.Cancel->load(std::memory_order_relaxed);
}

}  // namespace

int32_t FitRejectionExponent(Ext error) {
  return static_cast<int32_t>(std::floor(std::log2(error / kFitUpperTolerance) / 16)) + 1;
}

int32_t FitGrowthExponent(Ext error) {
  // An estimate of 0 allows any growth; the clip to the time left of the
  // nominal step then limits it.
  if (!(error > 0)) return 64;
  const Ext g = std::floor(std::log2(kFitUpperTolerance / error) / 16);
  return g > 64 ? 64 : static_cast<int32_t>(g);
}

void ApplyImpulse(FitDynamics& d, int32_t n, Ext time, const Ext* X, const Ext* Y, const Ext* Z,
                  Ext* VX, Ext* VY, Ext* VZ) {
  const Ext rx = X[n] - X[0], ry = Y[n] - Y[0], rz = Z[n] - Z[0];
  const Ext vx = VX[n] - VX[0], vy = VY[n] - VY[0], vz = VZ[n] - VZ[0];
  const Ext hx = ry * vz - rz * vy, hy = rz * vx - rx * vz, hz = rx * vy - ry * vx;
  const Ext tx = hy * rz - hz * ry, ty = hz * rx - hx * rz, tz = hx * ry - hy * rx;
  const Ext r = std::sqrt(rx * rx + ry * ry + rz * rz);
  const Ext h = std::sqrt(hx * hx + hy * hy + hz * hz);
  const Ext t = std::sqrt(tx * tx + ty * ty + tz * tz);
  const Ext sd = d.StepDirection, k = d.Step * d.KmsToGmPerDay;
  const Ext kr = d.ImpulseRadial / r, kt = d.ImpulseTransverse / t, kn = d.ImpulseNormal / h;
  VX[n] += k * (kr * rx + sd * (kt * tx + kn * hx));
  VY[n] += k * (kr * ry + sd * (kt * ty + kn * hy));
  VZ[n] += k * (kr * rz + sd * (kt * tz + kn * hz));
  d.NonGravA4 = -(std::trunc(time * 10000000) / 10000000 + 51544.5L);
}

void IntegrateSpan(FitDynamics& d, int32_t wholeSteps, Ext& remainder, Ext& frameEpoch, int32_t n,
                   Ext& time, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext* AX, Ext* AY,
                   Ext* AZ, int32_t impulse) {
  Span s{d, n, X, Y, Z, VX, VY, VZ, AX, AY, AZ, time, frameEpoch};
  s.adaptive = d.AdaptiveStep != 0;
  if (s.adaptive) s.epsilon = d.Step * 1e-15L;
  const bool jump = d.JumpMode != 0;
  if (jump) s.barColour = d.JumpPassFlag != 0 ? 10 : 12;
  s.nominal = s.timeLeft = d.Step;

  for (int32_t i = 1; i <= wholeSteps; ++i) {
    RefreshFrame(s);
    if ((jump && i % 30 == 0 && ProgressAndStopKey(s, i, wholeSteps)) || Cancelled(d)) {
      d.AbortFlag = -1;
      return;
    }
    if (!TakeStep(s, i)) return;
    time += d.StepDirection * d.FirstSubstepCount * s.stepTaken;
    CloseApproachTest(s);
  }

  if (remainder != 0) {
    for (;;) {
      if (Cancelled(d)) {
        d.AbortFlag = -1;
        return;
      }
      RefreshFrame(s);
      d.PreviousStep = d.Step;
      d.Step = remainder;
      s.timeLeft = s.nominal = d.Step;
      PrepareGravityFactors(d, n, d.Step, d.PreviousStep, VX, VY, VZ);
      int32_t unused = 0;
      if (!TakeStep(s, unused)) return;
      time += d.StepDirection * d.FirstSubstepCount * s.stepTaken;
      if (!s.adaptive) break;
      if (s.stepTaken >= remainder - s.epsilon) break;
      remainder -= s.stepTaken;
    }
  }
  CloseApproachTest(s);
  if (impulse != 0) ApplyImpulse(d, n, time, X, Y, Z, VX, VY, VZ);
  if (jump && d.JumpPassFlag != 0 && d.Progress != nullptr) d.Progress->EraseBar();
}
