#include "output/sexagesimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

struct DegCase {
  double degrees;
  int32_t steps;
  int32_t unsignedRange;
  const char* sign;
  int32_t d, m;
  double s;
  const char* text;
};

TEST(FormatSexagesimal, TableOfCases) {
  const DegCase cases[] = {
      // Truncation toward zero before the sign is split off.
      {-0.5, 1000, 0, "-", 0, 30, 0, "- 0 30  0.000"},
      {12.5822, 1000, 0, "+", 12, 34, 55.92, "+12 34 55.920"},
      {0, 1000, 0, "+", 0, 0, 0, "+ 0  0  0.000"},
      {-0.0, 1000, 0, "+", 0, 0, 0, "+ 0  0  0.000"},
      // Ranges: 450 -> 90, -10 -> 350, 360 stays, 100 -> -80, +90 stays.
      {450, 1000, 1, "", 90, 0, 0, " 90  0  0.000"},
      {-10, 1000, 1, "", 350, 0, 0, "350  0  0.000"},
      {360, 1000, 1, "", 360, 0, 0, "360  0  0.000"},
      {100, 1000, 0, "-", 80, 0, 0, "-80  0  0.000"},
      {90, 1000, 0, "+", 90, 0, 0, "+90  0  0.000"},
      // Within half a step below 360: carries through seconds and minutes.
      {360 - 0.0001 / 3600, 1000, 1, "", 360, 0, 0, "360  0  0.000"},
      {10 + 59.0 / 60 + 59.9996 / 3600, 1000, 0, "+", 11, 0, 0, "+11  0  0.000"},
      // Other resolutions: "##.# " for N 10 and 100, "##   " below 5.
      {10 + 20.0 / 60 + 30.25 / 3600, 10, 0, "+", 10, 20, 30.3, "+10 20 30.3 "},
      {10 + 20.0 / 60 + 30.26 / 3600, 100, 0, "+", 10, 20, 30.26, "+10 20 30.3 "},
      {10 + 20.0 / 60 + 30.6 / 3600, 1, 1, "", 10, 20, 31, " 10 20 31   "},
  };
  for (const auto& c : cases) {
    std::string sign, text;
    int32_t d = -1, m = -1;
    double s = -1;
    FormatSexagesimal(c.degrees * kRad, sign, d, m, s, c.steps, text, c.unsignedRange);
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(m, c.m);
    EXPECT_NEAR(s, c.s, 1e-9);
    EXPECT_EQ(text, c.text);
  }
}

struct HourCase {
  double hours;
  int32_t steps;
  int32_t h, m;
  double s;
  const char* text;
};

TEST(FormatSexagesimalShort, TableOfCases) {
  const HourCase cases[] = {
      {5 + 59.0 / 60 + 59.99996 / 3600, 10000, 6, 0, 0, " 6  0  0.0000"},
      {24 - 0.00001 / 3600, 10000, 24, 0, 0, "24  0  0.0000"},
      {24, 10000, 24, 0, 0, "24  0  0.0000"},
      {-1, 10000, 23, 0, 0, "23  0  0.0000"},
      {49, 10000, 1, 0, 0, " 1  0  0.0000"},
      {12 + 34.0 / 60 + 56.789 / 3600, 100, 12, 34, 56.79, "12 34 56.79 "},
      {12 + 34.0 / 60 + 56.76 / 3600, 10, 12, 34, 56.8, "12 34 56.8  "},
  };
  for (const auto& c : cases) {
    int32_t h = -1, m = -1;
    double s = -1;
    std::string text;
    FormatSexagesimalShort(c.hours * 15 * kRad, h, m, s, c.steps, text);
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(m, c.m);
    EXPECT_NEAR(s, c.s, 1e-9);
    EXPECT_EQ(text, c.text);
  }
}

// An angle that is not a number (or infinite, or too large to reduce) has
// no sexagesimal parts: they come back 0 and the text says NaN in the
// seconds field, the row keeping its width; huge finite angles are reduced
// like small ones. None of this loops for ever or casts a NaN to an integer.
TEST(Sexagesimal, AnglesWithoutPartsGiveDefinedTexts) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double angle : {std::nan(""), inf, -inf}) {
    SCOPED_TRACE(angle);
    std::string sign, text;
    int32_t d = -1, m = -1;
    double s = -1;
    FormatSexagesimal(angle, sign, d, m, s, 1000, text, 1);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(text, "          NaN");
    FormatSexagesimal(angle, sign, d, m, s, 1000, text, 0);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(sign, " ");
    EXPECT_EQ(text, "          NaN");
    FormatSexagesimalShort(angle, d, m, s, 10000, text);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(text, "          NaN");
    FormatSexagesimalShort(angle, d, m, s, 100, text);
    EXPECT_EQ(text, "        NaN ");
  }
  // 1e300 radians and its negative: some angle, in range, in finite time.
  for (double angle : {1e300, -1e300}) {
    std::string sign, text;
    int32_t d = -1, m = -1;
    double s = -1;
    FormatSexagesimal(angle, sign, d, m, s, 1000, text, 1);
    EXPECT_TRUE(d >= 0 && d <= 360 && m >= 0 && m < 60) << text;
    FormatSexagesimal(angle, sign, d, m, s, 1000, text, 0);
    EXPECT_TRUE(d >= 0 && d <= 90 && m >= 0 && m < 60) << text;
    FormatSexagesimalShort(angle, d, m, s, 10000, text);
    EXPECT_TRUE(d >= 0 && d <= 24 && m >= 0 && m < 60) << text;
    EXPECT_EQ(text.size(), 13u);
  }
}

// The returned parts put together give the input back within half a step
// (plus rounding of the radian conversion), for both forms and resolutions.
TEST(Sexagesimal, PartsReassembleWithinHalfAStep) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> turn(-720, 720);
  for (int32_t steps : {1, 10, 1000, 10000}) {
    for (int k = 0; k < 5000; ++k) {
      const double deg = turn(gen);
      const double tol = 0.5 / steps / 3600 + 1e-10;

      std::string sign, text;
      int32_t d, m;
      double s;
      FormatSexagesimal(deg * kRad, sign, d, m, s, steps, text, 1);
      const double u = std::fmod(std::fmod(deg, 360) + 360, 360);
      double back = d + m / 60.0 + s / 3600;
      if (u < 0.5 && back > 359) back -= 360;  // a carry into 360 may come from just below 360
      EXPECT_NEAR(back, u, tol) << deg;
      EXPECT_LT(m, 60);
      EXPECT_LT(s, 60);

      FormatSexagesimal(deg * kRad, sign, d, m, s, steps, text, 0);
      double v = std::fmod(deg, 180);
      if (v > 90) v -= 180;
      if (v < -90) v += 180;
      const double mag = d + m / 60.0 + s / 3600;
      EXPECT_NEAR(sign == "-" ? -mag : mag, v, tol) << deg;
      EXPECT_EQ(sign == "-", v < 0) << deg;

      int32_t h;
      FormatSexagesimalShort(deg * kRad, h, m, s, steps, text);
      const double hu = u / 15;
      double hb = h + m / 60.0 + s / 3600;
      if (hu < 0.5 && hb > 23) hb -= 24;
      EXPECT_NEAR(hb, hu, 0.5 / steps / 3600 + 1e-10) << deg;
      EXPECT_EQ(text.size(), steps >= 10000 ? 13u : 12u);
    }
  }
}

}  // namespace
