#include "groundmap/path_config.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "platform/graphic_window.h"

GroundTrackError FileNotReadable(const std::string& path, const std::string& what) {
  namespace fs = std::filesystem;
  const fs::path found(platform::ResolveSuitePath(path));
  std::error_code ec;
  fs::path folder = fs::absolute(found, ec).parent_path().lexically_normal();
  if (ec) folder = found.parent_path();
  std::string where = folder.string();
  if (where.empty() || where.back() != '/') where += '/';
  const std::string name = found.filename().string();
  if (fs::is_regular_file(found, ec))
    return GroundTrackError(kErrorFileNotFound, "The " + what + " " + name + " in " + where + " cannot be read.");
  return GroundTrackError(kErrorFileNotFound, "The " + what + " " + name + " is missing: it was looked for in " +
                                                  where + ".");
}

std::string ReadWholeFile(const std::string& path, const std::string& what) {
  std::ifstream f(platform::ResolveSuitePath(path), std::ios::binary);
  if (!f) throw FileNotReadable(path, what);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool OnTheGlobe(double longitude, double colatitude) {
  return std::fabs(longitude - 180) <= 360 && colatitude >= 0 && colatitude <= 180;
}

PathConfig ParsePathConfig(const std::string& text) {
  FreeFormatReader r = FreeFormatReader::FromText(text);
  PathConfig c;
  std::string name = TrimBlanks(r.ReadText());
  if (name.empty()) name = "NONAME";
  c.PictureName = name + ".BMP";
  r.ReadText();  // the heading line
  auto integer = [&r](int32_t& v) {
    v = r.ReadInt32();
    r.ReadText();
  };
  auto real = [&r](double& v) {
    v = r.ReadDouble();
    r.ReadText();
  };
  integer(c.WindowWidthLimit);
  integer(c.WindowHeightLimit);
  real(c.LongitudeMargin);
  real(c.LatitudeMargin);
  integer(c.FontSize);
  integer(c.LabelOffsetX);
  integer(c.LabelOffsetY);
  integer(c.ThinningStep);
  integer(c.LabelStep);
  integer(c.ErrorBandSwitch);
  integer(c.OnePictureSwitch);
  integer(c.ShowSites);
  integer(c.BigMapSwitch);
  return c;
}

PathConfig ReadPathConfig(const std::string& path) {
  return ParsePathConfig(ReadWholeFile(path, "settings file"));
}

std::vector<SiteMark> ParseSiteList(const std::string& text) {
  FreeFormatReader r = FreeFormatReader::FromText(text);
  std::vector<SiteMark> sites;
  r.ReadLine();  // header
  while (!r.AtEnd() && static_cast<int>(sites.size()) < kGroundTableCapacity) {
    // Blank lines at the end of the file hold no site.
    if (r.Text().find_first_not_of(" \t\r\n", r.Position()) == std::string::npos) break;
    SiteMark m;
    m.Colatitude = 90.0 - r.ReadDouble();
    m.Longitude = r.ReadDouble() + 180.0;
    // The marker is a circle of at most kMaxSiteRadius pixels.
    m.Radius = std::clamp(r.ReadInt32(), -kMaxSiteRadius, kMaxSiteRadius);
    m.Name = r.ReadText();
    if (OnTheGlobe(m.Longitude, m.Colatitude)) sites.push_back(std::move(m));
  }
  return sites;
}

std::vector<SiteMark> ReadSiteList(const std::string& path) {
  return ParseSiteList(ReadWholeFile(path, "site list"));
}
