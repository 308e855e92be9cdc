// The graphic window of arven130 on an X server of the test's own, looked at
// as a user would: the sky map and the orthogonal view are to scale in a
// window beside the terminal and in full screen (two bodies a known angle,
// or a known distance, apart are as many pixels apart across and up as one
// scale says); full screen covers the display and leaves the lines under
// the menu whole in the terminal; a help box lies where the terminal shows
// it, beside the menu; and the clock lock's UT is the computer's UT.

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/graphic_coord.h"
#include "platform/graphic_window.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/graphic_e2e.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::kAu;
using e2e::kPi;
using e2e::Picture;
using e2e::SessionOptions;
using e2e::TerminalSession;
using e2e::VirtualDisplay;

constexpr int kScreenW = 1280, kScreenH = 1024;

struct Pixel {
  double x = 0, y = 0;
};

// The centre of the body mark (a pixel and its four neighbours in one
// colour) nearest to where the body should be, within 25 pixels; false when
// there is none.
bool FindMark(const Picture& p, Pixel expected, Pixel& found) {
  double best = 25;
  bool any = false;
  const int x0 = static_cast<int>(expected.x), y0 = static_cast<int>(expected.y);
  for (int y = y0 - 25; y <= y0 + 25; ++y)
    for (int x = x0 - 25; x <= x0 + 25; ++x) {
      if (!e2e::Cross(p, x, y)) continue;
      const double d = std::hypot(x - expected.x, y - expected.y);
      if (d < best) {
        best = d;
        found = {static_cast<double>(x), static_cast<double>(y)};
        any = true;
      }
    }
  return any;
}

// Pairs of bodies found in the picture at the places `place` gives (pixels
// of one scale, the same across and up): each pair is as far apart across
// and up as those places say, within a pixel.
void ExpectToScale(const Picture& p, const std::map<std::string, Pixel>& place,
                   const std::vector<std::pair<std::string, std::string>>& pairs,
                   const std::string& what) {
  for (const auto& [a, b] : pairs) {
    Pixel fa, fb;
    ASSERT_TRUE(FindMark(p, place.at(a), fa)) << what << ": " << a;
    ASSERT_TRUE(FindMark(p, place.at(b), fb)) << what << ": " << b;
    const double across = place.at(b).x - place.at(a).x, up = place.at(b).y - place.at(a).y;
    EXPECT_NEAR(fb.x - fa.x, across, 1.0) << what << ": " << a << " to " << b << " across";
    EXPECT_NEAR(fb.y - fa.y, up, 1.0) << what << ": " << a << " to " << b << " up";
    EXPECT_GT(std::fabs(up), 20) << "a pair far enough apart up to tell the scales";
  }
}

// The pixel of each listed sky direction in a whole-sky map of w x h pixels
// about right ascension 0: 360 degrees across the width, the same pixels
// per degree up.
std::map<std::string, Pixel> SkyPlaces(const std::map<std::string, Vec3>& sky, int w, int h) {
  std::map<std::string, Pixel> out;
  const double perRadian = w / (2 * kPi);
  for (const auto& [name, d] : sky) {
    const double ra = std::atan2(d[1], d[0]), dec = std::asin(d[2]);
    out[name] = {w / 2.0 - ra * perRadian, h / 2.0 - dec * perRadian};
  }
  return out;
}

// The rows of a screen.
std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Saves the next picture with I and reads it.
Picture Save(TerminalSession& s, const std::string& name) {
  s.Type("I");
  EXPECT_TRUE(e2e::WaitForFile(s, name)) << name;
  return e2e::ReadSaved(s, name);
}

// Full screen: the window at the screen's top left corner, the display's
// size; the terminal still shows the lines under the menu from their first
// column.
void ExpectFullScreen(TerminalSession& s, const VirtualDisplay& display, const std::string& name,
                      Picture& p) {
  s.Type("F");
  ASSERT_TRUE(s.WaitFor(" Prec. Nut. Aber. LTime"));
  int left = -1, top = -1;
  p = e2e::SaveAndFind(s, display, name, left, top);
  EXPECT_EQ(p.w, kScreenW);
  EXPECT_EQ(p.h, kScreenH);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  const std::string screen = s.Screen();
  bool whole = false;
  for (const std::string& row : Rows(screen)) whole = whole || row.rfind(" Prec. Nut. Aber. LTime", 0) == 0;
  EXPECT_TRUE(whole) << screen;
  s.Type("F");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
}

TEST(GraphicScale, MapsToScaleFullScreenOverTheDisplayHelpBesideTheMenuClockInUt) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(e2e::Arven130Built());
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  SessionOptions o = e2e::GraphicWindowOptions(display);
  o.env.push_back({"TZ", "UTC"});  // the computer's clock read as UT
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Press a Key to select Option"));
  ASSERT_TRUE(s.WaitFor("Geocentric"));
  const std::map<std::string, Vec3> sky = e2e::SkyDirections(s.Screen());
  ASSERT_EQ(sky.size(), 10u) << s.Screen();
  // Mars and Neptune lie 38 degrees apart across and 25 up; the Moon 12
  // degrees south of Neptune.
  const std::vector<std::pair<std::string, std::string>> skyPairs = {{"MARS", "NEPTUNE"},
                                                                     {"MARS", "MOON"}};

  // The sky map without the bodies' names (which could pass for marks),
  // beside the terminal and in full screen.
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  s.Type("N");
  ASSERT_TRUE(s.WaitFor(" N   Plan. Names  Off"));
  const Picture map = Save(s, "ARVEN000.BMP");
  ExpectToScale(map, SkyPlaces(sky, map.w, map.h), skyPairs, "sky map");
  Picture fullMap;
  ExpectFullScreen(s, display, "ARVEN001.BMP", fullMap);
  ExpectToScale(fullMap, SkyPlaces(sky, fullMap.w, fullMap.h), skyPairs, "full-screen sky map");

  // The help box beside the menu: the menu's columns as they were, the box
  // whole on its rows.
  const std::vector<std::string> withoutBox = Rows(s.Screen());
  s.Type("H");
  ASSERT_TRUE(s.WaitFor("Help message"));
  ASSERT_TRUE(s.WaitFor("Press a key"));
  const std::string withBox = s.Screen();
  const std::vector<std::string> rows = Rows(withBox);
  ASSERT_EQ(rows.size(), withoutBox.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].substr(0, 24), withoutBox[r].substr(0, 24)) << "row " << r + 1 << "\n" << withBox;
    if (rows[r].find("Help message") != std::string::npos) {
      EXPECT_NE(rows[r].find("\u250C"), std::string::npos) << rows[r];
      EXPECT_NE(rows[r].find("\u2510"), std::string::npos) << rows[r];
    }
  }
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));

  // The orthogonal view of the inner planets about the Sun, 1600 Gm high
  // (the field's half-height 800 Gm): as many pixels per Gm across as up.
  std::map<std::string, Vec3> xyz;
  ASSERT_TRUE(e2e::HeliocentricPositions(s, xyz));
  ASSERT_TRUE(xyz.count("VENUS") && xyz.count("MARS") && xyz.count("EARTH")) << s.Screen();
  auto orthoPlaces = [&](const Picture& p) {
    std::map<std::string, Pixel> out;
    const double perGm = p.h / 1600.0;
    for (const auto& [name, v] : xyz)
      out[name] = {p.w / 2.0 + v[0] * kAu * perGm, p.h / 2.0 - v[1] * kAu * perGm};
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> orthoPairs = {{"VENUS", "MARS"},
                                                                       {"EARTH", "MARS"}};
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Q   SpaceOvrlap"));
  ASSERT_TRUE(s.WaitFor(" N   Plan. Names  Off"));
  const Picture view = Save(s, "ARVEN002.BMP");
  ExpectToScale(view, orthoPlaces(view), orthoPairs, "orthogonal view");
  Picture fullView;
  ExpectFullScreen(s, display, "ARVEN003.BMP", fullView);
  ExpectToScale(fullView, orthoPlaces(fullView), orthoPairs, "full-screen orthogonal view");

  // Back to the sky: topocentric, the horizon grid (its clock is UT), and
  // the clock lock on the current time.
  s.Type("O");
  ASSERT_TRUE(s.WaitFor(" O   Orthog.View  Off"));
  s.Type("T");
  ASSERT_TRUE(s.WaitFor(" T   Topocentric  On"));
  for (const char* grid : {"Equ", "Ecl", "HAn", "Hor"}) {
    s.Type("#");
    ASSERT_TRUE(s.WaitFor(std::string(" #   Grid         ") + grid));
  }
  s.Type(":");
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  const std::time_t before = std::time(nullptr);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Step:   5.00 s"));
  const std::string screen = s.Screen();
  const std::time_t after = std::time(nullptr);
  std::string scale;
  double shown = 0;
  ASSERT_TRUE(e2e::StatusClock(screen, scale, shown)) << screen;
  ASSERT_EQ(scale, "UT") << screen;
  const std::time_t ut = static_cast<std::time_t>(std::floor(shown));
  // The run starts at the whole second of the Enter and steps 5 s as the
  // computer's clock passes each step.
  EXPECT_GE(ut, before - 1) << screen;
  EXPECT_LE(ut, after + 6) << "UT " << ut - after << " s ahead of the clock\n" << screen;
  s.Type(":");
  ASSERT_TRUE(s.WaitFor(" :   Clock Lock   Off"));

  e2e::QuitFromGraphicMenu(s);
}

}  // namespace
