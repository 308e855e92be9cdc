// The general number form and the full-precision form of 80-bit values.
#include <cmath>

#include "common/decimal_digits.h"
#include "common/number_text.h"

using common_detail::ExponentText;
using common_detail::ScientificDigits;

namespace {

// "NaN", "Inf", "-Inf" behind the sign place of the general form.
std::string NonFinite(long double x) {
  if (std::isnan(x)) return " NaN";
  return x < 0 ? "-Inf" : " Inf";
}

}  // namespace

std::string GeneralNumber(long double x, int digits) {
  if (!std::isfinite(x)) return NonFinite(x);
  if (digits < 1) digits = 1;
  if (digits > 21) digits = 21;
  if (x == 0) return " 0";
  std::string r(1, x < 0 ? '-' : ' ');
  std::string d;
  int e = 0;
  ScientificDigits(std::fabs(x), digits, d, e);
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int k = static_cast<int>(d.size());
  if (e >= 0 && e < digits) {
    // Fixed form: integer digits, then the rest after the point.
    if (k <= e + 1) {
      r += d;
      r.append(static_cast<size_t>(e + 1 - k), '0');
    } else {
      r.append(d, 0, static_cast<size_t>(e + 1));
      r += '.';
      r.append(d, static_cast<size_t>(e + 1));
    }
  } else if (e < 0 && -e - 1 + k <= digits) {
    // Below 1: no "0" before the point.
    r += '.';
    r.append(static_cast<size_t>(-e - 1), '0');
    r += d;
  } else {
    r += d[0];
    if (k > 1) {
      r += '.';
      r.append(d, 1);
    }
    r += ExponentText(e);
  }
  return r;
}

std::string FormatFullExt(long double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  // 21 significant digits identify every 64-bit mantissa; printf's
  // conversion is exact and strtold's is correctly rounded.
  std::string r = common_detail::PrintF("%.*LE", 20, x);
  if (r[0] != '-') r.insert(r.begin(), ' ');
  return r;
}
