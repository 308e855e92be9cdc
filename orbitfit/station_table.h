// The observatory table of the observation importers: code, longitude and
// the two parallax constants of every observatory of the observatory-code
// file, in file order.
//
// The file's line 1 is a heading. Every further line is one observatory:
// code in columns 1-3, longitude (degrees east) in 5-13, then rho cos phi'
// and rho sin phi' (Earth radii). Their columns depend on the layout:
// - kPublished (tulik): the published list's own columns, 14-21 and 22-30,
//   read from "OBSCODES.PUB";
// - kShipped (tulikx, and arven130's site dialog): 15-22 and 24-32, read
//   from "OBSCODES.TXT".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/extended.h"

enum class StationColumns { kPublished, kShipped };

// The file each layout is read from, in the configuration folder.
std::string StationFileName(StationColumns columns);

struct StationEntry {
  std::string Code;   // three characters
  Ext Longitude = 0;  // degrees east
  Ext RhoSinPhi = 0;  // Earth radii, signed
  Ext RhoCosPhi = 0;  // Earth radii
};

struct StationTable {
  std::vector<StationEntry> Entries;  // entry 0 is the file's first observatory
  int32_t GeocentreEntry = 0;         // the entry of code "500"; 0 when there is none
  int32_t Dropped = 0;                // lines beyond the capacity, not stored
  std::string FileName;               // the file it was read from, without its folder
};

// Capacities of the two importers.
inline constexpr int32_t kMpcStationCapacity = 16001;
inline constexpr int32_t kAstDysStationCapacity = 5001;

// Given the text of an observatory-code file, its layout and the number of
// entries the table may hold; fills t (lines beyond the capacity are counted
// in Dropped, never stored). Numeric fields read as far as they form a
// number; an empty field gives 0.
void ParseStationTable(const std::string& text, StationColumns columns, int32_t capacity,
                       StationTable& t);

// The same reading the file at path (its name kept in FileName); false (and
// an empty table) when it cannot be read.
bool ReadStationTable(const std::string& path, StationColumns columns, int32_t capacity,
                      StationTable& t);

// Given a code; returns the first entry with that code, -1 when the table
// has none.
int32_t FindStation(const StationTable& t, std::string_view code);

// Given a code; true with the site of its entry, or with the geocentre (all
// 0) for the code "500" when the table does not list it; false when the
// code is not known: no site can be given for it.
bool StationSite(const StationTable& t, std::string_view code, StationEntry& site);

// Site of a roving observer: given the longitude (degrees east), geodetic
// latitude (degrees) and height (metres); returns the parallax constants
// rho sin phi' and rho cos phi' (Earth radii) on the ellipsoid of radius
// 0.006378137 Gm and eccentricity squared 0.006694378.
void RovingSiteConstants(Ext latitudeDeg, Ext heightMetres, Ext& rhoSinPhi, Ext& rhoCosPhi);
