// The headings the run set-up prints above the progress display of a jump
// that runs a search: what is looked for, between which bodies, within
// which limit, and the labels of the two counters the search keeps up to
// date ("checks:" candidate pairs, "found:" events).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"

// One text at a 1-based row and column.
struct HeadingText {
  int32_t Row = 0, Column = 0;
  std::string Text;
};

// Given the search switches, the body names and the last body n of the run,
// and the left margin M of the 81-column layout; returns the heading of a
// close-approach, conjunction or occultation search (rows 17-20) and of an
// extremum search (row 18). Empty when no search is on.
std::vector<HeadingText> SearchHeading(const OptionFlags& o, const BodyTable& b, int32_t n,
                                       int32_t margin);
