// Minimum distance between two Keplerian orbits taken as fixed curves.
#pragma once

#include <cstdint>

// Given the first orbit (eccentricity e1, inclination i1, argument of
// pericentre w1, node N1 in degrees, semi-major axis a1) and a second orbit
// in the reference plane (e2, a2; only w2 + N2, its longitude of pericentre,
// is used), returns the smallest distance between them in the unit of a1
// and a2, with lambda the longitude (degrees, [0, 360)) of the second
// orbit's point at the minimum and flag -1 when that minimum came from a
// Newton pass that did not converge (else 0). The five angles are turned
// into radians in place.
double OrbitMinimumDistance(double e1, double& i1, double& w1, double& N1, double a1, double e2,
                            double& w2, double& N2, double a2, double& lambda, int32_t& flag);
