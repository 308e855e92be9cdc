// The records of the planetary state files (read by the main program and the
// orbit-fit programs): which record serves a date.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Given the record dates dates(1..count) (days from J2000.0 minus 0.5) and a
// wanted date; returns the record that serves it: the first whose date is
// the wanted one, else the nearest, the earlier of two as near. 0 when none
// is nearer than 999999999 days (no record, or a date far beyond them). The
// differences are taken in the caller's real type (64-bit in the main
// program, 80-bit in the fit).
template <typename Real>
int32_t NearestRecord(const std::vector<int32_t>& dates, int32_t count, Real wanted) {
  Real best = 999999999;
  int32_t chosen = 0;
  for (int32_t k = 1; k <= count; ++k) {
    if (dates[k] == wanted) return k;
    if (std::fabs(wanted - dates[k]) < std::fabs(wanted - best)) {
      best = dates[k];
      chosen = k;
    }
  }
  return chosen;
}
