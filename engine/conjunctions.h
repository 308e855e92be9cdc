// Conjunctions, occultations and eclipses: after every step of an angular
// search, each candidate pair (two bodies, or a body and a star) whose
// angular function changes sign inside the step is refined by regula falsi
// on the interpolated motion, as seen from the centre body (or the
// observer's site), then tested against the limit, characterised and
// recorded; occultations seen from the Earth get a ground path.
#pragma once

#include "engine/event_search_state.h"
#include "engine/integrate.h"
#include "engine/step_interpolation.h"

// The angular function of two directions a and b with rates da and db:
// |b|^2 |a|^2 (da.b + db.a) - (db.b |a|^2 + da.a |b|^2)(a.b), which has
// the sign of the rate of change of the cosine of their separation.
double SeparationRate(const Vec3& a, const Vec3& da, const Vec3& b, const Vec3& db);

// Examines the candidate pairs of the step just taken: two bodies with
// SearchConjunction, a body and a star with SearchSkyEvents.
void ExamineConjunctions(IntegrationRun& r, EventSearchState& state);
