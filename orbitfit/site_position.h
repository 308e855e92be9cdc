// Position of an observing station relative to the Earth's centre in the
// working frame (true equator and equinox of the frame epoch), with its
// velocity and acceleration from the Earth's rotation in the integrator's
// scaled units.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Given T, days from J2000.0 (UT), and an east longitude (radians); returns
// the mean sidereal angle (radians, not reduced to one turn) of the IAU 1982
// polynomial plus the longitude.
Ext SiderealTimePolynomial(Ext T, Ext longitude);

// Given the UT epoch (days from J2000.0), the step h, the apparent flag (the
// multiplier of EquationOfEquinoxes: 1 apparent, 0 mean sidereal time), the
// parallaxStations flag of the positions file and the three station numbers:
//   parallaxStations 0:         A geodetic latitude, B east longitude
//                               (radians), C height above the ellipsoid (Gm);
//   set, |A| < 1:               A rho sin phi', B rho cos phi' (Earth
//                               radii), C east longitude (radians);
//   set, |A| >= 1:              a space-borne observer at (A - 1000, B, C) Gm
//                               on the J2000 equator.
// Returns the site's position (Gm), its velocity times h StepDirection and
// its acceleration times h^2 (rotation rate 6.3003881 radians per day). A
// geodetic station at latitude 0 and longitude 0 is the geocentre.
void SitePosition(const FitDynamics& d, Ext ut, Ext h, int32_t apparent, int32_t parallaxStations,
                  Ext A, Ext B, Ext C, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy, Ext& vz, Ext& ax,
                  Ext& ay, Ext& az);
