// The step driver of the integration run: one accepted step per pass, with
// the error test and power-of-2 step-size control of the adaptive mode, plus
// the two small routines that go with a change of step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/extrapolation_step.h"
#include "engine/integrator_context.h"

// Power of 2 by which a rejected step is divided: INT(log2(error / upper)
// / 16 + 1), at least 1 for an error above the tolerance.
int RejectionExponent(double error, double upper);

// Power of 2 by which an accepted step may grow: INT(log2(upper / error) / 16).
int GrowthExponent(double error, double upper);

// With the Moon among bodies 0..n, a step strictly between 2 and 3 days
// becomes 2 days (3 days itself stays); otherwise the step as given.
Ext AvoidMoonGap(const IntegratorContext& ctx, int32_t n, Ext step);

// Elapsed time in milliseconds, the default clock of the step driver: the
// time a pass takes, however many threads share its arithmetic (the
// processor time of all threads together would grow with their number).
double PassMilliseconds();

// The state that the end-of-step accelerations of StepDriverState belong to:
// the time the step ended at, its length (days, the scale of the
// accelerations, Step^2 x acceleration), its direction and the last body.
// Held is false when they belong to no state known (no step computed them).
struct EndAccelerationStamp {
  bool Held = false;
  Ext Time = 0, Step = 0;
  int32_t Direction = 0, LastBody = -1;
};

// What the run keeps for the step driver.
struct StepDriverState {
  // Start-of-step state, restored after a rejected step (80-bit, so that a
  // rejection loses no precision); also read by the event searches.
  std::vector<Ext> SaveX, SaveY, SaveZ, SaveVX, SaveVY, SaveVZ;
  std::vector<Ext> StartAccX, StartAccY, StartAccZ;  // start-of-step accelerations
  std::vector<Ext> EndAccX, EndAccY, EndAccZ;        // end-of-step accelerations
  EndAccelerationStamp EndOf;                        // set by Integrate
  double LargestError = 0;
  int32_t ErrorBody = 0;
  double UpperTolerance = 5e-17;
  double LowerTolerance = 2e-19;
  double RemainderTolerance = 0;  // Step x 1e-15 of the run's set-up
  Ext NominalStep = 0;            // days
  Ext Remaining = 0;              // part of the nominal step still to go
  Ext StepTaken = 0;              // length of the step just accepted
  double StepTimeMs = 0;          // time of the previous pass, ms
  int32_t Rejected = 0;           // -1 after a rejection, 0 when a nominal step is complete
  int32_t Continue = 0;           // -1 while the nominal step is not complete
  int32_t WorstBody = 0;          // body of the largest error at the last rejection
  // Clock of the smallest-step rule; tests put a fixed clock here.
  double (*PassClock)() = PassMilliseconds;

  void Resize(int32_t bound);
};

// Starts a run's sequence of nominal steps of the current Step.
void StartStepDriver(StepDriverState& driver, const RunState& run);

// One pass: takes one step of bodies 0..N at extrapolation level `level`
// and, with AdaptiveStep on, repeats it at smaller steps until accepted,
// then sets the step for the next pass. `counter` is the run's loop counter,
// held back by 1 while a nominal step is not complete.
void StepDriverPass(IntegratorContext& ctx, StepWork& work, StepDriverState& driver, int32_t level,
                    int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY, Ext* VZ, int32_t& counter);

// Sets StepSqG = Step GravConstant Step, GravityFactor(i) = StepSqG
// BodyMass(i) and rescales the velocities V(i) = Step V(i) / PreviousStep,
// for i = 0..n.
void PrepareGravityFactors(IntegratorContext& ctx, int32_t n, Ext* VX, Ext* VY, Ext* VZ);

// The extrapolation level for the current Step (see the table in the .cpp):
// geocentric flag and step option select the scale of the small-step rows.
void StepClass(const IntegratorContext& ctx, int32_t geocentric, int32_t stepOption,
               int32_t& level);
