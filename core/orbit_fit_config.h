// The constants of the non-gravitational law A (r/r_o)^-m [1 + b (r/r_o)^n]^-k
// that the main program takes from the orbit-determination program's
// configuration file "TULIK.CFG" (read by its labelled lines).
#pragma once

#include <string>

#include "engine/run_tables.h"

// Defaults: r_o, m, b, n, k = 2.808, 2.15, 1, 5.093, 4.6142 (each the
// single-precision value of that decimal) and A = 0.111262.
void ResetOrbitFitParams(ModelTables& model);

// Reads r_o, m, b, n, k and A from the lines of "TULIK.CFG" in cfg_folder
// whose labels are theirs ("r_o (default is 2.808)" ... "k (default is
// 4.6142)", "A in non-g law above (default is 0.111262)"), wherever those
// lines stand. A missing file changes nothing. A constant whose line is
// missing, unreadable, outside the constant's range (nongrav_law_lines.h,
// the fit programs' own), run together with another or repeated keeps its
// value, and an A of 0 becomes 0.111262 again. False on such a fault; fault
// (when given) then names the lines, else it is emptied.
bool ReadOrbitFitConfig(ModelTables& model, const std::string& cfg_folder,
                        std::string* fault = nullptr);
