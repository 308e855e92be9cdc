// One call of the graphic menu as its keys, the navigation and the mouse
// see it: the shared tables, the run loop's arguments, the console's rows,
// the menu column and the key being handled (an action may replace it by
// another key, which then runs at once).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"
#include "output/info_panels.h"

namespace platform {
class Console;
}

// The run loop's values the menu reads and writes.
struct GraphicMenuArgs {
  int32_t count = 0;            // last body index
  Ext time = 0;                 // epoch of the frame, days from J2000.0
  int32_t backStep = 0;         // the run goes backward
  int32_t directionChanged = 0; // -1: reverse the direction of the run
  int32_t aimPending = 0;       // -1: the view must be re-aimed first
  int32_t jumpRequest = 0;      // -1: the run loop's jump-to-date dialog
  double referenceYear = 0;     // reference year of precession, 0 for the date
  std::string dateText;         // date text of the frame
  std::span<const std::string> timeUnitLabels;
  std::span<const double> timeUnits;   // the time units per day, indexed like the labels
  std::span<const int32_t> colorCube;  // the colours of the hidden colour key (1..27)
  double auInGm = 149.5978707;  // the AU of the planetary model, Gm
  // The obliquity of the display frame's equinox (cosine, sine), and the
  // nutation in right ascension of the date (radians).
  double obliquityCos = 1, obliquitySin = 0, equationOfEquinoxes = 0;
  std::string imgFolder;  // folder of the world maps
};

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
