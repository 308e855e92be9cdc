// Multiple conjunctions: an accepted conjunction (or body-star event) is
// examined for further bodies standing close to both members; groups of
// enough members are refined to their tightest moment, tested against the
// limit and earlier reports, and written to "MULTCNJ.DAT".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event_search_state.h"
#include "engine/integrate.h"
#include "engine/step_interpolation.h"

// Next combination of s positions out of 1..c in lexicographic order
// (comb[1..s], strictly increasing); false when comb was the last.
bool NextCombination(std::vector<int32_t>& comb, int32_t s, int32_t c);

// Examines the event of A and B (B a star when twoBodies is false) refined
// at tau with directions a and b from the centre body.
void SearchMultipleConjunction(IntegrationRun& r, EventSearchState& state, double tau, int32_t A,
                               int32_t B, const Vec3& a, const Vec3& b, bool twoBodies);

// Keeps the memory of reported groups fresh: with more than 100 entries in
// use and the first one more than 512 steps old, new groups overwrite the
// oldest from slot 1 (called before the conjunction detection of a step).
void RefreshGroupMemory(IntegrationRun& r, EventSearchState& state);
