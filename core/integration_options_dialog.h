// The integration options panel as the text option menu's "!" key opens it:
// option A shows the model's Moon tidal acceleration and cannot be edited.
#pragma once

#include "core/text_toggles.h"

struct MainProgram;

// Given the program; opens the panel at row 21 beside the option menu's
// column and returns an empty outcome (the caller maps the order chosen to
// the extrapolation order).
DialogOutcome IntegrationOptionsDialog(MainProgram& m);
