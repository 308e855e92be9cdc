// The run loop: one table per output epoch, and the run advanced between
// them.
#pragma once

#include "core/main_program.h"

// The run loop; returns when the user goes back to the start menu.
void RunLoop(MainProgram& m);

// Shows the epoch on the console (or writes the record of a file-output
// run): the listing of the output subsystem and, outside file output, the
// status header.
void ShowEpoch(MainProgram& m);
