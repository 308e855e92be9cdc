// Integrations of the whole N-body system outside the fit's observation
// loop: the jump that carries the loaded bodies to the start of a run, and
// the jump of the fitted orbit (and of one clone of it) to a date the user
// types, with the report there.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// Carries bodies 0..NBodies over JumpSpan days (negative: backwards) at the
// base step: velocities to the stored form (from km/s when kmsVelocities is
// set, else from Gm/day), the barycentre, the working frame set up for the
// span's first window (kept in FrameTarget), the integration, the frame
// undone and the velocities turned forward again. Then NBodies grows by one
// (the fitted body's slot), VelocityUnit matches the stored velocities,
// JumpVelX..Z hold them, and SavedVelocityUnit and SavedCurrentEpoch keep the
// end of the jump; RandomRunActive is cleared. With a console, "Jumping to
// Target Epoch" is shown. Result: empty, or the integrator's message.
std::string JumpToTargetEpoch(FitState& s, platform::Console* con, int32_t kmsVelocities);

// Given a typed date: "J" followed by a Julian Day, or year.MMDD with the
// day's fraction in further decimals (read from the digits; a negative year
// keeps its sign on the year alone); returns the Julian Day. False for an
// empty answer, 0, text that is no date, or a month or day the calendar
// does not have; *why (when given) then says so in a sentence.
bool ParseJumpDate(const std::string& text, Ext& julianDay, std::string* why = nullptr);

// The date prompt of the report's menu (G): "Input Date (YYYY.MMDD)" at
// rows 26 to 28 from column 44, the answer read there. An answer that
// cannot be taken (no date, no such date, or more than 2000000 days from
// the run's start) is asked again with a note below saying why. Returns
// true with jumpEpoch (days from J2000.0, TT; a UT date made TT) for a date
// taken, false when Esc left the prompt; the prompt's rows are blanked.
bool AskJumpDate(FitState& s, platform::Console& con, Ext& jumpEpoch);

// The jump to a user date (JumpMode, the date in JumpTargetEpoch, asked by
// the report's menu): integrates the cycle's start state there, then a
// clone made by the clone maker (one sigma in every fitted parameter), and
// shows the report at the date with the differences as the errors and the
// angle under which they are seen as the projection sigma. Repeats while
// the report's menu asks for another date.
enum class JumpOutcome { kContinue, kOptions, kQuit };
JumpOutcome JumpToUserDate(FitState& s, platform::Console& con);
