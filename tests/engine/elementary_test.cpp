/*
 * Compares the engine's inverse trigonometric, hyperbolic and angle-reduction functions with the
 * standard library, and pins fixed values where the engine keeps a convention of its own. Double
 * results are matched exactly against rounded extended ones. The extended functions are held to
 * bounds near 1e-18, which a detour through double, good to about 1e-16, would break.
 */
#include "engine/elementary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math_constants.h"

namespace {

TEST(ElementaryTest, InverseFunctionsAtTheirLimits) {
  struct Case {
    double y, x, atan2;
  };
  const Case cases[] = {{0, -1, M_PI},       {-1, 0, -M_PI / 2},  {0, 0, M_PI / 2},
                        {-1, -1, -3 * M_PI / 4}, {1, 1, M_PI / 4}, {1, -1, 3 * M_PI / 4},
                        {0, 2, 0},           {-0.0, -1, M_PI}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ArcTan2(c.y, c.x), c.atan2) << c.y << " " << c.x;
    EXPECT_EQ(static_cast<double>(ArcTan2Ext(c.y, c.x)), ArcTan2(c.y, c.x));
    // With y = 0 the engine can part from std::atan2: (0, 0) gives pi/2 instead of 0, and (-0.0,
    // -1) gives +pi instead of -pi. Those rows are therefore checked against the table alone.
    if (c.y != 0) {
      EXPECT_NEAR(static_cast<double>(ArcTan2Ext(c.y, c.x) - std::atan2(static_cast<Ext>(c.y), static_cast<Ext>(c.x))),
                0, 1e-18)
        << "80-bit precision lost at " << c.y << " " << c.x;
    }
  }
  // The orbit-fit variant keeps a zero y at sign 0.
  EXPECT_EQ(ArcTan2PlainExt(0, -1), 0);
  EXPECT_EQ(ArcTan2PlainExt(0, 0), 0);

  EXPECT_EQ(ArcSin(1), static_cast<double>(HalfPi));
  // Rounding can push an argument just past 1, where std::asin gives NaN; here the limit is
  // returned, even for -2.
  EXPECT_EQ(ArcSin(1 + 1e-15), static_cast<double>(HalfPi));
  EXPECT_EQ(ArcSin(-2), -static_cast<double>(HalfPi));
  EXPECT_EQ(ArcSin(0), 0);
  EXPECT_EQ(ArcCos(1), 0);
  EXPECT_EQ(ArcCos(-1), static_cast<double>(Pi));
  EXPECT_EQ(ArcCosExt(-1), Pi);
  EXPECT_NEAR(static_cast<double>(ArcSinExt(0.3L) - std::asin(0.3L)), 0, 2e-19);
}

TEST(ElementaryTest, HyperbolicFunctions) {
  // Odd inverse: large negative arguments keep their digits.
  for (Ext x : {-1e12L, -3.5e4L, -2.0L, -0.5L, 0.7L, 1e9L}) {
    Ext want = std::asinh(x);
    EXPECT_LE(std::fabs(ArcSinhExt(x) - want), 4e-19L * std::fabs(want)) << static_cast<double>(x);
    // A plain ln(x + sqrt(x*x + 1)) would lose every digit at x = -1e12: the sum is about 5e-13,
    // the spacing of 80-bit numbers there about 6e-8.
    EXPECT_EQ(ArcSinhExt(-x), -ArcSinhExt(x));
    EXPECT_EQ(ArcSinh(static_cast<double>(-x)), -ArcSinh(static_cast<double>(x)));
    EXPECT_NEAR(ArcSinh(static_cast<double>(x)) / static_cast<double>(want), 1, 1e-15);
  }
  // SinhExt rounds to 64 bits, CoshExt does not.
  for (double x : {-20.5, -1.0, 1e-3, 0.3, 7.25}) {
    EXPECT_EQ(SinhExt(x), Sinh(x));
    EXPECT_NEAR(static_cast<double>(SinhFullExt(x) - std::sinh(static_cast<Ext>(x))), 0,
                1e-18 * std::cosh(x));
    EXPECT_NEAR(static_cast<double>((CoshExt(x) - std::cosh(static_cast<Ext>(x))) / std::cosh(static_cast<Ext>(x))),
                0, 1e-18);
  }
  EXPECT_NE(CoshExt(0.3L), static_cast<Ext>(static_cast<double>(CoshExt(0.3L))));
}

TEST(ElementaryTest, ReduceAngleToOneTurn) {
  const double cases[][2] = {{-30, 330}, {720, 0}, {359.999, 359.999}, {-0.5, 359.5},
                             {360, 0},   {-1e-300, 0}, {1085.25, 5.25}};
  for (const auto& c : cases) {
    double a = c[0];
    ReduceAngle(a);
    EXPECT_DOUBLE_EQ(a, c[1]) << c[0];
    // The range excludes 360: -1e-300 + 360 rounds to exactly 360 and has to come out as 0.
    EXPECT_LT(a, 360);
    Ext b = c[0];
    ReduceAngleExt(b);
    EXPECT_NEAR(static_cast<double>(b), c[1], 1e-12);
  }
}

}  // namespace
