// The fixed-point numbers of the planetary state files (read by the main
// program and the orbit-fit programs): a signed 16-bit integer part and a
// signed 32-bit count of the fraction, over a scale.
#pragma once

#include <cstdint>

#include "common/extended.h"

// Value of one stored component: (integerPart + f) / scale with f the fraction
// count over 4294967295, the count read as unsigned and, in its upper half
// (negative counts), taken one unit lower. So -1 decodes just below the next
// integer and 2147483647 and -2147483648 give the same fraction.
Ext DecodeFixedPoint(int16_t integerPart, int32_t fractionCount, Ext scale);
