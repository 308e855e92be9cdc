// The orbit-fit program's change of step: gravity factors and stored
// velocities rescaled together.
#pragma once

#include <cstdint>

#include "orbitfit/fit_state.h"

// Given n, the new step and the previous step (days) and the stored velocities
// of bodies 0..n; sets GravityScale = step GravConstant step and
// GravityFactor(i) = GravityScale BodyMass(i), and multiplies every velocity by
// step / previous step. The step members are not changed.
void PrepareGravityFactors(FitDynamics& d, int32_t n, Ext step, Ext previousStep, Ext* VX,
                           Ext* VY, Ext* VZ);
