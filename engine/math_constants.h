// Mathematical constants of the engine, in 80-bit precision. Pi is the 80-bit
// value of 4 arctan(1); the others are derived from it in 80-bit arithmetic.
#pragma once

#include "common/extended.h"

inline constexpr Ext Pi = 3.14159265358979323846264338327950288L;
inline constexpr Ext HalfPi = Pi / 2;
inline constexpr Ext TwoPi = 2 * Pi;
inline constexpr Ext DegPerRad = 180 / Pi;
// Arcseconds to radians.
inline constexpr Ext ArcsecToRad = Pi / 648000;
