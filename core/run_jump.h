// The run's jumps to a date: the date typed, the way back after bodies were
// added, and the span widened to whole steps when a search is chosen.
#pragma once

#include "core/main_program.h"
#include "engine/run_tables.h"

// The jump to a date, the run loop's answer to RunRestart. Any screen or
// menu asks for it by setting RunRestart (and AdvanceEpoch) to -1; the run
// loop then calls JumpToDate instead of advancing. The target is:
//  - with Bodies.BodiesAdded on, the epoch (first number) of "COMET.TMP"
//    (Options.CometAdded) or "DAT.TMP": the run set-up reads those bodies
//    there, and the next pass jumps back to ReturnEpoch (JumpBack);
//  - with JumpBack on, ReturnEpoch;
//  - otherwise the date the user types (InputDate, "Final " with a search
//    chosen; UT when DeltaTMode is on).
// With Options.SearchChosen on the span is widened to whole steps. The run
// set-up (RunSetup) then integrates to the target, running the chosen
// searches on the way, and the run loop goes on at the new epoch.
void JumpToDate(MainProgram& m);

// The common tail of every jump: the span from T to JumpTarget, the step
// reset, the whole-step widening with a search chosen, and the run set-up.
void JumpFromTarget(MainProgram& m);

// The zero-length jump that ends a file-output run: the set-up runs again
// at the epoch reached.
void JumpToCurrentEpoch(MainProgram& m);

struct DateAnswer;
// The run's time t (TDB, days from J2000.0) of a date answer of the start
// menu or of J: a calendar date or a Julian Day typed in TT, or in UT when
// typedInUt (Delta T taken at the TT found). The current date and time (an
// empty answer) is the computer's UT clock whatever the output shows: Delta
// T is added to it too, the automatic one unless a fixed or custom law was
// chosen. A date beyond those the suite shows is left as typed. False when
// the run's Delta T law gives the UT no single TT.
bool RunTimeOfAnswer(const RunState& run, const DateAnswer& d, bool typedInUt, double& t);

// A jump span widened to whole steps away from zero (a span shorter than
// one step becomes 0); a span of whole steps, or within kWholeStepSlack days
// of them, is those whole steps.
inline constexpr double kWholeStepSlack = 1e-6;
double WholeStepSpan(double span, double step);
