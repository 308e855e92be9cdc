// The suite's number texts: print masks, the general number form, pictures
// and the full-precision form of 80-bit values.
//
// Masks ("USING" style):
//   "#"    a digit place; "." the decimal point (inside a field);
//   "+"    before the first "#" of a field: a sign place that shows "+" or "-";
//   "^^^^" after the digits: an exponent field "E+dd" (the leading digit
//          places, less one sign place, hold digits; the value is scaled so
//          that they are all used);
//   "&"    a text field (takes a whole text);
//   anything else is copied. Several values apply the mask in turn, its
//   literal characters included, starting again at its head when it runs
//   out. A negative value uses a digit place for its "-"; a value below 1
//   gets a "0" before the point when a place is free; a value too wide for
//   its field widens the field. Rounding is to nearest, halves away from
//   zero, on the exact binary value. NaN and infinities print as "NaN",
//   "Inf", "-Inf" right-aligned in the field.
//
// Pictures ("FORMAT" style):
//   "0" a digit place padded with zero, "#" a digit place left empty when
//   not needed, "." the point, "\x" the literal x, "*c" a fill directive
//   (the number is printed without leading fill), other characters copied.
//
// General form: a sign place (blank or "-"), at most 15 significant digits
// (7 for float), no trailing zeros, no "0" before the point of a value below
// 1 (" .5"), exponent form ("1.5E+20") when the fixed form would need more
// digits than that.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

// Applies a mask to values one after the other; FormatUsing wraps it.
class UsingFormat {
 public:
  explicit UsingFormat(std::string_view mask);

  // Given a number (any arithmetic type, widened exactly to 80 bits).
  UsingFormat& Add(long double x);
  // Given a text (for an "&" field; a number field takes it as it stands).
  UsingFormat& Add(std::string_view text);

  // Returns the text so far plus the mask's literal characters up to its
  // next field or its end.
  std::string Finish();

  struct Field;  // one parsed field of the mask

 private:
  bool NextField(Field& f);  // copies literals, parses the next field
  std::string_view mask_;
  size_t pos_ = 0;
  bool has_field_ = false;
  std::string out_;
};

namespace common_detail {
inline void AddValue(UsingFormat& u, std::string_view s) { u.Add(s); }
inline void AddValue(UsingFormat& u, const std::string& s) { u.Add(std::string_view(s)); }
inline void AddValue(UsingFormat& u, const char* s) { u.Add(std::string_view(s)); }
template <class T>
  requires std::is_arithmetic_v<T>
void AddValue(UsingFormat& u, T x) {
  u.Add(static_cast<long double>(x));
}
}  // namespace common_detail

// Given a mask and values (numbers or texts); returns the formatted text.
template <class... V>
std::string FormatUsing(std::string_view mask, const V&... values) {
  UsingFormat u(mask);
  (common_detail::AddValue(u, values), ...);
  return u.Finish();
}

// Given a value and a number of significant digits (1..21); returns its
// general form without a trailing blank.
std::string GeneralNumber(long double x, int digits);

// General form of a 64-bit or 80-bit value (15 digits), a 32-bit float
// (7 digits) or an integer, without and with the blank that follows a
// printed number.
inline std::string GeneralNumber(double x) { return GeneralNumber(static_cast<long double>(x), 15); }
inline std::string GeneralNumber(long double x) { return GeneralNumber(x, 15); }
inline std::string GeneralNumber(float x) { return GeneralNumber(static_cast<long double>(x), 7); }
template <std::integral T>
std::string GeneralNumber(T x) {
  return GeneralNumber(static_cast<long double>(x), 21);
}
template <class T>
std::string GeneralNumberPrinted(T x) {
  return GeneralNumber(x) + ' ';
}

// Given a value and a picture; returns the value's text in that picture.
std::string FormatPicture(long double x, std::string_view picture);

// Given an 80-bit value; returns a sign place and 21 significant digits in
// exponent form (" 1.23456789012345678901E+05") that read back
// bit-identically. NaN and infinities give "NaN", "Inf", "-Inf".
std::string FormatFullExt(long double x);
