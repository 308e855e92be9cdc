/*
 * Advances the bodies by one accepted step and chooses the length of the next. In adaptive mode
 * several passes may cover one nominal step, counted down in Remaining, which StartStepDriver must
 * have set beforehand. Velocities are stored multiplied by the step length, so a new length goes
 * through ChangeStep, which rescales them along with the gravity factors.
 */
#include "engine/step_driver.h"

#include <algorithm>
#include <cmath>
#include <chrono>

#include "engine/gravity_factors.h"

double PassMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An error 2^20 times the tolerance gives 20 / 16 + 1 = 2.25, so 2: the step is quartered.
int RejectionExponent(double error, double upper) {
  return static_cast<int>(std::floor(std::log2(error / upper) * 0.0625 + 1));
}

// With the default tolerances an error just under 2e-19 gives 7.97 / 16, so 0 and no growth;
// doubling needs an error of at most 5e-17 / 65536, about 7.6e-22.
int GrowthExponent(double error, double upper) {
  return static_cast<int>(std::floor(std::log2(upper / error) * 0.0625));
}

void StepDriverState::Resize(int32_t bound) {
  const size_t n = static_cast<size_t>(bound) + 1;
  for (auto* t : {&SaveX, &SaveY, &SaveZ, &SaveVX, &SaveVY, &SaveVZ, &StartAccX, &StartAccY,
                  &StartAccZ, &EndAccX, &EndAccY, &EndAccZ})
    t->assign(n, 0.0L);
}

void StartStepDriver(StepDriverState& driver, const RunState& run) {
  driver.NominalStep = run.Step;
  driver.Remaining = run.Step;
  driver.RemainderTolerance = static_cast<double>(run.Step * 1e-15L);
  driver.Rejected = 0;
  driver.Continue = 0;
}

void PrepareGravityFactors(IntegratorContext& ctx, int32_t n, Ext* VX, Ext* VY, Ext* VZ) {
  RunState& run = ctx.Run;
  BodyTable& b = ctx.Bodies;
  ScaleGravityFactors(n, run.Step, run.PreviousStep, ctx.Model.GravConstant, b.BodyMass.data(),
                      run.StepSqG, b.GravityFactor.data(), VX, VY, VZ);
}

// A step of 10 days divided by 4 would be 2.5, and becomes 2.
Ext AvoidMoonGap(const IntegratorContext& ctx, int32_t n, Ext step) {
  if (n >= ctx.Bodies.MoonIndex && step > 2 && step < 3) return 2;
  return step;
}

namespace {

void ChangeStep(IntegratorContext& ctx, int32_t n, Ext newStep, Ext* VX, Ext* VY, Ext* VZ) {
  // The old length must be kept before Step is overwritten, since the velocities are rescaled by
  // the ratio of the two.
  ctx.Run.PreviousStep = ctx.Run.Step;
  ctx.Run.Step = newStep;
  PrepareGravityFactors(ctx, n, VX, VY, VZ);
}

}  // namespace

void StepDriverPass(IntegratorContext& ctx, StepWork& work, StepDriverState& d, int32_t level,
                    int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ,
                    int32_t& counter) {
  const OptionFlags& o = ctx.Options;
  RunState& run = ctx.Run;
  const bool adaptive = o.AdaptiveStep != 0;
  const double passStart = d.PassClock();

  const bool searches = o.SearchCloseApproach != 0 || o.SearchConjunction != 0 ||
                        o.SearchSkyEvents != 0 || o.SearchExtremum != 0;
  if (adaptive || (run.EpochJump != 0 && searches))
    for (int32_t i = 0; i <= n; ++i) {
      d.SaveX[i] = X[i];
      d.SaveY[i] = Y[i];
      d.SaveZ[i] = Z[i];
      d.SaveVX[i] = VX[i];
      d.SaveVY[i] = VY[i];
      d.SaveVZ[i] = VZ[i];
    }

  for (;;) {
    IntegrationStep(ctx, work, n, level, X, Y, Z, VX, VY, VZ, d.StartAccX.data(),
                    d.StartAccY.data(), d.StartAccZ.data(), d.EndAccX.data(), d.EndAccY.data(),
                    d.EndAccZ.data(), d.LargestError, d.ErrorBody);
    d.StepTaken = run.Step;
    if (d.StepTimeMs == 0) d.StepTimeMs = 1;
    if (!adaptive) break;

    // The smallest step allowed grows with the time a pass takes.
    const Ext smallest = run.BaseStep * static_cast<Ext>(d.StepTimeMs) *
                         static_cast<Ext>(static_cast<double>(1e-5f));
    // At or below the smallest step the result is accepted whatever its error, which ends the
    // retries.
    if (!(d.LargestError > d.UpperTolerance && run.Step > smallest)) break;

    for (int32_t i = 0; i <= n; ++i) {
      X[i] = d.SaveX[i];
      Y[i] = d.SaveY[i];
      Z[i] = d.SaveZ[i];
      VX[i] = d.SaveVX[i];
      VY[i] = d.SaveVY[i];
      VZ[i] = d.SaveVZ[i];
    }
    const int e = RejectionExponent(d.LargestError, d.UpperTolerance);
    ChangeStep(ctx, n, AvoidMoonGap(ctx, n, run.Step / std::ldexp(1.0L, e)), VX, VY, VZ);
    // The saved velocities must match the new step length; otherwise a second rejection would
    // restore values scaled to the older one. Positions do not depend on the step, so their copies
    // stay valid.
    for (int32_t i = 0; i <= n; ++i) {
      d.SaveVX[i] = VX[i];
      d.SaveVY[i] = VY[i];
      d.SaveVZ[i] = VZ[i];
    }
    d.Rejected = -1;
    d.WorstBody = d.ErrorBody;
  }

  if (adaptive) {
    const Ext eps = d.RemainderTolerance;
    d.Remaining -= run.Step;
    if (d.Remaining > eps) {
      --counter;
      d.Continue = -1;
      Ext proposal = run.Step;
      if (d.LargestError < d.LowerTolerance) {
        const int g = GrowthExponent(d.LargestError, d.UpperTolerance);
        proposal = run.Step * std::ldexp(1.0L, g);
      }
      proposal = AvoidMoonGap(ctx, n, proposal);
      // Taking exactly what remains makes the last step end on the nominal boundary, with no
      // sliver left over.
      if (proposal > d.Remaining - eps) proposal = d.Remaining;
      if (std::fabs(proposal - run.Step) > eps) ChangeStep(ctx, n, proposal, VX, VY, VZ);
    } else {
      d.Remaining = d.NominalStep;
      d.Rejected = 0;
      d.Continue = 0;
      if (std::fabs(d.NominalStep - run.Step) > eps) ChangeStep(ctx, n, d.NominalStep, VX, VY, VZ);
    }
  }
  // Includes the repeated steps, so a pass with rejections raises the smallest step of the next
  // pass.
  d.StepTimeMs = d.PassClock() - passStart;
}

// The first test comes before the others so that full N-body or adaptive runs get at least level 7
// even at small steps. A step of 0.01 gives level 1 at scale 1, but level 7 when geocentric, being
// above 1 / 360.
void StepClass(const IntegratorContext& ctx, int32_t geocentric, int32_t stepOption,
               int32_t& level) {
  const Ext step = ctx.Run.Step;
  const int32_t k = ctx.Run.ExtrapolationOrder;
  const Ext scale = geocentric != 0 ? 360 : (stepOption != 0 ? 8 : 1);
  if (ctx.Options.AdaptiveStep != 0 || ctx.Bodies.FullNBody != 0 || step > 3)
    level = std::max(k, 7);
  else if (step == 3)
    level = k;
  else if (step > 1 / scale)
    level = 7;
  else if (step > 0.5L / scale)
    level = 6;
  else if (step > 0.25L / scale)
    level = 5;
  else if (step > 0.125L / scale)
    level = 4;
  else if (step > 0.0625L / scale)
    level = 3;
  else if (step > 0.015625L / scale)
    level = 2;
  else
    level = 1;
}
