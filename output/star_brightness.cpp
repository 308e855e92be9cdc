#include "output/star_brightness.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"

int32_t StarBrightnessLevel(const GraphicState& g) {
  const int32_t level = 12 - g.BrightnessOffset - (g.BWMap != 0 ? 4 : 0);
  return std::max(level, 0);
}

int32_t FirstDrawnStar(const GraphicState& g) {
  const size_t level = static_cast<size_t>(StarBrightnessLevel(g));
  return level < g.Sky.MagnitudeStartIndex.size() ? g.Sky.MagnitudeStartIndex[level] : 1;
}

void RecomputeStarBrightness(GraphicState& g) {
  const double ratio = g.ReferenceField / g.FieldHalfHeight;
  // A field that gives no ratio (zero or not a number) keeps the zoom of
  // the reference field.
  const double steps = ratio > 0 && std::isfinite(ratio) ? 4 * std::log2(ratio) : 0;
  const int32_t z = std::min(40, ToInt32(steps));
  if (-8 - z > g.BrightnessStep) g.BrightnessStep = -z - 8;
  g.BrightnessOffset = -(g.BrightnessStep + z);
}
