/*
 * Holds the number formatters to exact texts and to round trips. Tables of mask or picture, value
 * and expected text pin the edges: signs, halves, fields too narrow, NaN. Random loops then
 * compare digits with printf, or write values as text and read them back through
 * NumericValueDouble or a FreeFormatReader, so a change on the reading side can fail tests here
 * too. Each generator has a fixed seed, which makes a failure repeatable.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "common/free_format.h"

namespace {

struct MaskCase {
  const char* mask;
  long double value;
  const char* expected;
};

TEST(FormatUsing, SingleValueMasks) {
  const MaskCase cases[] = {
      // State vectors in files: one sign place, 18 significant digits.
      {"##.#################^^^^ ", 1.0L, " 1.00000000000000000E+00 "},
      {"##.#################^^^^ ", -1234.5L, "-1.23450000000000000E+03 "},
      {"##.#################^^^^ ", 0.0L, " 0.00000000000000000E+00 "},
      {"###.######## ", 12.3456789L, " 12.34567890 "},
      {"###.######## ", -0.5L, " -0.50000000 "},
      // Too wide: the field widens, no overflow mark.
      {"###.######## ", 1234.5L, "1234.50000000 "},
      {"###", 100000.0L, "100000"},
      {"######.###", -1234567.25L, "-1234567.250"},
      // A "0" before the point only when a place is free.
      {"#.##", 0.5L, "0.50"},
      {"#.##", -0.5L, "-.50"},
      {".##", 0.5L, ".50"},
      {".##", 1.5L, "1.50"},
      {"##.##", -0.5L, "-0.50"},
      // Rounding to the mask: halves (exact binary values) away from zero.
      {"##", 2.5L, " 3"},
      {"##", -2.5L, "-3"},
      {"#.##", 0.125L, "0.13"},
      {"#.##", 0.1249L, "0.12"},
      {"##.#", 9.96L, "10.0"},
      {"#", 0.4L, "0"},
      // Leading "+": a sign that shows "+" or "-", placed before the digits.
      {"+##.####### ", 5.5L, " +5.5000000 "},
      {"+##.####### ", -12.25L, "-12.2500000 "},
      // Exponent fields: leading places less one sign place hold digits.
      {"##.###^^^^ ", 123456.0L, " 1.235E+05 "},
      {"##.##^^^^", 0.0L, " 0.00E+00"},
      {"###.##^^^^", 123.456L, " 12.35E+01"},
      {"#.##^^^^", 123.456L, " .12E+03"},
      {"#.##^^^^", -123.456L, "-.12E+03"},
      {"##.##^^^^", 9.996L, " 1.00E+01"},
      {"##.#^^^^", 1.25L, " 1.3E+00"},
      {"##.#^^^^", 1250, " 1.3E+03"},
      {"##.#^^^^", -0.0625L, "-6.3E-02"},
      {"##.##^^^^", -0.00012345L, "-1.23E-04"},
      {"##.##^^^^", 1e-300L, " 1.00E-300"},
      {"##.#######^^^^  ", 1.5e4000L, " 1.5000000E+4000  "},
      // Literal characters around a field.
      {"X = ##.######^^^^", 1.5L, "X =  1.500000E+00"},
      {"Alt =###### m     ", 2500.4L, "Alt =  2500 m     "},
      {"RMSX1 =##.####^^^^ ", 0.25L, "RMSX1 = 2.5000E-01 "},
      // Faults masked in the arithmetic still give a defined text.
      {"##.##", std::numeric_limits<long double>::quiet_NaN(), "  NaN"},
      {"##.##", -std::numeric_limits<long double>::infinity(), " -Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatUsing(c.mask, c.value), c.expected) << c.mask << " " << (double)c.value;
}

// When values outnumber the fields the mask starts over, its literal characters included: "##.# "
// with two values writes its blank twice. An "&" takes a whole text, so texts and numbers must
// come in the order of their fields.
TEST(FormatUsing, SeveralValuesApplyTheMaskInTurn) {
  EXPECT_EQ(FormatUsing("##.# ", 1.0, -2.25), " 1.0 -2.3 ");
  EXPECT_EQ(FormatUsing("## ", 1, 2, 3), " 1  2  3 ");
  EXPECT_EQ(FormatUsing("##.###### ##.###### ###.#####", 0.5, -0.75, 12.125),
            " 0.500000 -0.750000  12.12500");
  EXPECT_EQ(FormatUsing("####  & ###.# ###.# ", 12, "+", 1.25, -3.75), "  12  +   1.3  -3.8 ");
  EXPECT_EQ(FormatUsing("#####  ####.### ####.###  ", 7, 1.0, 2.0), "    7     1.000    2.000  ");
  // Values of every width: float widened exactly, integers as they are.
  EXPECT_EQ(FormatUsing("#.#########", 0.1f), "0.100000001");
  // Nineteen digits are more than a double holds: passing through one would end the number in 768
  // instead of 789.
  EXPECT_EQ(FormatUsing("###################", 1234567890123456789LL), "1234567890123456789");
  EXPECT_EQ(FormatUsing("Name: &!", std::string("Ceres")), "Name: Ceres!");
  // A mask without fields keeps the values.
  EXPECT_EQ(FormatUsing("x=", 2.5), "x= 2.5");
  EXPECT_EQ(FormatUsing("abc"), "abc");
}

TEST(FormatUsing, ExponentDigitsAgreeWithCorrectlyRoundedConversion) {
  // The 18 digits of the state mask against glibc's exact conversion.
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-10.0, 10.0);
  std::uniform_int_distribution<int> ex(-40, 40);
  for (int i = 0; i < 2000; ++i) {
    // The second draw, scaled by 1e-16, fills mantissa bits below the 53 of a double, so the
    // digits past a double's precision are tested as well.
    long double x = std::ldexp(static_cast<long double>(mant(rng)) + static_cast<long double>(mant(rng)) * 1e-16L,
                               ex(rng));
    std::string s = FormatUsing("##.#################^^^^", x);
    char ref[64];
    // One digit before the point and 17 after it are the 18 digits of the mask.
    std::snprintf(ref, sizeof ref, "%.17LE", x);
    std::string expect = ref;
    // The mask keeps a sign place that is blank for positive numbers; printf writes none.
    if (expect[0] != '-') expect.insert(expect.begin(), ' ');
    ASSERT_EQ(s, expect) << i;
  }
}

struct GeneralCase {
  double value;
  const char* expected;
};

// Up to 15 significant digits, with a sign place in front and no zero before the point. The
// exponent form starts where the plain one would need more than 15 digits: 123456789012345 stays
// plain and 1e15 does not; .00001 stays plain, but 0.0123456789012345 would take 16 decimals and
// becomes 1.23456789012345E-02.
TEST(GeneralNumber, DoubleForm) {
  const GeneralCase cases[] = {
      {1.0, " 1"},
      {-1.0, "-1"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {100.0, " 100"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {0.1, " .1"},
      {0.001, " .001"},
      {1e-5, " .00001"},
      {1234.5678, " 1234.5678"},
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {-2.0 / 3.0 * 1000, "-666.666666666667"},
      {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"},
      {1234567890123456.0, " 1.23456789012346E+15"},
      {1234567890123445.0, " 1.23456789012345E+15"},  // a half: away from zero
      {1.5e20, " 1.5E+20"},
      {-2.5e-17, "-2.5E-17"},
      {1.0 / 3.0 * 1e-5, " 3.33333333333333E-06"},
      {0.0123456789012345, " 1.23456789012345E-02"},
      {1e-100, " 1E-100"},
      {2451545.0, " 2451545"},
      {-0.000123, "-.000123"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.value), c.expected) << c.value;
}

// The argument's type sets the precision: a float gets 7 digits, so 16777216 no longer fits and
// turns into 1.677722E+07, while a long double gets the same 15 as a double. The printed form adds
// one blank at the end.
TEST(GeneralNumber, SingleIntegerExtendedAndPrinted) {
  EXPECT_EQ(GeneralNumber(0.1f), " .1");
  EXPECT_EQ(GeneralNumber(1.0f / 3.0f), " .3333333");
  EXPECT_EQ(GeneralNumber(3.14159265f), " 3.141593");
  EXPECT_EQ(GeneralNumber(1e10f), " 1E+10");
  EXPECT_EQ(GeneralNumber(16777216.0f), " 1.677722E+07");
  EXPECT_EQ(GeneralNumber(42), " 42");
  EXPECT_EQ(GeneralNumber(-7), "-7");
  EXPECT_EQ(GeneralNumber(990099L), " 990099");
  EXPECT_EQ(GeneralNumber(1.0L / 3.0L), " .333333333333333");
  EXPECT_EQ(GeneralNumber(std::numeric_limits<double>::quiet_NaN()), " NaN");
  EXPECT_EQ(GeneralNumberPrinted(1.5), " 1.5 ");
  EXPECT_EQ(GeneralNumberPrinted(-0.5f), "-.5 ");
}

// The text must read back as the same double as printf's 15 digits do, whichever of the two forms
// was chosen.
TEST(GeneralNumber, ReadsBackToFifteenDigits) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> ex(-60, 60);
  for (int i = 0; i < 2000; ++i) {
    double x = std::ldexp(u(rng), ex(rng));
    char ref[64], exact[160];
    std::snprintf(ref, sizeof ref, "%.14e", x);
    // Exact halves round away from zero here, to even in printf: the table
    // above covers them.
    std::snprintf(exact, sizeof exact, "%.120e", x);
    // In the exact text the leading digit, the point and 14 decimals fill places 0 to 15, so place
    // 16 is the first digit rounded off; a minus sign shifts all by one.
    if (std::strncmp(exact + (x < 0) + 16, "5000000000", 10) == 0) continue;
    ASSERT_EQ(NumericValueDouble(GeneralNumber(x)), std::strtod(ref, nullptr)) << GeneralNumber(x);
  }
}

struct PictureCase {
  const char* picture;
  long double value;
  const char* expected;
};

// A "0" always prints a digit and a "#" only a needed one: 5 in "00" is 05, but 1.5 in "#.##" is
// 1.5. Each "*" with the blank after it prints nothing, and a backslash makes the next character
// literal. Positive numbers get no sign place, and a minus goes before the padding zeros.
TEST(FormatPicture, Pictures) {
  const PictureCase cases[] = {
      {"00", 5, "05"},
      {"00", 0, "00"},
      {"00", 123, "123"},
      {"000", 7, "007"},
      {"000000", 990099, "990099"},
      {"000000", 99, "000099"},
      {"00.0", 5.25L, "05.3"},
      {"00.0", 59.94L, "59.9"},
      {"* 0.000000", 0.5L, "0.500000"},
      {"* 0.0000000", 123.25L, "123.2500000"},
      {"* * .0", 0.3L, ".3"},
      {"* * .0", 12.34L, "12.3"},
      {"* * 0\\ ", 5, "5 "},
      {"* * 0\\ ", 0.2L, "0 "},
      {"* 0.00", 2.5L, "2.50"},
      {"* * * * .000", 1.5L, "1.500"},
      {"* * 0.000", 999999.999L, "999999.999"},
      {"#.##", 1.5L, "1.5"},
      {"##0", -5, "-5"},
      {"00", -5, "-05"},
      {"0.0", -0.25L, "-0.3"},
      {"0\\:00", 1234, "12:34"},
      {"##", std::numeric_limits<long double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.value, c.picture), c.expected) << c.picture;
}

// The 21 significant digits written are what a 64-bit mantissa needs to come back unchanged.
TEST(FormatFullExt, RandomValuesReadBackBitIdentical) {
  std::mt19937_64 rng(2026);
  // Exponents below -16382 reach the denormals, where fewer mantissa bits are left.
  std::uniform_int_distribution<int> ex(-16440, 16380);
  std::vector<long double> values = {0.0L,
                                     -0.0L,
                                     1.0L / 3.0L,
                                     -2.0L / 3.0L,
                                     std::numeric_limits<long double>::max(),
                                     std::numeric_limits<long double>::min(),
                                     std::numeric_limits<long double>::denorm_min(),
                                     -std::numeric_limits<long double>::denorm_min() * 12345};
  for (int i = 0; i < 20000; ++i) {
    // A full random 64-bit mantissa with its top bit set, any exponent.
    unsigned long long m = rng() | (1ULL << 63);
    // m lies from 2^63 up to 2^64, so taking 63 off makes the drawn exponent that of the value
    // itself.
    long double x = std::ldexp(static_cast<long double>(m), ex(rng) - 63);
    values.push_back(rng() & 1 ? -x : x);
  }
  std::string all;
  for (long double x : values) all += FormatFullExt(x) + (values.size() % 3 ? "\n" : " ");
  FreeFormatReader r = FreeFormatReader::FromText(all);
  for (long double x : values) {
    long double y = r.ReadNumber();
    // The extended format fills 10 bytes; the rest of a long double is padding that may differ.
    // Comparing bytes also tells -0 from 0, which == would not.
    ASSERT_EQ(std::memcmp(&x, &y, 10), 0) << FormatFullExt(x) << " read " << FormatFullExt(y);
  }
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(FormatFullExt(1.5L), " 1.50000000000000000000E+00");
  EXPECT_EQ(FormatFullExt(-std::numeric_limits<long double>::infinity()), "-Inf");
}

TEST(FormatFullExt, StateMaskRoundTripKeepsEighteenDigits) {
  // Values written with the state mask and read back agree to the mask's
  // precision: half a unit of the 18th significant digit.
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int> ex(-200, 200);
  std::string text;
  std::vector<long double> values;
  for (int i = 0; i < 5000; ++i) {
    unsigned long long m = rng() | (1ULL << 63);
    long double x = std::ldexp(static_cast<long double>(m), ex(rng) - 63) * (rng() & 1 ? -1 : 1);
    values.push_back(x);
    text += FormatUsing("##.#################^^^^ ", x);
    // Every third value is followed by a line end after the mask's own blank, so the reader meets
    // both kinds of separator.
    if (i % 3 == 2) text += "\r\n";
  }
  FreeFormatReader r = FreeFormatReader::FromText(text);
  for (long double x : values) {
    long double y = r.ReadNumber();
    // For 1234.5 the logarithm's floor is 3, so the 18th digit counts units of 10^-14.
    long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(x))) - 17);
    // Half a unit of the 18th digit, plus the rounding of the reading.
    long double bound = 0.5L * unit * (1 + 1e-9L) + std::ldexp(std::fabs(x), -64);
    ASSERT_LE(std::fabs(y - x), bound) << FormatFullExt(x);
  }
}

}  // namespace
