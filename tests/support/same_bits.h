// Bit-for-bit comparison of 80-bit values: the ten bytes that hold the
// value, never the padding of its sixteen in memory (which holds whatever
// the memory held before).
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/extended.h"

// True when a and b hold the same count of values, each with the same bits.
inline bool SameBits(const Ext* a, const Ext* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    unsigned char x[10], y[10];
    EncodeExtended(a[i], x);
    EncodeExtended(b[i], y);
    if (std::memcmp(x, y, sizeof x) != 0) return false;
  }
  return true;
}

inline bool SameBits(const std::vector<Ext>& a, const std::vector<Ext>& b) {
  return a.size() == b.size() && SameBits(a.data(), b.data(), a.size());
}
