// Two groups of bodies compared as clouds of points in space (typically two
// sets of clones of one object): the distance between their centroids, the
// spread of the first group along each axis, the spread of the second about
// its own centroid, and the share of the second group that lies inside the
// ellipsoid of three standard deviations about the first.
#pragma once

#include <cstdint>
#include <span>

// Given the highest body index count (not used), the coordinates x, y, z of
// every point and the two inclusive index ranges a1..a2 and b1..b2 (the
// caller checks a1 <= a2 and b1 <= b2 and that both lie in the tables);
// returns centroidDistance (same unit as the coordinates), sigmaX, sigmaY,
// sigmaZ (population spreads of the first group about its centroid),
// rmsSecond (root-mean-square distance of the second group from its own
// centroid) and overlap (0..1: the share of the second group strictly inside
// the ellipsoid of semi-axes 3 sigmaX, 3 sigmaY, 3 sigmaZ about the first
// group's centroid). A first group without spread along an axis counts no
// point inside. Sums in 64-bit reals, in increasing index order.
void CloudStatistics(int32_t count, std::span<const double> x, std::span<const double> y,
                     std::span<const double> z, int32_t a1, int32_t a2, int32_t b1, int32_t b2,
                     double& centroidDistance, double& sigmaX, double& sigmaY, double& sigmaZ,
                     double& rmsSecond, double& overlap);
