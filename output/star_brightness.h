// How many stars the sky views show: the brightness level follows the zoom
// and the user's brightness steps, and picks where the drawn stars begin in
// the brightness order (faintest first), so that zooming in shows fainter
// stars.
#pragma once

#include <cstdint>

#include "output/graphic_state.h"

// Given the state; returns the brightness level of the stars drawn:
// 12 - BrightnessOffset, 4 less with the black-and-white map, at least 0.
int32_t StarBrightnessLevel(const GraphicState& g);

// Given the state; returns the first drawing position of that level,
// MagnitudeStartIndex(level) (1, every star, when the index does not reach
// the level).
int32_t FirstDrawnStar(const GraphicState& g);

// Recomputes the brightness after a zoom, a field change or a brightness
// step: z = min(40, round(4 log2(ReferenceField / FieldHalfHeight)));
// BrightnessStep is raised to -z - 8 when below it; BrightnessOffset =
// -(BrightnessStep + z).
void RecomputeStarBrightness(GraphicState& g);
