// The star layers of a sky view, drawn by GraphicOut after the grid and
// before the bodies: the constellation boundaries with their abbreviations,
// then the deep-sky objects and the stars down to the brightness level of
// the frame. A star is a pixel in the colour of its spectral class, dimmer
// as it is fainter; a star brighter than level 0 gets a diamond and rings
// that grow with its brightness. Names and designations go beside the
// bright stars. The pixel of every star in the drawn range is kept for
// picking (-16 when off the window).
#pragma once

#include <cstdint>

#include "engine/run_tables.h"
#include "output/draw_context.h"
#include "output/graphic_state.h"
#include "platform/picture_files.h"

// The fixed colours of the star layers.
namespace star_colours {
constexpr platform::Rgb kBoundary = platform::MakeRgb(185, 185, 215);
constexpr platform::Rgb kHighlightedBoundary = platform::MakeRgb(255, 63, 0);
constexpr platform::Rgb kAbbreviation = platform::MakeRgb(200, 200, 0);
constexpr platform::Rgb kPlainLabel = platform::MakeRgb(185, 185, 215);
constexpr platform::Rgb kNebulaName = platform::MakeRgb(200, 0, 180);
constexpr platform::Rgb kNebulaNameBW = platform::MakeRgb(100, 100, 100);
constexpr platform::Rgb kHighlightedStarBW = platform::MakeRgb(255, 0, 0);
}  // namespace star_colours

// Given the star colour table, a colour row and a level; returns the colour
// (row held to 0..9, level to -128..127; black without a table).
platform::Rgb StarClassColour(const SkyObjects& sky, int32_t row, int32_t level);

// Given a radius r (pixels) and the star's pixel (x, y); draws the diamond
// (x - r, y), (x, y + r), (x + r, y), (x, y - r) back to (x - r, y) in the
// current pen.
void DrawStarDiamond(int32_t x, int32_t y, int32_t r);

// Given the colour row c and the level m (< 0) of a star at pixel (x, y);
// draws its diamond and rings: a diamond of radius 1 in the colour of level
// m + 11, then, while that running level stays below 0, stages 2 to 7 that
// each add a larger diamond and up to five rings about it.
void DrawStarRings(const SkyObjects& sky, int32_t c, int32_t m, int32_t x, int32_t y);

// Given a star's level m (after the twinkle of continuous motion) and the
// black-and-white switch; returns the radius in pixels of its glow, the
// diamonds and rings drawn about its pixel (0: the pixel alone).
int32_t StarGlowRadius(int32_t m, bool bw);

// Given the frame's context; with the stars and boundaries shown in a sky
// view, draws the constellation boundaries from the projected boundary
// points (BoundaryViewX, BoundaryViewY): dotted, solid in the highlight
// colour for HighlightConstellation, and not joined across more than an
// eighth of the window's width (so an outline cut by the map's edge is not
// drawn across it); at the first point of each constellation its
// abbreviation when the labels are on.
void DrawConstellations(const GraphicDrawContext& d, const GraphicState& g,
                        const OptionFlags& opt);

// Given the frame's context with the star view codes of GraphicCoord; in a
// sky view with the stars shown, draws the deep-sky objects (when Nebulae is
// on) and then the stars of the drawing positions FirstStarIndex..StarCount
// with their names and designations as the flags ask, and writes
// StarScreenX, StarScreenY of each.
void DrawStarsAndNebulae(const GraphicDrawContext& d, GraphicState& g, const OptionFlags& opt);
