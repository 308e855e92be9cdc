/*
 * Hands the dynamics' own constant, masses and factor arrays to the engine's rescaling routine, so
 * callers supply just steps and velocities.
 */
#include "orbitfit/fit_gravity_factors.h"

#include "engine/gravity_factors.h"

void PrepareGravityFactors(FitDynamics& d, int32_t n, Ext step, Ext previousStep, Ext* VX,
                           Ext* VY, Ext* VZ) {
  ScaleGravityFactors(n, step, previousStep, d.GravConstant, d.BodyMass.data(), d.GravityScale,
                      d.GravityFactor.data(), VX, VY, VZ);
}
