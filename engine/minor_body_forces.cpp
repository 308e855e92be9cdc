/*
 * Adds accelerations to a body's running sums: a non-gravitational force along the radial,
 * transverse and normal directions about the Sun, and the Earth's pull with its flattening, for
 * satellites also with drag. Callers must set the sums beforehand. MinorForceWork carries state
 * between calls: Modes 1 and 2 fit a curve of delayed solar distance that Mode 0 evaluates at its
 * substep, so the fit must come first. The NonGravA fields are directional strengths in the solar
 * force but drag and field coefficients in the satellite terms.
 */
#include "engine/minor_body_forces.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/kepler.h"

void MinorForceWork::Resize(size_t n) {
  for (auto* t : {&DelayC0, &DelayC1, &DelayC2, &SemiMajorAxis}) t->assign(n, 0.0);
}

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// Coefficients of the delayed two-body distance over the coming step for body
// j, from its heliocentric d and W (scaled by h, with gf0 = h^2 G M_Sun).
// Leaves the semi-major axis in work; the coefficients are non-finite where
// the orbit gives no delayed distance.
void PrepareDelayedDistance(IntegratorContext& ctx, MinorForceWork& work, const ForceCallInfo& call,
                            int32_t j, Ext dx, Ext dy, Ext dz, Ext r, Ext wx, Ext wy, Ext wz,
                            Ext hx, Ext hy, Ext hz, Ext gf0) {
  const double dir = ctx.Run.StepDirection;
  const Ext w2 = wx * wx + wy * wy + wz * wz;
  // The orbital energy gives the axis, and h cancels because w2 and gf0 both carry its square. A
  // hyperbola gives a negative axis; the caller tests it before reading the coefficients, which
  // then keep their old values.
  const double a = static_cast<double>(1 / (2 / r - w2 / gf0));
  work.SemiMajorAxis[j] = a;
  if (!(a > 0)) return;
  const double gf = static_cast<double>(gf0);
  const double rr = static_cast<double>(r);
  const double p = static_cast<double>((hx * hx + hy * hy + hz * hz) / gf0);
  const double e = std::sqrt(1 - p / a);
  // gf contains the factor H2, so dividing the root by H2 leaves sqrt(GM / a^3), the mean motion.
  const double motion =
      std::sqrt(gf * gf / (a * a * a * ctx.Model.SunGM)) / static_cast<double>(call.H2);
  const double cosNu = (p / rr - 1) / e;
  const double sinNu = std::sqrt(p / gf) * static_cast<double>(dx * wx + dy * wy + dz * wz) / rr / e;
  const double cosE = rr * cosNu / a + e;
  const double sinE = rr * sinNu / (a * std::sqrt(1 - e * e));
  const double ea = ArcCos(cosE) * Sign(sinE);
  double mean = ea - e * std::sin(ea);
  mean -= static_cast<double>(ctx.Bodies.ListParam[j]) * dir * motion;
  // One turn of correction is enough: SolveKepler takes off any whole turns left, and r depends
  // only on cos E.
  if (mean < 0)
    mean += 2 * kPi;
  else if (mean > 2 * kPi)
    mean -= 2 * kPi;
  const double step = static_cast<double>(ctx.Run.Step);
  double r0, rHalf, r1, ecc;
  SolveKepler(a, e, mean, r0, ecc);
  SolveKepler(a, e, mean + motion * dir * step / 2, rHalf, ecc);
  SolveKepler(a, e, mean + motion * dir * step, r1, ecc);
  // The parabola in s meets r0, rHalf and r1 at s = 0, 0.5 and 1. Distances 2, 3 and 5 give
  // coefficients 2, 1 and 2, and s = 0.5 returns 2 + 0.5 (1 + 0.5 * 2) = 3.
  work.DelayC0[j] = r0;
  work.DelayC1[j] = 4 * rHalf - 3 * r0 - r1;
  work.DelayC2[j] = 2 * r0 - 4 * rHalf + 2 * r1;
}

}  // namespace

void NonGravAcceleration(IntegratorContext& ctx, MinorForceWork& work, const ForceCallInfo& call,
                         int32_t j, Ext xj, Ext yj, Ext zj, Ext xs, Ext ys, Ext zs, Ext& ax,
                         Ext& ay, Ext& az) {
  const BodyTable& b = ctx.Bodies;
  const int32_t model = ctx.Options.NonGravModel;
  // A transverse parameter of 0.1 or more marks a body without the force; the
  // test is made in single precision, so that a 0.1 read from text counts.
  if (model == 0 || !(static_cast<float>(b.NonGravA2[j]) < 0.1f)) return;
  // The inverse-square law divides by BodyNumber: without one there is no law.
  if (model == 1 && b.BodyNumber[j] == 0) return;
  // A body without parameters gets nothing (the law would only scale zeros).
  if (b.NonGravA1[j] == 0 && b.NonGravA2[j] == 0 && b.NonGravA3[j] == 0) return;

  const Ext dx = xj - xs, dy = yj - ys, dz = zj - zs;
  const Ext r = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The call's velocities are indexed from First, the body and work arrays by j: with First 10,
  // body 12 reads VX[2].
  const int32_t e = j - call.First;
  const Ext wx = call.VX[e] - call.SunVX, wy = call.VY[e] - call.SunVY,
            wz = call.VZ[e] - call.SunVZ;
  const Ext hx = dy * wz - dz * wy, hy = dz * wx - dx * wz, hz = dx * wy - dy * wx;
  // h x d is r^2 w without its part along d, so t points along the motion, square to d.
  const Ext tx = hy * dz - hz * dy, ty = hz * dx - hx * dz, tz = hx * dy - hy * dx;
  const Ext scale = ctx.Model.AuInGm * static_cast<Ext>(ctx.Model.OrbitFitParams[0]);

  Ext g;
  if (model == -1) {
    Ext u = r / scale;
    if (ctx.Options.AsymmetricNonGrav != 0 && b.ListParam[j] != 0) {
      if (call.Mode == 1 || call.Mode == 2)
        PrepareDelayedDistance(ctx, work, call, j, dx, dy, dz, r, wx, wy, wz, hx, hy, hz,
                               call.SunGF);
      if (work.SemiMajorAxis[j] > 0) {
        const double s = (call.Mode == 0) ? static_cast<double>(call.Substep) / call.Count : 0.0;
        const double rd = work.DelayC0[j] + s * (work.DelayC1[j] + s * work.DelayC2[j]);
        // A circular or degenerate orbit leaves no defined delayed distance:
        // the present distance stands in for it.
        if (std::isfinite(rd) && rd > 0) u = rd / scale;
      }
    }
    const auto& k = ctx.Model.OrbitFitParams;
    g = call.H2 * std::pow(u, -static_cast<Ext>(k[1])) *
        std::pow(1 + static_cast<Ext>(k[2]) * std::pow(u, static_cast<Ext>(k[3])),
                 -static_cast<Ext>(k[4]));
  } else {
    // The force falls with the square of the distance: at 2 au with BodyNumber 5, g is H2 / 4 / 5
    // = H2 / 20.
    g = call.H2 * ctx.Model.AuInGm * ctx.Model.AuInGm / (r * r) / static_cast<Ext>(b.BodyNumber[j]);
  }

  // t and h are both linear in the velocity and flip when it is reversed, so their terms carry the
  // step direction; the radial term does not depend on the velocity.
  const Ext dir = ctx.Run.StepDirection;
  const Ext tn = std::sqrt(tx * tx + ty * ty + tz * tz);
  const Ext hn = std::sqrt(hx * hx + hy * hy + hz * hz);
  const Ext a1 = b.NonGravA1[j], a2 = b.NonGravA2[j], a3 = b.NonGravA3[j];
  ax += g * (a1 * dx / r + dir * (a2 * tx / tn + a3 * hx / hn));
  ay += g * (a1 * dy / r + dir * (a2 * ty / tn + a3 * hy / hn));
  az += g * (a1 * dz / r + dir * (a2 * tz / tn + a3 * hz / hn));
}

void SatelliteTerms(IntegratorContext& ctx, const ForceCallInfo& call, int32_t j, double x,
                    double y, double z, Ext gfEarth, Ext& ax, Ext& ay, Ext& az) {
  const BodyTable& b = ctx.Bodies;
  const ModelTables& m = ctx.Model;
  const Ext R2 = static_cast<Ext>(x) * x + static_cast<Ext>(y) * y + static_cast<Ext>(z) * z;
  if (R2 == 0) return;  // at the Earth's centre: no field to speak of
  const Ext R = std::sqrt(R2);
  const Ext s = z * z / R2;
  const Ext c = -gfEarth / (R2 * R);

  Ext dragX = 0, dragY = 0, dragZ = 0;
  if (b.NonGravA1[j] != 0) {
    // The ellipsoid's radius shrinks from EarthRadius at the equator (s = 0) to EarthRadius sqrt(1
    // - EarthEccSq) at the pole (s = 1).
    Ext height = R - m.EarthRadius * std::sqrt(1 - s * m.EarthEccSq);
    // Below the surface the density factor stays at exp(0) = 1. A negative height would make the
    // exponent grow, and at -5e-5 its divisor would reach zero.
    if (height < 0) height = 0;
    const Ext q = call.H2 * b.NonGravA1[j] *
                  std::exp(-height / (static_cast<Ext>(0.16f) * height + static_cast<Ext>(8e-6)));
    const Ext dir = ctx.Run.StepDirection;
    const int32_t e = j - call.First;
    const Ext vx = -dir * call.VX[e] / call.H, vy = -dir * call.VY[e] / call.H,
              vz = -dir * call.VZ[e] / call.H;
    dragX = q * vx * std::fabs(vx);
    dragY = q * vy * std::fabs(vy);
    dragZ = q * vz * std::fabs(vz);
  }
  Ext k2 = m.ForceConstants[0], k3 = m.ForceConstants[1];
  // A body's own k2 brings its own k3 with it, even a zero one; k4 still comes from the model.
  if (b.NonGravA2[j] != 0) {
    k2 = b.NonGravA2[j];
    k3 = b.NonGravA3[j];
  }
  const Ext k4 = m.ForceConstants[2];
  const Ext R4 = R2 * R2;
  const Ext q = (z * k3 * (3 - 7 * s) + k4 * ((63 * s - 42) * s + 3)) / R4;
  const Ext zt = static_cast<Ext>(0.6) * k3 * ((1 - 7 * s / 6) * 10 * z * z / R - R) / (R2 * R) +
                 z * k4 * ((63 * s - 70) * s + 15) / R4;
  const Ext f = 1 + (s - static_cast<Ext>(0.2)) * k2 / R2 + q;
  const Ext fz = f - static_cast<Ext>(0.4) * k2 / R2;
  ax += f * c * x + dragX;
  ay += f * c * y + dragY;
  az += (z * fz + zt) * c + dragZ;
}

void NearEarthOblateness(IntegratorContext& ctx, Ext dx, Ext dy, Ext dz, Ext gfEarth, Ext& ax,
                         Ext& ay, Ext& az) {
  const Ext r2 = dx * dx + dy * dy + dz * dz;
  if (r2 == 0) return;  // at the Earth's centre: no pull either way
  const Ext r = std::sqrt(r2);
  const Ext s = dz * dz / r2;
  const Ext c = -gfEarth / (r2 * r);
  const Ext k2 = ctx.Model.ForceConstants[0];
  // The leading 1 is the point-mass pull, so this is the whole attraction and not just a
  // correction to it.
  const Ext f = 1 + (s - static_cast<Ext>(0.2)) * k2 / r2;
  // Flattening acts differently along the axis: over the pole (s = 1) the factor is 1 + 0.4 k2 /
  // r2, in the equatorial plane f is 1 - 0.2 k2 / r2.
  const Ext fz = f - static_cast<Ext>(0.4) * k2 / r2;
  ax += c * f * dx;
  ay += c * f * dy;
  az += c * fz * dz;
}
