// The colour ramp of clones: green at the nominal orbit, yellow at an
// increment equal to the number of free parameters, red at twice, blue from
// four times on; a positive custom colour replaces it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orbitfit/clone_colour_ramp.h"

TEST(CloneColorCode, RampAndCustomColour) {
  struct Case {
    long double v;
    int32_t nFree, custom, code, index;
  };
  const Case cases[] = {
      {0, 6, 0, 9900, 0},                // the nominal orbit: green
      {-3, 6, 0, 9900, 0},               // a negative increment counts as 0
      {1, 200, 0, 9900, 0},              // index 0.5 rounds to 0 (halves to even)
      {3, 6, 0, 50 + 9900, 50},          // half-way to yellow
      {199, 200, 0, 9999, 100},          // index 99.5 rounds to 100: yellow
      {6, 6, 0, 9999, 100},              // yellow
      {201, 200, 0, 9999, 100},          // index 100.5 rounds to 100
      {9, 6, 0, 99 + 4900, 150},         // orange
      {12, 6, 0, 10099, 200},            // red with blue 1
      {299, 100, 0, 99 + 990000, 299},   // blue 100 cut to 99
      {18, 6, 0, 99 + 990000, 300},      // magenta
      {21, 6, 0, 49 + 990000, 350},
      {24, 6, 0, 990000, 400},           // blue from four times on
      {1e6L, 6, 0, 990000, 16666667},
      {0, 6, 123456, 123456, 0},         // a custom colour replaces every code
      {24, 6, 1, 1, 400},
      {12, 6, -5, 10099, 200},           // zero or below leaves the ramp
      {1, 0, 0, 990000, 2147483647},     // no free parameter: off the ramp
      {0, 0, 0, 9900, 0},
      {std::numeric_limits<long double>::quiet_NaN(), 6, 0, 9900, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.v));
    int32_t index = -7;
    EXPECT_EQ(CloneColorCode(c.v, c.nFree, c.custom, index), c.code);
    EXPECT_EQ(index, c.index);
  }
}
