#include "engine/earth_orientation.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math_constants.h"
#include "engine/nutation.h"
#include "engine/precession.h"
#include "engine/rotations.h"

namespace {

constexpr double kRadToArcsec = 206264.80624709636;

// Model tables with the J2000 obliquity of the given value in arcseconds.
ModelTables Tables(Ext obliquityArcsec = 84381.406173L) {
  ModelTables m;
  m.ObliquitySin = std::sin(obliquityArcsec * ArcsecToRad);
  m.ObliquityCos = std::cos(obliquityArcsec * ArcsecToRad);
  return m;
}

BodyTable Bodies() {
  BodyTable b;
  b.Resize(20);
  return b;
}

// Matrix whose column j is the forward rotation of the unit vector j.
void ForwardMatrix(const FrameAngles& fa, double r[3][3]) {
  for (int j = 0; j < 3; ++j) {
    Ext v[3] = {0, 0, 0};
    v[j] = 1;
    RotateVectorForward(fa, v[0], v[1], v[2], 0);
    for (int i = 0; i < 3; ++i) r[i][j] = static_cast<double>(v[i]);
  }
}

double MaxDiffArcsec(double a[3][3], double b[3][3]) {
  double m = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m = std::fmax(m, std::fabs(a[i][j] - b[i][j]));
  return m * kRadToArcsec;
}

TEST(PrecessionTest, AnglesAgreeWithIau2006) {
  for (double T = -20; T <= 20; T += 0.5) {  // centuries
    Ext pA, piA, PiA, epsA;
    PrecessionAngles2006(T / 10, pA, piA, PiA, epsA, 0);
    double eps0, psia, oma, bpa, bqa, pia, bpia, epsa, chia, za, zetaa, thetaa, pa, gam, phi, psi;
    eraP06e(ERFA_DJ00, T * 36525, &eps0, &psia, &oma, &bpa, &bqa, &pia, &bpia, &epsa, &chia,
            &za, &zetaa, &thetaa, &pa, &gam, &phi, &psi);
    // The fifth-power term of p_A is taken with the opposite sign here.
    const double pDiff = 2 * 0.0000000383 * std::pow(T, 5);
    EXPECT_NEAR(static_cast<double>(pA) - pa * kRadToArcsec, pDiff, 1e-9) << T;
    EXPECT_NEAR(static_cast<double>(piA), pia * kRadToArcsec, 1e-9) << T;
    EXPECT_NEAR(static_cast<double>(PiA), bpia * kRadToArcsec, 1e-8) << T;
    EXPECT_NEAR(static_cast<double>(epsA), epsa * kRadToArcsec, 1e-9) << T;
  }
}

TEST(PrecessionTest, ForwardRotationMatchesPrecessionMatrix) {
  // With the obliquity constant of the precession model, nutation off.
  ModelTables model = Tables(84381.406L);
  BodyTable bodies = Bodies();
  OptionFlags opt;
  FrameAngles fa;
  for (double T = -2; T <= 2; T += 0.25) {
    EarthOrientation(opt, fa, model, bodies, T * 36525, 0, 0, 1, 0, -1);
    double rb[3][3], rp[3][3], rbp[3][3], r[3][3];
    eraBp06(ERFA_DJ00, T * 36525, rb, rp, rbp);
    ForwardMatrix(fa, r);
    EXPECT_LT(MaxDiffArcsec(r, rp), 1e-5) << T;
    // The Sun's pole of date is its J2000 direction carried by the same matrix.
    const double pole[3] = {0.12232, -0.42317, 0.89775};
    for (int i = 0; i < 3; ++i) {
      const double want = rp[i][0] * pole[0] + rp[i][1] * pole[1] + rp[i][2] * pole[2];
      EXPECT_NEAR(static_cast<double>(fa.SunPole[i]), want, 1e-10) << T;
    }
  }
  // The suite's own J2000 obliquity (84381.406173") tilts the frame by
  // 0.173 mas about x.
  ModelTables shipped = Tables();
  EarthOrientation(opt, fa, shipped, bodies, 0, 0, 0, 1, 0, -1);
  double r[3][3];
  ForwardMatrix(fa, r);
  EXPECT_NEAR(r[1][2] * kRadToArcsec, 0.000173, 1e-6);
}

TEST(PrecessionTest, NutationEntersAsTheNutationMatrix) {
  // Full nutation: the forward rotation is N(eps_A, dpsi, deps) P.
  ModelTables model = Tables(84381.406L);
  BodyTable bodies = Bodies();
  OptionFlags opt;
  FrameAngles fa;
  for (double T = -1.5; T <= 1.5; T += 0.75) {
    const double t = T * 36525;
    EarthOrientation(opt, fa, model, bodies, t, 0, -1, 1, 0, -1);
    Ext dPsi, dEps;
    NutationSeries(t, dPsi, dEps);
    double rb[3][3], rp[3][3], rbp[3][3], rn[3][3], rnp[3][3], r[3][3];
    eraBp06(ERFA_DJ00, t, rb, rp, rbp);
    eraNumat(eraObl06(ERFA_DJ00, t), static_cast<double>(dPsi), static_cast<double>(dEps), rn);
    eraRxr(rn, rp, rnp);
    ForwardMatrix(fa, r);
    EXPECT_LT(MaxDiffArcsec(r, rnp), 1e-5) << T;
  }
}

TEST(PrecessionTest, Iau1976OptionMatchesIau1976Matrix) {
  ModelTables model = Tables(84381.406L);
  BodyTable bodies = Bodies();
  OptionFlags opt;
  opt.PrecessionAlt = -1;
  FrameAngles fa, faNoAlt;
  for (double T = -10; T <= 10; T += 2.5) {  // within two millennia
    EarthOrientation(opt, fa, model, bodies, T * 36525, 0, 0, 1, 0, -1);
    double rp[3][3], r[3][3];
    eraPmat76(ERFA_DJ00, T * 36525, rp);
    ForwardMatrix(fa, r);
    // The two sets agree in their constants, rates and second-order terms;
    // the third-order terms differ by about 3e-4" per century cubed.
    EXPECT_LT(MaxDiffArcsec(r, rp), 4e-4 * std::pow(std::fabs(T), 3) + 1e-5) << T;
    // The 2006 rates alone are far off the 1976 matrix.
    if (std::fabs(T) >= 5) {
      OptionFlags plain;
      FrameAngles f2006;
      EarthOrientation(plain, f2006, model, bodies, T * 36525, 0, 0, 1, 0, -1);
      ForwardMatrix(f2006, r);
      EXPECT_GT(MaxDiffArcsec(r, rp), 1.0) << T;
    }
    // The integration frame's call (allowIau1976 = 0) keeps the 2006 rates.
    EarthOrientation(opt, faNoAlt, model, bodies, T * 36525, 0, 0, 1, 0, 0);
    OptionFlags plain;
    FrameAngles faPlain;
    EarthOrientation(plain, faPlain, model, bodies, T * 36525, 0, 0, 1, 0, -1);
    EXPECT_EQ(faNoAlt.SinEquinoxLon, faPlain.SinEquinoxLon);
  }
  // No effect from two millennia on.
  FrameAngles a, b;
  OptionFlags plain;
  EarthOrientation(opt, a, model, bodies, 2.5 * 365250, 0, 0, 1, 0, -1);
  EarthOrientation(plain, b, model, bodies, 2.5 * 365250, 0, 0, 1, 0, -1);
  EXPECT_EQ(a.SinEquinoxLon, b.SinEquinoxLon);
  EXPECT_EQ(a.SinObliq, b.SinObliq);
}

TEST(PrecessionTest, LongTermCorrectionsJoinTheirPolynomials) {
  double e, p, i, n;
  PrecessionLongTermPast(-2, e, p, i, n);
  for (double v : {e, p, i, n}) EXPECT_LT(std::fabs(v), 1e-4);
  PrecessionLongTermFuture(2, e, p, i, n);
  for (double v : {e, p, i, n}) EXPECT_LT(std::fabs(v), 1e-4);
  // Beyond the join they are real corrections that grow with the distance.
  PrecessionLongTermPast(-20, e, p, i, n);
  EXPECT_GT(std::fabs(p), 10);
  PrecessionLongTermFuture(20, e, p, i, n);
  EXPECT_GT(std::fabs(n), 10);
  // The angles of date stay continuous across the joins.
  ModelTables model = Tables();
  for (Ext tau : {-2.0L, 2.0L}) {
    Ext a[4], b[4];
    PrecessionAnglesOfDate(model, tau - 1e-13L, 0, a[0], a[1], a[2], a[3]);
    PrecessionAnglesOfDate(model, tau + 1e-13L, 0, b[0], b[1], b[2], b[3]);
    for (int k = 0; k < 4; ++k)
      EXPECT_LT(std::fabs(static_cast<double>(a[k] - b[k])) * kRadToArcsec, 1e-4);
  }
}

TEST(PrecessionTest, TableRangeAndFixedRates) {
  ModelTables model = Tables();
  model.PrecessionTable.resize(20011);
  // Columns linear in the row index so that interpolation is exact.
  for (int r = -10010; r <= 10000; ++r)
    model.PrecessionTable[r + 10010] = {r * 3, r * 5, r * 7, r * 11};
  const Ext unit = Pi / 6480000;
  Ext pA, piA, PiA, epsA;
  PrecessionAnglesOfDate(model, 100.05L, 0, pA, piA, PiA, epsA);
  EXPECT_NEAR(static_cast<double>(piA / unit), 1000.5 * 7, 1e-6);
  EXPECT_NEAR(static_cast<double>(epsA / unit), 1000.5 * 3 + 839388.6, 1e-6);
  // The far end reads the last row and nothing past it.
  PrecessionAnglesOfDate(model, 1000, 0, pA, piA, PiA, epsA);
  EXPECT_NEAR(static_cast<double>(PiA / unit), 10000 * 11, 1e-6);
  EXPECT_NEAR(static_cast<double>(pA / unit), 36000 * (2.5377 + 14.013107 * 1000) + 50000, 1e-3);
  PrecessionAnglesOfDate(model, -1000, 0, pA, piA, PiA, epsA);
  EXPECT_NEAR(static_cast<double>(PiA / unit), -10000 * 11, 1e-6);
  // Just above 30 millennia the table is used, at 30 the polynomials.
  PrecessionAnglesOfDate(model, 30.001L, 0, pA, piA, PiA, epsA);
  EXPECT_NEAR(static_cast<double>(piA / unit), 300.01 * 7, 1e-6);
  PrecessionAnglesOfDate(model, 30, 0, pA, piA, PiA, epsA);
  EXPECT_GT(std::fabs(static_cast<double>(piA / unit) - 300 * 7), 1);
  // Beyond 1000 millennia: fixed rates.
  PrecessionAnglesOfDate(model, 1000.5L, 0, pA, piA, PiA, epsA);
  EXPECT_NEAR(static_cast<double>(PiA * DegPerRad), -4, 1e-15);
  EXPECT_NEAR(static_cast<double>(epsA * DegPerRad), 23.31624, 1e-12);
  // A table that was never loaded reads as zeros.
  ModelTables empty = Tables();
  PrecessionAnglesOfDate(empty, 500, 0, pA, piA, PiA, epsA);
  EXPECT_EQ(piA, 0);
}

TEST(NutationTest, SeriesAndOneTermAgreeWithIau1980) {
  for (double year = 1800; year <= 2200; year += 3.7) {
    const double t = (year - 2000) * 365.25;
    Ext dPsi, dEps;
    NutationSeries(t, dPsi, dEps);
    double ePsi, eEps;
    eraNut80(ERFA_DJ00, t, &ePsi, &eEps);
    EXPECT_NEAR(static_cast<double>(dPsi) * kRadToArcsec, ePsi * kRadToArcsec, 0.01) << year;
    EXPECT_NEAR(static_cast<double>(dEps) * kRadToArcsec, eEps * kRadToArcsec, 0.01) << year;
  }
  // The one-term nutation, through the frame angles: the true obliquity
  // minus the mean one is d_eps.
  ModelTables model = Tables();
  BodyTable bodies = Bodies();
  OptionFlags opt;
  for (double year = 1800; year <= 2200; year += 11.3) {
    const double t = (year - 2000) * 365.25;
    FrameAngles one, none;
    EarthOrientation(opt, one, model, bodies, t, -1, 0, 1, 0, 0);
    EarthOrientation(opt, none, model, bodies, t, 0, 0, 1, 0, 0);
    double ePsi, eEps;
    eraNut80(ERFA_DJ00, t, &ePsi, &eEps);
    const double dEps = static_cast<double>(std::atan2(one.SinObliq, one.CosObliq) -
                                            std::atan2(none.SinObliq, none.CosObliq));
    EXPECT_NEAR(dEps * kRadToArcsec, eEps * kRadToArcsec, 1.5) << year;
    // In longitude the neglected terms add up to 2" (1.32" from the
    // semi-annual term alone).
    const double dPsiOne = one.EquationOfEquinoxes / static_cast<double>(one.CosObliq);
    EXPECT_NEAR(dPsiOne * kRadToArcsec, ePsi * kRadToArcsec, 2.0) << year;
  }
}

TEST(EarthOrientationTest, FrameValuesAtJ2000AndSkippedRotations) {
  ModelTables model = Tables();
  BodyTable bodies = Bodies();
  OptionFlags opt;
  FrameAngles fa;
  EarthOrientation(opt, fa, model, bodies, 0, 0, 0, 1, 0, -1);
  EXPECT_NEAR(static_cast<double>(std::asin(fa.SinObliq) / ArcsecToRad), 84381.406, 1e-9);
  EXPECT_EQ(fa.SinEclIncl, 0);
  EXPECT_NEAR(static_cast<double>(std::atan2(fa.SinEclNode, fa.CosEclNode) / ArcsecToRad - 629546.7936), 0, 1e-7);
  EXPECT_EQ(fa.SinEquinoxLon, fa.SinEclNode);
  // The Sun's pole at J2000 stays its given direction, up to the 0.173 mas
  // between the two obliquities, and is reset on every call.
  EXPECT_NEAR(static_cast<double>(fa.SunPole[0]), 0.12232, 1e-8);
  EarthOrientation(opt, fa, model, bodies, 0, 0, 0, 1, 0, -1);
  EXPECT_NEAR(static_cast<double>(fa.SunPole[2]), 0.89775, 1e-8);

  // Skipped rotations: every rotation is the identity.
  opt.SkipRotations = -1;
  EarthOrientation(opt, fa, model, bodies, 123456.5, -1, -1, 1, 0, -1);
  std::vector<double> X{0.3, -1.2}, Y{0.7, 2.5}, Z{-0.1, 0.9};
  RotateRangeForward(fa, 0, 1, X, Y, Z, 0);
  EXPECT_NEAR(X[1], -1.2, 1e-15);
  EXPECT_NEAR(Z[0], -0.1, 1e-15);
  EXPECT_NEAR(static_cast<double>(fa.SunPole[1]), -0.42317, 0);
}

TEST(EarthOrientationTest, ModelTermsFadeAtTheEndsOfTheirRange) {
  ModelTables model = Tables();
  model.ModelParamRows.assign(1001, {});
  model.ModelParamRows[5] = {1e-9, 2e-10, -3e-11, 4e-12, 5e-9, -6e-10, 7e-11, -8e-12};
  BodyTable bodies = Bodies();
  bodies.EarthIndex = 3;
  bodies.MoonIndex = 10;
  for (int i = 0; i <= 22; ++i) bodies.AttractionTermGiven[i] = 0.25L * i;
  OptionFlags opt;
  FrameAngles fa;
  auto P = [](const double* R, double x) { return R[0] * x + R[1] * x * x + R[2] * x * x * x + R[3] * x * x * x * x; };
  const double* after = model.ModelParamRows[5].data() + 4;
  const double* before = model.ModelParamRows[5].data();

  EarthOrientation(opt, fa, model, bodies, 9.0 * 365250, 0, 0, 3, 20, 0);
  EXPECT_NEAR(static_cast<double>(bodies.AttractionTerm[5]), 1.25 + P(after, 9), 1e-15);
  EXPECT_EQ(bodies.AttractionTerm[4], 1.0L);
  EarthOrientation(opt, fa, model, bodies, 9.25 * 365250, 0, 0, 3, 20, 0);
  EXPECT_EQ(bodies.AttractionTerm[5], 1.25L);
  // Halfway into the fade: the cubic with value and slope from the edge.
  EarthOrientation(opt, fa, model, bodies, 9.125 * 365250, 0, 0, 3, 20, 0);
  const double f0 = P(after, 9);
  EXPECT_GT(std::fabs(static_cast<double>(bodies.AttractionTerm[5]) - 1.25), 0);
  EXPECT_LT(std::fabs(static_cast<double>(bodies.AttractionTerm[5]) - 1.25), std::fabs(f0));
  // Short-range models end earlier; the past side uses columns 1-4.
  EarthOrientation(opt, fa, model, bodies, -5.0 * 365250, 0, 0, 8, 20, 0);
  EXPECT_NEAR(static_cast<double>(bodies.AttractionTerm[5]), 1.25 + P(before, -5), 1e-15);
  // The Moon takes the Earth's term; geocentric minor bodies too.
  EXPECT_EQ(bodies.AttractionTerm[10], bodies.AttractionTerm[3]);
  opt.MinorBodiesGeocentric = -1;
  bodies.LastMajorBody = 15;
  EarthOrientation(opt, fa, model, bodies, 0, 0, 0, 3, 20, 0);
  EXPECT_EQ(bodies.AttractionTerm[16], bodies.AttractionTerm[3]);
  EXPECT_EQ(bodies.AttractionTerm[22], bodies.AttractionTerm[3]);
  EXPECT_EQ(bodies.AttractionTerm[15], 3.75L);
  // Without a Moon (index 0) the Sun's term is left alone.
  bodies.MoonIndex = 0;
  EarthOrientation(opt, fa, model, bodies, 0, 0, 0, 3, 20, 0);
  EXPECT_EQ(bodies.AttractionTerm[0], 0.0L);
}

TEST(EarthOrientationTest, ModelSlotsFollowTheDate) {
  ModelTables model = Tables();
  for (int s = 0; s < 22; ++s) model.ModelConstants[s] = 1e-3L * (s + 1);
  BodyTable bodies = Bodies();
  OptionFlags opt;
  FrameAngles fa;
  // tau = 1: a1 = 1, b3 = b4 = 0 for a long-range model.
  EarthOrientation(opt, fa, model, bodies, 365250, 0, 0, 3, 0, 0);
  auto& s = model.ModelConstants;
  EXPECT_NEAR(static_cast<double>(s[2]), 0.015 + 0.011 + 0.012, 1e-15);
  EXPECT_NEAR(static_cast<double>(s[3]), 0.016 + 0.013, 1e-15);
  EXPECT_NEAR(static_cast<double>(model.MoonTidalTerm), 0.005 + 0.007 + 0.008 + 0.009 + 0.010, 1e-15);
  // Faded out beyond 14 millennia; fixed by a Moon tidal value.
  EarthOrientation(opt, fa, model, bodies, 14.5 * 365250, 0, 0, 3, 0, 0);
  EXPECT_EQ(model.MoonTidalTerm, s[4]);
  opt.MoonTidalAccel = 0.5;
  EarthOrientation(opt, fa, model, bodies, 1000, 0, 0, 3, 0, 0);
  EXPECT_NEAR(static_cast<double>(model.MoonTidalTerm), 1.5 * 0.005, 1e-18);
}

}  // namespace
