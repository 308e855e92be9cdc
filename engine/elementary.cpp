#include "engine/elementary.h"

#include <cmath>

#include "engine/math_constants.h"

namespace {

Ext ArcSinCore(Ext x) {
  if (std::fabs(x) >= 1) return x > 0 ? HalfPi : -HalfPi;
  return std::atan(x / std::sqrt(1 - x * x));
}

// log(|x| + sqrt(x^2 + 1)) with the sign of x: the difference x + sqrt(...)
// would cancel for negative x.
Ext ArcSinhCore(Ext x) {
  Ext ax = std::fabs(x);
  Ext r = std::log(ax + std::sqrt(ax * ax + 1));
  return x < 0 ? -r : r;
}

Ext ArcTan2Core(Ext y, Ext x, bool zeroIsPositive) {
  Ext s = (y > 0) - (y < 0);
  if (s == 0 && zeroIsPositive) s = 1;
  Ext r = (x == 0) ? s * HalfPi : std::atan(y / x);
  if (x < 0) r += s * Pi;
  return r;
}

Ext SinhCore(Ext x) { return (std::exp(x) - std::exp(-x)) / 2; }
Ext CoshCore(Ext x) { return (std::exp(x) + std::exp(-x)) / 2; }

}  // namespace

double ArcSin(double x) { return static_cast<double>(ArcSinCore(x)); }
Ext ArcSinExt(Ext x) { return ArcSinCore(x); }

double ArcCos(double x) { return static_cast<double>(HalfPi - ArcSinCore(x)); }
Ext ArcCosExt(Ext x) { return HalfPi - ArcSinCore(x); }

double ArcSinh(double x) { return static_cast<double>(ArcSinhCore(x)); }
Ext ArcSinhExt(Ext x) { return ArcSinhCore(x); }

double Sinh(double x) { return static_cast<double>(SinhCore(x)); }
double SinhExt(Ext x) { return static_cast<double>(SinhCore(x)); }
Ext SinhFullExt(Ext x) { return SinhCore(x); }
double Cosh(double x) { return static_cast<double>(CoshCore(x)); }
Ext CoshExt(Ext x) { return CoshCore(x); }

double ArcTan2(double y, double x) { return static_cast<double>(ArcTan2Core(y, x, true)); }
Ext ArcTan2Ext(Ext y, Ext x) { return ArcTan2Core(y, x, true); }
Ext ArcTan2PlainExt(Ext y, Ext x) { return ArcTan2Core(y, x, false); }

// A tiny negative angle would round up to exactly 360; it is returned as 0 so
// that the result always lies in [0, 360).
void ReduceAngle(double& a) {
  Ext v = a;
  double r = static_cast<double>(v - std::floor(v / 360) * 360);
  a = r >= 360 ? 0 : r;
}

void ReduceAngleExt(Ext& a) {
  Ext r = a - std::floor(a / 360) * 360;
  a = r >= 360 ? 0 : r;
}
