// The gravity factors of a step and the rescaling of the stored velocities
// that goes with a change of step: one routine for the main program's and the
// orbit-fit program's integrators.
#pragma once

#include <cstdint>

#include "common/extended.h"

// Given n, the new step and the previous step (days), the gravitational
// constant and the masses of bodies 0..n; returns stepSqG = step G step,
// gravityFactor(i) = stepSqG mass(i), and rescales the stored velocities
// (velocity times step) to the new step: V(i) := step V(i) / previousStep.
void ScaleGravityFactors(int32_t n, Ext step, Ext previousStep, Ext G, const Ext* mass,
                         Ext& stepSqG, Ext* gravityFactor, Ext* VX, Ext* VY, Ext* VZ);
