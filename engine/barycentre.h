// The barycentre of the body set: moving it to the origin, and its position.
#pragma once

#include <cstdint>

#include "engine/integrator_context.h"

// Shifts bodies 0..n (0..MoonIndex with MinorBodiesGeocentric on) so that the
// mass-weighted position and velocity sums vanish, the Moon counted at its
// barycentric state and left stored relative to the Earth. Non-perturbing
// minor bodies carry no weight. Returns in (bx, by, bz) the barycentre's
// position before the shift (Gm).
void ReduceToBarycentre(IntegratorContext& ctx, int32_t n, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                        Ext* VY, Ext* VZ, Ext& bx, Ext& by, Ext& bz);

// The barycentre of the major bodies 0..LastMajorBody (Gm), rounded to 64-bit.
void BarycentrePosition(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                        double& bx, double& by, double& bz);
