// Nutation in longitude and obliquity: the IAU 1980 theory in its 63-term
// truncation, with the fundamental arguments of the same theory.
#pragma once

#include "common/extended.h"

// Given t in days from J2000.0 (TT), returns the nutation in longitude dPsi
// and in obliquity dEps, in radians.
void NutationSeries(double t, Ext& dPsi, Ext& dEps);
// The same with an 80-bit time (the orbit-fit program's form); for a time that
// a 64-bit value holds exactly both give the same result.
void NutationSeriesExt(Ext t, Ext& dPsi, Ext& dEps);
