/*
 * Converts a body's state to osculating elements and back, splits day numbers into date and clock
 * time, and scales the energy of a bound orbit. The two conversions run in opposite directions
 * through the same stages: Gm and km/s against AU and canonical velocity, a turn by the obliquity
 * that is skipped for an Earth satellite, and separate formulas for ellipse, hyperbola and
 * near-parabola. Both overwrite some of their arguments, so a caller keeps its own copy of what it
 * still needs.
 */
#include "orbitfit/orbit_elements.h"

#include <cmath>

#include "engine/elementary.h"
#include "engine/orbit_plane.h"
#include "engine/time_scales.h"
#include "orbitfit/fit_kepler.h"

namespace {

// Zero gives 0, so a perihelion exactly in the reference plane (ez = 0) leaves the argument of
// perihelion at its plain arc cosine.
Ext Sign(Ext v) { return (v > 0) - (v < 0); }

// Gauss's constant of the orbit in use.
Ext GaussK(const FitDynamics& d) { return d.EarthSatellite != 0 ? kGaussK * 0.001733057908L : kGaussK; }

}  // namespace

void StateToOrbitElements(const FitDynamics& d, Ext& m, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy,
                          Ext& vz, Ext& M, Ext& w, Ext& node, Ext& i, Ext& e, Ext& n, Ext& a,
                          Ext& q, Ext& lonPerihelion, Ext& perihelionTime) {
  const Ext k = GaussK(d);
  // km/s to Gm/day, then AU/day, then AU per 1/k days; the reverse conversion divides by the same
  // factor.
  const Ext cv = d.KmsToGmPerDay / (k * d.AuInGm);
  Ext ce = 1, se = 0;
  if (d.EarthSatellite == 0) {
    ce = std::cos(d.ObliquityIau1976);
    se = std::sin(d.ObliquityIau1976);
  }
  // Ecliptic, AU and canonical velocity.
  const Ext rx = x / d.AuInGm, ry = (ce * y + se * z) / d.AuInGm, rz = (ce * z - se * y) / d.AuInGm;
  const Ext ux = vx * cv, uy = (ce * vy + se * vz) * cv, uz = (ce * vz - se * vy) * cv;
  x = rx;
  vx = ux;
  const Ext mu = 1 + m;
  const Ext r = std::sqrt(rx * rx + ry * ry + rz * rz);
  const Ext v2 = ux * ux + uy * uy + uz * uz;
  const Ext rv = rx * ux + ry * uy + rz * uz;

  // The vis-viva equation: r = 1, v2 = 1, mu = 1 gives a = 1, while v2 = 3 gives a = -1, a
  // hyperbola.
  a = 1 / (2 / r - v2 / mu);
  if (d.ParabolicFix != 0) a = 9.999999e99L;
  const Ext D = rv / std::sqrt(mu);
  // The terms are the squares of e cos E and e sin E; for a hyperbola a is negative, so the second
  // is subtracted, as cosh and sinh require.
  Ext e2 = (1 - r / a) * (1 - r / a) + D * D / a;
  if (d.ParabolicFix != 0) e2 = 1;
  e = std::sqrt(e2);
  // Below this e is made exactly 0, and the tests on e == 0 further down then avoid dividing by
  // it.
  if (e < 1e-9L) e = 0;

  // The eccentricity vector, which points to perihelion and has length e.
  const Ext ex = rx * (v2 / mu - 1 / r) - ux * rv / mu;
  const Ext ey = ry * (v2 / mu - 1 / r) - uy * rv / mu;
  const Ext ez = rz * (v2 / mu - 1 / r) - uz * rv / mu;
  const Ext hx = ry * uz - rz * uy, hy = rz * ux - rx * uz, hz = rx * uy - ry * ux;
  const Ext h = std::sqrt(hx * hx + hy * hy + hz * hz);
  const Ext p = h * h / mu;
  // Holds for every conic and does not use a, which is only a huge placeholder under ParabolicFix.
  q = p / (1 + e);

  i = ArcCosExt(hz / h) * d.DegPerRad;
  Ext Nx = -hy, Ny = hx, s = Sign(ez);
  if (i <= 9e-9L) {
    // In the reference plane the node is taken on the x axis and the
    // argument of perihelion counted from it with the motion, on the side
    // of the perihelion: 0..360 degrees.
    i = 0;
    Nx = 1;
    Ny = 0;
    s = ey < 0 ? -1 : 1;
  } else if (Nx == 0 && Ny == 0) {
    // Retrograde in the plane (i = 180): the x axis again, the argument
    // counted against the motion.
    Nx = 1;
    s = ey > 0 ? -1 : 1;
  }
  const Ext Nn = std::sqrt(Nx * Nx + Ny * Ny);
  node = ArcCosExt(Nx / Nn) * d.DegPerRad;
  // The arc cosine covers 0 to 180 degrees, so the sign of Ny picks the half: N = (0, -1) gives
  // 90, then -90, which is 270.
  if (Ny < 0) node = -node;
  ReduceAngleExt(node);
  if (e == 0) {
    w = 0;
  } else {
    w = ArcCosExt((ex * Nx + ey * Ny) / (e * Nn)) * d.DegPerRad;
    if (s < 0) w = -w;
    ReduceAngleExt(w);
  }
  lonPerihelion = node + w;
  ReduceAngleExt(lonPerihelion);

  // Position in the orbit, from the perihelion (the node or the x axis when
  // there is none).
  Ext c, sn;
  if (e == 0 && i == 0) {
    c = rx / r;
    sn = ry / r;
  } else if (e == 0) {
    c = (Nx * rx + Ny * ry) / (Nn * r);
    sn = Sign(rz) * std::sqrt(1 - c * c);
  } else {
    // The cosine comes from the conic equation r = p / (1 + e cos f), the sine from the radial
    // velocity, so the quadrant is settled.
    c = (p / r - 1) / e;
    sn = std::sqrt(p / mu) * rv / (r * e);
  }
  const Ext Xo = r * c, Yo = r * sn;
  const Ext se1 = d.ParabolicFix != 0 ? 0 : Sign(1 - e);
  // The sign factor keeps the root real and b positive for a hyperbola: a = -1, e = 2 gives b =
  // 1.732. For e = 1 it makes b 0, and sinE is then not used.
  const Ext b = a * se1 * std::sqrt((1 - e * e) * se1);
  const Ext cosE = Xo / a + e, sinE = Yo / b;
  if (1 - e > 1e-8L) {
    Ext E = ArcCosExt(cosE);
    if (sinE < 0) E = -E;
    M = (E - e * std::sin(E)) * d.DegPerRad;
    n = k * d.DegPerRad * std::sqrt(mu / (a * a * a));
  } else if (1 - e < -1e-8L) {
    const Ext H = ArcSinhExt(sinE);
    M = (e * SinhFullExt(H) - H) * d.DegPerRad;
    n = k * d.DegPerRad * std::sqrt(-mu / (a * a * a));
  } else {
    M = (D * q + D * D * D / 6) * d.DegPerRad;
    n = std::sqrt(mu) * k * d.DegPerRad;
    e = 1;
  }
  if (e < 1) ReduceAngleExt(M);
  // An ellipse past half a turn counts back from the coming perihelion: M = 350 with n = 1 gives
  // -10, so perihelion is 10 days after the epoch.
  const Ext M1 = (M > 180 && e < 1) ? M - 360 : M;
  perihelionTime = -M1 / n;
}

void ElementsToStateVector(const FitDynamics& d, Ext epoch, Ext m, Ext& e, Ext& i, Ext& w,
                           Ext& node, Ext& a, Ext& M, Ext& q, Ext perihelionTime, Ext& x, Ext& y,
                           Ext& z, Ext& vx, Ext& vy, Ext& vz) {
  const Ext k = GaussK(d);
  // Must precede the next steps, where a = q / (1 - e) would divide by almost nothing.
  if (std::fabs(1 - e) < 1e-9L) e = 1;
  if (std::fabs(e) < 1e-10L) e = 0;
  const Ext mu = 1 + m;
  if (a == 0 && e != 1) a = q / (1 - e);
  if (a != 0 && e != 1) q = (1 - e) * a;
  // An orbit this close to e = 1 is treated as a parabola below; its time
  // scale is then that of the parabola, not the elliptic mean motion of an
  // orbit with a semi-major axis of 10^8 q.
  const bool parabola = !(e < 0.99999999L) && !(e > 1.00000001L);
  const Ext nm = parabola ? std::sqrt(mu) * k : std::sqrt(mu) * k / std::pow(std::fabs(a), 1.5L);
  if (e == 0) w = 0;
  // M = 0 means not given. nm is in radians per day, so both choices leave M in radians.
  M = (M == 0) ? nm * (epoch - perihelionTime) : M * d.RadPerDeg;
  i *= d.RadPerDeg;
  w *= d.RadPerDeg;
  node *= d.RadPerDeg;

  Ext X, Y, VX, VY;
  if (e < 0.99999999L) {
    Ext r, E;
    KeplerElliptic(a, e, M, r, E);
    const Ext b = a * std::sqrt(1 - e * e);
    X = (std::cos(E) - e) * a;
    Y = b * std::sin(E);
    const Ext f = std::sqrt(mu / a) / r;
    VX = -a * f * std::sin(E);
    VY = f * b * std::cos(E);
  } else if (e > 1.00000001L) {
    Ext r, H;
    KeplerHyperbolic(a, e, M, r, H);
    // a is negative here, so b is positive, and at H = 0 X = (1 - e) a is the perihelion distance.
    const Ext b = -a * std::sqrt(e * e - 1);
    X = (CoshExt(H) - e) * a;
    Y = b * SinhFullExt(H);
    const Ext f = std::sqrt(-mu / a) / r;
    VX = a * f * SinhFullExt(H);
    VY = f * b * CoshExt(H);
  } else {
    e = 1;
    Ext r, D;
    KeplerParabolic(q, M, r, D);
    X = q - D * D / 2;
    Y = std::sqrt(2 * q) * D;
    VX = -std::sqrt(mu) * D / r;
    VY = std::sqrt(mu) * std::sqrt(2 * q) / r;
  }

  Ext p[3], u[3];
  OrbitPlaneToSpace(w, node, i, X, Y, VX, VY, p, u);
  Ext px = p[0], py = p[1], pz = p[2];
  Ext ux = u[0], uy = u[1], uz = u[2];
  if (d.EarthSatellite == 0) {
    const Ext ce = std::cos(d.ObliquityIau1976), se = std::sin(d.ObliquityIau1976);
    // The inverse turn, ecliptic to equator; the new pair is held apart because both results need
    // both old components.
    const Ext py2 = ce * py - se * pz, pz2 = se * py + ce * pz;
    const Ext uy2 = ce * uy - se * uz, uz2 = se * uy + ce * uz;
    py = py2;
    pz = pz2;
    uy = uy2;
    uz = uz2;
  }
  const Ext cv = d.KmsToGmPerDay / (k * d.AuInGm);
  x = px * d.AuInGm;
  y = py * d.AuInGm;
  z = pz * d.AuInGm;
  vx = ux / cv;
  vy = uy / cv;
  vz = uz / cv;
}

void CalendarFromJulianDay(Ext t, int32_t& year, int32_t& month, Ext& day, int32_t& wholeDay,
                           int32_t& hour, int32_t& minute, int32_t& second) {
  if (!(std::fabs(t) < 1e11L)) {  // no calendar date: NaN, infinite or absurd
    year = month = wholeDay = hour = minute = second = 0;
    day = 0;
    return;
  }
  // For t = 0.5, which is J2000.0 itself, J is 2451545.5: day number 2451545 and half a day gone,
  // so noon.
  const Ext J = 2451545 + t;
  const Ext Z = std::floor(J);
  CalendarOfDayNumber(Z, J - Z, year, month, day);
  const Ext whole = std::floor(day);
  const Ext h = 24 * (day - whole);
  const Ext hw = std::floor(h);
  const Ext mn = 60 * (h - hw);
  const Ext mw = std::floor(mn);
  wholeDay = static_cast<int32_t>(whole);
  hour = static_cast<int32_t>(hw);
  minute = static_cast<int32_t>(mw);
  // Rounding can give 60, which the carry below resolves.
  second = static_cast<int32_t>(std::nearbyint(60 * (mn - mw)));
  CarryTimeOfDay(Z, year, month, wholeDay, hour, minute, second);
  if (wholeDay != static_cast<int32_t>(whole)) day = wholeDay;  // carried to midnight
}

Ext OrbitEnergyBound(const FitConstants& c, Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz,
                     Ext mass) {
  const Ext mu = c.GravConstant * mass;
  // Energy per unit mass, taken in the caller's units; GravConstant and LightSpeed must match Gm
  // and days.
  const Ext E = (vx * vx + vy * vy + vz * vz) / 2 - mu / std::sqrt(x * x + y * y + z * z);
  return E <= 0 ? 18 * E / (c.LightSpeed * c.LightSpeed) : 0;
}
