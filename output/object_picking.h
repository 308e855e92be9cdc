// Finding what the user points at in the graphic window: the body drawn
// under a clicked pixel (its panel shown), and a body, star or
// constellation named by a typed text, with the window's pointer put on it.
// The star branches of the name search come from the star layers through
// the menu's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_tables.h"
#include "output/graphic_state.h"
#include "output/info_panels.h"
#include "output/star_picking.h"

// Given the highest body index n and a pixel (x, y); the first body i drawn
// within 2 pixels of it (|x - ScreenX| < 3 and |y - ScreenY| < 3) gets its
// panel (ShowObjectInfo at row, column; row may be raised), found is set to
// -1 and, unless the view follows a body, g.TrackedBody = i. Nothing when
// no body is there (found untouched). The centre body of a sky view, which
// is not drawn, is never picked.
void PickBodyAtPoint(const PanelView& v, GraphicState& g, const BodyTable& bodies, double auInGm,
                     int32_t n, int32_t x, int32_t y, int32_t& row, int32_t column, int32_t& found,
                     const Vec3& ref, const BodyPanelTables& t);

// What LocateByName found: kind 0 nothing, 1 a body (index), 2 a star by
// library number, name, catalogue or lettered designation, 3 a star by
// numbered designation (star number); placed is -1 when the pointer was put
// on it, 0 when it lies outside the window.
struct LocatedObject {
  int32_t found = 0, kind = 0, placed = 0;
};

// Puts the drawing point and the window's pointer on pixel (x, y) when it
// lies inside the window, else just beyond its lower right corner; returns
// -1 in the first case, 0 in the second.
int32_t PointAt(int32_t x, int32_t y);

// Given the highest body index n and the text (upper-cased and trimmed in
// place); clears both constellation highlights, then finds the first body
// whose name contains the text (a hidden one is shown again, and
// HidePlanets stays on only while another body is hidden), else a
// constellation, star or deep-sky object by the star layers' search
// (LocateStarByName, star_picking.h). Puts the drawing point and the
// window's pointer on what was found (just beyond the lower right corner
// when it lies outside the window; a constellation only highlights).
LocatedObject LocateByName(GraphicState& g, OptionFlags& opt, BodyTable& bodies, int32_t n,
                           std::string& text);
