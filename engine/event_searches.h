// Installs the event searches in a run: the candidate-pair filters after
// every step and the refinements and records over the candidates.
#pragma once

#include <functional>
#include <memory>

#include "engine/event_records.h"
#include "engine/integrate.h"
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

// Sets run.Searches so that the run's search block calls the searches the
// option switches choose. warn is the too-many-bodies warning (may be empty).
void InstallEventSearches(IntegrationRun& run, std::shared_ptr<EventSearchState> state,
                          std::function<void()> warn = {});
