// The shared state that the integrator, the force model and the routines
// around them read and update: references to the main program's tables,
// bundled so that one value is passed explicitly to every routine.
#pragma once

#include "engine/extrapolation_table.h"
#include "engine/run_tables.h"

struct IntegratorContext {
  BodyTable& Bodies;
  OptionFlags& Options;
  RunState& Run;
  FrameAngles& Frame;
  ModelTables& Model;
  const ExtrapolationTables& Weights;
};
