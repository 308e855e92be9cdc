// The computed observations of a fit cycle: for observation i (0..LastObs)
// and integration set k (0 the nominal orbit, 1..13 the orbit whose
// parameter k was incremented), the observation's weight times the three
// components of the computed vector. WeightedObs holds the weighted observed
// components at rows 3i, 3i + 1, 3i + 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/extended.h"

inline constexpr int32_t kParamBound = 20;       // parameter vectors and matrices 0..20
inline constexpr int32_t kIntegrationSets = 14;  // sets 0..13

using ParamVector = std::array<Ext, kParamBound + 1>;
using ParamMatrix = std::array<ParamVector, kParamBound + 1>;

struct ComputedTable {
  std::vector<Ext> A, B, C;  // (LastObs + 1) x kIntegrationSets, row-major

  void Resize(int32_t lastObs) {
    const size_t n = static_cast<size_t>(lastObs + 1) * kIntegrationSets;
    A.assign(n, 0);
    B.assign(n, 0);
    C.assign(n, 0);
  }
  static size_t At(int32_t i, int32_t k) {
    return static_cast<size_t>(i) * kIntegrationSets + static_cast<size_t>(k);
  }
  // Component r mod 3 of observation r / 3, set k: the rows of the fit.
  Ext Row(int32_t r, int32_t k) const {
    const size_t j = At(r / 3, k);
    return r % 3 == 0 ? A[j] : r % 3 == 1 ? B[j] : C[j];
  }
};
