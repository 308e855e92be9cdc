// Conversion of one body's orbital elements to its position and velocity
// (ElementsToState); convert_body_file.h converts a whole element set.
#pragma once

#include <cstdint>
#include <string>

#include "core/constant_tables.h"
#include "engine/run_tables.h"

// The shared state a conversion reads and writes.
struct ConversionState {
  OptionFlags& Options;    // MinorBodiesGeocentric (set for the Moon of a full set)
  BodyTable& Bodies;       // BodyMass of the bodies read, EarthIndex, MoonIndex
  ModelTables& Model;      // AuInGm and the J2000 obliquity (84381.448")
  FrameAngles& Frame;      // prepared for a body's frame epoch
  int32_t Full = 0;        // -1: a full set (masses relative to the Sun's)
  int32_t FrameEpochGiven = 0;  // -1: the body's elements refer to FrameEpoch
  double FrameEpoch = 0;        // days from J2000.0
};

// Given the mass ratio of the body to its central body, the epoch (Julian
// Date) and the elements e, i, w, Node (degrees), a, q (AU), M (degrees; 0:
// derived from T) and T (Julian Date), returns the position (Gm) and velocity
// (km/s) in the J2000 equator. a, q, M, w and e are rewritten as the
// conversion derives them (e within 1e-8 of 1 becomes 1; a or q from the
// other; M from T; the angles in radians).
// Inconsistent elements (negative e or q, e >= 1 with a > 0, an ellipse with
// a < 0, neither a nor q, a parabola without q) are refused: false, the state
// untouched and why set; no value that is not finite is returned.
bool ElementsToState(ConversionState& s, Ext ratio, double epoch, Ext& e, Ext& i, Ext& w, Ext& node,
                     Ext& a, Ext& M, Ext& q, Ext& T, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy,
                     Ext& vz, std::string* why = nullptr);
