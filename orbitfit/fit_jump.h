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

// The jump to a user date (JumpMode, the date in JumpTargetEpoch, asked by
// the report's menu): integrates the cycle's start state there, then a
// clone made by the clone maker (one sigma in every fitted parameter), and
// shows the report at the date with the differences as the errors and the
// angle under which they are seen as the projection sigma. Repeats while
// the report's menu asks for another date.
enum class JumpOutcome { kContinue, kOptions, kQuit };
JumpOutcome JumpToUserDate(FitState& s, platform::Console& con);
