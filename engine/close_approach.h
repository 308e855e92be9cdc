// Close approaches and impacts: after every step of a close-approach
// search, each candidate pair whose radial rate changes sign inside the step
// is refined to the moment of its minimum (or maximum) distance on the
// interpolated relative motion, characterised (distance, speed, deflection,
// change of the smaller body's orbit) and recorded; a pair that comes within
// the sum of the radii is an impact, refined to the first contact.
#pragma once

#include "engine/event_records.h"
#include "engine/integrate.h"
#include "engine/step_interpolation.h"

// The step states of the run's search block (start copies of the step
// driver, end copies of the searches, the accelerations of both ends).
StepStates StepStatesOf(const IntegrationRun& r);

// What the records of the run read (frame of the held state, the site, the
// run's warning flag).
EventRecordInputs RecordInputsOf(IntegrationRun& r, const EventStars* stars);

// The time of an event of the step just taken as its record labels it:
// given T, the event's time (TDB, days from J2000.0, plus 0.5); returns it
// as TT, or as UT when the records are in UT or topocentric (Delta T taken
// at the step's end).
double LabelledEventTime(const IntegrationRun& r, double T);

// Counts one recorded close approach that its step did not resolve
// (written with the run's warning flag), and the step it fell in, for the
// words at the end of the run's event files.
void CountUnresolved(IntegrationRun& r);

// Examines the candidate pairs of the step just taken (r.Search) and records
// the close approaches within r.CloseApproachLimit and the impacts.
void ExamineCloseApproaches(IntegrationRun& r);
