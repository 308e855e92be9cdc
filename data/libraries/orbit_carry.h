// Carrying asteroid orbits and their covariances from their own epoch to the
// library's with the suite's integrator: the planets (Mercury included: left
// out, it would cost Ceres some 5000 km in four years) and the four largest
// asteroids of the DE431-derived ephemeris files as perturbers, in steps of
// at most two days.
#pragma once

#include "data/libraries/orbit_covariance.h"

class SweStates;

// The osculating elements at libraryJd of an orbit given at its own epoch.
AsteroidSource CarryElements(const SweStates& ephemeris, const AsteroidSource& orbit, double libraryJd);

// The covariance at libraryJd of the record's covariance: C' = J C J', J the
// derivatives of the elements at libraryJd with respect to those at the
// covariance's epoch, from integrations of orbits moved by one standard
// deviation either way in each element.
Matrix6 CarryCovariance(const SweStates& ephemeris, const SbdbOrbit& record, double libraryJd);
