// Precession angles of the ecliptic and equator: the IAU 2006 polynomials
// (optionally with the IAU 1976 rates) and the long-term corrections that
// carry them beyond two millennia from J2000.0.
#pragma once

#include <cstdint>

#include "common/extended.h"

// Given tau in Julian millennia from J2000.0 and lieske (-1: IAU 1976 rates
// and node constant, 0: IAU 2006), returns in arcseconds the general
// precession in longitude pA, the inclination piA and node longitude PiA of
// the ecliptic of date on the J2000 ecliptic, and the mean obliquity epsA.
// The fifth-power term of pA is +3.83e-8 t^5 (t in centuries): the long-term
// corrections below are fitted to this form.
void PrecessionAngles2006(Ext tau, Ext& pA, Ext& piA, Ext& PiA, Ext& epsA, int32_t lieske);

// Corrections in arcseconds to epsA, pA, piA and PiA of the polynomials,
// for tau <= -2 (past) and tau >= 2 (future) Julian millennia; each is 0 at
// tau = -2 or +2 respectively.
void PrecessionLongTermPast(Ext tau, double& dEps, double& dpA, double& dpiA, double& dPiA);
void PrecessionLongTermFuture(Ext tau, double& dEps, double& dpA, double& dpiA, double& dPiA);
// The same with 80-bit results (the orbit-fit program's form).
void PrecessionLongTermPastExt(Ext tau, Ext& dEps, Ext& dpA, Ext& dpiA, Ext& dPiA);
void PrecessionLongTermFutureExt(Ext tau, Ext& dEps, Ext& dpA, Ext& dpiA, Ext& dPiA);
