// Installs the event searches in a run: the candidate-pair filters after
// every step and the refinements and records over the candidates.
#pragma once

#include <functional>
#include <memory>

#include "engine/event_search_state.h"
#include "engine/integrate.h"

// Sets run.Searches so that the run's search block calls the searches the
// option switches choose. warn is the too-many-bodies warning (may be empty).
void InstallEventSearches(IntegrationRun& run, std::shared_ptr<EventSearchState> state,
                          std::function<void()> warn = {});
