// The world-map site picker: the graphic area becomes a map of the world
// on which the user sets the observer's site with the mouse. The pointer's
// latitude and longitude and the nearest site of the geographic site library
// are read out under the map; a left click zooms in on the place (and out
// again); a right click stores the place as the observer's site, named
// "Custom Site"; Esc leaves without a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"
#include "output/graphic_menu_hooks.h"

namespace platform {
class Console;
}

// Sizes of the zoom maps in map pixels.
struct ZoomMap {
  std::string File;
  int32_t Width = 0, Height = 0;
};

// The zoom map of the picture folder: "WMAPBIG.RLE" (9600 x 6000) when that
// picture is there whole, else "WMAPMED.RLE" (3200 x 2000). Nothing is
// created by the test.
ZoomMap ChooseZoomMap(const std::string& imgFolder);

// What the map shows: the whole world (zoomed false) or, zoomed, the map
// pixels x0..x1, y0..y1 of the zoom map.
struct MapView {
  bool zoomed = false;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double lonSpan = 360, latSpan = 180, lonCentre = 0, latCentre = 0;
};

// The view zoomed on area pixel (x, y) of an area width x height: half the
// area's size in map pixels about the clicked place, two screen pixels to a
// map pixel.
MapView ZoomedView(const ZoomMap& map, int32_t width, int32_t height, int32_t x, int32_t y);

// Longitude and latitude (degrees) of area pixel (x, y).
void MapPlace(const MapView& v, int32_t width, int32_t height, int32_t x, int32_t y,
              double& longitude, double& latitude);

// The site nearest to (longitude, latitude) in degrees, east-west
// differences shrunk by cos(latitude) and taken the short way round; its
// index (-1 for an empty list) and distance in km (111.11 km a degree).
int32_t NearestSite(const std::vector<MapSite>& sites, double longitude, double latitude,
                    double& distanceKm);

// The picker itself on the console c (textRows rows); the area's new width
// and height come back in width and height. The observer's latitude and
// longitude (radians) and name change only on a right click in the area.
void PickLocationOnMap(platform::Console& c, ObserverSite& site, const std::vector<MapSite>& sites,
                       const std::string& imgFolder, int32_t textRows, int32_t& width,
                       int32_t& height);
