/*
 * Maps a chi-square increment to a ramp index and then to a packed colour code.
 */
#include "orbitfit/clone_colour_ramp.h"

#include <algorithm>

#include "common/rounding.h"
#include "orbitfit/fit_state.h"

int32_t CloneColorCode(Ext v, int32_t nFree, int32_t customColor, int32_t& colorIndex) {
  // Without free parameters any positive increment is off the ramp (blue).
  const Ext scaled = nFree > 0 ? 100 * v / nFree : v > 0 ? Ext{1e30L} : Ext{0};
  const int32_t idx = std::max(ToInt32(scaled), int32_t{0});  // NaN gives 0
  colorIndex = idx;
  int32_t red = 0, green = 0, blue = 0;
  // Index 150 gives red 99 and green 49, code 99 + 4900 = 4999.
  if (idx < 100) {
    red = idx, green = 99;
  } else if (idx < 200) {
    red = 99, green = 199 - idx;
  } else if (idx < 300) {
    red = 99, blue = idx - 199;
  } else if (idx < 400) {
    red = 399 - idx, blue = 99;
  } else {
    blue = 99;
  }
  blue = std::min(blue, int32_t{99});
  const int32_t code = red + 100 * green + 10000 * blue;
  // The custom colour replaces the code only; colorIndex has already been set from the ramp.
  return customColor > 0 ? customColor : code;
}

int32_t CloneColorCode(FitState& s, Ext v) {
  return CloneColorCode(v, s.NFree, s.CustomColor, s.CloneColorIndex);
}
