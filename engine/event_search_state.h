// What the event searches of a run keep from step to step, shared by the
// searches that a run installs (event_searches.h) and the refinements that
// record their events.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/event_records.h"
#include "engine/pair_search.h"

// What the searches keep through a run (the filters' previous directions,
// the star zones, the star data of the records).
struct EventSearchState {
  PairSearchWork Pairs;
  StarZones Zones;
  EventStars Stars;
  int32_t SolarPathCounter = 0;  // path files of solar-eclipse events written in the run
  // Groups of a multiple-conjunction search already reported: time in hours
  // and 10000 x the mean spread sine, slots 1..capacity.
  std::vector<double> GroupHours, GroupSpread;
  int64_t GroupNext = 0, GroupHighest = 0;
};
