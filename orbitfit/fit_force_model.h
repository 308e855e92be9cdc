// The orbit-fit program's force model: the step-scaled accelerations of all
// bodies for one set of positions. Besides the point masses it carries the
// program's own dynamical model: a per-body correction of the Sun's
// attraction, the Sun's relativistic term and oblateness, the Earth's
// oblateness in the Sun-Earth pair, an empirical Earth-Moon force with tidal
// terms, the Earth's zonal harmonics and air drag for an Earth satellite, the
// Earth's oblateness for a fitted body near the Earth, one-way attraction of
// minor planets and added bodies on the fitted body, and the fitted body's
// non-gravitational acceleration (with a time-delayed distance). The set's
// own copy of the fitted body (FittedBodyCopy) and the fitted body do not
// attract each other.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Given n (the last body; the fitted body is body n once StartingWritten is
// set), h^2 and h (the (sub)step the accelerations are scaled for, days),
// positions X, Y, Z in the working frame (Gm; the Moon, and in satellite mode
// body n, relative to the Earth), the gravity factors gf(i) = GravConstant h^2
// BodyMass(i), the stored velocities (or a stage's chain increments) and the
// place of the positions in the step: stageFlag 1 at the first evaluation of
// a step (any other value otherwise), substep m of count. Returns in AX, AY,
// AZ the accelerations times h^2 (the Moon's, and the satellite's, relative
// to the Earth). The positions come back as they were given.
void ComputeForces(FitDynamics& d, int32_t n, Ext h2, Ext h, Ext* X, Ext* Y, Ext* Z, Ext* AX,
                   Ext* AY, Ext* AZ, const Ext* gf, const Ext* VX, const Ext* VY, const Ext* VZ,
                   int32_t stageFlag, int32_t m, int32_t count);

// The acceleration of the fitted body n alone (AX(n), AY(n), AZ(n)), bit for
// bit what ComputeForces gives it, for a fitted body that attracts nothing
// (no mass) and is not an Earth satellite. The other entries of AX, AY, AZ
// are left alone.
void ComputeForceOnFitted(FitDynamics& d, int32_t n, Ext h2, Ext* X, Ext* Y, Ext* Z, Ext* AX,
                          Ext* AY, Ext* AZ, const Ext* gf, const Ext* VX, const Ext* VY,
                          const Ext* VZ, int32_t stageFlag, int32_t m, int32_t count);
