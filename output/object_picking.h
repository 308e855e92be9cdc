// Finding what the user points at in the graphic window: the body drawn
// under a clicked pixel (its panel shown), and a body, star or
// constellation named by a typed text, with the window's pointer put on it.
// The star branches of the name search come from the star layers through
// the menu's hooks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/suite_state.h"
#include "output/graphic_menu_hooks.h"
#include "output/graphic_state.h"
#include "output/info_panels.h"

// Given the highest body index n and a pixel (x, y); the first body i drawn
// within 2 pixels of it (|x - ScreenX| < 3 and |y - ScreenY| < 3) gets its
// panel (ShowObjectInfo at row, column; row may be raised), found is set to
// -1 and, unless the view follows a body, g.TrackedBody = i. Nothing when
// no body is there (found untouched). The centre body of a sky view, which
// is not drawn, is never picked.
void PickBodyAtPoint(const PanelView& v, GraphicState& g, const BodyTable& bodies, double auInGm,
                     int32_t n, int32_t x, int32_t y, int32_t& row, int32_t column, int32_t& found,
                     const Vec3& ref, const BodyPanelTables& t);

// What the name search found: kind 0 nothing, 1 a body, 2 a star by number,
// name or designation, 3 a star by numbered designation; the body index or
// star number; placed -1 when the pointer was put on it, 0 when it lies
// outside the window (the pointer then goes just beyond the lower right
// corner).
struct Located {
  int32_t kind = 0, index = 0, placed = 0;
};

// Given the highest body index n and the text (upper-cased and trimmed in
// place); clears both constellation highlights, then finds the first body
// whose name contains the text (a hidden one is shown again, and
// HidePlanets stays on only while another body is hidden), else asks the
// star layers (locateStar, when given). Puts the drawing point and the
// window's pointer on what was found.
Located LocateByName(GraphicState& g, BodyTable& bodies, OptionFlags& opt, int32_t n,
                     std::string& text, const GraphicMenuHooks& hooks);
