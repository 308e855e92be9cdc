// The main configuration file "ARVEN.CFG": the user's display and computation
// switches. The values are taken by their line position; the key written
// beside each value is never interpreted.
#pragma once

#include <string>

#include "engine/suite_state.h"

// Gives every option its start-up default (before the file is read).
void SetOptionDefaults(OptionFlags& options);

// Reads "ARVEN.CFG" in cfg_folder over the defaults: the header line, 18
// values rounded halves to even, and the graphic radius factor. A missing
// file, and the lines missing from a short file, leave the defaults; a value
// that is not a number reads 0; a help language outside 0..5 becomes 0.
void ReadConfig(OptionFlags& options, const std::string& cfg_folder);

// Writes "ARVEN.CFG" in cfg_folder from the current values: the header and
// the 19 value lines, each key starting at the next 14-column boundary after
// the value. The file is written under a temporary name and renamed over the
// old one, so a failed write leaves the old file intact. False on failure,
// with the cause in *why when given.
bool WriteConfig(const OptionFlags& options, const std::string& cfg_folder,
                 std::string* why = nullptr);
