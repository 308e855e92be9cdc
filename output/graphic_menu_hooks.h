// What the graphic menu asks of the main program and of the star layers:
// the main program's small dialogs, its help pages and site library, and
// the star picker and the star part of the name search. The main program
// fills these in; a hook left empty makes its key do nothing (tests set the
// ones they need).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/extended.h"

// A named site of the geographic site library as the world map reads it.
struct MapSite {
  std::string Name;
  float Latitude = 0, Longitude = 0;  // degrees, east positive
};

// What the star branch of the name search found: kind 0 nothing, 2 a star
// by number, name or designation, 3 a star by numbered designation; the
// star's number and the pixel the pointer goes to; constellation set when
// the text named a constellation (highlighted; the pointer stays).
struct StarLocation {
  int32_t kind = 0, star = 0;
  int32_t targetX = 0, targetY = 0;
  bool constellation = false;
};

struct GraphicMenuHooks {
  // The body list: shows and hides single bodies (key /).
  std::function<void(int32_t count, int32_t row, int32_t column)> HideShowBodies;
  // A body number typed at the menu column (keys \ and D); planeMode asks
  // for an orbit plane ("0=Off").
  std::function<void(int32_t count, int32_t column, int32_t& chosen, const std::string& shortName,
                     int32_t planeMode)>
      InputOrientedBody;
  // The field of the view (key V): half the typed field in view units, or
  // the reference field for an empty answer.
  std::function<void(int32_t column, double referenceField, double& field)> InputField;
  // The step scaling (key S) into the run state.
  std::function<void(int32_t column)> InputScaleFactor;
  // A typed sky position (keys R and =): two angles in radians and a label.
  std::function<void(int32_t row, int32_t column, double& first, double& second,
                     std::string& label)>
      InputSkyPosition;
  // The help page of record k (1-based position of the key in the menu's
  // key list).
  std::function<void(int32_t record)> ShowHelp;
  // The sites of the geographic site library, for the world map.
  std::function<const std::vector<MapSite>&()> Sites;
  // The star picker: the drawn star nearest the pixel (x, y) within 1, 2,
  // then 3 pixels, its panel shown at (row, column); found set to -1 and
  // star to its number when one was found.
  std::function<void(Ext time, int32_t x, int32_t y, int32_t row, int32_t column,
                     int32_t& found, double refX, double refY, double refZ, int32_t& star)>
      PickStar;
  // The star part of the name search for a trimmed, upper-case text.
  std::function<StarLocation(const std::string& text)> LocateStar;
};
