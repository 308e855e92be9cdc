// Lunar occultations of the star library's stars found by a run, as a user
// types it in a real terminal: the stars to magnitude 3 at the prompt, the
// DE405 model set from 2024 July 1, Y with the Moon-stars search up to
// August 1; the events file against swetest's predictions for the bright
// stars near the ecliptic, and the path of the occultation of Spica drawn by
// the path-map program that the run offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <sstream>
#include <thread>

#include "groundmap/path_config.h"
#include "groundmap/path_map_layout.h"
#include "platform/picture_files.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"
#include "tests/swetest_occultation.h"

namespace {

using e2e::TerminalSession;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

// One event of "MINDIST.DAT": the star's library number, the time (days
// from J2000.0, TT), the star's magnitude and the label after "MOON".
struct StarEvent {
  long record = 0;
  double t = 0, magnitude = 0;
  std::string label;
};

std::vector<StarEvent> ReadEvents(const std::string& path) {
  std::vector<StarEvent> out;
  for (const std::string& l : swetest::LinesOf(path)) {
    const auto f = Fields(l);
    const size_t moon = l.find("MOON");
    if (f.size() < 19 || f[0] != "-10" || moon == std::string::npos) continue;
    StarEvent e;
    e.record = std::atol(f[1].c_str());
    e.t = std::atof(f[4].c_str());
    e.magnitude = std::atof(f[15].c_str());
    e.label = l.substr(moon + 4);
    out.push_back(e);
  }
  return out;
}

// Stars brighter than magnitude 3 within reach of the Moon (swetest's
// names); the library names them the same.
const char* const kEclipticStars[] = {"Alcyone", "Elnath",   "Aldebaran", "Regulus",
                                      "Spica",   "Antares",  "Pollux",    "Nunki",
                                      "Dschubba", "Acrab",   "Zubenelgenubi", "Alhena"};

constexpr double kRunEndJd = 2460523.5;    // the final date, 2024 August 1

TEST(StarOccultationRun, MoonStarsSearchOverAMonthAgainstSwetestAndItsPathMap) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s, "3"));
  ASSERT_TRUE(e2e::StartModelRun(s, "8", "2024.0701/L", "Spacebar for Next Step"));
  if (s.Screen().find("DE406S") == std::string::npos) GTEST_SKIP() << "no DE405 set built";

  // Y, X: the Moon and the loaded stars, within 1 degree, to August 1.
  ASSERT_TRUE(e2e::SearchUpTo(s, "X", "", "1", "2024.0801"));
  const std::vector<StarEvent> events = ReadEvents(s.Folder() + "/MINDIST.DAT");
  ASSERT_GE(events.size(), 4u) << s.ReadFile("MINDIST.DAT");
  for (const StarEvent& e : events) EXPECT_LE(e.magnitude, 3.0) << e.label;

  // Every occultation swetest predicts for the month is listed, at the time
  // of the greatest occultation.
  int predicted = 0;
  for (const char* star : kEclipticStars) {
    for (const swetest::Prediction& p : swetest::SwetestOccultations(star, "30.6.2024", 3)) {
      if (p.jdTT >= kRunEndJd) continue;
      ++predicted;
      const StarEvent* found = nullptr;
      for (const StarEvent& e : events)
        if (e.label.find(star) != std::string::npos && std::abs(e.t + 2451545.0 - p.jdTT) < 0.5)
          found = &e;
      ASSERT_NE(found, nullptr) << star << " at JD " << p.jdTT << " (TT) is not listed";
      const double dt = (found->t + 2451545.0 - p.jdTT) * 86400;
      std::printf("%-8s JD %.5f TT: %+.1f s from swetest%s\n", star, p.jdTT, dt,
                  p.central ? "" : " (not central)");
      EXPECT_NEAR(dt, 0, 60) << star;
    }
  }
  EXPECT_GE(predicted, 4) << "Alcyone, Elnath, Spica and Antares at least";

  // Spica on July 14 in detail: the time, and the central line at swetest's
  // time against swetest's central place.
  swetest::Prediction spica;
  ASSERT_TRUE(swetest::SwetestOccultation("Spica", "1.7.2024", spica));
  const StarEvent* e = nullptr;
  for (const StarEvent& x : events)
    if (x.label.find("Spica") != std::string::npos) e = &x;
  ASSERT_NE(e, nullptr);
  const std::string pathFile = "MOON" + std::to_string(e->record) + ".OCC";
  double lon = 0, lat = 0;
  ASSERT_TRUE(swetest::PathPointAt(s.Folder() + "/" + pathFile, spica.jdUt, lon, lat)) << pathFile;
  const double km = swetest::GroundKm(lon, lat, spica.lon, spica.lat);
  const double dt = (e->t + 2451545.0 - spica.jdTT) * 86400;
  std::printf("Spica 2024-07-14: %+.1f s from swetest's greatest occultation; the central line "
              "at its time %.1f km from its central place (%.2f, %.2f)\n",
              dt, km, spica.lon, spica.lat);
  EXPECT_NEAR(dt, 0, 5);
  EXPECT_LT(km, 15);

  // The events are listed; then the path map is offered and drawn.
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Display Paths (Y or N) ?")) << s.Screen();
  s.Type("y");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? ", 20)) << s.Screen();
  std::vector<std::string> paths;
  for (std::string f : s.Files()) {
    std::transform(f.begin(), f.end(), f.begin(), ::toupper);
    if (f.size() > 4 && f.substr(f.size() - 4) == ".OCC") paths.push_back(f);
  }
  std::sort(paths.begin(), paths.end());
  const auto at = std::find(paths.begin(), paths.end(), pathFile);
  ASSERT_NE(at, paths.end());
  ASSERT_TRUE(e2e::DrawPathMapFromTheList(s, static_cast<int>(at - paths.begin())));

  // The picture: Spica's path points lie on the track's red and black
  // footprints; a place off the track shows the map.
  int w, h;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture(s.Folder() + "/PATHMAP.BMP", w, h, px));
  std::printf("PATHMAP.BMP: %d x %d\n", w, h);
  std::vector<PathPoint> drawn;
  std::vector<std::pair<double, double>> points;
  for (const std::string& l : swetest::LinesOf(s.Folder() + "/" + pathFile)) {
    const auto f = Fields(l);
    if (f.size() < 10 || f[0].size() != 10 || f[0][4] != '/') continue;
    PathPoint p;
    p.Longitude = 180 + std::stod(f[2]);
    p.Colatitude = 90 - std::stod(f[3]);
    drawn.push_back(p);
    points.emplace_back(std::stod(f[2]), std::stod(f[3]));
  }
  ASSERT_GT(drawn.size(), 10u);
  const PathConfig cfg = ReadPathConfig(std::string(SUITE_HOME) + "/CFG/QUILMAR4.CFG");
  const PathMapLayout m =
      LayOutPathMap(drawn, cfg, BigMapPresent(std::string(SUITE_HOME) + "/IMG/WMAPBIG.RLE"));
  auto trackPixels = [&](double lonDeg, double latDeg) {
    int32_t x, y;
    PathMapPixel(m, w, h, 180 + lonDeg, 90 - latDeg, x, y);
    int k = 0;
    for (int j = y - 4; j <= y + 4; ++j)
      for (int i = x - 4; i <= x + 4; ++i)
        if (i >= 0 && j >= 0 && i < w && j < h) {
          const platform::Rgb c = px[static_cast<size_t>(j) * w + i];
          k += c == 0 || c == 255;
        }
    return k;
  };
  const auto [midLon, midLat] = points[points.size() / 2];
  EXPECT_GT(trackPixels(midLon, midLat), 20) << midLon << " " << midLat;
  EXPECT_GT(trackPixels(spica.lon, spica.lat), 20);
  // Over Baffin Island, between the graticule's lines: the map alone.
  EXPECT_LT(trackPixels(-87, 67), 10);
  std::printf("track pixels (of 81) at the middle point %d, at swetest's central place %d, "
              "off the track %d\n",
              trackPixels(midLon, midLat), trackPixels(spica.lon, spica.lat), trackPixels(-87, 67));

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(30));
  std::error_code ec;
  std::filesystem::copy_file(s.Folder() + "/PATHMAP.BMP", std::string(SUITE_HOME) + "/../e2e_spica_PATHMAP.BMP",
                             std::filesystem::copy_options::overwrite_existing, ec);
}

}  // namespace
