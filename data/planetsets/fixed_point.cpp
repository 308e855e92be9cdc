#include "data/planetsets/fixed_point.h"

#include <cmath>

bool EncodeFixedPoint(Ext v, Ext scale, FixedPoint& out) {
  const Ext full = 4294967295.0L;
  const Ext w = v * scale;
  Ext whole = std::floor(w);
  // Counts 0..2^31-1 stand for u / full; the stored unsigned counts
  // 2^31..2^32-1 stand for (stored - 1) / full, so u >= 2^31 is stored as u + 1.
  int64_t u = std::llround((w - whole) * full);
  if (u >= 4294967295LL) {  // the fraction rounds up to the next integer
    whole += 1;
    u = 0;
  }
  if (whole < -32768 || whole > 32767) return false;
  const int64_t stored = u < 2147483648LL ? u : u + 1;
  out.IntegerPart = static_cast<int16_t>(whole);
  out.FractionCount = static_cast<int32_t>(stored < 2147483648LL ? stored : stored - 4294967296LL);
  return true;
}

Ext ChooseScale(Ext maxAbs) {
  Ext s = 1;
  while (s > 1.0L / 1024 && maxAbs * s > 30000) s /= 2;
  while (s < 1048576 && maxAbs * s * 2 <= 30000) s *= 2;
  return s;
}
