// The orbit-fit program's main procedure: start-up, then the options loop,
// entered again whenever a run returns to the options.
#pragma once

#include <cstdint>
#include <string>

// Given the command line (the program's arguments joined by blanks) and the
// observatory-code columns of the build (0 tulik, -1 tulikx); runs the program
// on the current console until the user ends it. Returns the exit status.
int FitMain(const std::string& commandLine, int32_t obsCodeColumnsX);
