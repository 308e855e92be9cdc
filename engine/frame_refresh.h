// The frame-of-date refresh of the integration run: the state is held in the
// frame of FrameEpoch; when the run's time has moved FrameInterval days from
// it (or an ejection forces it) the state is rotated back to the base frame,
// a checkpoint is offered, and the state is rotated into the frame of a new
// epoch one interval ahead. Star directions follow when they are in use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/checkpoints.h"
#include "engine/integrator_context.h"
#include "engine/star_positions.h"

// The frame angles the held state was rotated forward with. The refresh
// rotates back with these, not with whatever date EarthOrientation was last
// called for (output and searches call it for other dates in between).
struct HeldFrame {
  FrameAngles Angles;
  bool Set = false;

  bool operator==(const HeldFrame&) const = default;
};

// Records frame as the angles of the held state (the run set-up calls it
// after it has rotated the state into the frame of FrameEpoch).
inline void HoldFrame(HeldFrame& held, const FrameAngles& frame) {
  held.Angles = frame;
  held.Set = true;
}

// Star directions kept in the frame of date (the catalogue's tables, the
// current unit directions with slot 0 the custom point, and the re-sort of
// the sky-event search's zones).
struct RunStars {
  StarCodes Codes;
  int32_t StarCount = 0;
  std::vector<double>* DirX = nullptr;
  std::vector<double>* DirY = nullptr;
  std::vector<double>* DirZ = nullptr;
  std::array<double, 3> CustomPoint{};  // direction of the custom point saved at set-up
  std::vector<int32_t>* SortRank = nullptr;  // StarSortRank of the sky-event search
  std::function<void()> SortDirections;      // rebuilds the star zones
};

// Given the planetary model number, the last body n, the time t and the
// stored state, refreshes the frame when due (returns true) and runs the
// checkpoint in the base frame on the way. stars may be null.
bool FrameRefresh(IntegratorContext& ctx, HeldFrame& held, CheckpointState& cp, RunStars* stars,
                  int32_t planetaryModel, int32_t n, Ext t, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                  Ext* VY, Ext* VZ);
