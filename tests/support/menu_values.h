// The run loop's values that the text option menu reads and writes, held as
// the main program holds them, with the menu's view of them (ToggleArgs)
// bound to them: a test sets a value here and sees what a key did to it.
#pragma once

#include <cstdint>

#include "core/option_keys.h"

struct MenuValues {
  int32_t lastBody = 12, fileOutput = 0, backStep = 0, reverseRequest = 0, runRestart = 0;
  double refEquinoxJD = 0, refYear = 0;
  int32_t planetaryModel = 0, advanceEpoch = 0, gfxRows = 26;
  double viewSpanX = 0, viewSpanY = 0, fieldSpan = 0;
  ToggleArgs args{lastBody,     fileOutput, backStep,       reverseRequest, runRestart,
                  refEquinoxJD, refYear,    planetaryModel, advanceEpoch,   gfxRows,
                  viewSpanX,    viewSpanY,  fieldSpan};
};
