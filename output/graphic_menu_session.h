// One call of the graphic menu as its keys, the navigation and the mouse
// see it: the shared tables, the run loop's arguments, the console's rows,
// the menu column and the key being handled (an action may replace it by
// another key, which then runs at once).
#pragma once

#include <cstdint>
#include <string>

#include "engine/suite_state.h"
#include "output/graphic_state.h"
#include "output/graphic_toggles.h"
#include "output/info_panels.h"

namespace platform {
class Console;
}

struct GraphicMenuSession {
  platform::Console& con;
  GraphicState& g;
  OptionFlags& opt;
  RunState& run;
  BodyTable& bodies;
  ObserverSite& site;
  GraphicMenuArgs& a;
  int32_t& textRows;
  int32_t column = 0;      // the menu column
  std::string key;         // the key being handled
  bool returnNow = false;  // return to the run loop at once (the view follows a new axis)

  PanelView Panels() const { return {con, g, opt, textRows}; }
  BodyPanelTables PanelTables() const;
  bool Sky() const { return opt.Orthogonal == 0; }
  // The view was moved by the user (it follows a body or was panned).
  bool ViewMoved() const { return opt.PickedBodyView != 0 || g.ViewPanned != 0; }
};
