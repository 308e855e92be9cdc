// Colour codes of clones and random-run solutions: a body's colour in the
// main program tells how far its orbit lies from the nominal one. A colour
// code is red + 100 green + 10000 blue, each component 0..99, written with
// the mask "000000" at the end of the body's name field.
#pragma once

#include <cstdint>

#include "common/extended.h"

struct FitState;

// Given the chi-square increment v of an orbit, the number of free
// parameters nFree and the user's clone colour customColor; returns the
// colour code and sets colorIndex to the ramp index (100 v / nFree rounded
// halves to even, 0 when negative). The ramp runs from green (index 0, code
// 9900) through yellow (100), red (200), magenta (300) to blue (400 and
// above, 990000). A customColor above 0 replaces the ramp's code.
int32_t CloneColorCode(Ext v, int32_t nFree, int32_t customColor, int32_t& colorIndex);

// The same for the fit's state: NFree and CustomColor of s, the index into
// s.CloneColorIndex.
int32_t CloneColorCode(FitState& s, Ext v);
