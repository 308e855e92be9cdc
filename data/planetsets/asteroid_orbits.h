// Carries asteroids from their catalogue elements to the record dates of a
// set with the suite's own integrator.
#pragma once

#include <vector>

#include "data/planetsets/asteroid_catalogue.h"
#include "data/planetsets/planet_sets.h"
#include "data/planetsets/set_files.h"
#include "data/planetsets/swe_states.h"

// The perturbers of the asteroids: Venus, the Earth-Moon barycentre, Mars to
// Pluto, Ceres, Pallas, Vesta and Juno. Mercury (1.7e-7 of the Sun's mass)
// is left out so that the integrator can take steps of about 40 days.
const std::vector<Body>& AsteroidPerturbers();

// Integrates the asteroids (massless, on the axes of the J2000 equator) with
// the Sun and the perturbers (bodies of the ephemeris files, not Mercury),
// all started from the ephemeris files at the elements' common epoch, in
// Newtonian point-mass forces. Forward and backward runs go in two threads. Returns, per asteroid and per record of the grid, the
// heliocentric state in Gm and km/s. Throws when the elements do not share
// one epoch. maxStep (days) bounds the integration step: orbits that pass
// close to the Sun need shorter steps than the default.
std::vector<BodyStates> CarryAsteroids(const std::vector<AsteroidElements>& elements,
                                       const SweStates& ephemeris, const RecordGrid& grid,
                                       const std::vector<Body>& perturbers = AsteroidPerturbers(),
                                       long double maxStep = 48.25L);
