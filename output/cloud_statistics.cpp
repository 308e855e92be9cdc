/*
 * Compares two index ranges of the same coordinate tables in successive passes. Both centroids
 * come first because each later loop subtracts one of them, and the spreads of the first group
 * must be known before points of the second can be tested against its ellipsoid.
 */
#include "output/cloud_statistics.h"

#include <cmath>
#include <cstddef>

void CloudStatistics(int32_t /*count*/, std::span<const double> x, std::span<const double> y,
                     std::span<const double> z, int32_t a1, int32_t a2, int32_t b1, int32_t b2,
                     double& centroidDistance, double& sigmaX, double& sigmaY, double& sigmaZ,
                     double& rmsSecond, double& overlap) {
  // The ranges are inclusive, so 5..9 counts 5 points. Widening to double before the subtraction
  // keeps it from overflowing 32 bits.
  const double nA = static_cast<double>(a2) - a1 + 1, nB = static_cast<double>(b2) - b1 + 1;
  auto at = [](std::span<const double> v, int32_t i) { return v[static_cast<size_t>(i)]; };

  auto centroid = [&](int32_t lo, int32_t hi, double count, double& cx, double& cy, double& cz) {
    cx = cy = cz = 0;
    for (int32_t i = lo; i <= hi; ++i) {
      cx += at(x, i);
      cy += at(y, i);
      cz += at(z, i);
    }
    cx /= count;
    cy /= count;
    cz /= count;
  };
  double xA, yA, zA, xB, yB, zB;
  centroid(a1, a2, nA, xA, yA, zA);
  centroid(b1, b2, nB, xB, yB, zB);
  centroidDistance = std::sqrt((xB - xA) * (xB - xA) + (yB - yA) * (yB - yA) + (zB - zA) * (zB - zA));

  double sx = 0, sy = 0, sz = 0;
  for (int32_t i = a1; i <= a2; ++i) {
    sx += (at(x, i) - xA) * (at(x, i) - xA);
    sy += (at(y, i) - yA) * (at(y, i) - yA);
    sz += (at(z, i) - zA) * (at(z, i) - zA);
  }
  // The divisor is the full count, so a group of one point gives a spread of 0 instead of a
  // division by zero.
  sigmaX = std::sqrt(sx / nA);
  sigmaY = std::sqrt(sy / nA);
  sigmaZ = std::sqrt(sz / nA);

  double s2 = 0;
  for (int32_t i = b1; i <= b2; ++i) {
    const double dx = at(x, i) - xB, dy = at(y, i) - yB, dz = at(z, i) - zB;
    s2 += dx * dx + dy * dy + dz * dz;
  }
  rmsSecond = std::sqrt(s2 / nB);

  // A zero spread makes its term infinite or undefined for every point, and
  // neither passes the strict test below: no point is counted.
  const double qx = 9 * sigmaX * sigmaX, qy = 9 * sigmaY * sigmaY, qz = 9 * sigmaZ * sigmaZ;
  int32_t inside = 0;
  for (int32_t i = b1; i <= b2; ++i) {
    const double dx = at(x, i) - xA, dy = at(y, i) - yA, dz = at(z, i) - zA;
    // With spreads of 1, an offset (2, 2, 0) gives 8/9 and counts, while (3, 0, 0) gives exactly 1
    // and does not.
    if (dx * dx / qx + dy * dy / qy + dz * dz / qz < 1) ++inside;
  }
  overlap = inside / nB;
}
