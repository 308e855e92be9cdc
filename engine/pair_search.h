// The candidate-pair filters of the event searches. After every step of a
// search run they pick, in single precision and without interpolation, the
// pairs of bodies whose distance or direction may come within the search
// limit inside the step; only those pairs are refined. Each filter sorts one
// coordinate and sweeps it with box tests widened by the motion over the
// step, so that no pair that could meet the limit is lost.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/integrate.h"
#include "engine/run_tables.h"

// What the filters keep from one call to the next (the unit directions of
// the previous step) and their work arrays.
struct PairSearchWork {
  std::vector<float> U, V, W, dU, dV, dW;  // current directions and rates by body
  std::vector<float> PrevU, PrevV, PrevW;  // directions of the previous call by body
  std::vector<float> A, B, C;              // doubled step displacements
  std::vector<float> Sorted;               // the sorted coordinate
  std::vector<int32_t> Tag;                // body of each sorted position
  int64_t ListSize = 0;                    // current size of the growing pair lists
  // Called when the pair lists are full (the too-many-bodies warning).
  std::function<void()> WarnTooManyBodies;
};

// Star zones of the occultation search, rebuilt by SortDirections.
struct StarZones {
  std::vector<int32_t> ZoneStart;  // 0..Zs: first sorted position of zone m or higher
  std::vector<int32_t> SortTag;    // star of each sorted position
  int32_t HighestStarZone = 0;
  int32_t ZoneCount = 32;          // Zs
};

// Given the last body n (n + 1 with OriginAsBody) and the distance limit
// (Gm), lists the pairs of bodies that may come within the limit during the
// step: positions after (x1) and before (x2) the step, single precision.
// Pairs go to s.PairFirst/PairSecond (lower index first in the all-bodies
// mode), their bodies are flagged in s.PairFlag, and the Sun and the centre
// body are always flagged. x1 is sorted in place.
void FindCloseApproachPairs(const OptionFlags& o, const BodyTable& b, int32_t n, double limit,
                            std::vector<float>& x1, const std::vector<float>& y1,
                            const std::vector<float>& z1, const std::vector<float>& x2,
                            const std::vector<float>& y2, const std::vector<float>& z2,
                            SearchArrays& s, PairSearchWork& w);

// Given the last body n, firstStep (-1 at the run's first search step) and
// the angular limit (radians), lists the pairs whose directions from the
// centre body may come within the limit during the step.
void FindConjunctionPairs(const OptionFlags& o, const BodyTable& b, int32_t n, int32_t firstStep,
                          double limit, const std::vector<float>& x1,
                          const std::vector<float>& y1, const std::vector<float>& z1,
                          const std::vector<float>& x2, const std::vector<float>& y2,
                          const std::vector<float>& z2, SearchArrays& s, PairSearchWork& w);

// Sorts values[1..count] ascending in place (slot 0 stays), records the
// star of each sorted position in zones.SortTag and the sorted position of
// each star in rank, and builds the zone table: 32 zones below 256 stars,
// else 256; the zone of z in [-1, 1] is INT((z + 1) Zs / 2).
void SortDirections(int32_t count, std::vector<double>& values, StarZones& zones,
                    std::vector<int32_t>& rank);

// Given the last body n, firstStep, the angular limit (radians), the body
// positions after the step and the star directions (x and y in catalogue
// order, z sorted by SortDirections), lists the body-star pairs whose
// directions from the centre body may come within the limit: each body
// scans only the stars of the z zones around its own.
void PrepareSkyZones(const OptionFlags& o, const BodyTable& b, int32_t n, int32_t firstStep,
                     double limit, const std::vector<float>& x1, const std::vector<float>& y1,
                     const std::vector<float>& z1, const std::vector<double>& starX,
                     const std::vector<double>& starY, StarZones& zones, SearchArrays& s,
                     PairSearchWork& w);
