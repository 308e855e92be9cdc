// Nutation in longitude and obliquity: the IAU 1980 theory in its 63-term
// truncation, with the fundamental arguments of the same theory.
#pragma once

#include "common/extended.h"

// Given t in days from J2000.0 (TT), returns the nutation in longitude dPsi
// and in obliquity dEps, in radians.
void NutationSeries(double t, Ext& dPsi, Ext& dEps);
