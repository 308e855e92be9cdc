// The constants of the non-gravitational law A (r/r_o)^-m [1 + b (r/r_o)^n]^-k
// that the main program takes from the orbit-determination program's
// configuration file "TULIK.CFG".
#pragma once

#include <string>

#include "engine/suite_state.h"

// The value at the head of a line of the file (blanks before it skipped, a
// blank, tab or comma after it); false when the line starts with none.
bool LeadingNumberOfLine(const std::string& line, Ext& value);

// Defaults: r_o, m, b, n, k = 2.808, 2.15, 1, 5.093, 4.6142 (each the
// single-precision value of that decimal) and A = 0.111262.
void ResetOrbitFitParams(ModelTables& model);

// Reads lines 28 to 32 (r_o, m, b, n, k, each a number and a label) and line
// 36 (A) of "TULIK.CFG" in cfg_folder. A missing file changes nothing. When a
// line is missing or its field is not a number, reading stops there: values
// read before stay, and an A of 0 becomes 0.111262 again. False on such a
// failure.
bool ReadOrbitFitConfig(ModelTables& model, const std::string& cfg_folder);
