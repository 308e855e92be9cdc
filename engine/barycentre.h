// The barycentre of the body set: moving it to the origin, and its position.
#pragma once

#include <cstdint>

#include "engine/integrator_context.h"

// Given n, the masses and the states of bodies 0..n (the body moonIndex held
// relative to the Earth, body earthIndex); moves every other body into the
// frame of the barycentre of all of them, the Moon's geocentric state kept,
// and returns the barycentre's position (x, y, z) before the shift. With all
// masses 0 nothing moves. Both programs' integrations start from it.
void ShiftToBarycentre(int32_t n, const Ext* mass, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, int32_t moonIndex, int32_t earthIndex, Ext& bx, Ext& by, Ext& bz);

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
