#include "data/stars/star_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/rounding.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Radians per milliarcsecond and days per Julian year.
constexpr double kMasToRad = kPi / (180.0 * 3600.0 * 1000.0);
constexpr double kYear = 365.25;
// Unit-vector change per day of one rate unit.
constexpr double kRateUnit = 2.5e-14;

int32_t Held(double v, int32_t limit, bool& clamped) {
  const int64_t r = ToInt64(v);
  if (r > limit || r < -limit) clamped = true;
  return static_cast<int32_t>(std::clamp<int64_t>(r, -limit, limit));
}

}  // namespace

int32_t MagnitudeCode(double v, bool& clamped) {
  // Rounded up: a limit typed in steps of 1/40 magnitude then keeps exactly
  // the stars at or below it (the source gives V to 0.01, so 40 V is a
  // multiple of 0.4 and the small allowance only absorbs the binary error).
  const int64_t c = ToInt64(std::ceil(40 * v - 1e-6) + 31);
  if (c < 0 || c > 511) clamped = true;
  return static_cast<int32_t>(std::clamp<int64_t>(c, 0, 511));
}

int32_t DistanceCode(double parallaxMas, bool& clamped) {
  if (!(parallaxMas > 0)) return kSplitFieldLimit;
  const double d = 1e6 / parallaxMas;
  if (d > kSplitFieldLimit || d <= 1000) clamped = true;
  return static_cast<int32_t>(std::clamp<int64_t>(ToInt64(d), 1001, kSplitFieldLimit));
}

int32_t SpectralClassCode(char letter, char digit) {
  static const char kClasses[] = "OBAFGKM";
  const int d = digit >= '0' && digit <= '9' ? digit - '0' : 0;
  if (letter == 'W') return 10;
  if (letter == 'C' || letter == 'N' || letter == 'R' || letter == 'S') return 80;
  const char* p = letter != '\0' ? std::strchr(kClasses, letter) : nullptr;
  if (!p) return 0;
  return 10 * static_cast<int32_t>(p - kClasses + 1) + d;
}

StarRecordFields EncodeCatalogueEntry(const CatalogueEntry& e, EncodingClamps& clamps) {
  StarRecordFields f;
  double ra = std::fmod(e.Ra, 2 * kPi);
  if (ra > kPi) ra -= 2 * kPi;
  if (ra < -kPi) ra += 2 * kPi;
  f.RaField = ToInt32(ra * kStarAngleScale);
  int32_t dec = ToInt32((e.Dec + kPi / 2) * kStarAngleScale);
  if (dec == 0) dec = 1;  // a field of 0 would end the library
  f.DecField = e.DeepSky ? -dec : dec;
  f.DistCode = e.DeepSky ? kSplitFieldLimit : DistanceCode(e.Parallax, clamps.Distance);

  // The space motion as the change per day of the unit direction, along
  // the directions of increasing RA and Dec (no radial motion).
  const double sa = std::sin(e.Ra), ca = std::cos(e.Ra), sd = std::sin(e.Dec), cd = std::cos(e.Dec);
  const double mu = e.PmRa * kMasToRad / kYear, md = e.PmDec * kMasToRad / kYear;
  const double rx = -mu * sa - md * sd * ca, ry = mu * ca - md * sd * sa, rz = md * cd;
  f.RateX = StorableRate(Held(rx / kRateUnit, kSplitFieldLimit, clamps.Rate));
  f.RateY = StorableRate(Held(ry / kRateUnit, kSplitFieldLimit, clamps.Rate));
  f.RateZ = StorableRate(Held(rz / kRateUnit, kSplitFieldLimit, clamps.Rate));

  const int32_t c = MagnitudeCode(e.V, clamps.Magnitude);
  f.ClassMagWord = static_cast<uint16_t>(std::clamp(e.ClassCode, 0, 127) * 512 + c);
  f.IndexWord = MakeIndexWord(e.Name, e.Designation, std::clamp(e.Scale, 0, 255), e.SecondFlag);
  return f;
}
