// Fixed-point form of the planetary state files: a value v with scale s is
// stored as a signed 16-bit integer part I and a signed 32-bit fraction count
// F so that v = (I + f) / s, f = F / 4294967295 for F >= 0 and
// (4294967295 + F) / 4294967295 for F < 0.
#pragma once

#include <cstdint>

#include "common/extended.h"

struct FixedPoint {
  int16_t IntegerPart = 0;
  int32_t FractionCount = 0;
};

// Encodes v (Gm or km/s) at scale s to the nearest representable value.
// Returns false when v * s does not fit the 16-bit integer part.
bool EncodeFixedPoint(Ext v, Ext scale, FixedPoint& out);

// The largest power of two s (at most 2^20) with maxAbs * s <= 30000, so that
// every value of a body keeps a margin below the 16-bit limit while its step
// 1 / (s * 4294967295) stays far below a millimetre (or mm/s).
Ext ChooseScale(Ext maxAbs);
