#include "engine/event_searches.h"

#include "engine/close_approach.h"
#include "engine/extremum_search.h"

void InstallEventSearches(IntegrationRun& run, std::shared_ptr<EventSearchState> state,
                          std::function<void()> warn) {
  state->Pairs.WarnTooManyBodies = std::move(warn);
  run.Searches.Start = [state](IntegrationRun& r) {
    state->Pairs.ListSize = 0;
    state->Pairs.PrevU.clear();
    r.InterpolationErrorSum = 0;
  };
  run.Searches.FindPairs = [state](IntegrationRun& r) {
    const OptionFlags& o = r.Ctx.Options;
    const BodyTable& b = r.Ctx.Bodies;
    SearchArrays& s = r.Search;
    const int32_t n = r.N;
    if (o.SearchCloseApproach != 0)
      FindCloseApproachPairs(o, b, o.OriginAsBody != 0 ? n + 1 : n, r.CloseApproachLimit,
                             s.AfterX, s.AfterY, s.AfterZ, s.BeforeX, s.BeforeY, s.BeforeZ, s,
                             state->Pairs);
    if (o.SearchConjunction != 0)
      FindConjunctionPairs(o, b, n, r.FirstSearchStep, r.FilterLimit, s.AfterX, s.AfterY,
                           s.AfterZ, s.BeforeX, s.BeforeY, s.BeforeZ, s, state->Pairs);
  };
  run.Searches.Refine = [state](IntegrationRun& r) {
    const OptionFlags& o = r.Ctx.Options;
    if (o.SearchCloseApproach != 0) ExamineCloseApproaches(r);
    if (o.SearchExtremum != 0) SearchExtrema(r);
  };
}
