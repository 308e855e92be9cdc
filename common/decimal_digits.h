// Decimal digits of a non-negative 80-bit value, correctly rounded from its
// exact binary value with halves going away from zero (the rounding of the
// suite's number masks and general number form).
#pragma once
#include <string>

namespace common_detail {

// Given ax >= 0 (finite) and decimals >= 0; returns the fixed-point text of ax
// rounded to that many decimals: integer digits (at least "0"), then, when
// decimals > 0, "." and exactly `decimals` digits.
std::string FixedDigits(long double ax, int decimals);

// Given ax >= 0 (finite) and sig >= 1; sets digits to exactly `sig` decimal
// digits and exponent so that ax ~ d.ddd x 10^exponent. ax == 0 gives all
// zeros and exponent 0.
void ScientificDigits(long double ax, int sig, std::string& digits, int& exponent);

// "E+05", "E-17", "E+100": the exponent with its sign and at least two digits.
std::string ExponentText(int exponent);

// Given a printf format with one precision and one long double; returns the
// conversion in the "C" locale (a point as decimal separator whatever
// locale the program has set).
std::string PrintF(const char* fmt, int precision, long double x);

}  // namespace common_detail
