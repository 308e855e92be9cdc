/*
 * Moves the stored positions and velocities from one frame of date to the next once the run's time
 * has moved far enough from the current epoch. The state goes back to the base frame with the held
 * angles, is handed to the checkpoint there, and comes forward with newly computed angles, which
 * are then held for the next call. ctx.Frame may hold other angles on entry, so the held ones must
 * be put back before the first rotation.
 */
#include "engine/frame_refresh.h"

#include <cmath>
#include <span>

#include "engine/earth_orientation.h"
#include "engine/rotations.h"

bool FrameRefresh(IntegratorContext& ctx, HeldFrame& held, CheckpointState& cp, RunStars* stars,
                  int32_t planetaryModel, int32_t n, Ext t, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                  Ext* VY, Ext* VZ) {
  RunState& run = ctx.Run;
  OptionFlags& o = ctx.Options;
  // A pending ejection forces one refresh; when its checkpoint is held back
  // (a search is on) the flag stays set for a later checkpoint, but does not
  // force a refresh at every following step.
  const bool ejection = run.EjectionPending != 0 && !cp.EjectionRefreshDone;
  if (!(std::fabs(static_cast<double>(t) - run.FrameEpoch) >= run.FrameInterval || ejection))
    return false;
  // The new epoch lies ahead of t, so the frame serves both sides of it: with an interval of 10
  // days, a forward refresh at t = 100 sets 110, and the next falls due at 120.
  run.FrameEpoch = static_cast<double>(t) + run.StepDirection * run.FrameInterval;

  const size_t count = static_cast<size_t>(n) + 1;
  if (held.Set) ctx.Frame = held.Angles;
  RotateAllBackExt(o, ctx.Frame, n, std::span<Ext>(X, count), std::span<Ext>(Y, count),
                   std::span<Ext>(Z, count));
  RotateAllBackExt(o, ctx.Frame, n, std::span<Ext>(VX, count), std::span<Ext>(VY, count),
                   std::span<Ext>(VZ, count));

  RunCheckpoint(ctx, cp, n, t, X, Y, Z, VX, VY, VZ);
  // A checkpoint that clears the ejection also resets this, so a later ejection can force a
  // refresh again.
  cp.EjectionRefreshDone = run.EjectionPending != 0;

  EarthOrientation(o, ctx.Frame, ctx.Model, ctx.Bodies, run.FrameEpoch, 1, 0, planetaryModel, n,
                   0);
  RotateRangeForwardExt(o, ctx.Frame, 0, n, std::span<Ext>(X, count), std::span<Ext>(Y, count),
                        std::span<Ext>(Z, count), 0);
  RotateRangeForwardExt(o, ctx.Frame, 0, n, std::span<Ext>(VX, count), std::span<Ext>(VY, count),
                        std::span<Ext>(VZ, count), 0);
  HoldFrame(held, ctx.Frame);

  if (stars && stars->DirX && (o.SearchSkyEvents != 0 || o.StarsShown != 0)) {
    auto& dx = *stars->DirX;
    auto& dy = *stars->DirY;
    auto& dz = *stars->DirZ;
    if ((o.ContinuousMotion == 0 || o.Precession != 0 || o.SearchSkyEvents != 0) &&
        o.CustomPoint == 0)
      UpdateStarPositions(o, stars->Codes, stars->StarCount, run.FrameEpoch, -1, dx, dy, dz);
    if (o.Precession == 0 && o.CustomPoint != 0 && !dx.empty()) {
      dx[0] = stars->CustomPoint[0];
      dy[0] = stars->CustomPoint[1];
      dz[0] = stars->CustomPoint[2];
    }
    // Slot 0, the custom point, is left out of this rotation, which starts at 1.
    if (o.SearchSkyEvents != 0 || o.Precession != 0)
      RotateRangeForward(ctx.Frame, 1, stars->StarCount, dx, dy, dz,
                         (o.SearchSkyEvents == 0 && o.Ecliptic != 0) ? -1 : 0);
    if (o.SearchSkyEvents != 0) {
      if (o.SingleStar == 0) {
        if (stars->SortDirections) stars->SortDirections();
      } else if (stars->SortRank && o.SingleStarIndex >= 0 &&
                 static_cast<size_t>(o.SingleStarIndex) < stars->SortRank->size()) {
        (*stars->SortRank)[o.SingleStarIndex] = o.SingleStarIndex;
      }
    }
  }
  return true;
}
