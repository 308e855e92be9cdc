// The run's integration between two epochs: nominal steps of Step through the
// step driver, then the remainder in one or two shorter steps, T moving with
// every step; and the run loop's advance to the next output epoch.
#include <cmath>

#include "core/program_road.h"
#include "engine/time_scales.h"

namespace {

// One step (or one nominal step split by the adaptive driver): T moves by
// the length actually taken.
void DriverStep(MainProgram& m, int32_t level, int32_t n, Ext& T, int32_t& counter) {
  BodyTable& b = m.Bodies;
  StepDriverPass(m.Ctx, m.Work, m.Driver, level, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(),
                 b.VelX.data(), b.VelY.data(), b.VelZ.data(), counter);
  T += m.Driver.StepTaken * m.Run.StepDirection;
}

}  // namespace

void IntegrateSteps(MainProgram& m, int32_t& level, int32_t steps, double& remainder, int32_t& n,
                    Ext& T) {
  RunState& run = m.Run;
  BodyTable& b = m.Bodies;
  if (m.Options.AdaptiveStep != 0) level = std::max(run.ExtrapolationOrder, 7);
  StartStepDriver(m.Driver, run);
  m.Driver.RemainderTolerance = m.Options.AdaptiveStep != 0 ? static_cast<double>(run.Step * 1e-15L) : 0;
  for (int32_t counter = 1; counter <= steps; ++counter) DriverStep(m, level, n, T, counter);

  while (remainder != 0) {
    const Ext R = remainder;
    run.PreviousStep = run.Step;
    level = std::max(run.ExtrapolationOrder, 7);
    const int32_t parts = R > 2 ? 2 : 1;
    run.Step = R / parts;
    PrepareGravityFactors(m.Ctx, n, b.VelX.data(), b.VelY.data(), b.VelZ.data());
    StartStepDriver(m.Driver, run);
    Ext taken = 0;
    for (int32_t counter = 1; counter <= parts; ++counter) {
      const Ext before = T;
      DriverStep(m, level, n, T, counter);
      taken += std::fabs(T - before);
    }
    if (m.Options.AdaptiveStep != 0 && taken < R - static_cast<Ext>(m.Driver.RemainderTolerance))
      remainder = static_cast<double>(R - taken);
    else
      remainder = 0;
  }
}

void AdvanceOneEpoch(MainProgram& m) {
  RunState& run = m.Run;
  BodyTable& b = m.Bodies;
  const double unit = m.Constants.TimeUnits[0] != 0 ? m.Constants.TimeUnits[0] : 1;
  m.TabInterval = m.Constants.ScaleFactor * m.TabStep / unit;
  if (run.DeltaTMode != 0) {
    // A whole step in UT: the same clock time one step later.
    const double u = static_cast<double>(m.T) - DeltaT(run, m.T);
    const double u1 = u + m.TabSign * m.TabInterval;
    const double t = u1 + DeltaT(run, u1 + DeltaT(run, u1));
    m.TabInterval = std::fabs(t - static_cast<double>(m.T));
  }
  const double base = static_cast<double>(run.BaseStep);
  int32_t steps = static_cast<int32_t>(std::floor(m.TabInterval / base));
  double remainder = m.TabInterval - base * steps;
  run.PreviousStep = run.Step;
  run.Step = run.BaseStep;
  if (steps == 0) {
    run.Step = remainder;
    remainder = 0;
    steps = 1;
  }
  StepClass(m.Ctx, m.Options.MinorBodiesGeocentric, run.StepOption, m.RunExtrapolationLevel);
  PrepareGravityFactors(m.Ctx, m.LastBody, b.VelX.data(), b.VelY.data(), b.VelZ.data());
  IntegrateSteps(m, m.RunExtrapolationLevel, steps, remainder, m.LastBody, m.T);
}
