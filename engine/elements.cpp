/*
 * Converts a position and velocity into osculating elements for elliptic, parabolic and hyperbolic
 * orbits. One template, Elements, does the work in either precision: it turns the vectors into the
 * reference plane, scales them to units in which the central body's constant is 1, and derives
 * shape, orientation and anomaly in that order. StateToElementsExt takes a finished basis, while
 * StateToElements builds one from the settings and may add a further plane. The basis starts as
 * the Sun-centred one, and the settings then override parts of it.
 */
#include "engine/elements.h"

#include <array>
#include <cmath>
#include <type_traits>

#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/rotations.h"

namespace {

// The elementary functions of each precision.
inline Ext Acos(Ext x) { return ArcCosExt(x); }
inline double Acos(double x) { return ArcCos(x); }
inline Ext Atan2(Ext y, Ext x) { return ArcTan2Ext(y, x); }
inline double Atan2(double y, double x) { return ArcTan2(y, x); }
inline Ext Asinh(Ext x) { return ArcSinhExt(x); }
inline double Asinh(double x) { return ArcSinh(x); }
inline void Reduce(Ext& a) { ReduceAngleExt(a); }
inline void Reduce(double& a) { ReduceAngle(a); }

// Sign with 0 counted as +1: a quantity that is exactly 0 (a body at
// apocentre, a node on the x axis, a pericentre in the reference plane)
// must not zero the angle it signs.
template <typename T>
inline T SignOr1(T v) {
  // A negative zero also gives +1, since it does not compare below 0.
  return v < 0 ? T(-1) : T(1);
}

// A plane the 64-bit form may refer the elements to (PlaneOrientation):
// cosine and sine of its node, then of its inclination.
using PlanePole = std::array<double, 4>;

// plane: nullptr, or the plane the ecliptic vectors are turned into next.
template <typename T>
void Elements(const ElementBasis& basis, const PlanePole* plane, T m, T x, T y, T z, T vx, T vy,
              T vz, T& M, T& omega, T& Node, T& inc, T& e, T& n, T& a, T& q) {
  const T deg = static_cast<T>(DegPerRad);
  const T au = static_cast<T>(basis.AuInGm);

  // 1-2. Gravitational constant and the velocity factor.
  T k = static_cast<T>(0.01720209894844770L);
  // The extra factor is about the square root of the nominal Earth mass over the nominal Sun mass,
  // so the constant refers to the Earth.
  if (basis.AboutEarth != 0) {
    k = static_cast<T>(0.001733057908L * 0.01720209894844770L);
    k *= std::sqrt(static_cast<T>(basis.EarthMass) /
                   static_cast<T>(ElementBasis::kNominalEarthMass));
  } else {
    k *= std::sqrt(static_cast<T>(basis.SunMass) / static_cast<T>(ElementBasis::kNominalSunMass));
  }
  // 1 km/s is 0.0864 Gm per day; dividing by au and k makes the central constant 1. About 29.78
  // km/s, the circular speed at 1 AU from the Sun, becomes about 1.
  const T f = static_cast<T>(0.0864L) / (k * au);

  // 3. Equator to ecliptic.
  if (basis.Ecliptic) {
    const T c = static_cast<T>(basis.CosObliq);
    const T s = static_cast<T>(basis.SinObliq);
    // The old y components are kept because y and vy are overwritten before z and vz are computed
    // from them.
    T y0 = y, vy0 = vy;
    y = c * y0 + s * z;
    z = c * z - s * y0;
    vy = c * vy0 + s * vz;
    vz = c * vz - s * vy0;
    // The further plane exists in the 64-bit form alone, and it is applied after the turn onto the
    // ecliptic, to which it refers.
    if constexpr (std::is_same_v<T, double>) {
      if (plane != nullptr) {
        const PlanePole& p = *plane;
        RotateVectorAndRate(x, y, z, vx, vy, vz, p[0], p[1], p[2], p[3]);
      }
    }
  }

  // 4-5.
  x /= au;
  y /= au;
  z /= au;
  vx *= f;
  vy *= f;
  vz *= f;
  // m is in units of the central mass, so mu is the total mass. The position must not be zero,
  // because r divides below.
  const T mu = 1 + m;
  const T r = std::sqrt(x * x + y * y + z * z);
  const T v2 = vx * vx + vy * vy + vz * vz;
  const T rv = x * vx + y * vy + z * vz;
  const T rdot = rv / r;

  // 6. Eccentricity vector.
  const T ex = x * (v2 / mu - 1 / r) - vx * (rv / mu);
  const T ey = y * (v2 / mu - 1 / r) - vy * (rv / mu);
  const T ez = z * (v2 / mu - 1 / r) - vz * (rv / mu);
  e = std::sqrt(ex * ex + ey * ey + ez * ez);
  // Snapping must precede the choice of kind: it sends nearly parabolic orbits to the branch that
  // does not divide by 1 - e * e, and nearly circular ones to the branch that needs no pericentre.
  // kind is 1 for an ellipse, 0 for a parabola and -1 for a hyperbola.
  if (std::fabs(1 - e) < static_cast<T>(2e-9L)) e = 1;
  if (std::fabs(e) < static_cast<T>(5e-10f)) e = 0;
  const int kind = (e < 1) - (e > 1);

  // 7-8.
  const T inva = 2 / r - v2 / mu;
  // a comes from the energy, not from the snapped e, so a parabola may still have a large finite
  // a; for a hyperbola a is negative.
  a = inva == 0 ? static_cast<T>(9.99999999e99L) : 1 / inva;
  const T hx = y * vz - z * vy, hy = z * vx - x * vz, hz = x * vy - y * vx;
  const T h = std::sqrt(hx * hx + hy * hy + hz * hz);
  const T p = h * h / mu;
  // This form holds for all three conics, whereas a * (1 - e) has no use at e = 1.
  q = p / (1 + e);

  // 9-11. Inclination, node and argument of pericentre.
  inc = Acos(hz / h) * deg;
  // Below 5e-8 degrees the node is undefined, so the x axis stands in for it and Node becomes 0.
  // Otherwise (-hy, hx) points to the ascending node.
  T nx = 1, ny = 0, sz = 1;
  if (inc > static_cast<T>(5e-8f)) {
    nx = -hy;
    ny = hx;
    sz = SignOr1(ez);
  } else {
    inc = 0;
  }
  const T nn = std::sqrt(nx * nx + ny * ny);
  // Acos covers 0 to 180 degrees and the sign of ny selects the half: a node direction of (0, -1)
  // gives -90, reduced to 270.
  Node = deg * SignOr1(ny) * Acos(nx / nn);
  Reduce(Node);
  // A circle has no pericentre, so omega is 0 and the anomaly below counts from the node, or from
  // the x axis when the inclination is 0 too.
  if (e == 0) omega = 0;
  else if (inc > 0) omega = deg * sz * Acos((ex * nx + ey * ny) / (e * nn));
  else omega = deg * Atan2(ey, ex);
  Reduce(omega);

  // 12. True anomaly as cosine and sine.
  T cv, sv;
  if (e == 0) {
    if (inc == 0) {
      cv = x / r;
      sv = y / r;
    } else {
      cv = (nx * x + ny * y) / (nn * r);
      // The absolute value guards the root when rounding lifts cv * cv just above 1. A body above
      // the plane is in the half orbit after the ascending node.
      sv = SignOr1(z) * std::sqrt(std::fabs(1 - cv * cv));
    }
  } else {
    // The cosine follows from r = p / (1 + e cos v), the sine from the radial velocity.
    cv = (p / r - 1) / e;
    sv = std::sqrt(p / mu) * rdot / e;
  }
  const T X = r * cv, Y = r * sv;

  if (kind != 0) {
    // 13. Ellipse and hyperbola.
    const T kd = kind;
    // For a hyperbola a and kd are both negative, so b is positive. With a = 1, e = 0.6 and a true
    // anomaly of 90 degrees, b = 0.8 and Y = 0.64, giving cE = 0.6 and sE = 0.8.
    const T b = a * kd * std::sqrt(kd * (1 - e * e));
    const T cE = X / a + e;
    const T sE = Y / b;
    const T E = kind > 0 ? SignOr1(sE) * Acos(cE) : Asinh(sE);
    // kd turns Kepler's equation into e sinh E - E for a hyperbola.
    M = deg * kd * (E - e * sE);
    n = k * deg * std::sqrt(mu * kd / (a * a * a));
    if (kind > 0) Reduce(M);
  } else {
    // 14. Parabola.
    const T sigma = rv / std::sqrt(mu);
    // Barker's equation in sigma. M and n carry the same factors, so M / n is the time from
    // pericentre in days, as for the other conics.
    M = (sigma * q + sigma * sigma * sigma / 6) * deg;
    n = std::sqrt(mu) * k * deg;
  }
}

}  // namespace

ElementBasis SunCentredBasis(const ModelTables& model) {
  ElementBasis basis;
  basis.AuInGm = model.AuInGm;
  basis.CosObliq = model.Obliquity1976Cos;
  basis.SinObliq = model.Obliquity1976Sin;
  return basis;
}

ElementBasis ElementBasisOf(const OptionFlags& opt, const BodyTable& bodies,
                            const ModelTables& model, const FrameAngles& frame, int32_t flag) {
  ElementBasis basis = SunCentredBasis(model);
  basis.AboutEarth = opt.ElementsAboutEarth;
  // Without a full N-body set the nominal masses stay and the scale factor in Elements is 1.
  if (bodies.FullNBody != 0) {
    if (!bodies.BodyMass.empty()) basis.SunMass = bodies.BodyMass[0];
    const int32_t ie = bodies.EarthIndex;
    if (ie >= 0 && ie < static_cast<int32_t>(bodies.BodyMass.size()))
      basis.EarthMass = bodies.BodyMass[static_cast<size_t>(ie)];
  }
  basis.Ecliptic = opt.ElementPlane > -1;
  // The obliquity of date replaces the J2000 one, so frame must already be filled for the wanted
  // date.
  if (flag != 0) {
    basis.CosObliq = frame.CosObliq;
    basis.SinObliq = frame.SinObliq;
  }
  return basis;
}

OsculatingElements StateToElementsExt(const ElementBasis& basis, Ext m, Ext x, Ext y, Ext z,
                                      Ext vx, Ext vy, Ext vz) {
  OsculatingElements el;
  Elements<Ext>(basis, nullptr, m, x, y, z, vx, vy, vz, el.M, el.w, el.node, el.i, el.e, el.n,
                el.a, el.q);
  return el;
}

void StateToElements(const OptionFlags& opt, const BodyTable& bodies, const ModelTables& model,
                     const FrameAngles& frame, int32_t flag, double m, double x, double y,
                     double z, double vx, double vy, double vz, double& M, double& omega,
                     double& Node, double& i, double& e, double& n, double& a, double& q) {
  // The pointer refers into frame and is used during this call alone; other ElementPlane values
  // add no further turn.
  const PlanePole* plane = opt.ElementPlane == 1   ? &frame.PlaneOrientation
                           : opt.ElementPlane == 2 ? &frame.MeanPlaneOrientation
                                                   : nullptr;
  Elements<double>(ElementBasisOf(opt, bodies, model, frame, flag), plane, m, x, y, z, vx, vy, vz,
                   M, omega, Node, i, e, n, a, q);
}
