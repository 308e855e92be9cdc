// The fit program's configuration file "TULIK.CFG" in the configuration
// folder: the fit options kept from one run of the program to the next, 38
// lines of a value and a label, with comment lines (starting with an
// apostrophe) between the groups. The main program reads the constants of
// the non-gravitational law from lines 28 to 32 and 36 of the same file, so
// the lines keep their places.
#pragma once

#include <string>

struct FitState;
struct FitOptions;

// Name of the file in the configuration folder.
inline constexpr const char* kFitConfigName = "TULIK.CFG";

// The values some options may take, read from the file or typed: the
// starting distance (AU: from an Earth satellite's to beyond the farthest
// comets), the weight factor (what the mask "##.##" writes back as read) and
// a colour code red + 100 green + 10000 blue (each 0..99; 0 the default
// ramp). Flags take -1 and 0, modes their own values, and the law's
// constants those of nongrav_law_lines.h.
inline constexpr double kLeastStartingDistance = 1e-5, kMostStartingDistance = 1000;
inline constexpr double kLeastWeightFactor = 0.01, kMostWeightFactor = 99.99;
inline constexpr double kMostColourCode = 999999;

// The file's text for the given options: the header line, then lines 2 to
// 38 in their order. A value is written in the general number format with
// its trailing blank and padded with blanks to the next 14-column boundary
// (no padding when it ends on one), the label follows; the weight factor
// (line 15) takes the mask "##.##" instead.
std::string FitConfigText(const FitOptions& o);

// Writes CfgFolder + "TULIK.CFG" from the options of s (an old file is
// replaced through a temporary file, so a failed write leaves it whole).
// False when the file cannot be written; the failure is then added to
// s.FailedWrites.
bool WriteFitConfig(FitState& s);

// Reads CfgFolder + "TULIK.CFG" into the options of s. A missing file
// changes nothing (and applies no dependency). Otherwise each option takes
// the value of the line that carries its label, wherever that line stands
// (ReadLabelledSettings; whole numbers go to the 32-bit options rounded
// halves to even); an option whose line is missing, unreadable (no number,
// "nan", "1e5000"), outside the option's range ("1e999" for a distance, 5
// for a flag, -1 for r_o), run together with another line or repeated keeps
// the value it had. The increment exponent is limited to -3..3 and sets
// ParamIncrementScale; then the dependencies are applied
// (ApplyFitConfigDependencies). Returns "" or a message naming every such
// line and option, and saying that the file is written anew when the
// options screen is left.
std::string ReadFitConfig(FitState& s);

// The rules between options after a read: Orthogonal clears Angular;
// heliocentric clears Astrometric, Apparent and Topocentric; a custom
// equinox (which the file does not hold) becomes the equinox of date;
// Astrometric clears Apparent; Satellite clears the fixed semi-major axis,
// sets Geocentric and a starting distance of 5e-05 AU.
void ApplyFitConfigDependencies(FitOptions& o);
