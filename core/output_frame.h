// The output tables of the current epoch, which the listings and the
// graphic window read.
#pragma once

#include "core/main_program.h"

// Prepares the output tables OutPos/OutVel and ObserverDist for the current
// T, centre, frame and corrections, leaving the integration state unchanged.
void PrepareOutputFrame(MainProgram& m);
