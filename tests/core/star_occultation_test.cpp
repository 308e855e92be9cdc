// Lunar occultations of the library's stars found by a run: the star
// library loaded as at start-up, a DE405 model run, a Moon-stars search set
// up in its dialog, and the jump over a month that runs it. The events and
// their ground paths are checked against swetest.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/program_road.h"
#include "core/search_dialogs.h"
#include "core/star_handover.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "tests/core/program_fixture.h"

namespace {

constexpr const char* kEphemerisDir = "/usr/share/libswe/ephe";

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// swetest's global circumstances of the next lunar occultation of a star
// after a date: the time of the greatest occultation (Julian date, TT) and
// the place where it is then central (degrees, east and north positive).
struct Prediction {
  double jdUt = 0, jdTT = 0, lon = 0, lat = 0;
};

// "-106°54'" as degrees.
double SwetestAngle(const std::string& text) {
  int d = 0, m = 0;
  std::sscanf(text.c_str(), "%d", &d);
  const size_t q = text.find("\xC2\xB0");
  if (q != std::string::npos) std::sscanf(text.c_str() + q + 2, "%d", &m);
  const double a = std::abs(d) + m / 60.0;
  return text.find('-') != std::string::npos ? -a : a;
}

bool SwetestOccultation(const std::string& star, const std::string& from, Prediction& p) {
  const std::string cmd = "swetest -occult -pf -xf" + star + " -b" + from + " -n1 -edir" +
                          kEphemerisDir + " 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return false;
  std::vector<std::string> lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) lines.push_back(buf);
  pclose(f);
  // "total   14.07.2024\t  03:19:54.0\t...\t2460505.638819", then the
  // contact times with "dt=69.0" (seconds), then "\t-106°54'\t  44°16'...".
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i].rfind("total", 0) != 0) continue;
    const size_t dt = lines[i + 1].find("dt=");
    if (dt == std::string::npos) return false;
    p.jdUt = std::atof(lines[i].c_str() + lines[i].find_last_of('\t') + 1);
    p.jdTT = p.jdUt + std::atof(lines[i + 1].c_str() + dt + 3) / 86400;
    std::istringstream place(lines[i + 2]);
    std::string lon, lat;
    place >> lon >> lat;
    p.lon = SwetestAngle(lon);
    p.lat = SwetestAngle(lat);
    return p.jdTT > 0;
  }
  return false;
}

// Great-circle distance in km between two places (degrees).
double GroundKm(double lon1, double lat1, double lon2, double lat2) {
  const double r = 3.14159265358979323846 / 180;
  const double c = std::sin(lat1 * r) * std::sin(lat2 * r) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon1 - lon2) * r);
  return 6371.0 * std::acos(std::min(1.0, c));
}

// The point of a path file at a time (Julian date, UT), linearly between
// its lines; false when the path does not cover the time.
bool PathPointAt(const std::string& file, double jdUt, double& lon, double& lat) {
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

TEST(StarOccultations, MoonStarsSearchOverAMonthFindsTheOccultationsOfTheLibraryStars) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  if (!ProgramOnHome::HomeHas("PL406S.BIN"))
    GTEST_SKIP() << "the DE405 planetary set or the star library is not built";

  ProgramOnHome p;
  MainProgram* m = p.m.get();
  platform::Console* c = p.c.get();
  platform::HeadlessBackend* be = p.be;
  p.LoadDefaultStars();
  ASSERT_GT(m->Stars.StarCount, 10000);

  // Model 8 (DE405, Sun, planets and Moon) on its record of 2024 July 1,
  // geocentric.
  m->Options.Geocentric = -1;
  p.StartOnRecord(8, "2024.0701");

  // Y, X: the Moon-stars search, geocentric separations up to 1 degree
  // (the search adds the Moon's radius), confirmed over earlier results.
  OptionMenuDialogs dialogs;
  AddSearchDialogs(*m, dialogs);
  be->Type("YX1\ry");
  TextToggles(*m, dialogs);
  ASSERT_NE(m->Options.SearchSkyEvents, 0);
  ASSERT_NE(m->Options.MoonEvents, 0);

  // The jump over the month runs the search; at its end the event list is
  // shown and the path maps offered. Keys only when the screen asks for
  // them (the jump's progress display reads the keyboard too).
  c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    if (be->Pending() > 0) return;
    const std::string screen = c->ScreenText();
    if (screen.find("Press a key to continue, Esc to terminate output") != std::string::npos)
      out.push_back(platform::InputEvent::Key("\x1B"));
    else if (screen.find("Display Paths (Y or N) ?") != std::string::npos)
      out.push_back(platform::InputEvent::Key("n"));
  });
  m->JumpSpan = 31;
  m->ReJump = -1;
  RunSetup(*m);
  EXPECT_EQ(m->Options.SearchSkyEvents, 0);  // the search ends with the jump
  EXPECT_TRUE(m->Stars.IndexBuilt);          // and the index is made again

  const auto events = LinesOf("MINDIST.DAT");
  ASSERT_GE(events.size(), 3u);
  EXPECT_NE(events[0].find("within  1.103"), std::string::npos) << events[0];
  for (size_t k = 2; k < events.size(); ++k) {
    const std::string& e = events[k];
    EXPECT_LE(std::atof(e.substr(54, 10).c_str()), 1.103) << e;  // geocentric separation
    EXPECT_NE(e.find("MOON"), std::string::npos) << e;
  }

  // Spica on July 14 and Antares on July 17 against swetest: the time of
  // the greatest occultation and the place where it is central.
  for (const char* name : {"Spica", "Antares"}) {
    std::string line;
    for (const auto& l : events)
      if (l.find(std::string(" ") + name) != std::string::npos) line = l;
    ASSERT_FALSE(line.empty()) << "no occultation of " << name << " listed";
    Prediction pr;
    ASSERT_TRUE(SwetestOccultation(name, "1.7.2024", pr)) << name;
    const double jdTT = 2451545.0 + std::atof(line.substr(38, 16).c_str());
    EXPECT_NEAR((jdTT - pr.jdTT) * 86400, 0, 5) << line;  // seconds
    const std::string path = "MOON" + std::to_string(std::atoi(line.substr(7, 8).c_str())) + ".OCC";
    double lon = 0, lat = 0;
    ASSERT_TRUE(PathPointAt(path, pr.jdUt, lon, lat)) << path;
    EXPECT_LT(GroundKm(lon, lat, pr.lon, pr.lat), 15) << name << ": " << lon << " " << lat;
  }
}

}  // namespace
