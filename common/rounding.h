// Rounding and integer conversion in the suite's conventions:
// "rounded" and real-to-integer assignment go to the nearest integer with
// halves to even; INT is floor; FIX truncates; integer division ("\")
// rounds real operands to integers (halves to even) and truncates the
// quotient; MOD rounds its operands likewise and keeps the dividend's sign.
// NaN and out-of-range reals become defined integers (0, saturated).
// Division or MOD by zero gives 0.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// Given x; returns x rounded to an integral value, halves to even (the
// default rounding mode is assumed).
template <std::floating_point T>
T RoundHalfEven(T x) {
  return std::nearbyint(x);
}

// Given x; returns the largest integral value not above x (INT).
template <std::floating_point T>
T IntFloor(T x) {
  return std::floor(x);
}

// Given x; returns x with its fraction dropped, toward zero (FIX).
template <std::floating_point T>
T Fix(T x) {
  return std::trunc(x);
}

// Given a real or an integer; returns the nearest 64-bit integer (halves to
// even): NaN gives 0, values beyond the range the nearest end of it.
template <class T>
  requires std::is_arithmetic_v<T>
int64_t ToInt64(T x) {
  if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t))
      return x > static_cast<T>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(x);
    else
      return static_cast<int64_t>(x);
  } else {
    long double r = std::nearbyint(static_cast<long double>(x));
    if (std::isnan(r)) return 0;
    if (r >= 9223372036854775808.0L) return INT64_MAX;
    if (r < -9223372036854775808.0L) return INT64_MIN;
    return static_cast<int64_t>(r);
  }
}

// Given a real or an integer; returns the nearest 32-bit integer (halves to
// even): NaN gives 0, values beyond the range the nearest end of it.
template <class T>
  requires std::is_arithmetic_v<T>
int32_t ToInt32(T x) {
  int64_t v = ToInt64(x);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Given two 64-bit integers; returns a \ b truncated toward zero (0 when b
// is 0, INT64_MAX for INT64_MIN \ -1).
int64_t IntDiv64(int64_t a, int64_t b);
// Given two 64-bit integers; returns a MOD b with the sign of a (0 when b is 0).
int64_t ModKeep64(int64_t a, int64_t b);

// Integer division of two numbers of any arithmetic type: integers as they
// are, reals first rounded to integers. Integer operands of at most 32 bits
// give a 32-bit result, anything else a 64-bit one.
template <class A, class B>
  requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
auto IntDiv(A a, B b) {
  int64_t q = IntDiv64(ToInt64(a), ToInt64(b));
  if constexpr (std::is_integral_v<A> && std::is_integral_v<B> && sizeof(A) <= 4 && sizeof(B) <= 4)
    return static_cast<int32_t>(q > INT32_MAX ? INT32_MAX : q);  // only INT32_MIN \ -1 saturates
  else
    return q;
}

// MOD of two numbers of any arithmetic type (reals first rounded to
// integers); the result has the dividend's sign.
template <class A, class B>
  requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
auto ModKeep(A a, B b) {
  int64_t r = ModKeep64(ToInt64(a), ToInt64(b));
  if constexpr (std::is_integral_v<A> && std::is_integral_v<B> && sizeof(A) <= 4 && sizeof(B) <= 4)
    return static_cast<int32_t>(r);
  else
    return r;
}
