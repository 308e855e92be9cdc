#include "engine/kepler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/elements.h"
#include "engine/math_constants.h"

namespace {

constexpr Ext kGauss = 0.01720209894844770L;

TEST(KeplerTest, EllipticResidualsOverAGrid) {
  const Ext eccs[] = {0, 0.1L, 0.5L, 0.9L, 0.99L, 0.999999L};
  const Ext anomalies[] = {0.001L, 0.1L, 1, 2.5L, 3.14159L, -2, -0.001L, 10, 1000.5L};
  for (Ext e : eccs) {
    for (Ext M : anomalies) {
      Ext r, E;
      SolveKeplerExt(2, e, M, r, E);
      const Ext scale = std::fmax(1, std::fabs(M));
      EXPECT_LT(std::fabs(E - e * std::sin(E) - M) / scale, 1e-18L)
          << "e=" << static_cast<double>(e) << " M=" << static_cast<double>(M);
      EXPECT_NEAR(static_cast<double>(r), static_cast<double>(2 * (1 - e * std::cos(E))), 1e-18);
      double r64, E64;
      SolveKepler(2, static_cast<double>(e), static_cast<double>(M), r64, E64);
      EXPECT_LT(std::fabs(E64 - static_cast<double>(e) * std::sin(E64) - static_cast<double>(M)) /
                    static_cast<double>(scale),
                1e-15)
          << "e=" << static_cast<double>(e) << " M=" << static_cast<double>(M);
    }
  }
  // A circle: E = M at once and r = a.
  Ext r, E;
  SolveKeplerExt(3, 0, 1.25L, r, E);
  EXPECT_EQ(E, 1.25L);
  EXPECT_EQ(r, 3);
}

TEST(KeplerTest, HyperbolicAndParabolicResiduals) {
  for (Ext e : {1.0000001L, 1.01L, 1.5L, 5.0L, 100.0L}) {
    for (Ext M : {1e-6L, 0.01L, 1.0L, 10.0L, 1e3L, 1e6L, 1e300L, -50.0L}) {
      Ext r, F;
      SolveKeplerHyperbolic(-1, e, M, r, F);
      ASSERT_TRUE(std::isfinite(F)) << static_cast<double>(e) << " " << static_cast<double>(M);
      // The residual's own rounding grows with |M| and with |F|.
      const Ext scale = std::fmax(1, std::fabs(M)) * std::fmax(1, std::fabs(F));
      EXPECT_LT(std::fabs(e * std::sinh(F) - F - M) / scale, 1e-18L)
          << "e=" << static_cast<double>(e) << " M=" << static_cast<double>(M);
      EXPECT_NEAR(static_cast<double>(r / (e * std::cosh(F) - 1)), 1, 1e-15);
    }
  }
  for (Ext q : {0.01L, 1.0L, 5.0L}) {
    for (Ext M : {0.0L, 1e-3L, 1.0L, 100.0L, -7.0L}) {
      Ext r, D;
      SolveKeplerParabolic(q, M, r, D);
      EXPECT_LT(std::fabs(q * D + D * D * D / 6 - M) / std::fmax(1, std::fabs(M)), 1e-18L);
      EXPECT_EQ(r, D * D / 2 + q);
    }
  }
  Ext r, D;
  SolveKeplerParabolic(1, 0, r, D);
  EXPECT_EQ(D, 0);
  EXPECT_EQ(r, 1);
}

// State in Gm and km/s of an orbit given by its elements (AU, degrees), in
// the frame the elements refer to; GM = k^2 in AU^3/day^2.
struct State {
  Ext x, y, z, vx, vy, vz;
};

State FromElements(Ext a, Ext e, Ext iDeg, Ext nodeDeg, Ext wDeg, Ext MDeg, Ext au) {
  Ext px, py, vx, vy;  // in-plane, AU and AU per scaled day (GM = 1)
  const Ext M = MDeg / DegPerRad;
  if (e < 1) {
    Ext r, E;
    SolveKeplerExt(a, e, M, r, E);
    const Ext n = std::sqrt(1 / (a * a * a)), b = a * std::sqrt(1 - e * e);
    px = a * (std::cos(E) - e);
    py = b * std::sin(E);
    vx = -a * n * std::sin(E) / (1 - e * std::cos(E));
    vy = b * n * std::cos(E) / (1 - e * std::cos(E));
  } else {
    Ext r, F;
    const Ext A = -a;
    SolveKeplerHyperbolic(a, e, M, r, F);
    const Ext n = std::sqrt(1 / (A * A * A)), b = A * std::sqrt(e * e - 1);
    const Ext den = e * std::cosh(F) - 1;
    px = A * (e - std::cosh(F));
    py = b * std::sinh(F);
    vx = -A * n * std::sinh(F) / den;
    vy = b * n * std::cosh(F) / den;
  }
  const Ext w = wDeg / DegPerRad, N = nodeDeg / DegPerRad, I = iDeg / DegPerRad;
  const Ext P[3] = {std::cos(w) * std::cos(N) - std::sin(w) * std::sin(N) * std::cos(I),
                    std::cos(w) * std::sin(N) + std::sin(w) * std::cos(N) * std::cos(I),
                    std::sin(w) * std::sin(I)};
  const Ext Q[3] = {-std::sin(w) * std::cos(N) - std::cos(w) * std::sin(N) * std::cos(I),
                    -std::sin(w) * std::sin(N) + std::cos(w) * std::cos(N) * std::cos(I),
                    std::cos(w) * std::sin(I)};
  const Ext kms = au * kGauss / 0.0864L;  // scaled velocity to km/s
  return {au * (px * P[0] + py * Q[0]), au * (px * P[1] + py * Q[1]), au * (px * P[2] + py * Q[2]),
          kms * (vx * P[0] + vy * Q[0]), kms * (vx * P[1] + vy * Q[1]), kms * (vx * P[2] + vy * Q[2])};
}

struct ElementCase {
  const char* what;
  Ext a, e, i, node, w, M;
};

TEST(ElementsTest, StateToElementsRoundTripsOnEveryBranch) {
  OptionFlags opt;
  opt.ElementPlane = -1;
  BodyTable bodies;
  ModelTables model;
  FrameAngles frame;
  const ElementCase cases[] = {
      {"ellipse", 2.7L, 0.3L, 20, 80, 150, 45},
      {"ellipse at apocentre", 1.5L, 0.2L, 10, 30, 60, 180},
      {"node on the negative x axis", 1.2L, 0.1L, 5, 180, 40, 100},
      {"pericentre at the descending node", 1.3L, 0.4L, 12, 70, 180, 33},
      {"retrograde", 17.8L, 0.967L, 162.26L, 58.42L, 111.33L, 38.38L},
      {"near-circular", 1.0L, 1e-7L, 30, 100, 200, 300},
      {"hyperbola", -0.8L, 1.5L, 40, 200, 300, 25},
      {"hyperbola before perihelion", -3, 1.02L, 95, 10, 20, -2},
      {"planar ellipse", 1.9L, 0.25L, 0, 0, 123, 77},
  };
  for (const ElementCase& c : cases) {
    State s = FromElements(c.a, c.e, c.i, c.node, c.w, c.M, model.AuInGm);
    const auto [M, w, N, i, e, n, a, q] =
        StateToElementsExt(ElementBasisOf(opt, bodies, model, frame, 0), 0, s.x, s.y, s.z, s.vx,
                           s.vy, s.vz);
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(static_cast<double>(a / c.a), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(e), static_cast<double>(c.e), 1e-15);
    EXPECT_NEAR(static_cast<double>(i), static_cast<double>(c.i), 1e-11);
    EXPECT_NEAR(static_cast<double>(q), static_cast<double>(c.a * (1 - c.e)), 1e-14);
    if (c.i != 0) {
      EXPECT_NEAR(static_cast<double>(N), static_cast<double>(c.node), 1e-9);
      EXPECT_NEAR(static_cast<double>(w), static_cast<double>(c.w), 1e-6);
    } else {
      // In the reference plane omega is the longitude of pericentre.
      EXPECT_EQ(N, 0);
      EXPECT_NEAR(static_cast<double>(w), static_cast<double>(c.node + c.w), 1e-9);
    }
    if (c.e > 1e-6L) {
      Ext wantM = c.M;
      if (c.e < 1) wantM -= 360 * std::floor(wantM / 360);
      // The arccosine leaves about 1e-8 degree near pericentre and apocentre.
      EXPECT_NEAR(static_cast<double>(M), static_cast<double>(wantM), 1e-7);
    }
    EXPECT_NEAR(static_cast<double>(n), static_cast<double>(kGauss * DegPerRad / std::sqrt(std::fabs(c.a * c.a * c.a))), 1e-15);

    // The 64-bit routine gives the same elements to its precision.
    double M6, w6, N6, i6, e6, n6, a6, q6;
    StateToElements(opt, bodies, model, frame, 0, 0, static_cast<double>(s.x),
                    static_cast<double>(s.y), static_cast<double>(s.z), static_cast<double>(s.vx),
                    static_cast<double>(s.vy), static_cast<double>(s.vz), M6, w6, N6, i6, e6, n6,
                    a6, q6);
    EXPECT_NEAR(a6 / static_cast<double>(a), 1, 1e-12);
    EXPECT_NEAR(e6, static_cast<double>(e), 1e-12);
    EXPECT_NEAR(i6, static_cast<double>(i), 1e-8);
    EXPECT_NEAR(N6, static_cast<double>(N), 1e-7);
    if (c.e > 1e-6L) {
      EXPECT_NEAR(std::remainder(M6 - static_cast<double>(M), 360.0), 0, 1e-6);
    }
  }
}

TEST(ElementsTest, CircularParabolicAndEclipticCases) {
  OptionFlags opt;
  opt.ElementPlane = -1;
  BodyTable bodies;
  ModelTables model;
  FrameAngles frame;
  ElementBasis basis = SunCentredBasis(model);
  basis.Ecliptic = false;
  Ext M, w, N, i, e, n, a, q;
  auto elements = [&](Ext x, Ext y, Ext z, Ext vx, Ext vy, Ext vz) {
    const OsculatingElements el = StateToElementsExt(basis, 0, x, y, z, vx, vy, vz);
    M = el.M, w = el.w, N = el.node, i = el.i, e = el.e, n = el.n, a = el.a, q = el.q;
  };
  // Circular orbit in the reference plane: M is the longitude of the body.
  const Ext au = model.AuInGm, v = au * kGauss / 0.0864L;
  const Ext lon = 0.7L;
  elements(au * std::cos(lon), au * std::sin(lon), 0, -v * std::sin(lon), v * std::cos(lon), 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(N, 0);
  EXPECT_NEAR(static_cast<double>(M), static_cast<double>(lon * DegPerRad), 1e-12);

  // Parabola: e within 2e-9 of 1 is reported as 1; M follows Barker's equation.
  for (Ext D : {-0.8L, 0.0L, 0.3L, 2.0L}) {
    const Ext qq = 0.6L, r = qq + D * D / 2;
    const Ext x = qq - D * D / 2, y = std::sqrt(2 * qq) * D;
    const Ext vx = -D / r, vy = std::sqrt(2 * qq) / r;
    const Ext kms = au * kGauss / 0.0864L;
    elements(au * x, au * y, 0, kms * vx, kms * vy, 0);
    EXPECT_EQ(e, 1);
    EXPECT_NEAR(static_cast<double>(q), 0.6, 1e-15);
    EXPECT_NEAR(static_cast<double>(M), static_cast<double>((D * qq + D * D * D / 6) * DegPerRad), 1e-12);
    Ext rr, DD;
    SolveKeplerParabolic(qq, M / DegPerRad, rr, DD);
    EXPECT_NEAR(static_cast<double>(DD), static_cast<double>(D), 1e-15);
  }

  // Ecliptic reference: a state in the J2000 equator whose orbit lies in the
  // ecliptic has inclination 0 (flag 0: obliquity 84381.448").
  basis.Ecliptic = true;
  State s = FromElements(1.3L, 0.1L, 0, 0, 50, 10, au);
  const Ext c = model.Obliquity1976Cos, sn = model.Obliquity1976Sin;
  elements(s.x, c * s.y - sn * s.z, sn * s.y + c * s.z, s.vx, c * s.vy - sn * s.vz,
           sn * s.vy + c * s.vz);
  EXPECT_EQ(i, 0);
  EXPECT_NEAR(static_cast<double>(w), 50, 1e-9);

  // The 64-bit routine can refer the elements to a chosen plane: an orbit
  // lying in that plane has inclination 0 there, and the node of the plane
  // turns the longitude of pericentre.
  const double node = 0.4, inc = 0.2;
  State p = FromElements(1.3L, 0.1L, inc * DegPerRad, node * DegPerRad, 50, 10, au);
  const double cp = static_cast<double>(c), sp = static_cast<double>(sn);
  frame.PlaneOrientation = {std::cos(node), std::sin(node), std::cos(inc), std::sin(inc)};
  opt.ElementPlane = 1;
  auto d = [](Ext v) { return static_cast<double>(v); };
  double M6, w6, N6, i6, e6, n6, a6, q6;
  StateToElements(opt, bodies, model, frame, 0, 0, d(p.x), cp * d(p.y) - sp * d(p.z),
                  sp * d(p.y) + cp * d(p.z), d(p.vx), cp * d(p.vy) - sp * d(p.vz),
                  sp * d(p.vy) + cp * d(p.vz), M6, w6, N6, i6, e6, n6, a6, q6);
  EXPECT_EQ(i6, 0);
  EXPECT_NEAR(e6, 0.1, 1e-13);
  EXPECT_NEAR(M6, 10, 1e-8);
  opt.ElementPlane = 0;
  StateToElements(opt, bodies, model, frame, 0, 0, d(p.x), cp * d(p.y) - sp * d(p.z),
                  sp * d(p.y) + cp * d(p.z), d(p.vx), cp * d(p.vy) - sp * d(p.vz),
                  sp * d(p.vy) + cp * d(p.vz), M6, w6, N6, i6, e6, n6, a6, q6);
  EXPECT_NEAR(i6, inc * static_cast<double>(DegPerRad), 1e-9);
}

// The central mass of a full N-body set scales the gravitational constant:
// with the Sun (or the Earth) four times its nominal mass, a circle at twice
// the nominal speed stays a circle with twice the mean motion. A set that is
// not a full one keeps the nominal constants whatever its masses.
TEST(ElementsTest, CentralMassOfAFullSetScalesTheConstant) {
  OptionFlags opt;
  opt.ElementPlane = -1;
  ModelTables model;
  FrameAngles frame;
  BodyTable bodies;
  bodies.EarthIndex = 3;
  bodies.BodyMass.assign(11, 0);
  bodies.BodyMass[0] = 4 * 1989095.3240106L;
  bodies.BodyMass[3] = 4 * 5.974227148743L;
  const Ext au = model.AuInGm;
  for (int32_t aboutEarth : {0, -1}) {
    SCOPED_TRACE(aboutEarth);
    opt.ElementsAboutEarth = aboutEarth;
    const Ext k = aboutEarth != 0 ? 0.001733057908L * kGauss : kGauss;
    const Ext v = 2 * k * au / 0.0864L;  // km/s on a circle of 1 AU about four masses
    for (int32_t full : {-1, 0}) {
      bodies.FullNBody = full;
      const OsculatingElements el =
          StateToElementsExt(ElementBasisOf(opt, bodies, model, frame, 0), 0, au, 0, 0, 0, v, 0);
      if (full != 0) {
        EXPECT_EQ(el.e, 0);
        EXPECT_NEAR(static_cast<double>(el.a), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(el.n / (2 * k * DegPerRad)), 1, 1e-15);
      } else {
        // Twice the circular speed of the nominal mass: v^2 = 4 GM / r.
        EXPECT_NEAR(static_cast<double>(el.e), 3, 1e-15);
        EXPECT_NEAR(static_cast<double>(el.a), -0.5, 1e-15);
      }
    }
  }
}

}  // namespace
