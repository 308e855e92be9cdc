// One self-contained N-body integration outside the main program (data tools,
// tests, benchmarks): the suite's tables owned together with the context that
// refers to them, the step's work arrays and the start- and end-of-step
// accelerations, all sized for one body capacity.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/extrapolation_step.h"
#include "engine/extrapolation_table.h"
#include "engine/integrator_context.h"

struct IntegratorSetup {
  BodyTable bodies;
  OptionFlags options;
  RunState run;
  FrameAngles frame;
  ModelTables model;
  ExtrapolationTables weights;
  IntegratorContext ctx{bodies, options, run, frame, model, weights};
  StepWork work;
  std::vector<Ext> a0x, a0y, a0z, a1x, a1y, a1z;
  double error = -1;   // error estimate of the last step
  int32_t worst = -1;  // body of that estimate

  // Given the body capacity; sizes the body table for it, the work and
  // acceleration arrays for bodies 0..capacity + 2, and fills the
  // extrapolation weights. Every other table keeps its defaults.
  explicit IntegratorSetup(int32_t capacity);
  // The context refers to this object's own tables: no copies.
  IntegratorSetup(const IntegratorSetup&) = delete;
  IntegratorSetup& operator=(const IntegratorSetup&) = delete;

  // One IntegrationStep of bodies 0..n at extrapolation level `level`, with
  // the state of the body table; the error estimate goes to error and worst.
  void Step(int32_t n, int32_t level);
};
