/*
 * Recomputes the gravity factors for a new step and rescales the stored velocities by step /
 * previousStep, so previousStep must not be zero.
 */
#include "engine/gravity_factors.h"

void ScaleGravityFactors(int32_t n, Ext step, Ext previousStep, Ext G, const Ext* mass,
                         Ext& stepSqG, Ext* gravityFactor, Ext* VX, Ext* VY, Ext* VZ) {
  stepSqG = step * G * step;
  for (int32_t i = 0; i <= n; ++i) {
    gravityFactor[i] = stepSqG * mass[i];
    VX[i] = step * VX[i] / previousStep;
    VY[i] = step * VY[i] / previousStep;
    VZ[i] = step * VZ[i] / previousStep;
  }
}
