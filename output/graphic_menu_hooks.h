// What the graphic menu asks of the main program: its small dialogs, its
// help pages and its site library. The main program fills these in; a hook
// left empty makes its key do nothing (tests set the ones they need).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>


// A named site of the geographic site library as the world map reads it.
struct MapSite {
  std::string Name;
  float Latitude = 0, Longitude = 0;  // degrees, east positive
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
};
