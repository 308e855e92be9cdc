// Moving the orbit-fit program's bodies to their barycentre.
#pragma once

#include <cstdint>

#include "common/extended.h"

// Given n, the masses and the states of bodies 0..n (the body moonIndex held
// relative to the Earth, body earthIndex); moves every other body into the
// frame of the barycentre of all of them, the Moon's geocentric state kept,
// and returns the barycentre's position (x, y, z). With all masses 0 nothing
// moves.
void ShiftToBarycentre(int32_t n, const Ext* mass, Ext* X, Ext* Y, Ext* Z, Ext* VX, Ext* VY,
                       Ext* VZ, int32_t moonIndex, int32_t earthIndex, Ext& bx, Ext& by, Ext& bz);
