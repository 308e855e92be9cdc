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

// What was wrong with lines of a file, in words: the first few notes kept
// whole, the others counted.
class LineNotes {
 public:
  explicit LineNotes(size_t kept = 6) : kept_(kept) {}
  // A note on line `line` of the file: "line N: " + what.
  void Add(int64_t line, const std::string& what);
  int64_t Count() const { return count_; }
  // The notes kept, joined by "; ", and "; and N more" for the others.
  std::string Text() const;

 private:
  size_t kept_;
  std::vector<std::string> notes_;
  int64_t count_ = 0;
};

// Capacity of the site table and of the path-point table.
constexpr int kGroundTableCapacity = 2048000;

// The settings. Each number starts at the value the shipped "QUILMAR4.CFG"
// holds, which a line that cannot be read or is out of range leaves in
// place; the picture name starts as "NONAME.BMP".
struct PathConfig {
  std::string PictureName = "NONAME.BMP";  // saved picture, ".BMP" appended
  int32_t WindowWidthLimit = 1600, WindowHeightLimit = 1000;  // pixels
  double LongitudeMargin = 2, LatitudeMargin = 2;             // degrees
  int32_t FontSize = 12, LabelOffsetX = 6, LabelOffsetY = 4;  // pixels
  int32_t ThinningStep = 0, LabelStep = 9;                    // counts
  int32_t ErrorBandSwitch = 0, OnePictureSwitch = 0, ShowSites = 1, BigMapSwitch = 0;
  bool operator==(const PathConfig&) const = default;
};

// One observer site of the map.
struct SiteMark {
  double Colatitude = 0;  // 90 - latitude, degrees (0 at the north pole)
  double Longitude = 0;   // longitude + 180, degrees (0 to 360)
  int32_t Radius = 0;     // marker radius, pixels
  std::string Name;
};

// Given the text of a configuration file; returns its settings: on line 1
// the picture name (a text field, trimmed; empty gives "NONAME"; ".BMP"
// appended), line 2 not used, then thirteen numbers in the order of
// PathConfig, each at the head of its own line (blank lines passed over)
// and followed by a label that is never interpreted. Integers are rounded
// halves to even. A line that holds no number or a value outside its range,
// a picture name with control characters, and lines missing at the end
// leave those settings at their defaults; *fault (when given) then names
// each such line and says so, else it is "".
PathConfig ParsePathConfig(const std::string& text, std::string* fault = nullptr);
// The same from a file; a missing file is an error (kErrorFileNotFound).
PathConfig ReadPathConfig(const std::string& path, std::string* fault = nullptr);

// True for a point of the globe: a longitude + 180 of -180..540 (a longitude
// of at most 360 degrees either way) and a colatitude of 0..180 degrees.
// Path points and sites elsewhere are damaged records and are not drawn.
bool OnTheGlobe(double longitude, double colatitude);

// Largest marker radius of a site, pixels.
constexpr int32_t kMaxSiteRadius = 1000;

// Given the text of a site list (a header line, then per site latitude and
// longitude in degrees, marker radius in pixels and a name, the fields read
// one after the other, so that a site may span lines); returns the sites,
// at most kGroundTableCapacity of them. A site with a field that is no
// number (NaN, an infinity, a value beyond the 80-bit range, text) or a
// place off the globe is left out, the reading going on at the next line;
// a marker radius beyond kMaxSiteRadius either way is held at it. *fault
// (when given) names the lines of such sites and says what became of them,
// else it is "".
std::vector<SiteMark> ParseSiteList(const std::string& text, std::string* fault = nullptr);
// The same from a file; a missing file is an error (kErrorFileNotFound).
std::vector<SiteMark> ReadSiteList(const std::string& path, std::string* fault = nullptr);

// The whole content of a file found as the suite finds its files (case
// ignored where the exact spelling is missing); throws FileNotReadable(path,
// what) when it cannot be read.
std::string ReadWholeFile(const std::string& path, const std::string& what = "file");
