// The coordinate readout of the graphic window's information panels: the
// direction of a picked star, body or point in the current coordinates
// (right ascension with the hour angle, or ecliptic longitude, or azimuth,
// and declination, latitude or altitude), sexagesimal or decimal, with its
// angular distance from the field centre. It prints in the menu column
// beside the graphic area and, as the panels end with it, waits for a key
// before the panel is wiped.
#pragma once

#include <cstdint>

#include "engine/suite_state.h"
#include "output/graphic_state.h"

namespace platform {
class Console;
}

// Given a direction (not necessarily of unit length), the panel row and
// column, the resolution handed to the sexagesimal texts (steps per second
// of arc; the callers pass 100), the horizontal flag (0: equatorial or
// ecliptic, else azimuth and altitude), the angular distance from the field
// centre (radians; turned into degrees in place) and the title-clear flag,
// with the console's textRows. Prints nothing in orthogonal views. With the
// horizontal flag 0: row + 2 the distance from the centre ("Cdist"), row + 3
// and row + 4 the two angles, row + 5 the hour-angle line of the equatorial
// readout; with the flag set, rows + 3 and + 4 the azimuth (counted from the
// south through the west) and the altitude. Then the wait for a key, as the
// topocentric and ecliptic switches decide (a topocentric equatorial readout
// stays up until the horizontal one below it has had its key).
void ShowCoordinateReadout(platform::Console& c, const GraphicState& g, const OptionFlags& opt,
                           double x, double y, double z, int32_t row, int32_t column,
                           int32_t resolution, int32_t horizontal, double& angle,
                           int32_t titleClear, int32_t textRows);
