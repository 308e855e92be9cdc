/*
 * Builds the rotation between the J2000 equator and the equator or ecliptic of an epoch, and sets
 * the force model's epoch-dependent coefficients. FrameOfEpoch turns precession and nutation
 * angles into the sines and cosines of a FitFrame; Angles repacks these for the suite's rotation
 * routines, and every rotation here goes through it. SetupFrameForEpoch does the same on the
 * shared FitDynamics state and then updates the attraction corrections and tidal terms. The
 * rotations that take a FitDynamics therefore use the epoch set last: the setup must come first,
 * and arrays must be rotated back before another epoch is set.
 */
#include "orbitfit/fit_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/nutation.h"
#include "engine/precession.h"
#include "engine/rotations.h"

namespace {

// The frame in the form the suite's rotation routines take: the same five
// plane rotations for both programs.
FrameAngles Angles(const FitConstants& c, const FitFrame& f) {
  FrameAngles fa;
  fa.SinObliqJ2000 = c.SinObliquity;
  fa.CosObliqJ2000 = c.CosObliquity;
  fa.SinEclNode = f.SinBigPiA;
  fa.CosEclNode = f.CosBigPiA;
  fa.SinEclIncl = f.SinPiA;
  fa.CosEclIncl = f.CosPiA;
  fa.SinEquinoxLon = f.SinPrecLongitude;
  fa.CosEquinoxLon = f.CosPrecLongitude;
  fa.SinObliq = f.SinTrueObliquity;
  fa.CosObliq = f.CosTrueObliquity;
  return fa;
}
// A FitDynamics serves as both the constants and the frame, so the same object is passed twice.
FrameAngles Angles(const FitDynamics& d) { return Angles(d, d); }

// The equator flag of the fit program to the ecliptic flag of the rotations.
int32_t EclipticFlag(int32_t equatorFlag) { return equatorFlag != 0 ? 0 : 1; }

// Correction polynomial c1 t + c2 t^2 + c3 t^3 + c4 t^4 and its slope.
Ext Poly(const Ext* c, Ext t) { return t * (c[0] + t * (c[1] + t * (c[2] + t * c[3]))); }
Ext Slope(const Ext* c, Ext t) { return c[0] + t * (2 * c[1] + t * (3 * c[2] + t * 4 * c[3])); }

// Time term of a body's correction of the Sun's attraction at Tm millennia:
// its polynomial within -15..14, a cubic that brings value and slope to 0
// within a quarter millennium beyond either end, nothing further out.
Ext AttractionTimeTerm(const std::array<Ext, 8>& row, Ext Tm) {
  // A row holds two sets of four coefficients, 0..3 before J2000 and 4..7 from it on. Neither has
  // a constant term, so both branches give 0 at Tm = 0 and join without a jump.
  if (Tm >= -15 && Tm <= 14) return Poly(Tm < 0 ? &row[0] : &row[4], Tm);
  Ext t0, L;
  const Ext* c;
  if (Tm > -15.25L && Tm < -15) {
    t0 = -15;
    L = -0.25L;
    c = &row[0];
  } else if (Tm > 14 && Tm < 14.25L) {
    t0 = 14;
    L = 0.25L;
    c = &row[4];
  } else {
    return 0;
  }
  // L is signed, so one formula serves both ends. With P0 = 1, P1 = 0 and L = 0.25, k2 = -48 and
  // k3 = 128: the value is 1 at u = 0, 0.5 at u = 0.125 and 0 at u = 0.25, where the slope is 0
  // too.
  const Ext P0 = Poly(c, t0), P1 = Slope(c, t0);
  const Ext k2 = -(3 * P0 + 2 * P1 * L) / (L * L);
  const Ext k3 = (2 * P0 + L * P1) / (L * L * L);
  const Ext u = Tm - t0;
  return P0 + u * (P1 + u * (k2 + u * k3));
}

}  // namespace

void PrecessionAnglesOfDate(Ext Tm, Ext& pA, Ext& piA, Ext& PiA, Ext& epsA) {
  // The polynomials run in Julian centuries, while the argument is in millennia.
  const Ext T = 10 * Tm;
  pA = T * (5028.796195L + T * (1.1054348L + T * (0.00007964L + T * (-0.000023857L + T * -0.0000000383L))));
  piA = T * (46.998973L + T * (-0.0334926L + T * (-0.00012559L + T * (0.000000113L + T * -0.0000000022L))));
  PiA = 629546.7936L + T * (-867.95758L + T * (0.157992L + T * (-0.0005371L + T * (-0.00004797L + T * 0.000000072L))));
  epsA = 84381.406L + T * (-46.836769L + T * (-0.0001831L + T * (0.0020034L + T * (-0.000000576L + T * -0.0000000434L))));
}

void FrameOfEpoch(const FitConstants& c, Ext epoch, int32_t principal, int32_t series,
                  FitFrame& f) {
  // Arcseconds to radians: 180 * 3600 = 648000 in half a turn.
  const Ext arcsec = c.Pi / 648000;
  const Ext Tm = epoch / 365250, Tc = 10 * Tm;
  const Ext omega = (450160.398036L + Tc * (-6962890.5431L + Tc * (7.4722L + Tc * (0.007702L + Tc * -0.00005939L)))) * arcsec;

  // Nutation.
  const Ext dpsi0 = -17.2064L * std::sin(omega) * arcsec;
  // With both flags 0 these stay 0 and the frame is that of the mean equator and equinox.
  Ext dpsi = 0, deps = 0;
  if (principal != 0) {
    deps = 9.2052L * std::cos(omega) * arcsec;
    dpsi = dpsi0;
  }
  if (series != 0) NutationSeriesExt(epoch, dpsi, deps);

  // Precession, with the long-term corrections beyond two millennia.
  Ext pA, piA, PiA, epsA;
  PrecessionAnglesOfDate(Tm, pA, piA, PiA, epsA);
  Ext cEps = 0, cP = 0, cPi = 0, cNode = 0;
  if (Tm <= -2)
    PrecessionLongTermPastExt(Tm, cEps, cP, cPi, cNode);
  else if (Tm >= 2)
    PrecessionLongTermFutureExt(Tm, cEps, cP, cPi, cNode);
  // The long-term corrections are in arcseconds like the polynomials, so they are added before the
  // change to radians.
  epsA = (epsA + cEps) * arcsec;
  pA = (pA + cP) * arcsec;
  piA = (piA + cPi) * arcsec;
  PiA = (PiA + cNode) * arcsec;

  const Ext eps = epsA + deps;
  const Ext lambda = PiA + pA + dpsi;
  f.SinTrueObliquity = std::sin(eps);
  f.CosTrueObliquity = std::cos(eps);
  f.SinPiA = std::sin(piA);
  f.CosPiA = std::cos(piA);
  f.SinPrecLongitude = std::sin(lambda);
  f.CosPrecLongitude = std::cos(lambda);
  f.SinBigPiA = std::sin(PiA);
  f.CosBigPiA = std::cos(PiA);
  f.EquationOfEquinoxes = std::cos(eps) * dpsi0;

  // The Sun's rotation axis (J2000 equatorial unit vector) in the frame.
  Ext sx = 0.12232L, sy = -0.42317L, sz = 0.89775L;
  // Angles reads the sines and cosines stored just above, so this has to follow them. The flag -1
  // (any nonzero value would do) asks for the equator, not the ecliptic.
  RotateVectorForward(Angles(c, f), sx, sy, sz, EclipticFlag(-1));
  f.SunPole = {sx, sy, sz};
}

void SetupFrameForEpoch(FitDynamics& d, Ext epoch, int32_t principal, int32_t series) {
  const Ext Tm = epoch / 365250;
  // Splits Tm so that the higher powers of Td stop growing outside -3.5..2.5 while the linear term
  // runs on: Tm = 5 gives Td = 2.5, Thi = 2.5 and Tlo = 0, which add up to 5 again.
  const Ext Td = std::clamp(Tm, -3.5L, 2.5L);
  const Ext Tlo = Tm < -3.5L ? std::max(Tm + 3.5L, -11.5L) : 0;
  const Ext Thi = Tm > 2.5L ? std::min(Tm - 2.5L, 10.5L) : 0;

  // Correction of the Sun's attraction per body.
  const int32_t last = std::min<int32_t>(d.BodyBound, static_cast<int32_t>(d.SolarAttractionCorrection.size()) - 1);
  // Starting again from the stored start values keeps repeated calls from piling up the polynomial
  // terms.
  for (int32_t i = 0; i <= last; ++i) d.SolarAttractionCorrection[i] = d.SolarAttractionCorrectionStart[i];
  const int32_t lastPoly = std::min<int32_t>({13, last, static_cast<int32_t>(d.ModelPolynomials.size()) - 1});
  for (int32_t i = 1; i <= lastPoly; ++i)
    d.SolarAttractionCorrection[i] += AttractionTimeTerm(d.ModelPolynomials[i], Tm);
  auto copyEarth = [&](int32_t i) {
    if (i >= 0 && i <= last && d.EarthIndex >= 0 && d.EarthIndex <= last)
      d.SolarAttractionCorrection[i] = d.SolarAttractionCorrection[d.EarthIndex];
  };
  // Must follow the polynomial loop: the Moon, and in satellite mode the body after it, take the
  // Earth's finished correction in place of their own.
  copyEarth(d.MoonIndex);
  if (d.EarthSatellite != 0) copyEarth(d.MoonIndex + 1);

  FrameOfEpoch(d, epoch, principal, series, d);

  // Time-dependent model coefficients and the Moon's tidal term, tapered to
  // nothing between 13 and 14 millennia ahead and 14 and 15 back.
  auto& mc = d.ModelConstants;
  // Entries 3 and 4 are rebuilt from 15 and 16, which are not changed here, so the result depends
  // on the epoch alone and not on earlier calls.
  mc[3] = mc[15] + Td * mc[11] + Td * Td * mc[12];
  mc[4] = mc[16] + Td * mc[13];
  const Ext tidal = (Tlo + Td + Thi) * mc[7] + Td * Td * mc[8] + Td * Td * Td * mc[9] +
                    Td * Td * Td * Td * mc[10] + Tlo * Tlo * mc[14];
  // Tm = 13.5 keeps half of the tidal polynomial and Tm = -14.25 three quarters; beyond the tapers
  // only the constant mc[5] is left.
  Ext taper = 0;
  if (Tm > -14 && Tm < 13)
    taper = tidal;
  else if (Tm > -15 && Tm <= -14)
    taper = (Tm + 15) * tidal;
  else if (Tm >= 13 && Tm < 14)
    taper = (14 - Tm) * tidal;
  d.MoonTidalTerm = mc[5] + taper;
}

void RotateBodiesForward(const FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z,
                         int32_t equatorFlag) {
  const FrameAngles fa = Angles(d);
  const int32_t flag = EclipticFlag(equatorFlag);
  for (int32_t i = 0; i <= n; ++i) RotateVectorForward(fa, X[i], Y[i], Z[i], flag);
}

// Undoes RotateBodiesForward only when that was called with a nonzero equatorFlag, since no
// ecliptic flag is passed here.
void RotateBodiesBack(const FitDynamics& d, int32_t n, Ext* X, Ext* Y, Ext* Z) {
  const FrameAngles fa = Angles(d);
  for (int32_t i = 0; i <= n; ++i) RotateVectorBack(fa, X[i], Y[i], Z[i]);
}

void RotateVectorIntoFrame(const FitDynamics& d, Ext& x, Ext& y, Ext& z, int32_t equatorFlag) {
  RotateVectorForward(Angles(d), x, y, z, EclipticFlag(equatorFlag));
}

void RotateVectorOutOfFrame(const FitDynamics& d, Ext& x, Ext& y, Ext& z) {
  RotateVectorBack(Angles(d), x, y, z);
}

void RotateVectorIntoFrame(const FitConstants& c, const FitFrame& f, Ext& x, Ext& y, Ext& z,
                           int32_t equatorFlag) {
  RotateVectorForward(Angles(c, f), x, y, z, EclipticFlag(equatorFlag));
}

void RotateVectorOutOfFrame(const FitConstants& c, const FitFrame& f, Ext& x, Ext& y, Ext& z) {
  RotateVectorBack(Angles(c, f), x, y, z);
}
