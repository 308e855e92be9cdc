// Drawing of one block of ground-path points on the cropped world map: the
// map, the observer sites, each point's footprint with its direction marks
// and time label, the graticule and the legend; then the picture is saved
// and the program waits for a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "groundmap/legend_corners.h"
#include "groundmap/path_config.h"
#include "groundmap/path_map_layout.h"
#include "groundmap/path_points.h"

// What a drawing needs besides its points.
struct PathDrawContext {
  std::string ImgFolder;  // picture folder, ending in "/"
  bool BigMapPresent = false;
  PathConfig Config;
  std::vector<SiteMark> Sites;
  // Pause after a footprint, ms (the drawing is animated; a drawing of more
  // than 200 points pauses after only 200 of them, spread over the path).
  int FootprintPauseMs = 10;
  // A drawing that runs longer than this (seconds) shows on the console's
  // first row how many of its points are drawn, again at this interval.
  double ProgressEverySeconds = 0.5;
  // Pictures that could not be saved (each told on the console).
  int PicturesNotSaved = 0;
};

// Scales and window of one drawing.
struct FootprintScale {
  double Kx = 0, Ky = 0;  // pixels per km east-west and north-south
  bool ErrorBand = false;
};

// Draws the footprint of a point at window pixel (x, y) with the graphics
// kit: the direction marks and the outline ahead, behind and to both sides,
// filled red with black marks for a negative first width, black with red
// marks otherwise (hatched once the width passes 5 pixels). Returns how far
// the footprint reaches from its point in any direction, pixels.
int32_t DrawFootprint(const PathPoint& p, int32_t x, int32_t y, const FootprintScale& scale);

// The dashed graticule with its labels over a window of width x height.
void DrawGraticule(const PathMapLayout& m, int32_t width, int32_t height);

// The legend: the title box (date, Delta T and title) and the date block
// (date and Delta T) at their places.
void DrawLegend(const PathBlock& block, int32_t font_size, const LegendPlace& at);

// Draws a block on the window sized to the screen, saves the picture and
// waits for a key; returns that key. Esc during the drawing stops it:
// nothing is saved and Esc is returned. A map that cannot be drawn is an
// error.
// A picture that cannot be saved is told on the console (the old picture
// file stays) and counted in context.PicturesNotSaved.
std::string DrawPathBlock(const PathBlock& block, PathDrawContext& context);

// The part of DrawPathBlock that draws on an open window of width x height
// pixels (no saving, no waiting): map, sites, footprints, graticule, and the
// legend in the corners the path leaves free. The footprints are animated
// (at most 200 pauses of context.FootprintPauseMs); a long drawing shows its
// progress on the console's first row, which is blanked when it ends; Esc
// on the current console stops the drawing: false is then returned, else
// true.
bool DrawPathPicture(const PathBlock& block, const PathDrawContext& context, const PathMapLayout& m,
                     int32_t width, int32_t height);
