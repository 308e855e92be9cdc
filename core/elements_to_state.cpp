/*
 * Turns one body's orbital elements into a position and velocity in the equatorial frame. The
 * input is checked and missing values are derived first; then Kepler's equation is solved for the
 * ellipse, hyperbola or parabola in units where lengths are AU and k is absorbed into the time.
 * The result is turned out of the orbit plane, optionally rotated from the body's frame epoch,
 * tilted from ecliptic to equator and scaled to Gm and km/s.
 */
#include <cmath>

#include "core/elements_to_state.h"
#include "engine/earth_orientation.h"
#include "engine/elementary.h"
#include "engine/kepler.h"
#include "engine/math_constants.h"
#include "engine/orbit_plane.h"
#include "engine/rotations.h"

namespace {
constexpr Ext kGauss = 0.0172020989484477L;
constexpr Ext kSunReferenceMass = 1989095.3240106L;    // 10^24 kg
constexpr Ext kEarthReferenceMass = 5.974227148743L;  // 10^24 kg
constexpr Ext kEarthGaussRatio = 0.001733057908L;

// Always returns false, so a check can record its reason and leave in one statement; why may be
// null.
bool Refuse(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}
}  // namespace

bool ElementsToState(ConversionState& s, Ext ratio, double epoch, Ext& e, Ext& i, Ext& w, Ext& node,
                     Ext& a, Ext& M, Ext& q, Ext& T, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy,
                     Ext& vz, std::string* why) {
  const Ext deg = Pi / 180;
  const BodyTable& b = s.Bodies;
  Ext k = kGauss;
  // k grows with the square root of the central mass: four times the reference mass doubles it.
  if (s.Full) k *= std::sqrt(b.BodyMass[0] / kSunReferenceMass);
  if (s.Options.MinorBodiesGeocentric) {
    k = kGauss * kEarthGaussRatio;
    if (s.Full) k *= std::sqrt(b.BodyMass[static_cast<size_t>(b.EarthIndex)] / kEarthReferenceMass);
  }
  const Ext au = s.Model.AuInGm;
  // 1 km/s is 0.0864 Gm per day, so dividing by kv gives km/s. For the Sun at its reference mass,
  // a speed of 1 in orbit units becomes about 29.78 km/s, the circular speed at 1 AU.
  const Ext kv = 0.0864L / (k * au);
  const Ext g = 1 + ratio;

  // NaN must be caught here, since each comparison below is false for it and would let it pass.
  for (Ext v : {e, i, w, node, a, M, q, T, ratio})
    if (!std::isfinite(v)) return Refuse(why, "an element is not a finite number");
  if (!std::isfinite(k) || k <= 0 || g <= 0) return Refuse(why, "the central mass is not positive");
  if (std::fabs(1 - e) < 1e-8L) e = 1;
  if (e == 0) w = 0;
  // Elements that describe no orbit are refused before they turn into NaN.
  if (e < 0) return Refuse(why, "the eccentricity is negative");
  if (q < 0) return Refuse(why, "the perihelion distance is negative");
  if (a == 0 && q == 0) return Refuse(why, "neither a nor q is given");
  if (e == 1 && q == 0) return Refuse(why, "a parabolic orbit needs q");
  if (e > 1 && a > 0) return Refuse(why, "e >= 1 with a > 0");
  if (e < 1 && a < 0) return Refuse(why, "an elliptic orbit with a < 0");

  // Zero means not given, and a given a takes precedence over q. From q = 1, e = 0.5 gives a = 2
  // and e = 1.5 gives a = -2.
  if (a == 0) {
    if (e != 1) a = q / (1 - e);
  } else if (e != 1) {
    q = (1 - e) * a;
  }
  const Ext n = e == 1 ? k * std::sqrt(g) : k / std::pow(std::fabs(a), 1.5L);
  // M derived from T is already in radians, so only a given M is converted.
  if (M == 0)
    M = n * (epoch - T);
  else
    M *= deg;
  w *= deg;
  node *= deg;
  i *= deg;

  // Coordinates in the orbit plane (AU) and velocities (AU per 1/k days).
  Ext xi, eta, vxi, veta;
  // Values of e within 1e-8 of 1 were set to 1 above, so the last branch only sees e = 1 exactly.
  if (e < 0.999999995L) {
    Ext r, E;
    SolveKeplerExt(a, e, M, r, E);
    const Ext bb = a * std::sqrt(1 - e * e);
    xi = a * (std::cos(E) - e);
    eta = bb * std::sin(E);
    const Ext f = std::sqrt(g / a) / r;
    vxi = -a * f * std::sin(E);
    veta = bb * f * std::cos(E);
  } else if (e > 1.000000005L) {
    Ext r, F;
    SolveKeplerHyperbolic(a, e, M, r, F);
    // a is negative here, which makes both bb and -g / a positive. At F = 0, a = -2 and e = 1.5
    // give xi = 1, the perihelion distance.
    const Ext bb = -a * std::sqrt(e * e - 1);
    const Ext sh = SinhExt(F), ch = CoshExt(F);
    xi = a * (ch - e);
    eta = bb * sh;
    const Ext f = std::sqrt(-g / a) / r;
    vxi = a * f * sh;
    veta = bb * f * ch;
  } else {
    Ext r, D;
    SolveKeplerParabolic(q, M, r, D);
    xi = q - D * D / 2;
    eta = std::sqrt(2 * q) * D;
    vxi = -D / r;
    veta = std::sqrt(2 * q) / r;
  }

  Ext X[3], V[3];
  OrbitPlaneToSpace(w, node, i, xi, eta, vxi, veta, X, V);

  if (s.FrameEpochGiven) {
    // The elements refer to the ecliptic and equinox of the frame epoch.
    EarthOrientation(s.Options, s.Frame, s.Model, s.Bodies, s.FrameEpoch, 0, 0, 0, 0, 0);
    RotateExtendedVector(s.Frame, X[0], X[1], X[2]);
    RotateExtendedVector(s.Frame, V[0], V[1], V[2]);
  }

  const Ext ce = s.Model.Obliquity1976Cos, se = s.Model.Obliquity1976Sin;
  const Ext out[6] = {X[0] * au,
                      (ce * X[1] - se * X[2]) * au,
                      (se * X[1] + ce * X[2]) * au,
                      V[0] / kv,
                      (ce * V[1] - se * V[2]) / kv,
                      (se * V[1] + ce * V[2]) / kv};
  // The results are checked before any is stored, so a refusal leaves the caller's state
  // untouched, although the elements may already have been rewritten.
  for (Ext v : out)
    if (!std::isfinite(v)) return Refuse(why, "the elements give no finite state");
  x = out[0];
  y = out[1];
  z = out[2];
  vx = out[3];
  vy = out[4];
  vz = out[5];
  return true;
}
