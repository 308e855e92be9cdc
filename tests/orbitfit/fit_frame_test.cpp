// The fit program's working frame against ERFA: the IAU 2006 precession
// quantities (eraP06e) and the rotation from the J2000 equator to the mean
// equator of date (eraBp06); the time terms of the frame set-up at their
// edges; the barycentre.
#include "engine/barycentre.h"
#include "orbitfit/fit_frame.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>


namespace {

constexpr double kArcsec = ERFA_DAS2R;
const double kDates[] = {-730000, -365250, -36525, 0, 3652.5, 36525, 365250, 730000};

TEST(FitFrame, PrecessionAnglesMeetEraP06e) {
  for (double t : kDates) {
    double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
    eraP06e(ERFA_DJ00, t, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia, &za, &zetaa,
            &thetaa, &pa, &gam, &phi, &psi);
    Ext pA, piA, PiA, epsA;
    PrecessionAnglesOfDate(t / 365250, pA, piA, PiA, epsA);
    EXPECT_NEAR(static_cast<double>(pA) * kArcsec, pa, 2e-15) << t;
    EXPECT_NEAR(static_cast<double>(piA) * kArcsec, pia, 2e-15) << t;
    EXPECT_NEAR(static_cast<double>(PiA) * kArcsec, bpia, 2e-15) << t;
    EXPECT_NEAR(static_cast<double>(epsA) * kArcsec, epsa, 2e-15) << t;
  }
}

// The matrix of RotateBodiesForward (equator flag set, no nutation): its
// columns are the images of the J2000 axes.
void FrameMatrix(FitDynamics& d, double t, double m[3][3]) {
  SetupFrameForEpoch(d, t, 0, 0);
  Ext X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
  RotateBodiesForward(d, 2, X, Y, Z, -1);
  for (int c = 0; c < 3; ++c) {
    m[0][c] = static_cast<double>(X[c]);
    m[1][c] = static_cast<double>(Y[c]);
    m[2][c] = static_cast<double>(Z[c]);
  }
}

// Without nutation the forward rotation is the precession matrix of
// eraBp06 from the mean equator of J2000 (the suite takes the ICRF axes as
// that equator, so the frame bias stays out). The rotation starts from the
// J2000 ecliptic of the program's obliquity, 84381.406173": set to the P03
// value 84381.406 here, the two matrices agree to rounding at J2000 and part
// as the two forms of the P03 model do (ecliptic angles here, ERFA's
// Fukushima-Williams angles): 4e-13 rad in ten years, 4e-12 in a century,
// 1e-8 in a millennium.
TEST(FitFrame, RotationMeetsEraBp06) {
  auto d = std::make_unique<FitDynamics>();
  const Ext eps0 = 84381.406L * d->Pi / 648000;
  d->SinObliquity = std::sin(eps0);
  d->CosObliquity = std::cos(eps0);
  struct Case {
    double t, tolerance;
  } cases[] = {{-365250, 2e-8}, {-36525, 8e-12}, {-3652.5, 8e-13}, {0, 1e-15},
               {3652.5, 8e-13},  {36525, 8e-12},  {365250, 2e-8}};
  for (const Case& c : cases) {
    double rb[3][3], rp[3][3], rbp[3][3], m[3][3];
    eraBp06(ERFA_DJ00, c.t, rb, rp, rbp);
    FrameMatrix(*d, c.t, m);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[r][k], rp[r][k], c.tolerance) << c.t << " [" << r << "][" << k << "]";
  }
}

// The rotation is orthogonal: back after forward restores a vector.
TEST(FitFrame, BackUndoesForward) {
  auto d = std::make_unique<FitDynamics>();
  SetupFrameForEpoch(*d, 12345.6L, 1, 1);
  Ext X[1] = {123.456L}, Y[1] = {-78.9L}, Z[1] = {3.21L};
  RotateBodiesForward(*d, 0, X, Y, Z, -1);
  RotateBodiesBack(*d, 0, X, Y, Z);
  EXPECT_NEAR(static_cast<double>(X[0] - 123.456L), 0, 1e-16);
  EXPECT_NEAR(static_cast<double>(Y[0] + 78.9L), 0, 1e-16);
  EXPECT_NEAR(static_cast<double>(Z[0] - 3.21L), 0, 1e-16);
  const Ext p = std::hypot(std::hypot(d->SunPole[0], d->SunPole[1]), d->SunPole[2]);
  EXPECT_NEAR(static_cast<double>(p), std::sqrt(0.12232 * 0.12232 + 0.42317 * 0.42317 + 0.89775 * 0.89775), 1e-15);
}

// The nutation flags: none gives the mean obliquity, the principal term the
// 18.6-year term, the series the full theory; the equation of the equinoxes
// always holds the principal term.
TEST(FitFrame, NutationFlags) {
  auto d = std::make_unique<FitDynamics>();
  const Ext t = 5000;
  Ext pA, piA, PiA, epsA;
  PrecessionAnglesOfDate(t / 365250, pA, piA, PiA, epsA);
  const Ext arcsec = d->Pi / 648000;
  SetupFrameForEpoch(*d, t, 0, 0);
  EXPECT_NEAR(static_cast<double>(d->SinTrueObliquity), static_cast<double>(std::sin(epsA * arcsec)), 1e-18);
  const Ext eqeq = d->EquationOfEquinoxes;
  EXPECT_GT(std::fabs(eqeq), 1e-5L);
  double dpsi, deps;
  eraNut80(ERFA_DJ00, static_cast<double>(t), &dpsi, &deps);
  SetupFrameForEpoch(*d, t, 1, 1);
  EXPECT_NEAR(std::asin(static_cast<double>(d->SinTrueObliquity)), static_cast<double>(epsA * arcsec) + deps, 5e-10);
  EXPECT_NEAR(static_cast<double>(d->EquationOfEquinoxes / eqeq), 1, 1e-4);
  SetupFrameForEpoch(*d, t, 1, 0);
  // The principal term alone: within the other terms' 0.6" of the theory.
  EXPECT_NEAR(std::asin(static_cast<double>(d->SinTrueObliquity)), static_cast<double>(epsA * arcsec) + deps, 3e-6);
  EXPECT_NEAR(static_cast<double>(d->EquationOfEquinoxes / eqeq), 1, 1e-4);
}

// The time terms of the correction of the Sun's attraction: the polynomial
// within -15..14 millennia, a cubic to 0 (value and slope) within the next
// quarter millennium, the start value beyond. The Moon takes the Earth's.
TEST(FitFrame, AttractionTimeTermsFadeAtTheEdges) {
  auto d = std::make_unique<FitDynamics>();
  d->EarthIndex = 3;
  d->MoonIndex = 10;
  d->SolarAttractionCorrectionStart[3] = 1e-8L;
  d->ModelPolynomials[3] = {1e-10L, 2e-11L, 0, 0, 3e-10L, -1e-12L, 1e-13L, 0};
  auto at = [&](Ext Tm) {
    SetupFrameForEpoch(*d, Tm * 365250, 0, 0);
    EXPECT_EQ(d->SolarAttractionCorrection[10], d->SolarAttractionCorrection[3]);
    return d->SolarAttractionCorrection[3] - 1e-8L;
  };
  const Ext T = 2.5L;
  EXPECT_NEAR(static_cast<double>(at(T)), static_cast<double>(3e-10L * T - 1e-12L * T * T + 1e-13L * T * T * T), 1e-24);
  EXPECT_NEAR(static_cast<double>(at(-1)), static_cast<double>(-1e-10L + 2e-11L), 1e-24);
  for (Ext edge : {14.0L, -15.0L}) {
    const Ext s = edge > 0 ? 1 : -1;
    EXPECT_NEAR(static_cast<double>(at(edge + s * 1e-9L)), static_cast<double>(at(edge)), 1e-18);
    EXPECT_NEAR(static_cast<double>(at(edge + s * 0.2499999L)), 0, 1e-20);
    EXPECT_EQ(at(edge + s * 0.3L), 0);
  }
}

// The barycentre: no momentum and no mass moment are left; the Moon keeps its
// geocentric state; with no masses nothing moves.
TEST(FitFrame, ShiftToBarycentre) {
  Ext m[4] = {1000, 3, 0.04L, 7};
  Ext X[4] = {1, 150, 0.38L, -700}, Y[4] = {2, -3, 0.1L, 40}, Z[4] = {-1, 0.5L, 0.02L, 12};
  Ext U[4] = {0.01L, 0.1L, 0.05L, -0.3L}, V[4] = {0, 2.5L, -0.9L, 1}, W[4] = {0.001L, 0, 0.2L, 0.02L};
  Ext bx, by, bz;
  ShiftToBarycentre(3, m, X, Y, Z, U, V, W, 2, 1, bx, by, bz);
  Ext px = 0, pu = 0, pv = 0;
  for (int i = 0; i < 4; ++i) {
    const Ext x = i == 2 ? X[2] + X[1] : X[i], u = i == 2 ? U[2] + U[1] : U[i], v = i == 2 ? V[2] + V[1] : V[i];
    px += m[i] * x;
    pu += m[i] * u;
    pv += m[i] * v;
  }
  EXPECT_NEAR(static_cast<double>(px), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(pu), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(pv), 0, 1e-15);
  EXPECT_EQ(X[2], 0.38L);
  EXPECT_EQ(V[2], -0.9L);
  Ext zero[4] = {0, 0, 0, 0};
  ShiftToBarycentre(3, zero, X, Y, Z, U, V, W, 2, 1, bx, by, bz);
  EXPECT_EQ(bx, 0);
  EXPECT_EQ(X[2], 0.38L);
}

}  // namespace
