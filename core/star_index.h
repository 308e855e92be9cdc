// The brightness index of the loaded stars: the stars in order of decreasing
// quarter-magnitude key (faintest first) and, for each key, where the stars
// with that key or a smaller one begin in that order, so that the stars
// brighter than a limit are a tail of the order.
#pragma once

#include <cstdint>

#include "engine/star_catalog.h"

// Given a magnitude code c (c MOD 1024 taken); returns the key round(4 V - 8)
// of V = (c - 31) / 40, computed as round(0.1 x (c - 31) - 8) with the
// single-precision 0.1, halves to even.
int16_t StarKey(int32_t magCode);

// Builds the index for the StarCount stars of cat: StarSortKey and StarOrder
// (positions 1..StarCount), the graphic window's per-star tables made anew,
// and MagnitudeStart(k) for k = 0..511: the first sorted position whose key is
// at most k (StarCount + 1 when no star is that bright). The star display
// settings (StarsShown, zoom level, display mode) are cleared.
void BuildStarIndex(StarCatalog& cat, int32_t& starsShown);

// Releases the index's tables (the occultation search keeps its own tables
// of the stars meanwhile).
void ReleaseStarIndex(StarCatalog& cat);
