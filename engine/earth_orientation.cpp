/*
 * Turns one date into the angles behind the frame rotations and into the slowly varying constants
 * of the planetary model. EarthOrientation converts days to Julian millennia, splits that time
 * into clamped pieces, and passes them to three steps that fill the body table, the frame and the
 * model constants. None of these steps reads what another has written. FrameAnglesOfDate takes its
 * precession from PrecessionAnglesOfDate, adds nutation, stores sines and cosines, and finally
 * applies them to the Sun's pole.
 */
#include "engine/earth_orientation.h"

#include <algorithm>
#include <cmath>

#include "engine/math_constants.h"
#include "engine/nutation.h"
#include "engine/precession.h"
#include "engine/rotations.h"

namespace {

constexpr int32_t kTableFirst = -10010;  // index of the first table row
constexpr int32_t kTableLast = 10000;

// Column c (0..3) of table row k; rows the table does not hold read 0, as
// a table file that is missing or short leaves them.
Ext TableValue(const ModelTables& model, int32_t k, int c) {
  // Row k sits at index k + 10010, so k = 0 is index 10010. A short table gives 0 instead of an
  // out-of-range read.
  int64_t i = static_cast<int64_t>(k) - kTableFirst;
  if (i < 0 || i >= static_cast<int64_t>(model.PrecessionTable.size())) return 0;
  return model.PrecessionTable[static_cast<size_t>(i)][c];
}

// P(x) = R1 x + R2 x^2 + R3 x^3 + R4 x^4 and its derivative.
Ext ParamPoly(const double* R, Ext x) { return x * (R[0] + x * (R[1] + x * (R[2] + x * R[3]))); }
Ext ParamSlope(const double* R, Ext x) {
  return R[0] + x * (2 * R[1] + x * (3 * R[2] + 4 * R[3] * x));
}

// The given values are copied first because the corrections below are added with +=; without the
// copy they would pile up from call to call.
void RefreshAttractionTerms(const OptionFlags& opt, const ModelTables& model, BodyTable& bodies,
                            Ext tau, Ext a2, Ext L2, Ext C, int32_t count) {
  auto& term = bodies.AttractionTerm;
  const auto& given = bodies.AttractionTermGiven;
  const int32_t n = static_cast<int32_t>(std::min(term.size(), given.size()));
  for (int32_t i = 0; i <= count && i < n; ++i) term[i] = given[i];

  const int32_t rows = static_cast<int32_t>(model.ModelParamRows.size());
  for (int32_t i = 1; i <= 13 && i < rows && i < static_cast<int32_t>(term.size()); ++i) {
    // A row holds two sets of four coefficients: the first for times before J2000.0, the second
    // from J2000.0 on.
    const double* R = model.ModelParamRows[i].data() + (tau < 0 ? 0 : 4);
    if (tau >= -L2 && tau <= C) {
      term[i] += ParamPoly(R, a2);
    } else if (tau > -L2 - 0.25L && tau < C + 0.25L) {
      // Cubic that matches value and slope at the edge and reaches 0 with
      // zero slope a quarter millennium beyond it.
      const Ext e = tau < 0 ? -L2 : C;
      // h is the signed width of the fade and s runs from 0 to h. With f0 = 1, f1 = 0 and h =
      // 0.25, c2 = -48 and c3 = 128, so the correction is 0.5 at s = 0.125 and 0 at s = 0.25.
      const Ext h = tau < 0 ? -0.25L : 0.25L;
      const Ext f0 = ParamPoly(R, e), f1 = ParamSlope(R, e);
      const Ext c2 = -(3 * f0 + 2 * f1 * h) / (h * h);
      const Ext c3 = (2 * f0 + h * f1) / (h * h * h);
      const Ext s = tau - e;
      term[i] += f0 + s * (f1 + s * (c2 + s * c3));
    }
  }

  const int32_t size = static_cast<int32_t>(term.size());
  const bool earthOk = bodies.EarthIndex >= 0 && bodies.EarthIndex < size;
  // Body 0 is the Sun: a table without a Moon leaves MoonIndex at 0.
  if (earthOk && bodies.MoonIndex > 0 && bodies.MoonIndex < size)
    term[bodies.MoonIndex] = term[bodies.EarthIndex];
  // The copies from the Earth come after the loop, so that they carry the Earth's correction as
  // well. Body indices stop at 511 or at the end of the table.
  if (earthOk && opt.MinorBodiesGeocentric != 0) {
    const int32_t last = std::min(511, size - 1);
    for (int32_t i = bodies.LastMajorBody + 1; i <= last; ++i) term[i] = term[bodies.EarthIndex];
  }
}

void UpdateModelConstants(const OptionFlags& opt, ModelTables& model, Ext tau, bool longRange,
                          double a1, double b3, double b4) {
  namespace S = ModelSlot;
  auto& s = model.ModelConstants;
  s[S::EarthFigure] = s[S::EarthFigureJ2000] + a1 * s[S::EarthFigureA1] + a1 * a1 * s[S::EarthFigureA2];
  s[S::MoonFigure] = s[S::MoonFigureJ2000] + a1 * s[S::MoonFigureA1];
  const Ext A = a1, B3 = b3, B4 = b4;
  // Inside the clamps A + B3 + B4 equals tau, so the linear term follows the whole time while the
  // higher powers act on each piece separately. At tau = -6 with long ranges, A = -3.5, B3 = -2.5
  // and B4 = 0.
  const Ext X = s[S::TidalDrift] * (B3 + A + B4) + s[S::TidalDriftA2] * A * A +
                s[S::TidalDriftA3] * A * A * A + s[S::TidalDriftA4] * A * A * A * A +
                s[S::TidalDriftB3Pow2] * B3 * B3 + s[S::TidalDriftB3Pow3] * B3 * B3 * B3 +
                s[S::TidalDriftB3Pow4] * B3 * B3 * B3 * B3 +
                s[S::TidalDriftB3Pow5] * B3 * B3 * B3 * B3 * B3 + s[S::TidalDriftB4Pow2] * B4 * B4 +
                s[S::TidalDriftB4Pow3] * B4 * B4 * B4 + s[S::TidalDriftB4Pow4] * B4 * B4 * B4 * B4;
  Ext Y = 0;
  if (longRange) {
    // X applies in full between -14 and 13 and fades linearly to 0 at -15 and 14; tau = 13.25
    // gives 0.75 X.
    if (tau > -14 && tau < 13) Y = X;
    else if (tau > -15 && tau <= -14) Y = (tau + 15) * X;
    else if (tau >= 13 && tau < 14) Y = (14 - tau) * X;
  } else {
    if (tau > -4.5L && tau < 0.5L) Y = X;
    else if (tau > -5 && tau <= -4.5L) Y = (tau + 5.5L) * X;
    else if (tau >= 0.5L && tau < 1) Y = (1.5L - tau) * X;
  }
  model.MoonTidalTerm = s[S::MoonTidal] + Y;
  // A non-zero setting replaces the sum above, drift included: 0.1 gives 1.1 times MoonTidal.
  if (opt.MoonTidalAccel != 0) model.MoonTidalTerm = (opt.MoonTidalAccel + 1) * s[S::MoonTidal];
}

}  // namespace

void PrecessionAnglesOfDate(const ModelTables& model, Ext tau, int32_t lieske, Ext& pA,
                            Ext& piA, Ext& PiA, Ext& epsA) {
  const Ext at = std::fabs(tau);
  // The small margin keeps a tau of 30 that rounding has pushed slightly up in this branch.
  if (at < 30.0000001L) {
    PrecessionAngles2006(tau, pA, piA, PiA, epsA, lieske);
    double dEps = 0, dp = 0, dpi = 0, dPi = 0;
    // Between -2 and 2 the four corrections stay 0. All angles remain in arcseconds until the
    // conversion below.
    if (tau <= -2) PrecessionLongTermPast(tau, dEps, dp, dpi, dPi);
    else if (tau >= 2) PrecessionLongTermFuture(tau, dEps, dp, dpi, dPi);
    pA = (pA + dp) * ArcsecToRad;
    piA = (piA + dpi) * ArcsecToRad;
    PiA = (PiA + dPi) * ArcsecToRad;
    epsA = (epsA + dEps) * ArcsecToRad;
  } else if (at <= 1000) {
    // Linear interpolation in the table of 0.1-arcsecond values, one row per
    // century. At tau = +1000 the last interval is used (weight 0 on its
    // first row), so that no row past the table is read.
    int32_t k = static_cast<int32_t>(std::floor(10 * tau));
    k = std::min(k, kTableLast - 1);
    // w is the weight of row k. For tau = 50.03, k = 500 and w = 0.7; for tau = -50.03 the floor
    // gives k = -501 and w = 0.3, so the nearer row -500 gets 0.7.
    const Ext w = k + 1 - 10 * tau;
    auto m = [&](int c) { return w * TableValue(model, k, c) + (1 - w) * TableValue(model, k + 1, c); };
    // One table unit, 0.1 arcsecond, in radians; 36000 units make a degree. Columns 1 and 0 hold
    // departures from a linear precession and from a constant obliquity, which are added back
    // here.
    const Ext unit = Pi / 6480000;
    pA = (36000 * (2.5377L + 14.013107L * tau) + m(1)) * unit;
    piA = m(2) * unit;
    PiA = m(3) * unit;
    epsA = (m(0) + 839388.6L) * unit;
  } else {
    const Ext deg = Pi / 180;
    pA = (2.60645L + 14.01311L * tau) * deg;
    PiA = -4 * deg;
    piA = 0.12L * deg;
    epsA = 23.31624L * deg;
  }
}

void FrameAnglesOfDate(const OptionFlags& opt, const ModelTables& model, double t,
                       int32_t oneTermNutation, int32_t fullNutation, int32_t allowIau1976,
                       FrameAngles& frame) {
  Ext dPsi = 0, dEps = 0;
  const Ext tau = static_cast<Ext>(t) / 365250;
  const Ext Tc = 10 * tau;
  const int32_t lieske =
      (opt.PrecessionAlt != 0 && allowIau1976 != 0 && std::fabs(tau) < 2) ? -1 : 0;

  frame.SinObliqJ2000 = model.ObliquitySin;
  frame.CosObliqJ2000 = model.ObliquityCos;
  // The pole is reset on every call because the rotation at the end overwrites it; otherwise
  // successive calls would compound their rotations.
  frame.SunPole = {0.12232L, -0.42317L, 0.89775L};

  if (opt.SkipRotations != 0) {
    // Angles that make every rotation step pair cancel.
    const Ext node = 629546.7936L * ArcsecToRad;
    frame.SinObliq = model.ObliquitySin;
    frame.CosObliq = model.ObliquityCos;
    frame.SinEclIncl = 0;
    frame.CosEclIncl = 1;
    frame.SinEclNode = frame.SinEquinoxLon = std::sin(node);
    frame.CosEclNode = frame.CosEquinoxLon = std::cos(node);
    return;
  }
  // Mean longitude of the Moon's ascending node.
  const Ext omega =
      (450160.398036L + Tc * (-6962890.5431L + Tc * (7.4722L + Tc * (0.007702L + Tc * -0.00005939L)))) *
      ArcsecToRad;
  const Ext sinOm = std::sin(omega), cosOm = std::cos(omega);
  const Ext dPsi1 = -17.2064L * ArcsecToRad * sinOm;
  // With both switches 0, dPsi and dEps stay 0 and the angles are those of the mean equator and
  // equinox. The full series must come second to override the one-term values.
  if (oneTermNutation != 0) {
    dPsi = dPsi1;
    dEps = 9.2052L * ArcsecToRad * cosOm;
  }
  if (fullNutation != 0) NutationSeries(t, dPsi, dEps);

  Ext pA, piA, PiA, epsA;
  PrecessionAnglesOfDate(model, tau, lieske, pA, piA, PiA, epsA);
  const Ext eps = epsA + dEps;
  const Ext lambda = PiA + pA + dPsi;
  frame.SinObliq = std::sin(eps);
  frame.CosObliq = std::cos(eps);
  frame.SinEclIncl = std::sin(piA);
  frame.CosEclIncl = std::cos(piA);
  frame.SinEquinoxLon = std::sin(lambda);
  frame.CosEquinoxLon = std::cos(lambda);
  frame.SinEclNode = std::sin(PiA);
  frame.CosEclNode = std::cos(PiA);
  // The one-term dPsi1 is used here whatever the two nutation switches say.
  frame.EquationOfEquinoxes = static_cast<double>(frame.CosObliq * dPsi1);

  // The Sun's pole into the equator and equinox of date (all five steps).
  Ext x = frame.SunPole[0], y = frame.SunPole[1], z = frame.SunPole[2];
  // This needs the sines and cosines stored above, so it has to stay after them.
  RotateVectorForward(frame, x, y, z, 0);
  frame.SunPole = {x, y, z};
}

void EarthOrientation(const OptionFlags& opt, FrameAngles& frame, ModelTables& model,
                      BodyTable& bodies, double t, int32_t oneTermNutation,
                      int32_t fullNutation, int32_t modelNumber, int32_t count,
                      int32_t allowIau1976) {
  const Ext tau = static_cast<Ext>(t) / 365250;

  // Time ranges of the model's corrections.
  const bool longRange = modelNumber < 7;
  const Ext L2 = longRange ? 10 : 5;
  const Ext L3 = longRange ? 11.5L : 4;
  const Ext U = longRange ? 2.5L : 0;
  const Ext C = longRange ? 9 : 1;
  // a1 covers the central span, b3 the time before -3.5 and b4 the time after U, so at most one of
  // b3 and b4 is non-zero. For tau = 5 with long ranges, a1 = 2.5 and b4 = 2.5. The limits freeze
  // the sum at -15 and 13 for long ranges, at -7.5 and 1 for short ones.
  const double a1 = static_cast<double>(std::clamp<Ext>(tau, -3.5L, U));
  const double b3 = tau < -3.5L ? static_cast<double>(std::max<Ext>(tau + 3.5L, -L3)) : 0;
  const double b4 =
      tau > U ? static_cast<double>(std::min<Ext>(tau - U, longRange ? 10.5L : 1)) : 0;
  // Clamped to the span of the attraction polynomials; inside it, a2 is tau rounded to 64 bits.
  const double a2 = static_cast<double>(std::clamp<Ext>(tau, -L2, C));

  RefreshAttractionTerms(opt, model, bodies, tau, a2, L2, C, count);
  FrameAnglesOfDate(opt, model, t, oneTermNutation, fullNutation, allowIau1976, frame);
  UpdateModelConstants(opt, model, tau, longRange, a1, b3, b4);
}
