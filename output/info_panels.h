// The small text panels of the graphic window, printed in the menu column
// beside the graphic area (22 characters wide): a clicked body's values, and
// the readout of a direction in the current coordinates (also what a click
// on empty sky shows). Each waits for a key before it is wiped.
#pragma once

#include <cstdint>
#include <span>

#include "engine/run_tables.h"
#include "output/graphic_state.h"

namespace platform {
class Console;
}

// What the panels print on and read: the console, the view state (for the
// full-screen switch, the sidereal angle and the local vertical), the
// switches and the console's rows.
struct PanelView {
  platform::Console& con;
  const GraphicState& g;
  const OptionFlags& opt;
  int32_t textRows = 27;
};

// Given a direction x, y, z (any length), the panel row and column, the
// resolution (steps per second of arc for the sexagesimal texts), the
// horizontal flag (0: equatorial or ecliptic coordinates with the distance
// from the field centre; not 0: azimuth, counted from the south through
// the west as the listings count it, and altitude) and the angular distance
// from the field centre in radians (converted to degrees in place); prints
// the readout at rows row + 2 .. row + 5 and waits for a key where the
// sequence of readouts ends (a horizontal readout under an equatorial one
// shares its key). titleClear (not 0) also blanks the row above it.
// Nothing in orthogonal views.
void ShowCoordinateReadout(const PanelView& v, double x, double y, double z, int32_t row,
                           int32_t column, int32_t resolution, int32_t horizontal,
                           double& angle, int32_t titleClear);

// The values of a body for its panel, per body index: distance from the
// observer (Gm), illuminated fraction, magnitude and the elongations from
// the Sun and the Moon (degrees), and the display positions (Gm) for the
// orthogonal views.
struct BodyPanelTables {
  std::span<const double> distance, phase;
  std::span<const float> magnitude, elongationA, elongationB;
  std::span<const double> posX, posY, posZ;
};

// Given body i, the panel row (raised by 4 in orthogonal views, also for the
// caller) and column, the direction of the field centre (ref) and the body
// tables; shows the body's panel: in sky views its magnitude, distance,
// phase, elongations and apparent diameter followed by the readout of its
// direction (and its horizontal readout when topocentric on the equator);
// in orthogonal views its X, Y, Z and R from the centre body (AU, or Gm
// with DecimalUnits), then waits for a key. Nothing while ContinuousMotion
// is on.
void ShowObjectInfo(const PanelView& v, const BodyTable& bodies, double auInGm, int32_t i,
                    int32_t& row, int32_t column, const Vec3& ref, const BodyPanelTables& t);
