// Settings of the ground-track program ("QUILMAR4.CFG") and its list of
// observer sites ("SITES.CRD").
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A run-time failure of the ground-track program: the main procedure's trap
// shows its words (which file, and where it was looked for).
struct GroundTrackError : std::runtime_error {
  int number;
  GroundTrackError(int n, const std::string& what) : std::runtime_error(what), number(n) {}
};
// The error numbers the program reports.
constexpr int kErrorFileNotFound = 53;
constexpr int kErrorBadFileName = 64;

// The error for a file the program needs and cannot read, given its path as
// the program names it and what it is ("world map", "settings file", ...):
// its words name the file and the folder, as an absolute path, where it was
// looked for, and tell a missing file from one that cannot be read.
GroundTrackError FileNotReadable(const std::string& path, const std::string& what);

// Capacity of the site table and of the path-point table.
constexpr int kGroundTableCapacity = 2048000;

struct PathConfig {
  std::string PictureName = "NONAME.BMP";  // saved picture, ".BMP" appended
  int32_t WindowWidthLimit = 0, WindowHeightLimit = 0;  // pixels
  double LongitudeMargin = 0, LatitudeMargin = 0;        // degrees
  int32_t FontSize = 0, LabelOffsetX = 0, LabelOffsetY = 0;  // pixels
  int32_t ThinningStep = 0, LabelStep = 0;                  // counts
  int32_t ErrorBandSwitch = 0, OnePictureSwitch = 0, ShowSites = 0, BigMapSwitch = 0;
};

// One observer site of the map.
struct SiteMark {
  double Colatitude = 0;  // 90 - latitude, degrees (0 at the north pole)
  double Longitude = 0;   // longitude + 180, degrees (0 to 360)
  int32_t Radius = 0;     // marker radius, pixels
  std::string Name;
};

// Given the text of a configuration file; returns its settings: the picture
// name (trimmed; empty gives "NONAME"; ".BMP" appended), a line not used and
// thirteen numbers each followed by a label, in the order of PathConfig.
// Integers are rounded halves to even. Only the order of the fields counts.
PathConfig ParsePathConfig(const std::string& text);
// The same from a file; a missing file is an error (kErrorFileNotFound).
PathConfig ReadPathConfig(const std::string& path);

// True for a point of the globe: a longitude + 180 of -180..540 (a longitude
// of at most 360 degrees either way) and a colatitude of 0..180 degrees.
// Path points and sites elsewhere are damaged records and are not drawn.
bool OnTheGlobe(double longitude, double colatitude);

// Largest marker radius of a site, pixels.
constexpr int32_t kMaxSiteRadius = 1000;

// Given the text of a site list (a header line, then per site latitude and
// longitude in degrees, marker radius in pixels and a name); returns the
// sites on the globe, at most kGroundTableCapacity of them, each radius held
// within -kMaxSiteRadius..kMaxSiteRadius.
std::vector<SiteMark> ParseSiteList(const std::string& text);
// The same from a file; a missing file is an error (kErrorFileNotFound).
std::vector<SiteMark> ReadSiteList(const std::string& path);

// The whole content of a file found as the suite finds its files (case
// ignored where the exact spelling is missing); throws FileNotReadable(path,
// what) when it cannot be read.
std::string ReadWholeFile(const std::string& path, const std::string& what = "file");
