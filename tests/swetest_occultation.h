// Lunar occultations of stars as swetest predicts them (the Swiss
// Ephemeris with Debian's DE431 files), and the places of a path file at a
// time: what the tests of the star occultations compare a run's events and
// ground paths with.
#pragma once

#include <erfa.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace swetest {

constexpr const char* kEphemerisDir = "/usr/share/libswe/ephe";

inline std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// swetest's global circumstances of a lunar occultation of a star: the time
// of the greatest occultation (Julian date, UT and TT) and the place where
// it is then central (degrees, east and north positive).
struct Prediction {
  double jdUt = 0, jdTT = 0, lon = 0, lat = 0;
  bool central = true;
};

// "-106°54'" as degrees.
inline double SwetestAngle(const std::string& text) {
  int d = 0, m = 0;
  std::sscanf(text.c_str(), "%d", &d);
  const size_t q = text.find("\xC2\xB0");
  if (q != std::string::npos) std::sscanf(text.c_str() + q + 2, "%d", &m);
  const double a = std::abs(d) + m / 60.0;
  return text.find('-') != std::string::npos ? -a : a;
}

// The next n lunar occultations of a star after a date ("1.7.2024"), as
// swetest lists them; empty when swetest does not know the star or is not
// there.
inline std::vector<Prediction> SwetestOccultations(const std::string& star,
                                                   const std::string& from, int n) {
  const std::string cmd = "swetest -occult -pf -xf" + star + " -b" + from + " -n" +
                          std::to_string(n) + " -edir" + kEphemerisDir + " 2>/dev/null";
  std::vector<Prediction> out;
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return out;
  std::vector<std::string> lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) lines.push_back(buf);
  pclose(f);
  // "total   14.07.2024\t  03:19:54.0\t...\t2460505.638819" ("total
  // non-central" when the axis misses the Earth), then the contact times
  // with "dt=69.0" (seconds), then "\t-106°54'\t  44°16'..." (the place
  // where it is central, or the place of greatest occultation).
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].rfind("total", 0) != 0 && lines[i].rfind("partial", 0) != 0) continue;
    const size_t dt = lines[i + 1].find("dt=");
    if (dt == std::string::npos) continue;
    Prediction p;
    p.jdUt = std::atof(lines[i].c_str() + lines[i].find_last_of('\t') + 1);
    p.jdTT = p.jdUt + std::atof(lines[i + 1].c_str() + dt + 3) / 86400;
    std::istringstream place(lines[i + 2]);
    std::string lon, lat;
    place >> lon >> lat;
    p.lon = SwetestAngle(lon);
    p.lat = SwetestAngle(lat);
    p.central = lines[i].find("non-central") == std::string::npos;
    if (p.jdTT > 0) out.push_back(p);
  }
  return out;
}

inline bool SwetestOccultation(const std::string& star, const std::string& from, Prediction& p) {
  const std::vector<Prediction> all = SwetestOccultations(star, from, 1);
  if (all.empty()) return false;
  p = all.front();
  return true;
}

// Great-circle distance in km between two places (longitude, latitude in
// degrees).
inline double GroundKm(double lon1, double lat1, double lon2, double lat2) {
  const double r = 3.14159265358979323846 / 180;
  const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
  return 6371.0 * std::acos(std::min(1.0, c));
}

// The point of a path file at a time (Julian date, UT), linearly between
// its lines; false when the path does not cover the time.
inline bool PathPointAt(const std::string& file, double jdUt, double& lon, double& lat) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // the header of the path
  double prevJd = 0, prevLon = 0, prevLat = 0;
  while (std::getline(in, line)) {
    int y, mo, d, h, mi, s;
    double lo, la;
    if (std::sscanf(line.c_str(), " %d/%d/%d %d:%d:%d %lf %lf", &y, &mo, &d, &h, &mi, &s, &lo, &la) != 8)
      continue;
    double d1, d2;
    eraCal2jd(y, mo, d, &d1, &d2);
    const double jd = d1 + d2 + (h + mi / 60.0 + s / 3600.0) / 24;
    if (prevJd > 0 && prevJd <= jdUt && jdUt <= jd) {
      const double f = (jdUt - prevJd) / (jd - prevJd);
      lon = prevLon + f * (lo - prevLon);
      lat = prevLat + f * (la - prevLat);
      return true;
    }
    prevJd = jd;
    prevLon = lo;
    prevLat = la;
  }
  return false;
}

}  // namespace swetest
