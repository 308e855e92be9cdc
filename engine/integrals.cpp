/*
 * Sums the energy and angular momentum of the major bodies and derives unit poles from angular
 * momentum vectors. The energy and the two angular momentum sums fetch their states through one
 * helper, so the Moon enters them like the other bodies, and then divide out the step held in the
 * velocity arrays. The single-orbit routine takes one position and velocity instead. It alone
 * writes to the run state, where it leaves the inclination and node of the latest plane it was
 * given.
 */
#include "engine/integrals.h"

#include <cmath>

namespace {

// Barycentric state of body i, the Moon's taken relative to the Earth.
template <typename T>
void StateOf(const BodyTable& b, int32_t i, const T* X, const T* Y, const T* Z, const T* VX,
             const T* VY, const T* VZ, T s[6]) {
  s[0] = X[i];
  s[1] = Y[i];
  s[2] = Z[i];
  s[3] = VX[i];
  s[4] = VY[i];
  s[5] = VZ[i];
  // Without this shift the Moon's small geocentric vectors would be summed as if measured from the
  // barycentre, and its distances to other bodies would be wrong.
  if (i == b.MoonIndex) {
    const int32_t e = b.EarthIndex;
    s[0] += X[e];
    s[1] += Y[e];
    s[2] += Z[e];
    s[3] += VX[e];
    s[4] += VY[e];
    s[5] += VZ[e];
  }
}

}  // namespace

double TotalEnergy(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                   const Ext* VX, const Ext* VY, const Ext* VZ) {
  const BodyTable& b = ctx.Bodies;
  const ModelTables& m = ctx.Model;
  const int32_t last = b.LastMajorBody;
  const Ext step = ctx.Run.Step;
  const bool full = ctx.Options.PointMassOnly == 0;
  const auto& pole = ctx.Frame.SunPole;

  Ext kinetic = 0;
  for (int32_t i = 0; i <= last; ++i) {
    Ext s[6];
    StateOf(b, i, X, Y, Z, VX, VY, VZ, s);
    // The energy needs no correction for a backward run, since squaring drops the sign of the
    // velocities.
    const Ext vx = s[3] / step, vy = s[4] / step, vz = s[5] / step;
    kinetic += b.BodyMass[i] * (vx * vx + vy * vy + vz * vz) / 2;
  }
  Ext potential = 0;
  for (int32_t i = 0; i < last; ++i) {
    Ext si[6];
    StateOf(b, i, X, Y, Z, VX, VY, VZ, si);
    // Starting at i + 1 counts each pair once and keeps body 0 always the first of its pairs, so
    // the test for i == 0 below catches all of them.
    for (int32_t j = i + 1; j <= last; ++j) {
      Ext sj[6];
      StateOf(b, j, X, Y, Z, VX, VY, VZ, sj);
      const Ext dx = si[0] - sj[0], dy = si[1] - sj[1], dz = si[2] - sj[2];
      const Ext d2 = dx * dx + dy * dy + dz * dz;
      const Ext d = std::sqrt(d2);
      Ext mi = b.BodyMass[i];
      if (i == 0 && full) {
        const Ext q = dx * pole[0] + dy * pole[1] + dz * pole[2];
        const Ext c = (j == b.EarthIndex) ? m.ModelFixedTerm : 0;
        // The correction terms scale body 0's mass for this pair only. With q the offset along the
        // pole, the oblateness bracket runs from 1/3 in the equatorial plane (q = 0) to -2/3 over
        // a pole (q * q = d2).
        mi = b.BodyMass[0] * (1 + static_cast<Ext>(b.AttractionTermGiven[j]) +
                              0.5L * m.SunRelativityTerm / d +
                              (1.0L / 3 - q * q / d2) * m.SunOblateness / d2 + c / (3 * d2));
      }
      potential += mi * b.BodyMass[j] / d;
    }
  }
  return static_cast<double>(kinetic - m.GravConstant * potential);
}

void TotalAngularMomentum(const IntegratorContext& ctx, const Ext* X, const Ext* Y, const Ext* Z,
                          const Ext* VX, const Ext* VY, const Ext* VZ, double& magnitude,
                          double& ux, double& uy, double& uz) {
  const BodyTable& b = ctx.Bodies;
  const Ext step = ctx.Run.Step;
  double lx = 0, ly = 0, lz = 0;
  for (int32_t i = 0; i <= b.LastMajorBody; ++i) {
    Ext s[6];
    StateOf(b, i, X, Y, Z, VX, VY, VZ, s);
    const Ext m = b.BodyMass[i];
    lx += static_cast<double>(m * (s[1] * s[5] - s[2] * s[4]) / step);
    ly += static_cast<double>(m * (s[2] * s[3] - s[0] * s[5]) / step);
    lz += static_cast<double>(m * (s[0] * s[4] - s[1] * s[3]) / step);
  }
  const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
  // The signed length cancels the direction folded into the velocities: in a backward run a stored
  // lz of -5 gives magnitude -5 and uz = 1.
  magnitude = length * ctx.Run.StepDirection;
  if (length == 0) {
    ux = 0;
    uy = 0;
    uz = 1;
    return;
  }
  ux = lx / magnitude;
  uy = ly / magnitude;
  uz = lz / magnitude;
}

void MeanPlaneOrientation(const IntegratorContext& ctx, const double* X, const double* Y,
                          const double* Z, const double* VX, const double* VY, const double* VZ,
                          double& magnitude, double& nx, double& ny, double& nz, double s,
                          double c) {
  const BodyTable& b = ctx.Bodies;
  const double step = static_cast<double>(ctx.Run.Step);
  double lx = 0, ly = 0, lz = 0;
  for (int32_t i = 0; i <= b.LastMajorBody; ++i) {
    double st[6];
    StateOf(b, i, X, Y, Z, VX, VY, VZ, st);
    const double m = static_cast<double>(b.BodyMass[i]);
    lx += m * (st[1] * st[5] - st[2] * st[4]) / step;
    ly += m * (st[2] * st[3] - st[0] * st[5]) / step;
    lz += m * (st[0] * st[4] - st[1] * st[3]) / step;
  }
  const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
  magnitude = length * ctx.Run.StepDirection;
  if (length == 0) {
    nx = 0;
    // This is the default pole (0, 0, 1) after the same turn about x that the normal case applies
    // below.
    ny = s;
    nz = c;
    return;
  }
  nx = lx / magnitude;
  ny = (c * ly + s * lz) / magnitude;
  nz = (c * lz - s * ly) / magnitude;
}

void PlaneOrientation(IntegratorContext& ctx, double x, double y, double z, double vx, double vy,
                      double vz, double& nx, double& ny, double& nz, double s, double c) {
  // The velocity's scale drops out on normalising, but its sign does not: a reversed velocity
  // gives the opposite pole.
  const double hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
  const double h = std::sqrt(hx * hx + hy * hy + hz * hz);
  if (h == 0) {
    nx = 0;
    ny = s;
    nz = c;
  } else {
    nx = hx / h;
    ny = (c * hy + s * hz) / h;
    nz = (c * hz - s * hy) / h;
  }
  RunState& run = ctx.Run;
  run.PlaneCosIncl = nz;
  const double w = std::sqrt(nx * nx + ny * ny);
  if (w == 0) {
    run.PlaneCosNode = 1;
    run.PlaneSinNode = 0;
  } else {
    // The node direction is z cross the pole, (-ny, nx). A pole of (0, -0.6, 0.8) gives w = 0.6,
    // cosine 1 and sine 0, a node on the x axis.
    run.PlaneCosNode = -ny / w;
    run.PlaneSinNode = nx / w;
  }
}
