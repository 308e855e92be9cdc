// One step of the N-body integration: Stoermer's rule for x'' = f(x) run with
// 1, 2, 3, 4, 5, 6, 8, 10, 12 substeps, the stage results combined by
// polynomial extrapolation to zero substep length with integer weights.
//
// The step spreads its arithmetic over a worker pool in two ways, and gives
// the same bits on any number of threads. Once the start-of-step forces are
// known the stages are independent: the active bodies (those whose pull
// counts, see force_model.h) run their stages side by side, each stage with
// its own arrays and gravity factors, and the stage results are combined in
// stage order afterwards. The passive bodies are then integrated in groups,
// each group through every stage, from what the active bodies looked like
// at each of their force calls (kept in a snapshot per call); every body's
// sums are formed in the same order as when one thread does everything.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/force_model.h"
#include "engine/integrator_context.h"
#include "engine/line_aligned_array.h"

namespace platform {
class WorkerPool;
}

// The arrays of one stage of the active bodies. Stages run on different
// threads: each starts on a cache line of its own.
struct alignas(64) StageWork {
  std::vector<Ext> PX, PY, PZ;  // position at the current substep
  std::vector<Ext> DX, DY, DZ;  // Stoermer difference of the current substep
  std::vector<Ext> AX, AY, AZ;  // acceleration at the current substep
  std::vector<Ext> GF;          // gravity factors of the stage's substep length
  ForceModelWork Force;

  void Resize(int32_t bound);
};

// The active bodies as one force call showed them to the passive bodies
// (written by the thread of the call's stage, on cache lines of its own).
struct alignas(64) ActiveSnapshot {
  PullList Pulls;
  ActiveBodiesView View;
  Ext SunVX = 0, SunVY = 0, SunVZ = 0;  // the Sun's velocity argument of the call

  void Resize(int32_t bound) { Pulls.Resize(bound); }
};

// Work arrays of the step and of the force model, sized once for the body
// capacity and fully rewritten for bodies 0..N on every call.
struct StepWork {
  std::vector<Ext> PX, PY, PZ;  // position at the current substep
  std::vector<Ext> DX, DY, DZ;  // Stoermer difference of the current substep
  std::vector<Ext> AX, AY, AZ;  // acceleration at the current substep
  std::vector<Ext> SX, SY, SZ;  // weighted sum of the stage end positions
  std::vector<Ext> UX, UY, UZ;  // weighted sum of the stage end velocities
  std::vector<Ext> EX, EY, EZ;  // error-weighted sum of the stage end positions
  ForceModelWork Force;

  // The pool the step spreads over; null: the program's shared pool.
  platform::WorkerPool* Pool = nullptr;

  // Side-by-side stages: possible while the active bodies number at most
  // StageCapacity (otherwise the stages run one after the other).
  int32_t StageCapacity = 0;
  std::array<StageWork, 9> Stages;
  ForceModelWork StartForce, EndForce;  // the start- and end-of-step calls
  std::vector<Ext> EndGF;               // gravity factors of the end-of-step call
  std::vector<ActiveSnapshot> Snapshots;
  std::vector<double> GroupError;       // largest error of each group of passive bodies
  std::vector<int32_t> GroupWorst;      // and its body
  // The passive bodies' substep arrays and sums, group after group: each
  // group's eighteen arrays start on cache lines of their own, so that
  // groups on different threads never write to one line.
  LineAlignedArray GroupArrays;

  // Sizes every array for bodies 0..bound, the side-by-side stages for at
  // most stageCapacity active bodies (the default holds every planetary
  // model's), and starts the shared pool when no pool is set.
  void Resize(int32_t bound, int32_t stageCapacity = 512);
};

// Whether a step computes the end-of-step accelerations with these options:
// for the event searches, the state-vector view, the light-time correction
// and the asymmetric non-gravitational law.
bool EndForcesWanted(const OptionFlags& o);

// IntegrationStep advances bodies 0..N by one step of Step days at
// extrapolation level k (1..8; k + 1 stages). Positions in Gm; velocity
// arrays hold Step x velocity with StepDirection folded in; GravityFactor(i)
// must be Step^2 GravConstant BodyMass(i) on entry and is so again on return.
// Returns the start-of-step accelerations (Step^2 x acceleration) in a0*, and
// the end-of-step ones in a1* when an event search or an option needs them
// (otherwise a1* are left as they were). With AdaptiveStep on, `error`
// receives the largest relative error estimate of the bodies 1..N other than
// the Moon (at least 1e-64); `worst` receives its body index (0 if none).
void IntegrationStep(IntegratorContext& ctx, StepWork& work, int32_t n, int32_t k, Ext* X, Ext* Y,
                     Ext* Z, Ext* VX, Ext* VY, Ext* VZ, Ext* a0x, Ext* a0y, Ext* a0z, Ext* a1x,
                     Ext* a1y, Ext* a1z, double& error, int32_t& worst);
