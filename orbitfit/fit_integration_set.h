// One integration set of a fit cycle: the N-body system carried from the
// run's start over every observation epoch, the computed observation stored
// at each. Set 0 is the nominal orbit; set k the orbit whose parameter k was
// incremented. A set reads the program's state and writes only its own
// dynamics and its own column of the computed observations, so the sets of
// a cycle may run side by side.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "orbitfit/body_set_export.h"
#include "orbitfit/fit_state.h"

struct ObservationOptions;

struct SetRunControl {
  // The observation options of the run (taken once on the program's thread);
  // null: taken from the state.
  const ObservationOptions* Options = nullptr;
  const std::atomic<bool>* Cancel = nullptr;  // leave the set at its next step
  std::atomic<double>* Progress = nullptr;    // share of the observation span done, 0..1
  // Set 0 only: the magnitudes' estimates and the "LAST0" export at the
  // last observation (with the fitted body's line).
  std::vector<Ext>* AbsMagEstimate = nullptr;
  bool ExportLast = false;
  FittedBodyLine Fitted;
};

struct SetResult {
  bool Cancelled = false;
  std::string Failure;  // the integrator's message when a step failed
  // The "LAST0" export when it could not be written (told by the
  // program's thread).
  FailedWriteList FailedWrites;
};

// Given the program's state s (read only), the set's dynamics d (its cycle
// start arrays already hold the set's parameters, see fit_parameters.h) and
// k; integrates and fills column k of calc.
SetResult IntegrateSet(const FitState& s, FitDynamics& d, int32_t k, ComputedTable& calc,
                       const SetRunControl& control);

// Before the sets of a cycle: the fitted body's relativity term from the
// nominal start state (replaced when it is off by more than a fifth, or 0
// without RelativisticPerturb), kept as its start value.
void UpdateFittedRelativity(FitState& s);
