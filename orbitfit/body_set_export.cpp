/*
 * Turns the states of bodies 0..n into the text of a body set and writes it. The states are made
 * relative to body 0, except for those kept geocentric, and the velocities are scaled by one
 * divisor; the full-state text and then the fitted body's text are built from the same arrays.
 * Both texts are complete before anything is written, so the result returned is that of the write
 * alone.
 */
#include "orbitfit/body_set_export.h"

#include <vector>

#include "common/name_field.h"
#include "common/number_text.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_frame.h"

namespace {

constexpr const char* kStateMask = "##.#################^^^^ ";
constexpr const char* kConstantMask = "##.########^^^^  ";
constexpr const char* kFittedConstantMask = "##.#######^^^^  ";

// A number in the general form followed by its blank, as files print it.
std::string Num(Ext x) { return GeneralNumberPrinted(x); }

}  // namespace

bool ExportBodySet(const FitState& s, int32_t n, Ext epoch, const Ext* X, const Ext* Y,
                   const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ,
                   int32_t velocityDivisorFlag, const std::string& setName, FailedWriteList& failed) {
  return ExportBodySet(s, FittedBodyLine{s.FittedBodyMass, s.FittedBodyRadius, s.FittedBodyMagnitude},
                       n, epoch, X, Y, Z, VX, VY, VZ, velocityDivisorFlag, setName, failed);
}

bool ExportBodySet(const FitDynamics& s, const FittedBodyLine& fitted, int32_t n, Ext epoch,
                   const Ext* X, const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY,
                   const Ext* VZ, int32_t velocityDivisorFlag, const std::string& setName,
                   FailedWriteList& failed) {
  Ext D, J0;
  // Both branches give J2000.0 the same date: it is epoch 0 with the flag set and -0.5 without it,
  // and 2451545.5 - 0.5 = 2451545.
  if (velocityDivisorFlag != 0) {
    // StepDirection is part of the divisor, so velocities stored while stepping backwards (-1)
    // come out with their forward-time sign.
    D = s.KmsToGmPerDay * s.StepDirection * s.Step;
    J0 = 2451545;
  } else {
    D = s.VelocityUnit;
    J0 = 2451545.5L;
  }
  // JumpMode overrides either choice above, so this test has to come after them; the rotation
  // further down still depends on the flag alone.
  if (s.JumpMode != 0) {
    D = 1;
    J0 = 2451545;
  }
  const bool lib0 = setName == "LIB0";
  if (lib0) D = 1;

  const size_t size = static_cast<size_t>(n) + 1;
  std::vector<Ext> hx(size), hy(size), hz(size), hvx(size), hvy(size), hvz(size);
  for (int32_t i = 0; i <= n; ++i) {
    const bool own = i == s.MoonIndex || (s.EarthSatellite != 0 && i > s.MoonIndex);
    const Ext f = own ? 0 : 1;
    hx[i] = X[i] - f * X[0];
    hy[i] = Y[i] - f * Y[0];
    hz[i] = Z[i] - f * Z[0];
    hvx[i] = (VX[i] - f * VX[0]) / D;
    hvy[i] = (VY[i] - f * VY[0]) / D;
    hvz[i] = (VZ[i] - f * VZ[0]) / D;
  }
  if (velocityDivisorFlag != 0) {
    RotateBodiesBack(s, n, hx.data(), hy.data(), hz.data());
    RotateBodiesBack(s, n, hvx.data(), hvy.data(), hvz.data());
  }

  std::string qvf = Num(J0 + epoch) + "\n";
  qvf += " 3  1989095.3240106   .69595  0  0 Sun \n";
  qvf += " 0  0  0\n 0  0  0\n";
  for (int32_t i = 1; i <= n; ++i) {
    qvf += Num(s.BodyMass[i]) + "  " + Num(0) + " 0 " +
           FormatUsing(kConstantMask, s.SolarAttractionCorrectionStart[i]) + Name9(s.BodyName[i]) + "\n";
    qvf += FormatUsing(kStateMask, hx[i], hy[i], hz[i]) + "\n";
    qvf += FormatUsing(kStateMask, hvx[i], hvy[i], hvz[i]) + "\n";
  }
  qvf += Num(-n) + "\n";
  if (lib0) return WriteFitFile(setName + ".QVF", qvf, failed);

  // The full-state text is already built here, so the offset enters the second file alone: 2451545
  // becomes 92451545.
  if (s.EarthSatellite != 0) J0 += 90000000;
  std::string qvx = Num(J0 + epoch) + "\n";
  qvx += Num(fitted.Mass) + " " + Num(fitted.Radius) + " " + Num(fitted.Magnitude) +
         " " + FormatUsing(kFittedConstantMask, s.SolarAttractionCorrection[n]) + Name9(s.BodyName[n]) +
         "\n";
  qvx += FormatUsing(kStateMask, hx[n], hy[n], hz[n]) + "\n";
  qvx += FormatUsing(kStateMask, hvx[n], hvy[n], hvz[n]) + "\n";
  qvx += FormatUsing(kConstantMask, s.NonGravA1, s.NonGravA2, s.NonGravA3);
  // An asymmetric model writes -1 and the time shift whatever A4 holds, as does A4 = -1. Another
  // negative A4, such as -2, is written itself, followed by the three impulse components.
  if (s.NonGravA4 >= 0 && s.AsymmetricNonGrav == 0)
    qvx += FormatUsing(kConstantMask, s.NonGravA4);
  else if (s.NonGravA4 == -1 || s.AsymmetricNonGrav != 0)
    qvx += " -1 " + FormatUsing("#####.######", s.AsymmetryDT);
  else
    qvx += FormatUsing(kConstantMask, s.NonGravA4, s.ImpulseRadial, s.ImpulseTransverse, s.ImpulseNormal);
  qvx += "\n";
  // The two files of the set always come from the same states.
  return WriteFitFiles({{setName + ".QVF", qvf}, {setName + ".QVX", qvx}}, failed);
}
