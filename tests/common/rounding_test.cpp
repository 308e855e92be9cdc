/*
 * Feeds tables of operands and expected results through the rounding, conversion, division and
 * remainder functions, then pins down NaN, infinities and overflow one by one. The division table
 * builds on the rounding rule, since real operands are rounded before they are divided. The tests
 * share only the two constants below, so they can run in any order.
 */
#include "common/rounding.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(Rounding, RealToIntegerRules) {
  const struct {
    // The -0 entries are integer zeros, and == treats both zeros as equal, so the sign of a zero
    // result is not checked.
    double x, half_even, floor, fix;
    int32_t to_int;
  } cases[] = {
      {-1.4, -1, -2, -1, -1}, {0.5, 0, 0, 0, 0},    {1.5, 2, 1, 1, 2},   {2.5, 2, 2, 2, 2},
      {-2.5, -2, -3, -2, -2}, {-0.5, -0, -1, -0, 0}, {3.7, 4, 3, 3, 4},  {-3.7, -4, -4, -3, -4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.x), c.half_even) << c.x;
    EXPECT_EQ(RoundHalfEven(static_cast<long double>(c.x)), c.half_even) << c.x;
    EXPECT_EQ(IntFloor(c.x), c.floor) << c.x;
    EXPECT_EQ(Fix(c.x), c.fix) << c.x;
    EXPECT_EQ(ToInt32(c.x), c.to_int) << c.x;
  }
  // NaN compares unequal even to itself, so EXPECT_EQ could not check these.
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
  EXPECT_TRUE(std::isnan(IntFloor(kNaN)));
  EXPECT_TRUE(std::isnan(Fix(kNaN)));
}

TEST(Rounding, ConversionIsDefinedForNaNAndOutOfRange) {
  EXPECT_EQ(ToInt32(kNaN), 0);
  EXPECT_EQ(ToInt32(kInf), INT32_MAX);
  EXPECT_EQ(ToInt32(-kInf), INT32_MIN);
  EXPECT_EQ(ToInt32(3e9), INT32_MAX);
  EXPECT_EQ(ToInt32(-3e9), INT32_MIN);
  EXPECT_EQ(ToInt32(2147483647.4), INT32_MAX);
  EXPECT_EQ(ToInt32(-2147483648.4), INT32_MIN);
  // Rounds to -2147483649, one below the range, so this saturates, whereas -2147483648.4 rounds to
  // the limit itself.
  EXPECT_EQ(ToInt32(-2147483648.6), INT32_MIN);
  EXPECT_EQ(ToInt32(5000000000LL), INT32_MAX);
  EXPECT_EQ(ToInt64(1e30L), INT64_MAX);
  EXPECT_EQ(ToInt64(-1e30L), INT64_MIN);
  // Needs a long double wider than double: as a double the literal would become 9007199254740992.
  EXPECT_EQ(ToInt64(9007199254740993.0L), 9007199254740993LL);  // beyond 53 bits
  EXPECT_EQ(ToInt64(kNaN), 0);
}

TEST(Rounding, IntegerDivisionAndMod) {
  const struct {
    double a, b;
    // The quotient truncates toward zero and mod takes the sign of the dividend: -5.4 and 3 become
    // -5 and 3, giving -1 and -2.
    int64_t quotient, mod;
  } cases[] = {
      {7, 2, 3, 1},    {-7, 2, -3, -1},   {7, -2, -3, 1},  {-7, -2, 3, -1},
      // Real operands are first rounded, halves to even.
      {7.5, 2, 4, 0},  {6.5, 2.5, 3, 0},  {-7.5, 2, -4, 0}, {-5.4, 3, -1, -2},
      {5.5, 2.4, 3, 0}, {-1, 24, 0, -1},
      // Division by zero is defined.
      {1, 0, 0, 0},    {kNaN, 3, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntDiv(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_EQ(ModKeep(c.a, c.b), c.mod) << c.a << " MOD " << c.b;
  }
  // Integers keep their width; the one overflowing quotient saturates.
  static_assert(std::is_same_v<decltype(IntDiv(7, 2)), int32_t>);
  static_assert(std::is_same_v<decltype(IntDiv(7LL, 2)), int64_t>);
  EXPECT_EQ(IntDiv(-7, 2), -3);
  EXPECT_EQ(IntDiv(INT32_MIN, -1), INT32_MAX);
  EXPECT_EQ(IntDiv(INT64_MIN, -1LL), INT64_MAX);
  // The remainder is 0, yet the built-in % is undefined here because the matching quotient, 2^63,
  // overflows.
  EXPECT_EQ(ModKeep(INT64_MIN, -1LL), 0);
  EXPECT_EQ(ModKeep(-7, 3), -1);
}

}  // namespace
