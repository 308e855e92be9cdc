#include "common/decimal_digits.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <cstdio>
#include <cstdlib>

namespace common_detail {
namespace {

// The x87 extended layout: 64-bit mantissa with its explicit leading bit,
// then 15 bits of biased exponent and the sign.
struct ExtBits {
  uint64_t mantissa;
  int exponent;  // of the mantissa's lowest bit: value = mantissa * 2^exponent
};

ExtBits Decode(long double x) {
  unsigned char b[sizeof(long double)];
  std::memcpy(b, &x, sizeof b);
  ExtBits r;
  std::memcpy(&r.mantissa, b, 8);
  int biased = (b[8] | (b[9] << 8)) & 0x7fff;
  r.exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
  return r;
}

// Given finite ax and k; returns whether ax * 2^k is an integer.
bool ScaledIsIntegral(long double ax, int k) {
  ExtBits b = Decode(ax);
  if (b.mantissa == 0) return true;
  return b.exponent + std::countr_zero(b.mantissa) + k >= 0;
}

// Given finite ax > 0; returns floor(log2(ax)).
int Log2Floor(long double ax) {
  ExtBits b = Decode(ax);
  return b.exponent + 63 - std::countl_zero(b.mantissa);
}

// Adds one unit in the last digit of a string of digits (points skipped);
// a carry out of the first digit prepends "1".
void IncrementDigits(std::string& s) {
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] == '.') continue;
    if (s[i] == '9') {
      s[i] = '0';
    } else {
      ++s[i];
      return;
    }
  }
  s.insert(s.begin(), '1');
}

// 10^q for 0 <= q <= 27, exact in the 64-bit mantissa.
long double ExactPow10(int q) {
  long double p = 1.0L;
  for (int i = 0; i < q; ++i) p *= 10.0L;
  return p;
}

}  // namespace

std::string PrintF(const char* fmt, int precision, long double x) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  locale_t previous = uselocale(c_locale);
  char small[128];
  int n = std::snprintf(small, sizeof small, fmt, precision, x);
  std::string r;
  if (n < static_cast<int>(sizeof small)) {
    r.assign(small, static_cast<size_t>(n));
  } else {
    r.assign(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(r.data(), r.size(), fmt, precision, x);
    r.resize(static_cast<size_t>(n));
  }
  uselocale(previous);
  return r;
}

std::string FixedDigits(long double ax, int decimals) {
  // printf rounds the exact value correctly but breaks ties to even. A tie
  // needs ax to have exactly decimals+1 decimals, i.e. ax * 2^(decimals+1)
  // integral; only then print one digit more (exactly) and round by hand.
  if (!ScaledIsIntegral(ax, decimals + 1)) return PrintF("%.*Lf", decimals, ax);
  std::string s = PrintF("%.*Lf", decimals + 1, ax);
  char last = s.back();
  s.pop_back();
  if (decimals == 0) s.pop_back();  // the point
  if (last >= '5') IncrementDigits(s);
  return s;
}

void ScientificDigits(long double ax, int sig, std::string& digits, int& exponent) {
  if (ax == 0) {
    digits.assign(static_cast<size_t>(sig), '0');
    exponent = 0;
    return;
  }
  // A tie needs ax * 10^-q integral, q being the decimal exponent of the
  // digit after the last one kept. With a lower bound of q that test fails
  // for most values at once, and one conversion suffices.
  const int e_lo = static_cast<int>(std::floor(Log2Floor(ax) * 0.30102999566398120)) - 1;
  const int q_lo = e_lo - sig;
  if (q_lo < 0 && !ScaledIsIntegral(ax, -q_lo)) {
    std::string s = PrintF("%.*Le", sig - 1, ax);
    size_t e = s.find('e');
    exponent = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (size_t i = 0; i < e; ++i)
      if (s[i] != '.') digits.push_back(s[i]);
    return;
  }
  // One digit more than wanted; q is the decimal exponent of that digit.
  std::string s = PrintF("%.*Le", sig, ax);
  size_t e = s.find('e');
  int e1 = std::atoi(s.c_str() + e + 1);
  int q = e1 - sig;
  bool exact = q < 0 ? ScaledIsIntegral(ax, -q)
                     : (q <= 27 && std::fmod(ax, ExactPow10(q)) == 0);
  if (!exact) s = PrintF("%.*Le", sig - 1, ax);  // no tie possible
  e = s.find('e');
  exponent = std::atoi(s.c_str() + e + 1);
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits.push_back(s[i]);
  if (exact) {
    char last = digits.back();
    digits.pop_back();
    if (last >= '5') {
      IncrementDigits(digits);
      if (digits.size() > static_cast<size_t>(sig)) {  // 9.99 -> 10.0
        digits.pop_back();
        ++exponent;
      }
    }
  }
}

std::string ExponentText(int exponent) {
  char buf[16];
  int n = 0;
  unsigned v = static_cast<unsigned>(std::abs(exponent));
  char rev[12];
  do {
    rev[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v);
  if (n < 2) rev[n++] = '0';
  int k = 0;
  buf[k++] = 'E';
  buf[k++] = exponent < 0 ? '-' : '+';
  while (n) buf[k++] = rev[--n];
  return std::string(buf, static_cast<size_t>(k));
}

}  // namespace common_detail
