// One step of the N-body integration: Stoermer's rule for x'' = f(x) run with
// 1, 2, 3, 4, 5, 6, 8, 10, 12 substeps, the stage results combined by
// polynomial extrapolation to zero substep length with integer weights.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/force_model.h"
#include "engine/integrator_context.h"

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

  // Sizes every array for bodies 0..bound.
  void Resize(int32_t bound);
};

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
