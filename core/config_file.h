// The main configuration file "ARVEN.CFG": the user's display and computation
// switches, one a line: the value, blanks, then the label that names it.
#pragma once

#include <string>

#include "engine/run_tables.h"

// Gives every option its start-up default (before the file is read).
void SetOptionDefaults(OptionFlags& options);

// Reads "ARVEN.CFG" in cfg_folder over the defaults: each of the 18 switches
// (rounded halves to even) and the graphic radius factor from the line that
// carries its label, wherever that line stands (ReadLabelledSettings), so
// that files written in the options menu's order, old ones included, read
// as they were written. A help language outside 0..5 becomes 0. A missing
// file leaves the defaults quietly. Returns "" when every option was read;
// otherwise the words for the user: the file that cannot be read (a folder,
// far too large), or every line that holds no value of its option (no
// number, beyond the option's values, run into another line, repeated, or
// missing) and every line that carries no option; those options keep the
// values they had.
std::string ReadConfig(OptionFlags& options, const std::string& cfg_folder);

// Writes "ARVEN.CFG" in cfg_folder from the current values: the header and
// the 19 value lines, each key starting at the next 14-column boundary after
// the value. The file is written under a temporary name and renamed over the
// old one, so a failed write leaves the old file intact. False on failure,
// with the cause in *why when given.
bool WriteConfig(const OptionFlags& options, const std::string& cfg_folder,
                 std::string* why = nullptr);
