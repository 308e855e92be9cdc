// Whether the fitted body is itself one of the bodies of the planetary set
// that perturbs it (Juno fitted with the 35 asteroids, Ceres with the three,
// a body of a full-state start): the set's copy of it would pull it from a
// few kilometres and the fit could never settle. The copy is found by name
// (the name of the observations, or of the start file), or by the asteroid
// number such a name gives, through the name of that number in the
// asteroid library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orbitfit/fit_state.h"

// Given the names the fitted body goes by ("JUNO", "3", "00003", "(3) Juno";
// empty ones are passed over), the names of the set's bodies (setNames(i)
// for i = first..last) and the asteroid library file; returns the index of
// the set's body that is the fitted body, or 0 when none is.
int32_t FindFittedBodyCopy(const std::vector<std::string>& fittedNames,
                           const std::vector<std::string>& setNames, int32_t first, int32_t last,
                           const std::string& libraryPath);

// The words that say so, for a set's body of that name.
std::string FittedBodyCopyNote(const std::string& copyName);

// The name of the set's body that is the fitted body as the options stand
// (the chosen planetary set; the observed body's name in headingLine, the
// first line of the positions file, and without the automatic start the
// name in "STARTING.DAT"), or "" when none is. A full-state start is judged
// when the run is prepared.
std::string FittedBodyCopyName(const FitState& s, const std::string& headingLine);
