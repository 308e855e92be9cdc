#include "engine/orbit_distance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kDeg = M_PI / 180;

double Call(double e1, double i1, double w1, double N1, double a1, double e2, double w2, double N2,
            double a2, double& lambda, int32_t& flag) {
  return OrbitMinimumDistance(e1, i1, w1, N1, a1, e2, w2, N2, a2, lambda, flag);
}

// Independent check: the same curves sampled densely, then refined by
// shrinking grids around the best pair.
double DenseMinimum(double e1, double i1, double w1, double N1, double a1, double e2, double varpi2,
                    double a2) {
  auto first = [&](double nu, double p[3]) {
    const double r = a1 * (1 - e1 * e1) / (1 + e1 * std::cos(nu));
    const double u = nu + w1 * kDeg, N = N1 * kDeg, i = i1 * kDeg;
    p[0] = r * (std::cos(u) * std::cos(N) - std::sin(u) * std::sin(N) * std::cos(i));
    p[1] = r * (std::cos(u) * std::sin(N) + std::sin(u) * std::cos(N) * std::cos(i));
    p[2] = r * std::sin(u) * std::sin(i);
  };
  auto second = [&](double nu, double p[3]) {
    const double r = a2 * (1 - e2 * e2) / (1 + e2 * std::cos(nu));
    p[0] = r * std::cos(nu + varpi2 * kDeg);
    p[1] = r * std::sin(nu + varpi2 * kDeg);
    p[2] = 0;
  };
  auto dist = [&](double n1, double n2) {
    double p[3], q[3];
    first(n1, p);
    second(n2, q);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
  };
  const int n = 1440;
  std::vector<std::array<double, 3>> P(n), Q(n);
  for (int k = 0; k < n; ++k) {
    first(2 * M_PI * k / n, P[k].data());
    second(2 * M_PI * k / n, Q[k].data());
  }
  double best = 1e300, b1 = 0, b2 = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j) {
      const double d = std::hypot(P[k][0] - Q[j][0], P[k][1] - Q[j][1], P[k][2] - Q[j][2]);
      if (d < best) {
        best = d;
        b1 = 2 * M_PI * k / n;
        b2 = 2 * M_PI * j / n;
      }
    }
  for (double step = 2 * M_PI / n; step > 1e-13; step /= 4) {
    double c1 = b1, c2 = b2;
    for (int s = -8; s <= 8; ++s)
      for (int t = -8; t <= 8; ++t) {
        const double d = dist(c1 + s * step / 4, c2 + t * step / 4);
        if (d < best) {
          best = d;
          b1 = c1 + s * step / 4;
          b2 = c2 + t * step / 4;
        }
      }
  }
  return best;
}

TEST(OrbitDistanceTest, CirclesAndCrossings) {
  double lambda;
  int32_t flag;
  // Coplanar circles: the distance is the same all along, so the Newton
  // step is singular; the pass must stop, not loop.
  EXPECT_NEAR(Call(0, 0, 0, 0, 1, 0, 0, 0, 1.5, lambda, flag), 0.5, 1e-12);
  EXPECT_GE(lambda, 0);
  EXPECT_LT(lambda, 360);
  // Two identical circles: zero everywhere.
  EXPECT_NEAR(Call(0, 0, 10, 20, 1, 0, 30, 40, 1, lambda, flag), 0, 1e-12);
  // Inclined circles of the same radius cross at the nodes.
  EXPECT_NEAR(Call(0, 30, 0, 70, 1, 0, 0, 0, 1, lambda, flag), 0, 1e-7);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(std::fmod(lambda, 180), 70, 1e-3);
  // A parabola as the element routines report it (e = 1, a = 9.99999999e99)
  // collapses the first curve to a point: the Newton step is 0/0 and the
  // passes stop at the grid's best pair instead of returning NaN.
  EXPECT_TRUE(std::isfinite(Call(1, 10, 20, 30, 9.99999999e99, 0.0167, 0, 0, 1, lambda, flag)));
  EXPECT_TRUE(std::isfinite(lambda));
  // The angles come back in radians.
  double i1 = 30, w1 = 60, N1 = 90, w2 = 15, N2 = 45;
  OrbitMinimumDistance(0.1, i1, w1, N1, 1.2, 0.0167, w2, N2, 1, lambda, flag);
  EXPECT_DOUBLE_EQ(N1, 90 * kDeg);
  EXPECT_DOUBLE_EQ(w2, 15 * kDeg);
}

TEST(OrbitDistanceTest, AgreesWithADenseSearch) {
  struct Pair {
    double e1, i1, w1, N1, a1, e2, w2, N2, a2;
  };
  const Pair pairs[] = {
      {0.2, 10, 40, 80, 1.4, 0.0167, 100, 2, 1.0},         // Amor-like
      {0.83, 22.8, 22.8, 337.2, 1.08, 0.0167, 102.9, 0, 1.0},  // crosses the Earth's orbit
      {0.1, 5, 150, 200, 2.7, 0.0, 0, 0, 1.0},             // main belt against a circle
      {0.967, 162.3, 111.3, 58.4, 17.8, 0.0167, 102.9, 0, 1.0},  // retrograde comet
  };
  for (const Pair& p : pairs) {
    double lambda;
    int32_t flag;
    const double d = Call(p.e1, p.i1, p.w1, p.N1, p.a1, p.e2, p.w2, p.N2, p.a2, lambda, flag);
    const double want = DenseMinimum(p.e1, p.i1, p.w1, p.N1, p.a1, p.e2, p.w2 + p.N2, p.a2);
    EXPECT_NEAR(d, want, 1e-9) << p.e1 << " " << p.i1;
    EXPECT_EQ(flag, 0);
    EXPECT_GE(lambda, 0);
    EXPECT_LT(lambda, 360);
  }
}

}  // namespace
