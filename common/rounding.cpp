/*
 * Guards 64-bit division and remainder against undefined operands.
 */
#include "common/rounding.h"

int64_t IntDiv64(int64_t a, int64_t b) {
  if (b == 0) return 0;
  if (a == INT64_MIN && b == -1) return INT64_MAX;
  return a / b;
}

int64_t ModKeep64(int64_t a, int64_t b) {
  // INT64_MIN % -1 would overflow; a remainder by -1 is 0.
  if (b == 0 || b == -1) return 0;
  return a % b;
}
