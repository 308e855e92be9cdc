/*
 * Turns coordinate triples in place between the J2000 equator and the frame of date, and between
 * the sky and a view axis. The frame routines for arrays keep to indexes that all three spans hold
 * and pass each entry through the chain in Forward or Back, both built from the elementary turns
 * RPlus and RMinus. Intermediate values stay in Ext, so a double table is rounded only when an
 * entry is stored. The FrameAngles must already hold the wanted date, and a table has to be turned
 * back with the same angles that turned it forward.
 */
#include "engine/rotations.h"

#include <algorithm>
#include <cmath>

#include "engine/elementary.h"

namespace {

// R+ on (p, q) by the angle of cosine c and sine s.
template <typename T>
inline void RPlus(T& p, T& q, Ext c, Ext s) {
  // Both old values are kept because the second result needs p as it was before the turn. With c =
  // 0 and s = 1 the pair (1, 0) becomes (0, -1), while RMinus gives (0, 1); for equal c and s each
  // undoes the other.
  Ext p0 = p, q0 = q;
  p = static_cast<T>(c * p0 + s * q0);
  q = static_cast<T>(c * q0 - s * p0);
}

// R- on (p, q).
template <typename T>
inline void RMinus(T& p, T& q, Ext c, Ext s) {
  Ext p0 = p, q0 = q;
  p = static_cast<T>(c * p0 - s * q0);
  q = static_cast<T>(c * q0 + s * p0);
}

// The order of the steps matters, since each turn works on the result of the one before. A vector
// turned with a nonzero eclipticFlag must not go through Back, which begins by taking off the true
// obliquity.
inline void Forward(const FrameAngles& fa, Ext& x, Ext& y, Ext& z, int32_t eclipticFlag) {
  RPlus(y, z, fa.CosObliqJ2000, fa.SinObliqJ2000);
  RPlus(x, y, fa.CosEclNode, fa.SinEclNode);
  RPlus(y, z, fa.CosEclIncl, fa.SinEclIncl);
  RMinus(x, y, fa.CosEquinoxLon, fa.SinEquinoxLon);
  if (eclipticFlag == 0) RMinus(y, z, fa.CosObliq, fa.SinObliq);
}

// Takes the steps of Forward from last to first, each with the opposite turn. It has no ecliptic
// flag, so it expects a vector on the equator of date.
inline void Back(const FrameAngles& fa, Ext& x, Ext& y, Ext& z) {
  RPlus(y, z, fa.CosObliq, fa.SinObliq);
  RPlus(x, y, fa.CosEquinoxLon, fa.SinEquinoxLon);
  RMinus(y, z, fa.CosEclIncl, fa.SinEclIncl);
  RMinus(x, y, fa.CosEclNode, fa.SinEclNode);
  RMinus(y, z, fa.CosObliqJ2000, fa.SinObliqJ2000);
}

// Last index that all three arrays hold, so that a bound beyond the tables
// cannot write past them.
template <typename T>
inline int32_t LastIndex(std::span<T> X, std::span<T> Y, std::span<T> Z) {
  // Spans of 50, 50 and 40 entries give 39. An empty span gives -1, with which the callers' loops
  // make no pass.
  size_t n = std::min({X.size(), Y.size(), Z.size()});
  return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)) - 1;
}

template <typename T>
inline void ForwardAt(const FrameAngles& fa, T& xs, T& ys, T& zs, int32_t flag) {
  // The whole chain runs on Ext copies, so that double tables are not rounded after every turn.
  Ext x = xs, y = ys, z = zs;
  Forward(fa, x, y, z, flag);
  xs = static_cast<T>(x);
  ys = static_cast<T>(y);
  zs = static_cast<T>(z);
}

template <typename T>
inline void BackAt(const FrameAngles& fa, T& xs, T& ys, T& zs) {
  Ext x = xs, y = ys, z = zs;
  Back(fa, x, y, z);
  xs = static_cast<T>(x);
  ys = static_cast<T>(y);
  zs = static_cast<T>(z);
}

template <typename T>
void ForwardRange(const FrameAngles& fa, int32_t first, int32_t last, std::span<T> X,
                  std::span<T> Y, std::span<T> Z, int32_t flag) {
  // Both ends are inclusive. With tables of 50 entries, first = -2 and last = 60 become 0 and 49.
  last = std::min(last, LastIndex(X, Y, Z));
  for (int32_t i = std::max(first, 0); i <= last; ++i) ForwardAt(fa, X[i], Y[i], Z[i], flag);
}

template <typename T>
void BackRange(const FrameAngles& fa, int32_t n, std::span<T> X, std::span<T> Y,
               std::span<T> Z) {
  n = std::min(n, LastIndex(X, Y, Z));
  for (int32_t i = 0; i <= n; ++i) BackAt(fa, X[i], Y[i], Z[i]);
}

}  // namespace

void RotateRangeForwardExt(const OptionFlags& opt, const FrameAngles& fa, int32_t first,
                           int32_t last, std::span<Ext> X, std::span<Ext> Y, std::span<Ext> Z,
                           int32_t eclipticFlag) {
  // RotateAllBackExt tests the same switch, so it must not change between a forward and a backward
  // call, or the table is left turned one way only.
  if (opt.SkipRotations != 0) return;
  ForwardRange(fa, first, last, X, Y, Z, eclipticFlag);
}

void RotateRangeForward(const FrameAngles& fa, int32_t first, int32_t last, std::span<double> X,
                        std::span<double> Y, std::span<double> Z, int32_t eclipticFlag) {
  ForwardRange(fa, first, last, X, Y, Z, eclipticFlag);
}

void RotateStarListForward(const FrameAngles& fa, std::span<const int32_t> order,
                           int32_t firstStar, int32_t starCount, std::span<double> X,
                           std::span<double> Y, std::span<double> Z, int32_t eclipticFlag) {
  const int32_t lastStar = LastIndex(X, Y, Z);
  // The size is made signed before 1 is taken off, so an empty order list gives -1 and no pass
  // instead of wrapping round. With ten entries a starCount of 12 becomes 9.
  starCount = std::min<int64_t>(starCount, static_cast<int64_t>(order.size()) - 1);
  for (int32_t k = std::max(firstStar, 0); k <= starCount; ++k) {
    int32_t j = order[k];
    // A star number outside the tables is passed over and the list goes on. A number listed twice
    // would be turned twice, so the entries used must differ.
    if (j < 0 || j > lastStar) continue;
    ForwardAt(fa, X[j], Y[j], Z[j], eclipticFlag);
  }
}

void RotateBoundaryForward(const FrameAngles& fa, int32_t capacity, std::span<double> X,
                           std::span<double> Y, std::span<double> Z, int32_t eclipticFlag) {
  // Starts at 1, so slot 0 keeps its old contents.
  ForwardRange(fa, 1, capacity, X, Y, Z, eclipticFlag);
}

void RotateAllBackExt(const OptionFlags& opt, const FrameAngles& fa, int32_t n,
                      std::span<Ext> X, std::span<Ext> Y, std::span<Ext> Z) {
  if (opt.SkipRotations != 0) return;
  BackRange(fa, n, X, Y, Z);
}

void RotateAllBack(const FrameAngles& fa, int32_t n, std::span<double> X, std::span<double> Y,
                   std::span<double> Z) {
  BackRange(fa, n, X, Y, Z);
}

void RotateVectorForward(const FrameAngles& fa, Ext& x, Ext& y, Ext& z, int32_t eclipticFlag) {
  Forward(fa, x, y, z, eclipticFlag);
}

void RotateVectorBack(const FrameAngles& fa, Ext& x, Ext& y, Ext& z) { Back(fa, x, y, z); }

void RotateExtendedVector(const FrameAngles& fa, Ext& x, Ext& y, Ext& z) {
  RPlus(x, y, fa.CosEquinoxLon, fa.SinEquinoxLon);
  RMinus(y, z, fa.CosEclIncl, fa.SinEclIncl);
  RMinus(x, y, fa.CosEclNode, fa.SinEclNode);
}

void RotateVectorAndRate(double& x, double& y, double& z, double& vx, double& vy, double& vz,
                         double c1, double s1, double c2, double s2) {
  // The first turn, by the node, puts w along the node line and a across it; the second, by the
  // inclination, gives C within the plane and zn along its pole. The velocity gets the same fixed
  // turns, with no term for a moving frame.
  Ext w = c1 * static_cast<Ext>(x) + s1 * static_cast<Ext>(y);
  Ext a = c1 * static_cast<Ext>(y) - s1 * static_cast<Ext>(x);
  Ext wv = c1 * static_cast<Ext>(vx) + s1 * static_cast<Ext>(vy);
  Ext av = c1 * static_cast<Ext>(vy) - s1 * static_cast<Ext>(vx);
  Ext C = c2 * a + s2 * static_cast<Ext>(z);
  Ext zn = c2 * static_cast<Ext>(z) - s2 * a;
  Ext Cv = c2 * av + s2 * static_cast<Ext>(vz);
  Ext vzn = c2 * static_cast<Ext>(vz) - s2 * av;
  // The last turn, within the plane, has the tangent s1 / (c1 c2), which makes the old y drop out
  // of the new x. For a plane without inclination (c2 = 1, s2 = 0) it equals the node angle and
  // takes back the first turn, leaving the vector as it was.
  Ext theta = ArcTan2Ext(s1, static_cast<Ext>(c1) * c2);
  Ext ct = std::cos(theta), st = std::sin(theta);
  x = static_cast<double>(ct * w - st * C);
  y = static_cast<double>(ct * C + st * w);
  z = static_cast<double>(zn);
  vx = static_cast<double>(ct * wv - st * Cv);
  vy = static_cast<double>(ct * Cv + st * wv);
  vz = static_cast<double>(vzn);
}

void RotatePlaneXY(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s) {
  // Z is not turned here, but its size still limits the range.
  n = std::min(n, LastIndex(X, Y, Z));
  for (int32_t i = 0; i <= n; ++i) RMinus(X[i], Y[i], c, s);
}

void RotatePlaneXZ(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s) {
  n = std::min(n, LastIndex(X, Y, Z));
  // The pair is given as (z, x), not (x, z), which would reverse the sense of the turn. With c = 0
  // and s = 1 a vector along z ends along x, just as RotatePlaneXY takes x to y.
  for (int32_t i = 0; i <= n; ++i) RMinus(Z[i], X[i], c, s);
}

void RotatePlaneYZ(int32_t n, std::span<double> X, std::span<double> Y, std::span<double> Z,
                   double c, double s) {
  n = std::min(n, LastIndex(X, Y, Z));
  for (int32_t i = 0; i <= n; ++i) RMinus(Y[i], Z[i], c, s);
}

namespace {

// Guards of the view rotations: an axis along z is tilted by a hair so that
// the horizontal length h never vanishes.
inline void GuardAxis(Ext& ax, Ext& ay, Ext az, Ext& h) {
  // The tiny value cancels in ax / h, which becomes 1, so an axis along z counts as having its
  // horizontal direction along +x.
  if (ax == 0 && ay == 0) {
    ax = static_cast<Ext>(1e-10f);
    ay = 0;
  }
  h = std::sqrt(ax * ax + ay * ay);
  // Reached when the squares of very small components round to zero; h is a divisor in both view
  // rotations.
  if (h == 0) h = static_cast<Ext>(1e-9f);
}

inline bool AxisAlongW(const OptionFlags& opt) { return opt.PolarView != 0 || opt.Horizon != 0; }

}  // namespace

void ViewToSky(const OptionFlags& opt, double u, double v, double w, double axIn, double ayIn,
               double az, double& x, double& y, double& z) {
  Ext ax = axIn, ay = ayIn, h;
  GuardAxis(ax, ay, az, h);
  Ext xr, yr, zr;
  if (AxisAlongW(opt)) {
    // The factors of u, v and w are three perpendicular unit vectors, with v horizontal. For the
    // axis (0, 0, 1) the guard makes u, v, w fall on x, y, z, apart from the hair of tilt.
    xr = ax * u * az / h - ay * v / h + ax * w;
    yr = ay * u * az / h + ax * v / h + ay * w;
    zr = -h * u + az * w;
  } else {
    xr = ax * u - ay * v / h - ax * az * w / h;
    yr = ay * u + ax * v / h - ay * az * w / h;
    zr = az * u + h * w;
  }
  x = static_cast<double>(xr);
  y = static_cast<double>(yr);
  z = static_cast<double>(zr);
}

void SkyToView(const OptionFlags& opt, double x, double y, double z, double axIn, double ayIn,
               double az, double& u, double& v, double& w) {
  Ext ax = axIn, ay = ayIn, h;
  GuardAxis(ax, ay, az, h);
  Ext ur, vr, wr;
  if (AxisAlongW(opt)) {
    // Uses the same factors as ViewToSky with rows and columns exchanged, which is the inverse
    // only while the axis has unit length; change both functions together. For the axis (1, 0, 0)
    // this branch gives u = -z, v = y, w = x, and the other gives u = x, v = y, w = z.
    ur = (ax * x + ay * y) * az / h - h * z;
    vr = (ax * y - ay * x) / h;
    wr = ax * x + ay * y + az * z;
  } else {
    ur = ax * x + ay * y + az * z;
    vr = (ax * y - ay * x) / h;
    wr = h * z - az * (ax * x + ay * y) / h;
  }
  u = static_cast<double>(ur);
  v = static_cast<double>(vr);
  w = static_cast<double>(wr);
}
