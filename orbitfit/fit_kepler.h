// Kepler's equation as the orbit-fit program solves it: elliptic, hyperbolic
// and parabolic forms, 80-bit throughout. The solvers never fail: after their
// last pass they return the last iterate, and a beep (through the handler the
// program installs) is the only sign that they ran out of passes.
#pragma once

#include "common/extended.h"

// Called when a solver comes within ten passes of its limit. The program
// installs a console beep; by default nothing happens, which keeps the numeric
// code free of the platform. The handler may be called from any thread that
// integrates.
using FitBeepHandler = void (*)();
void SetFitBeepHandler(FitBeepHandler handler);

// Most passes of every solver (passes count from 0 to this number).
inline constexpr int kFitKeplerPasses = 300000;

// Given a (Gm or AU), e < 1 and the mean anomaly M (radians); returns the
// eccentric anomaly E and r = a (1 - e cos E). Each pass is a Newton step
// followed by a fixed-point step; it stops when two successive iterates agree
// within 2e-14.
void KeplerElliptic(Ext a, Ext e, Ext M, Ext& r, Ext& E);

// Given a < 0, e > 1 and M = e sinh H - H; returns H and r = -a (e cosh H - 1).
// Newton iteration to a change below 2e-16.
void KeplerHyperbolic(Ext a, Ext e, Ext M, Ext& r, Ext& H);

// Given the perihelion distance q and tau = q D + D^3 / 6; returns D and
// r = q + D^2 / 2. Newton iteration to a change below 2e-16.
void KeplerParabolic(Ext q, Ext tau, Ext& r, Ext& D);
