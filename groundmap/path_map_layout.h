// Where a drawing of ground paths lies on the world map: the box round its
// points, the map chosen for its size, the crop rectangle of that map and
// the scales of the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groundmap/path_config.h"
#include "groundmap/path_points.h"

// The world maps: file name and size in pixels.
struct WorldMap {
  const char* File;
  int32_t Width, Height;
};
constexpr WorldMap kSmallMap{"WMAPSM.RLE", 1200, 720};
constexpr WorldMap kMediumMap{"WMAPMED.RLE", 3200, 2000};
constexpr WorldMap kBigMap{"WMAPBIG.RLE", 9600, 6000};

struct PathMapLayout {
  WorldMap Map = kSmallMap;
  // Box of the points, widened by the margins and to the minimum size
  // (longitude + 180 and colatitude, degrees).
  double LonMin = 0, LonMax = 0, ColatMin = 0, ColatMax = 0;
  // Crop rectangle in map pixels and its size.
  int32_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, CropWidth = 0, CropHeight = 0;
  // The crop's longitude + 180 range and colatitude range, degrees.
  double Lon0 = 0, Lon1 = 0, Colat0 = 0, Colat1 = 0;
  // A path across the date line is boxed over it: longitudes + 180 below
  // ShiftBelow count 360 degrees more (the box and the crop then reach past
  // the map's right edge, which continues from its left one).
  bool WrapsDateLine = false;
  double ShiftBelow = 0;
};

// A longitude + 180 value as the layout counts it (360 more on the far side
// of the date line for a path boxed across it).
double LayoutLongitude(const PathMapLayout& layout, double longitude);

// Given the kept points, the settings and whether the big map is there;
// returns the box, the map and the crop (window size not yet involved).
PathMapLayout LayOutPathMap(const std::vector<PathPoint>& points, const PathConfig& config,
                            bool big_map_present);

// Window pixel of a longitude + 180 value and a colatitude, for a window of
// width x height pixels showing the crop.
void PathMapPixel(const PathMapLayout& layout, int32_t width, int32_t height, double longitude,
                  double colatitude, int32_t& x, int32_t& y);

// True when the big map file is usable: a picture of the big map's size.
bool BigMapPresent(const std::string& path);
