// Osculating elements and state vectors of the orbit-fit program: heliocentric
// (geocentric for an Earth satellite) states in the J2000 equatorial frame,
// elements referred to the J2000 ecliptic (obliquity ObliquityIau1976; the
// equator for a satellite). Canonical units inside: lengths in AU, the unit of
// time 1/k days (k Gauss's constant, times 0.001733057908 for a satellite),
// mu = 1 + m. Angles in degrees.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Gauss's gravitational constant.
inline constexpr Ext kGaussK = 0.0172020989484477L;

// Given the mass ratio m, a position (Gm) and velocity (km/s); returns the
// mean anomaly M (degrees; for a parabola the scaled time q D + D^3/6 in
// degrees), argument of perihelion w, node, inclination i (degrees), e, mean
// motion n (degrees/day), semi-major axis a (AU, negative for a hyperbola,
// 9.999999e99 with ParabolicFix), perihelion distance q (AU), longitude of
// perihelion and the time of perihelion relative to the epoch (days; the
// nearest perihelion for an ellipse). x is overwritten with x in AU and vx
// with vx in canonical units.
void StateToOrbitElements(const FitDynamics& d, Ext& m, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy,
                          Ext& vz, Ext& M, Ext& w, Ext& node, Ext& i, Ext& e, Ext& n, Ext& a,
                          Ext& q, Ext& lonPerihelion, Ext& perihelionTime);

// Given the epoch (days), mass ratio m, e, i, w, node (degrees), a (AU; 0 to
// take it from q), M (degrees; 0 to take it from the perihelion time), q (AU)
// and the perihelion time (days, scale of the epoch); returns the position
// (Gm) and velocity (km/s). e within 1e-9 of 1 becomes 1 and below 1e-10
// becomes 0; an orbit with |1 - e| <= 1e-8 is treated as a parabola of
// perihelion q. On return i, w, node and M are in radians, a and q filled in.
void ElementsToStateVector(const FitDynamics& d, Ext epoch, Ext m, Ext& e, Ext& i, Ext& w,
                           Ext& node, Ext& a, Ext& M, Ext& q, Ext perihelionTime, Ext& x, Ext& y,
                           Ext& z, Ext& vx, Ext& vy, Ext& vz);

// Given t = days from J2000.0 plus 0.5; returns the calendar date (Gregorian
// from 1582 October 15, Julian before), the day with its fraction, the whole
// day and the time of day, the second rounded to the nearest integer and
// carried into the minute and the hour (an hour of 24 is 0 hours of the next
// day, whose date is given).
void CalendarFromJulianDay(Ext t, int32_t& year, int32_t& month, Ext& day, int32_t& wholeDay,
                           int32_t& hour, int32_t& minute, int32_t& second);

// Given a position (Gm), a velocity (Gm/day) and the central mass (10^24 kg);
// returns 18 E / c^2 for the orbital energy E of a bound orbit, 0 for an
// unbound one.
Ext OrbitEnergyBound(const FitConstants& c, Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz,
                     Ext mass);
