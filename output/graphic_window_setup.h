// Set-up of the graphic window whenever the graphic output is switched on,
// a view is changed or the full-screen mode is switched: the console sized
// to the screen, the graphic area placed in it and measured in pixels, the
// field of view adapted to the area's shape, the area cleared and the font
// chosen.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"
#include "output/graphic_state.h"

namespace platform {
class Console;
}

// The orthogonal view's field at zoom level 0: half-height and half-width
// in Gm (the view opens 1600 Gm high, 10.70 AU).
inline constexpr double kOrthogonalHalfHeight = 800, kOrthogonalHalfWidth = 1000;

// Given fullScreen (not 0: the full-screen set-up); returns the console
// columns and rows that fit the screen.
void ConsoleCellMetrics(int32_t fullScreen, int32_t& columns, int32_t& rows);

// Given fullScreen and the tool-bar switch (set to -1 when the full-screen
// set-up hides the console's tool bar, back to 0 when the windowed set-up
// shows it again); sets up the console and the graphic area and returns the
// area's width and height in pixels and the first console column right of
// it (the graphic menu's column). Writes GfxCols, GfxRows, the field of g
// (FieldHalfWidth, FieldHalfHeight, ReferenceField), WindowAspect,
// GraphicFontSize, GraphicFontColor, and textRows (the console's rows).
void SetupGraphicWindow(platform::Console& c, GraphicState& g, const OptionFlags& opt,
                        int32_t fullScreen, int32_t& toolBarHidden, int32_t& areaWidth,
                        int32_t& areaHeight, int32_t& menuColumn, int32_t& textRows);
