// The run's advance by one output epoch and its integration by nominal
// steps, the progress display of a long advance or jump, and the spans a run
// can count.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/extended.h"
#include "core/main_program.h"

namespace platform {
class Console;
}

// Advances the run by one output epoch (TabInterval in the direction of
// TabSign), as the run loop's advance does. A step whose count of nominal
// steps does not fit the run's counter (or is not a number), or whose epoch
// lies beyond the dates the suite can show, is refused with a message: the
// run stays at its epoch, TabInterval becomes 0 and a file-output run ends
// there. With showProgress, an advance that takes longer than
// kAdvanceDisplayDelay shows the progress display of the jump and stops at
// its last whole step when the user presses Esc twice.
void AdvanceOneEpoch(MainProgram& m, bool showProgress = false);

// The days of one advance: the tabulation step counted in the chosen time
// unit (a unit not in the table counts in days), times the step scaling.
double TabulationInterval(const MainProgram& m);

// The heading of the progress display of a jump or a long advance: words
// and the target date (TT, days from J2000.0) on row 16, the labels of the
// speed figures on row 13, in the 81-column layout at the margin.
void DrawProgressHeading(platform::Console& c, int32_t margin, const std::string& words,
                         double target);

// Seconds an advance of the run loop runs before its progress display shows.
inline constexpr double kAdvanceDisplayDelay = 1.0;

// "the dates the suite can show (Julian Dates from ... to ...)", for the
// messages of a date or an epoch beyond them (RunTimeShown).
std::string ShownDatesWords();

// True when a span of days (not negative) takes fewer nominal steps of base
// days than one call of the run can count.
bool StepCountFits(double span, double base);
// The longest span of days that fits (StepCountFits) with nominal steps of
// base days.
double LongestAdvance(double base);

// Integrates steps nominal steps of Step and then remainder days with the
// integration run, moving T and n. The jump (EpochJump set) shows the
// progress display from its start; a run given advanceFrame once it has run
// kAdvanceDisplayDelay seconds, advanceFrame drawing the display's frame
// then. Either stops at its last whole step when the user presses Esc twice.
void IntegrateSteps(MainProgram& m, int32_t& level, int32_t steps, double& remainder, int32_t& n,
                    Ext& T, std::function<void()> advanceFrame = nullptr);
