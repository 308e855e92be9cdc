// The fitted body's first guess and the starting-conditions files.
//
// "STARTING.DAT" (working folder), state form, numbers read one after the
// other:
//   1  the epoch, a Julian Date (90000000 added for an Earth satellite); a
//      negative epoch marks the element form;
//   2  mass (10^24 kg), radius, magnitude, the correction of the Sun's
//      attraction, the name (the rest of the line, 9 characters kept);
//   3  x, y, z (Gm) and 4  vx, vy, vz (km/s), relative to the Sun (as they
//      stand for a satellite);
//   5  A1, A2, A3, A4 and what A4 announces: nothing for A4 >= 0 (A4 >= 1:
//      no non-gravitational force, A1..A3 taken as 0); AsymmetryDT for -1;
//      the impulse P1, P2, P3 (km/s) at the Modified Julian Date -A4 for any
//      other negative A4.
// Element form: line 1 minus the epoch, line 3 e, i, w, line 4 node, a, M0,
// q and the perihelion epoch (a and q in Mm for a satellite), read as
// ElementsToStateVector takes them.
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/fit_state.h"

class FreeFormatReader;
namespace platform {
class Console;
}

// Reads a start file's non-gravitational line: A1..A4 (A4 >= 1: A1..A3
// taken as 0) and, while the file goes on, what a negative A4 announces:
// AsymmetryDT for -1, else the impulse P1..P3 at the Modified Julian Date
// -A4 (ImpulseEpoch), with the flags of where they came from.
void ReadNonGravLine(FitDynamics& d, FreeFormatReader& in);

// Puts the fitted body's starting state at index NBodies (positions in Gm,
// velocities as stored, Gm per step: times VelocityUnit): built from the
// first observation with AutoStartingCond (StartingDistance along its
// direction from the reference body and the site, moving as the
// observations near the first one show at that distance, with the distance
// changing at the rate that gives it the speed of a circular orbit about
// the Sun, and a random velocity of up to 1 km/s per component on top (a
// satellite's random velocity about the reference body's); or a nearly
// circular orbit of that radius with FitKeplerElements), else read from
// "STARTING.DAT" with its mass, name and
// non-gravitational, impulse or asymmetry values. Sets ReferenceBody, the
// non-gravitational values and flags, FittedBodyMass/Radius/Magnitude, and
// returns the body line's fourth number in fourthNumber. An impulse outside
// the observations 2 .. LastObs - 2 is switched off. Result: empty, or why
// no start could be made ("STARTING.DAT" missing or holding no state).
std::string SetStartingConditions(FitState& s, Ext& fourthNumber);

// The fitted body's name in "STARTING.DAT" (9 characters; "" when the file
// is missing).
std::string StartingFileBodyName();

// Converts an element-form starting file (negative epoch; minus (Julian Date
// + 90000000) sets EarthSatellite) into the state form in "DAT.TMP" beside
// it and puts that name into fileName. A missing file gives a DAT.TMP with
// the epoch 0 alone. False when DAT.TMP cannot be written: no DAT.TMP is
// then left (an older one would pass for this file) and the failure is
// added to failed.
bool RewriteNumbersFile(FitDynamics& d, std::string& fileName, FailedWriteList& failed);

// The value of fitted parameter k = row - 17 in "STARTING.DAT" (k 1..6) or
// "STARTING.QVX" (k 7..12 with FitExtended, and 13), shown at column 2 of
// row and row + 1; a typed number replaces it and the file is written again
// with every line kept. The parameter's fit flag is then switched. A
// missing file changes nothing; a file of the other form (state or elements)
// is only reported. An empty answer keeps the file; a file that cannot be
// written is told and keeps its old content.
void EditStartingValue(FitState& s, platform::Console& con, int32_t row);
