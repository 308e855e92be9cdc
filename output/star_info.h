// The star panel of the graphic window: what the catalogue says of a picked
// star or deep-sky object (designation, name, library number, magnitude at
// its current distance, spectral type, distance) and its direction in the
// current coordinates, printed in the menu column beside the graphic area
// until the user presses a key.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"

namespace platform {
class Console;
}

// The console colour of a spectral class code (0..99) on the panel's
// magnitude line.
int32_t StarClassConsoleColour(int32_t classCode);

// Given the star number, the panel row and column, the reference direction
// (the field centre) and the time (days from J2000.0), with the console's
// textRows; prints the panel: row the designation (magenta for a deep-sky
// object), row + 1 the name, row + 2 the library number, row + 3 the
// magnitude (brightened or dimmed for the distance the star has moved to
// when proper motion is on) with the spectral type of a star, row + 4 the
// distance in parsecs ("n.a." within a parsec), then the coordinate readout
// (with the horizontal one below it in a topocentric equatorial view), and
// wipes the panel after the key.
void ShowStarInfo(platform::Console& c, const GraphicState& g, const OptionFlags& opt,
                  int32_t star, int32_t row, int32_t column, const Vec3& reference, Ext time,
                  int32_t textRows);
