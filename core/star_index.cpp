#include "core/star_index.h"

#include <algorithm>
#include <numeric>

#include "common/rounding.h"

int16_t StarKey(int32_t magCode) {
  const double tenth = static_cast<double>(0.1f);
  const int32_t c = magCode % 1024;
  return static_cast<int16_t>(ToInt32(tenth * (c - 31) - 8));
}

void BuildStarIndex(StarCatalog& cat, int32_t& starsShown) {
  const int32_t n = cat.StarCount;
  const size_t bound = static_cast<size_t>(n) + 2;
  std::vector<int16_t>(bound, 0).swap(cat.StarSortKey);
  std::vector<int32_t>(bound, 0).swap(cat.StarOrder);
  for (auto* v : {&cat.StarScreenX, &cat.StarScreenY, &cat.StarWorkA, &cat.StarWorkB})
    std::vector<int32_t>(bound, 0).swap(*v);

  std::vector<int16_t> key(bound, 0);
  for (int32_t i = 1; i <= n; ++i) key[i] = StarKey(cat.StarMagCode[i]);
  std::iota(cat.StarOrder.begin() + 1, cat.StarOrder.begin() + n + 1, 1);
  std::stable_sort(cat.StarOrder.begin() + 1, cat.StarOrder.begin() + n + 1,
                   [&](int32_t a, int32_t b) { return key[a] > key[b]; });
  for (int32_t p = 1; p <= n; ++p) cat.StarSortKey[p] = key[cat.StarOrder[p]];

  // For each key k >= 0 the first position whose key is at most k. A key
  // that no star has points where the next smaller key begins (past the end
  // when there is none), so the tail from it never holds fainter stars.
  const int32_t keys = static_cast<int32_t>(cat.MagnitudeStart.size());
  int32_t p = 1;
  for (int32_t k = keys - 1; k >= 0; --k) {
    while (p <= n && cat.StarSortKey[p] > k) ++p;
    cat.MagnitudeStart[k] = p;
  }
  cat.FirstStar = 1;
  cat.StarZoomLevel = 0;
  cat.StarDisplayMode = 0;
  cat.IndexBuilt = true;
  starsShown = 0;
}

void ReleaseStarIndex(StarCatalog& cat) {
  for (auto* v : {&cat.StarOrder, &cat.StarScreenX, &cat.StarScreenY, &cat.StarWorkA, &cat.StarWorkB})
    std::vector<int32_t>().swap(*v);
  std::vector<int16_t>().swap(cat.StarSortKey);
  cat.IndexBuilt = false;
}
