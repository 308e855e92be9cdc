// The observer's place on the Earth from a three-character observatory code
// ("OBSCODES.TXT") or from the name of a geographic site ("GEOSITES.DAT").
//
// OBSCODES.TXT: line 1 a heading; then per observatory, by 1-based column:
// code 1-3, longitude in degrees east 5-13, rho cos phi' 15-22 and
// rho sin phi' 24-32 (distances from the Earth's axis and from the
// equator's plane in equatorial radii), name 34-53.
//
// GEOSITES.DAT (no heading): name 1-24, region 26-44, latitude in degrees
// 46-52, longitude in degrees east 53-60, height in metres from 61 to the
// end of the line. Sites of the same name stand on consecutive lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Console;
}

// Capacities of the two lists.
inline constexpr int32_t kObservatoryCapacity = 4001;
inline constexpr int32_t GeoSiteCapacity = 24000;

// Given a code (its first three characters are used); true for the codes
// that name no place on the Earth: "245", "500" and every code between
// "246" and "251" in text order ("247" to "250").
bool CodeHasNoSite(const std::string& code);

// What a code lookup came to.
enum class CodeLookup { kFound, kNotFound, kNoFile };

// Given the text of OBSCODES.TXT and a code; returns Latitude (geodetic) and
// Longitude (radians), Height (Gm) and Name (20 characters), Found -1 when
// the code names a place on the Earth, else 0 and the outputs untouched.
// eccSq is set to 0.006694378 by every successful lookup. A line whose two
// parallax constants are both 0 gives no site.
void LookupObservatoryCodeText(const std::string& fileText, const std::string& code,
                               double& Latitude, double& Longitude, double& Height,
                               std::string& Name, int32_t& Found, double& eccSq);

// The same reading the file at path; kNoFile when it cannot be opened.
CodeLookup LookupObservatoryCode(const std::string& path, const std::string& Code,
                                 double& Latitude, double& Longitude, double& Height,
                                 std::string& Name, int32_t& Found, double& eccSq);

// One named site as held.
struct GeoSite {
  std::string Name;    // 24 characters
  std::string Region;  // 19 characters
  float Latitude = 0, Longitude = 0;  // degrees, east positive
  int16_t Height = 0;                 // metres
};

// Entries 1..GeoSiteCount (entry 0 is unused).
struct GeoSiteTable {
  std::vector<GeoSite> Sites = std::vector<GeoSite>(1);
  int32_t GeoSiteCount = 0;
};

// Given the text of GEOSITES.DAT; fills the table (at most GeoSiteCapacity
// sites) and returns Count.
void ParseGeoSites(const std::string& fileText, GeoSiteTable& table, int32_t& Count);
// The same reading the file at path; Count 0 when it cannot be opened.
void LoadGeoSites(const std::string& path, GeoSiteTable& table, int32_t& Count);

// Finds a site by Name (trimmed, upper case). Pass 1 takes an equal name
// (asking which one when consecutive sites share it); pass 2 a site whose
// upper-case name holds Name starting at one of its first four characters,
// always asking. Asking shows the site's name and region at (Row, Column)
// and "OK (Y or N) ? " below and waits for Y or N. Returns Latitude,
// Longitude (radians), Height (Gm), Found (-1 or 0) and Index (the entry).
void FindGeoSite(platform::Console& c, const GeoSiteTable& table, int32_t Row, int32_t Column,
                 const std::string& Name, double& Latitude, double& Longitude, double& Height,
                 int32_t& Found, int32_t& Index);
