/*
 * Adds a fraction that is never negative: -3 with 0.25 gives -2.75, then scaled.
 */
#include "common/fixed_point.h"

Ext DecodeFixedPoint(int16_t integerPart, int32_t fractionCount, Ext scale) {
  const Ext full = 4294967295.0L;
  const Ext f = fractionCount >= 0 ? fractionCount / full : (full + fractionCount) / full;
  return (integerPart + f) / scale;
}
