/*
 * Fills the three search hooks of a run with closures that share one EventSearchState through a
 * shared_ptr, so the state lives as long as any hook holds it. Start clears what an earlier run
 * left, FindPairs lets the enabled filters work on the run's search arrays, and Refine then
 * examines the results for the same option switches.
 */
#include "engine/event_searches.h"

#include "engine/close_approach.h"
#include "engine/conjunctions.h"
#include "engine/multiple_conjunctions.h"
#include "engine/extremum_search.h"

void InstallEventSearches(IntegrationRun& run, std::shared_ptr<EventSearchState> state,
                          std::function<void()> warn) {
  state->Pairs.WarnTooManyBodies = std::move(warn);
  run.Searches.Start = [state](IntegrationRun& r) {
    state->Pairs.ListSize = 0;
    state->Pairs.PrevU.clear();
    state->SolarPathCounter = 0;
    state->GroupHours.clear();
    state->GroupSpread.clear();
    state->GroupNext = state->GroupHighest = 0;
    r.InterpolationErrorSum = 0;
    // The star zones follow every refresh of the star directions.
    const OptionFlags& o = r.Ctx.Options;
    // The sort hook keeps this raw pointer, so the RunStars object must outlive every call of
    // SortDirections.
    RunStars* stars = r.Stars;
    if (o.SearchSkyEvents != 0 && stars && stars->DirZ && stars->SortRank) {
      if (o.SingleStar != 0) {
        const int32_t k = o.SingleStarIndex;
        // A single star needs no sorting: its rank is its own index, and an index outside the
        // array leaves the ranks untouched.
        if (k >= 0 && static_cast<size_t>(k) < stars->SortRank->size()) (*stars->SortRank)[k] = k;
      } else {
        stars->SortDirections = [state, stars] {
          SortDirections(stars->StarCount, *stars->DirZ, state->Zones, *stars->SortRank);
        };
      }
    }
  };
  run.Searches.FindPairs = [state](IntegrationRun& r) {
    const OptionFlags& o = r.Ctx.Options;
    const BodyTable& b = r.Ctx.Bodies;
    SearchArrays& s = r.Search;
    const int32_t n = r.N;
    // Only this filter counts the origin as an extra body: with n = 9 and OriginAsBody set it gets
    // 10, the others still 9.
    if (o.SearchCloseApproach != 0)
      FindCloseApproachPairs(o, b, o.OriginAsBody != 0 ? n + 1 : n, r.CloseApproachLimit,
                             s.AfterX, s.AfterY, s.AfterZ, s.BeforeX, s.BeforeY, s.BeforeZ, s,
                             state->Pairs);
    if (o.SearchConjunction != 0)
      FindConjunctionPairs(o, b, n, r.FirstSearchStep, r.FilterLimit, s.AfterX, s.AfterY,
                           s.AfterZ, s.BeforeX, s.BeforeY, s.BeforeZ, s, state->Pairs);
    if (o.SearchSkyEvents != 0 && r.Stars && r.Stars->DirX && r.Stars->DirY)
      PrepareSkyZones(o, b, n, r.FirstSearchStep, r.FilterLimit, s.AfterX, s.AfterY, s.AfterZ,
                      *r.Stars->DirX, *r.Stars->DirY, state->Zones, s, state->Pairs);
  };
  run.Searches.Refine = [state](IntegrationRun& r) {
    const OptionFlags& o = r.Ctx.Options;
    if (o.SearchCloseApproach != 0) ExamineCloseApproaches(r);
    if (o.SearchConjunction != 0 || o.SearchSkyEvents != 0) {
      RefreshGroupMemory(r, *state);
      ExamineConjunctions(r, *state);
    }
    if (o.SearchExtremum != 0) SearchExtrema(r);
  };
}
