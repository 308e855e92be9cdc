// Finding stars in the graphic window: the star under a clicked pixel (its
// panel is shown), and the object a typed text names (a body, a
// constellation, a star by library number, name or designation, a deep-sky
// object by catalogue designation), with the window's pointer put on it.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"

namespace platform {
class Console;
}

// Given the time (days from J2000.0), the clicked pixel (x, y), the panel
// row and column and the reference direction (the field centre), with the
// console's textRows; looks among the drawn stars (positions FirstStarIndex
// ..StarCount, brightest first) for one within 1, then 2, then 3 pixels of
// the click and shows its panel (ShowStarInfo). found is set to -1 and
// foundStar to the star's number when one was found; foundStar is 0
// otherwise. The search stops after the first pass that leaves found set.
void PickStarAtPoint(platform::Console& c, const GraphicState& g, const OptionFlags& opt, Ext time,
                     int32_t x, int32_t y, int32_t row, int32_t column, int32_t& found,
                     const Vec3& reference, int32_t& foundStar, int32_t textRows);


// What the star branches of the search by name (LocateByName,
// object_picking.h) found: kind 0 nothing, 2 a
// star by library number, name, catalogue or lettered designation, 3 a star
// by numbered designation; the star's number and the pixel the pointer goes
// to (one right and below the star's); constellation when the text named a
// constellation (then highlighted, and nothing is found).
struct StarFound {
  int32_t kind = 0, star = 0;
  int32_t targetX = -1, targetY = -1;
  bool constellation = false;
};

// Given a trimmed, upper-case text; the star branches of LocateByName
// below (constellation, library number, name, deep-sky and star
// designations), among the stars drawn in the last frame. Sets the
// constellation highlights when the text is an abbreviation.
StarFound LocateStarByName(GraphicState& g, const std::string& text);


