// One step of the orbit-fit program's integrator: Stoermer's rule run over the
// substep counts 1, 2, 3, 4, 5, 6, 8, 10 (stages 0..ExtrapolationOrder), the
// stage results combined with fixed integer weights that remove the even
// powers of the substep from the error.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Advances bodies 0..n by one step of Step days. Positions in Gm; stored
// velocities are velocity times Step (and StepDirection); GravityFactor(i)
// must be GravityScale BodyMass(i) on entry and is so again on return. With
// AdaptiveStep on, `error` receives the relative error estimate of body n
// (left alone otherwise); with RadarPresent set, AX, AY, AZ receive the
// end-of-step accelerations (times Step^2).
void ExtrapolationStep(FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, Ext& error, Ext* AX, Ext* AY, Ext* AZ);
