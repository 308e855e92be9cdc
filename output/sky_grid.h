// The coordinate grid of the sky views: meridians and parallels held as
// tables of unit directions about the z axis of the display frame, and the
// tilt by the obliquity that turns an equatorial grid into an ecliptic one
// (or back). The graphic coordinates project the table points every frame
// (graphic_coord.h); the sky-grid layer joins them (sky_background.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/extended.h"

struct SkyGrid {
  // Sizes: meridians 0..SkyGridMeridians (72 meridians 5 degrees apart),
  // points -SkyGridMeridianPoints..SkyGridMeridianPoints along each (0.5
  // degree apart, latitudes -85..+85), parallels -SkyGridParallels..
  // SkyGridParallels (5 degrees apart) and points 0..SkyGridParallelPoints
  // along each (point 720 closes the circle on point 0).
  int32_t SkyGridMeridians = 71, SkyGridMeridianPoints = 170;
  int32_t SkyGridParallels = 17, SkyGridParallelPoints = 720;

  // Unit directions (single precision): meridian tables indexed (point,
  // meridian), parallel tables (point, parallel); see MeridianIndex and
  // ParallelIndex.
  std::vector<float> SkyGridMeridianDirX, SkyGridMeridianDirY, SkyGridMeridianDirZ;
  std::vector<float> SkyGridParallelDirX, SkyGridParallelDirY, SkyGridParallelDirZ;
  // Tilt the tables carry in steps of the obliquity: 0 untilted, +1 an
  // ecliptic grid in an equatorial frame, -1 an equatorial grid in an
  // ecliptic frame.
  int32_t SkyGridTilt = 0;

  // The projected grid of the current frame (view units, radians), same
  // indexing; written by GraphicCoord, read by DrawSkyGrid. Entries that a
  // coarse sampling skips keep their old values.
  std::vector<float> GridMeridianX, GridMeridianY, GridParallelX, GridParallelY;

  size_t MeridianIndex(int32_t point, int32_t meridian) const {
    return static_cast<size_t>(point + SkyGridMeridianPoints) +
           static_cast<size_t>(2 * SkyGridMeridianPoints + 1) * static_cast<size_t>(meridian);
  }
  size_t ParallelIndex(int32_t point, int32_t parallel) const {
    return static_cast<size_t>(point) +
           static_cast<size_t>(SkyGridParallelPoints + 1) * static_cast<size_t>(parallel + SkyGridParallels);
  }
};

// Sizes all tables from the grid's sizes and fills them with the untilted
// grid (SkyGridTilt 0). The angles are formed in 80-bit precision, the
// directions stored in single precision.
void BuildSkyGrid(SkyGrid& grid);

// Given ecliptic (the display frame is ecliptic when not 0), the grid kind
// (0 off, 1 equatorial, 2 ecliptic, 3 hour angle, -1 horizon) and the
// cosine and sine of the obliquity of date; moves the tables one step of the
// obliquity toward the tilt the two ask for (an ecliptic grid in an
// equatorial frame +1, an equatorial grid in an ecliptic frame -1, else 0)
// and reads the tilt back from the tables. A call whose target is already
// held changes nothing.
void RotateSkyGrid(SkyGrid& grid, int32_t ecliptic, int32_t gridKind, Ext cosObliquity,
                   Ext sinObliquity);
