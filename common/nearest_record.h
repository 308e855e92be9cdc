// The record of a dated file nearest a date, in the arithmetic of the
// caller's date (double or extended): the planetary state files of the main
// program and of the orbit-fit programs are chosen by it.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Given the dates of records 1..count (dates[0] unused, dates holding at
// least count + 1 entries) and the target date in the same unit; returns the
// record whose date equals the target, else the nearest one (ties to the
// earlier record); 0 when none lies within 999999999 of the target.
template <class Real>
int32_t NearestRecord(const std::vector<int32_t>& dates, int32_t count, Real target) {
  Real best = 999999999;
  int32_t chosen = 0;
  for (int32_t k = 1; k <= count; ++k) {
    if (dates[k] == target) return k;
    if (std::fabs(target - dates[k]) < std::fabs(target - best)) {
      best = dates[k];
      chosen = k;
    }
  }
  return chosen;
}
