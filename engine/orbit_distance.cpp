/*
 * Finds the smallest distance between two Kepler orbits with a common focus, working in the plane
 * of the second orbit. OrbitMinimumDistance builds the axes of the first orbit, picks the closest
 * pair of points on a coarse grid and refines it with NewtonPass; a second pass starts from the
 * opposite points, and the nearer result is returned. Angles are radians inside, degrees on entry
 * and in lambda.
 */
#include "engine/orbit_distance.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/math_constants.h"

namespace {

// The second orbit lies in z = 0, so a single longitude of perihelion orients it, while the first
// needs two axes in space.
struct Orbits {
  double e1, a1, e2, a2, varpi2;  // varpi2 = w2 + N2
  double P[3], Q[3];              // in-plane axes of the first orbit
};

void FirstPoint(const Orbits& o, double nu, double p[3]) {
  const double r = o.a1 * (1 - o.e1 * o.e1) / (1 + o.e1 * std::cos(nu));
  const double X = r * std::cos(nu), Y = r * std::sin(nu);
  for (int k = 0; k < 3; ++k) p[k] = X * o.P[k] + Y * o.Q[k];
}

void SecondPoint(const Orbits& o, double nu, double p[3]) {
  const double r = o.a2 * (1 - o.e2 * o.e2) / (1 + o.e2 * std::cos(nu));
  const double L = nu + o.varpi2;
  p[0] = r * std::cos(L);
  p[1] = r * std::sin(L);
  p[2] = 0;
}

// The square stays smooth where the orbits cross and the distance itself has a kink, which the
// differences in NewtonPass could not handle.
double SquaredDistance(const Orbits& o, double nu1, double nu2) {
  double p[3], q[3];
  FirstPoint(o, nu1, p);
  SecondPoint(o, nu2, q);
  return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
         (p[2] - q[2]) * (p[2] - q[2]);
}

// lambda is the longitude of the point on the second orbit in degrees, not yet reduced to one
// turn.
struct PassResult {
  double distance, lambda;
  bool converged;
};

// Newton iteration on the squared distance from (nu1, nu2), with Hessian
// and gradient from differences of step h. The step counter is shared by
// both passes.
PassResult NewtonPass(const Orbits& o, double nu1, double nu2, int& counter) {
  const double D = 1 / static_cast<double>(DegPerRad);
  // Difference step of 1/1024 degree, largest step in nu1 of 16 degrees, and a tolerance of about
  // 0.1 arcsecond.
  const double h = D / 1024, cap = 16 * D, tol = 2.77e-5 * D;
  double d1, d2;
  do {
    ++counter;
    double F[3][3];
    for (int s = -1; s <= 1; ++s)
      for (int t = -1; t <= 1; ++t) F[s + 1][t + 1] = SquaredDistance(o, nu1 + s * h, nu2 + t * h);
    const double F11 = (F[2][1] - 2 * F[1][1] + F[0][1]) / (h * h);
    const double F22 = (F[1][2] - 2 * F[1][1] + F[1][0]) / (h * h);
    const double F12 = 0.25 * (F[2][2] - F[2][0] - F[0][2] + F[0][0]) / (h * h);
    const double g1 = (F[2][1] - F[0][1]) / (2 * h), g2 = (F[1][2] - F[1][0]) / (2 * h);
    const double det = F11 * F22 - F12 * F12;
    // Newton step by Cramer's rule. It seeks a zero gradient of any kind, so the starting point
    // decides which one is reached.
    d1 = (F22 * g1 - F12 * g2) / det;
    d2 = (F11 * g2 - F12 * g1) / det;
    // A singular Hessian (a distance constant along some direction, as for
    // two coplanar circles) gives no usable step: the pass ends where it is.
    if (!std::isfinite(d1) || !std::isfinite(d2)) break;
    // Halving both parts keeps the direction of the step: d1 = 40 degrees becomes 20, then 10.
    while (std::fabs(d1) > cap) {
      d1 /= 2;
      d2 /= 2;
    }
    nu1 -= d1;
    nu2 -= d2;
  } while ((std::fabs(d1) >= tol || std::fabs(d2) >= tol) && counter <= 1000);

  double p[3], q[3];
  FirstPoint(o, nu1, p);
  SecondPoint(o, nu2, q);
  PassResult r;
  r.distance = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                         (p[2] - q[2]) * (p[2] - q[2]));
  r.lambda = (nu2 + o.varpi2) * static_cast<double>(DegPerRad);
  r.converged = counter <= 999;
  return r;
}

}  // namespace

// The angles i1, w1, N1, w2 and N2 are converted in place, so the caller gets them back in
// radians.
double OrbitMinimumDistance(double e1, double& i1, double& w1, double& N1, double a1, double e2,
                            double& w2, double& N2, double a2, double& lambda, int32_t& flag) {
  const double D = 1 / static_cast<double>(DegPerRad);
  i1 *= D;
  w1 *= D;
  N1 *= D;
  w2 *= D;
  N2 *= D;

  Orbits o{e1, a1, e2, a2, w2 + N2, {}, {}};
  const double cw = std::cos(w1), sw = std::sin(w1), cn = std::cos(N1), sn = std::sin(N1),
               ci = std::cos(i1), si = std::sin(i1);
  // P points to the perihelion of the first orbit and Q is 90 degrees ahead of it in the direction
  // of motion.
  o.P[0] = cw * cn - sw * sn * ci;
  o.P[1] = sn * cw + cn * sw * ci;
  o.P[2] = sw * si;
  o.Q[0] = -sw * cn - sn * cw * ci;
  o.Q[1] = -sw * sn + cn * cw * ci;
  o.Q[2] = cw * si;

  // Coarse grid, both orbits starting at the first orbit's ascending node.
  const double twoPi = static_cast<double>(TwoPi);
  double best = 100000, nu1 = 0, nu2 = 0;
  double first[36][3], second[36][3];
  for (int k = 0; k < 36; ++k) {
    // Dividing by 35 makes k = 35 repeat k = 0, so the points stand about 10.3 degrees apart.
    FirstPoint(o, -w1 + twoPi * k / 35, first[k]);
    SecondPoint(o, N1 - w2 - N2 + twoPi * k / 35, second[k]);
  }
  for (int k = 0; k < 36; ++k) {
    for (int j = 0; j < 36; ++j) {
      const double dx = first[k][0] - second[j][0], dy = first[k][1] - second[j][1],
                   dz = first[k][2] - second[j][2];
      const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d < best) {
        best = d;
        nu1 = -w1 + twoPi * k / 35;
        nu2 = N1 - w2 - N2 + twoPi * j / 35;
      }
    }
  }

  int counter = 0;
  const double pi = static_cast<double>(Pi);
  const PassResult p1 = NewtonPass(o, nu1, nu2, counter);
  // Inclined orbits can come close near either crossing of their planes, so the opposite side is
  // tried too.
  const PassResult p2 = NewtonPass(o, nu1 + pi, nu2 + pi, counter);
  // The test for NaN lets the second pass win when the first gave no number.
  const PassResult& r = (p2.distance < p1.distance || std::isnan(p1.distance)) ? p2 : p1;
  lambda = r.lambda;
  ReduceAngle(lambda);
  flag = r.converged ? 0 : -1;
  return r.distance;
}
