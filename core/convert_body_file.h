// Conversion of a body set given as orbital elements into the integrator's
// start file "DAT.TMP", a state set (ConvertBodyFile).
#pragma once

#include <cstdint>
#include <string>

#include "core/elements_to_state.h"

// Outcome of ConvertBodyFile.
struct ConvertResult {
  bool Ok = true;
  std::string Message;    // on failure: the file, the line and the fault
  int32_t NearSun1 = 0;   // -1: a minor body has q < 0.25 AU
  int32_t NearSun2 = 0;   // -1: a minor body has q < 0.125 AU
};

// Reads the element set file_name (full = -1 for a full set, 0 for a
// minor-body set) and writes "DAT.TMP" in the working folder, the same set
// with every body's elements replaced by its state; on success file_name
// becomes "DAT.TMP". A body with inconsistent elements, a Moon before the
// Earth in a full set, or a number that cannot be read refuses the whole
// file: no "DAT.TMP" is written and the message says why.
ConvertResult ConvertBodyFile(ConversionState& s, int32_t full, std::string& file_name);
