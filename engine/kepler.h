// Solutions of Kepler's equation for elliptic, hyperbolic and parabolic
// motion. Every solver returns its last iterate; none reports failure
// through its result.
#pragma once

#include "common/extended.h"

// Notices the solvers give when they run (nearly) out of iterations: the
// hyperbolic solver's beep and the parabolic solver's "Too many Iterations ! "
// line. The program installs a handler that shows them on its console; by
// default they are dropped, so that the numeric code stays free of the
// platform.
enum class KeplerNotice { HyperbolicSlow, ParabolicTooMany };
using KeplerNoticeHandler = void (*)(KeplerNotice);
void SetKeplerNoticeHandler(KeplerNoticeHandler handler);

// E - e sin E = M (M in radians, any size): returns the eccentric anomaly E
// (radians, in the same turn as M) and r = a (1 - e cos E), with a
// Newton-Halley iteration of at most 1000 steps.
void SolveKeplerExt(Ext a, Ext e, Ext M, Ext& r, Ext& E);
void SolveKepler(double a, double e, double M, double& r, double& E);

// e sinh F - F = M: returns F and r = -a (e cosh F - 1) (a < 0 for a
// hyperbola); Newton iteration of at most 50000 steps.
void SolveKeplerHyperbolic(Ext a, Ext e, Ext M, Ext& r, Ext& F);

// q D + D^3 / 6 = M: returns D and r = D^2 / 2 + q; Newton iteration of at
// most 50000 steps.
void SolveKeplerParabolic(Ext q, Ext M, Ext& r, Ext& D);
