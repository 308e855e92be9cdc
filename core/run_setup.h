// The run set-up: the jump to the start date, the end-of-run files and the
// console.
#pragma once

#include <string>

#include "core/main_program.h"

// The run set-up: the jump to the start date (from StartEpoch's T by
// JumpSpan), the end-of-run files and the console.
void RunSetup(MainProgram& m);

// Writes the end-of-run files for the current state (heliocentric, J2000,
// km/s) into the working folder. A file that cannot be written keeps its old
// content and the user is told in a message box titled "End-of-run files"
// (FailedWriteText); false with that message.
bool WriteEndOfRunFiles(MainProgram& m, std::string& message);
