// The graphic menu of arven130 in a real terminal beside its window on an X
// server of the test's own, used as a user would: a click on a planet in
// the window opens its panel with the values of the text listing, and a
// right click makes the view follow it; the orthogonal view saved as a
// picture; three frames recorded in order; the observer's site set with a
// right click on the world map and used by the next topocentric listing;
// and the help page of every menu line on a right click.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <regex>

#include "engine/time_scales.h"
#include "output/graphic_coord.h"
#include "platform/graphic_window.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/graphic_e2e.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::kPi;
using e2e::Picture;
using e2e::TerminalSession;
using e2e::VirtualDisplay;

constexpr int kScreenW = 1280, kScreenH = 1024;

// A model-3 run of 2021 February 12 on its geocentric text screen.
::testing::AssertionResult StartRun(TerminalSession& s) {
  if (!e2e::ReachStartMenu(s)) return ::testing::AssertionFailure() << "no start menu";
  if (!e2e::StartModel3Run(s, "Press a Key to select Option"))
    return ::testing::AssertionFailure() << "no run";
  if (!s.WaitFor("Geocentric")) return ::testing::AssertionFailure() << "not geocentric";
  return ::testing::AssertionSuccess();
}

// The same run with the graphic window open.
::testing::AssertionResult OpenWindow(TerminalSession& s) {
  if (auto started = StartRun(s); !started) return started;
  s.Type("W");
  if (!s.WaitFor(" Esc  Text Output")) return ::testing::AssertionFailure() << "no graphic menu";
  return ::testing::AssertionSuccess();
}

// From the text screen's option column to the end of the program.
void QuitFromText(TerminalSession& s) {
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(20));
}


// The listing's row of a body: right ascension (h, m, s), declination (sign,
// d, m, s) and the true distance in AU, as printed.
struct ListedPlace {
  std::string ra[3], sign, dec[3];
  double distance = 0;
};

ListedPlace Listed(const std::string& screen, const std::string& body) {
  ListedPlace p;
  const std::regex row("(^|\\n)" + body +
                       R"( +(\d+) +(\d+) +([\d.]+) +([+-]) *(\d+) +(\d+) +([\d.]+) +([\d.]+))");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(screen, m, row)) << body << "\n" << screen;
  if (m.empty()) return p;
  for (int k = 0; k < 3; ++k) {
    p.ra[k] = m[2 + k];
    p.dec[k] = m[6 + k];
  }
  p.sign = m[5];
  p.distance = std::stod(m[9]);
  return p;
}

// The pixel of a listed place in the whole-sky map about right ascension 0
// (360 degrees across, as many pixels per degree up).
std::pair<int32_t, int32_t> SkyPixel(const Vec3& d, int w, int h) {
  platform::Graphics().canvas().Resize(w, h, 0);
  GraphicState g;
  g.FieldHalfWidth = kPi;
  g.FieldHalfHeight = kPi * h / w;
  OptionFlags opt;
  int32_t W, H, col, row;
  SkyToPixel(g, opt, W, H, col, row, {1, 0, 0}, d);
  return {col, row};
}


class GraphicMenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(e2e::Arven130Built());
  }
};

TEST_F(GraphicMenuRun, AClickOnAPlanetShowsItsListedValuesAndARightClickFollowsIt) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(StartRun(s));
  const std::string listing = s.Screen();
  const ListedPlace mars = Listed(listing, "MARS");
  const Vec3 marsDir = e2e::SkyDirections(listing).at("MARS");
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  int left = 0, top = 0;
  const Picture map = e2e::SaveAndFind(s, display, "ARVEN000.BMP", left, top);
  const auto [x, y] = SkyPixel(marsDir, map.w, map.h);

  // A left click on Mars: its panel beside the window.
  ASSERT_TRUE(display.Click(left + x, top + y, 1));
  ASSERT_TRUE(s.WaitFor("Obj: MARS")) << s.Screen();
  const std::string panel = s.Screen();
  // Right ascension and declination as the listing gives them, to the
  // panel's places (0.01 s and 0.1").
  const double raSeconds = std::stod(mars.ra[2]), decSeconds = std::stod(mars.dec[2]);
  char ra[64], dec[64];
  std::snprintf(ra, sizeof ra, "RA (hms)= %2d %2d %5.2f", std::stoi(mars.ra[0]), std::stoi(mars.ra[1]), raSeconds);
  std::snprintf(dec, sizeof dec, "Dec(\u00B0'\")=%s%2d %2d %4.1f", mars.sign.c_str(), std::stoi(mars.dec[0]),
                std::stoi(mars.dec[1]), decSeconds);
  EXPECT_NE(panel.find(ra), std::string::npos) << ra << "\n" << panel;
  EXPECT_NE(panel.find(dec), std::string::npos) << dec << "\n" << panel;
  // The distance of the light that is seen, within its light-time change of
  // the listing's true distance (Mars recedes at 17 km/s; its light takes
  // 650 s: 11000 km, 7e-5 AU).
  std::smatch m;
  ASSERT_TRUE(std::regex_search(panel, m, std::regex(R"(Rho \(AU\)= +([\d.]+))"))) << panel;
  EXPECT_NEAR(std::stod(m[1]), mars.distance, 1e-4) << panel;
  EXPECT_NE(panel.find("Phase   ="), std::string::npos);
  s.Press("Space");  // closes the panel
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));

  // A right click on Mars: the view follows it, Mars at the centre.
  ASSERT_TRUE(display.Click(left + x, top + y, 3));
  ASSERT_TRUE(s.WaitFor("Obj: MARS"));
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(" R   Rot. Frame   On"));
  const Picture followed = e2e::SaveAndFind(s, display, "ARVEN001.BMP", left, top);
  EXPECT_TRUE(e2e::Cross(followed, followed.w / 2, followed.h / 2)) << "Mars at the centre";
  // R puts the view back.
  s.Type("R");
  ASSERT_TRUE(s.WaitFor(" R   Rot. Frame   Off"));
  e2e::QuitFromGraphicMenu(s);
}

TEST_F(GraphicMenuRun, OrthogonalViewSavedThenTheTextScreenKeepsIt) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(OpenWindow(s));
  s.Type("O");
  ASSERT_TRUE(s.WaitFor(" Q   SpaceOvrlap"));
  ASSERT_TRUE(s.WaitFor(" O   Orthog.View  On"));
  int left = 0, top = 0;
  const Picture p = e2e::SaveAndFind(s, display, "ARVEN000.BMP", left, top);
  // The Earth, the centre of a geocentric view, at the centre.
  EXPECT_GT(p.At(p.w / 2, p.h / 2), 0);
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  ASSERT_TRUE(s.WaitFor("X (AU)"));
  const std::string text = s.Screen();
  EXPECT_NE(text.find("O   Orthogonal     On"), std::string::npos) << text;
  EXPECT_NE(text.find("W   Graph.Window   Off"), std::string::npos) << text;
  EXPECT_TRUE(s.FileExists("ARVEN000.BMP"));
  EXPECT_FALSE(s.FileExists("ARVEN001.BMP"));
  QuitFromText(s);
}

TEST_F(GraphicMenuRun, ThreeRecordedFramesAreThreeStepsInOrder) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(StartRun(s));
  const Vec3 moon = e2e::SkyDirections(s.Screen()).at("MOON");
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  s.Type("A");
  ASSERT_TRUE(s.WaitFor("to record (0-999)"));
  s.Type("3");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("as # of steps"));
  s.Type("1");
  s.Press("Enter");
  ASSERT_TRUE(e2e::WaitForFile(s, "ARVEN002.BMP"));
  // The recording stops by itself at the third frame, on its epoch.
  ASSERT_TRUE(s.WaitFor("TT:   2021/02/14-00:00:00.00"));
  ASSERT_TRUE(s.WaitFor(" C   Cont.Motion  Off"));
  EXPECT_FALSE(s.FileExists("ARVEN003.BMP"));
  // The Moon moves east, to the left of the map, about 13 degrees a day: the
  // first frame has it at its listed place, each later one 20 to 40 pixels
  // further left on its row.
  std::vector<Picture> frames;
  for (const char* name : {"ARVEN000.BMP", "ARVEN001.BMP", "ARVEN002.BMP"}) frames.push_back(e2e::ReadSaved(s, name));
  auto [x, y] = SkyPixel(moon, frames[0].w, frames[0].h);
  ASSERT_TRUE(e2e::Cross(frames[0], x, y)) << x << "," << y;
  const platform::Rgb colour = frames[0].At(x, y);
  for (size_t k = 1; k < frames.size(); ++k) {
    int found = -1, foundY = 0;
    for (int dy = -15; dy <= 15 && found < 0; ++dy)
      for (int nx = x - 20; nx >= x - 40 && found < 0; --nx)
        if (frames[k].At(nx, y + dy) == colour && e2e::Cross(frames[k], nx, y + dy)) {
          found = nx;
          foundY = y + dy;
        }
    ASSERT_GE(found, 0) << "the Moon in frame " << k;
    x = found;
    y = foundY;
  }
  e2e::QuitFromGraphicMenu(s);
}

TEST_F(GraphicMenuRun, ARightClickOnTheWorldMapSetsTheSiteOfTheNextTopocentricListing) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(OpenWindow(s));
  s.Type("G");
  ASSERT_TRUE(s.WaitFor("Right-Click: Set Location"));
  // The map fills the window at the screen's top right.
  Picture screen;
  int right = -1, bottom = -1, left = kScreenW, top = kScreenH;
  for (int attempt = 0; attempt < 50 && right < 0; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(display.Screenshot(s.Folder() + "/screen.bmp"));
    ASSERT_TRUE(platform::ReadPicture(s.Folder() + "/screen.bmp", screen.w, screen.h, screen.px));
    for (int yy = 0; yy < screen.h; ++yy)
      for (int xx = 0; xx < screen.w; ++xx)
        if (screen.At(xx, yy) != 0) {
          left = std::min(left, xx);
          right = std::max(right, xx);
          top = std::min(top, yy);
          bottom = std::max(bottom, yy);
        }
  }
  ASSERT_GT(right, left);
  std::error_code ec;  // a copy to look at
  std::filesystem::copy_file(s.Folder() + "/screen.bmp",
                             std::filesystem::path(SUITE_HOME).parent_path() / "e2e_world_map.bmp",
                             std::filesystem::copy_options::overwrite_existing, ec);
  const int w = right - left + 1, h = bottom - top + 1;
  // Rome, 41.867 N 12.617 E.
  const double lat = 41.867, lon = 12.617;
  const int px = static_cast<int>(std::lround((lon + 180) / 360 * w));
  const int py = static_cast<int>(std::lround((90 - lat) / 180 * h));
  ASSERT_TRUE(display.Click(left + px, top + py, 3));
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output")) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  s.Type("T");
  ASSERT_TRUE(s.WaitFor("T   Topocentric    On"));
  ASSERT_TRUE(s.WaitFor("Lat ="));
  const std::string text = s.Screen();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(Lat = +([\d.]+)\S* ([NS]) +Lon = +([\d.]+)\S* ([EW]))")))
      << text;
  EXPECT_EQ(m[2], "N");
  EXPECT_EQ(m[4], "E");
  // Within the map's pixel size of the clicked place.
  EXPECT_NEAR(std::stod(m[1]), lat, 180.0 / h) << text;
  EXPECT_NEAR(std::stod(m[3]), lon, 360.0 / w) << text;
  QuitFromText(s);
}

TEST_F(GraphicMenuRun, TheStarKeysShowOrionAroundBetelgeuseFoundByName) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(OpenWindow(s));
  // The stars come on at the same epoch: the run does not move for them.
  ASSERT_TRUE(s.WaitFor("TT:   2021/02/12-00:00:00.00"));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor(" *   Stars m 7.0  On"));
  ASSERT_TRUE(s.WaitFor(" ]   Const.Bound. Off"));
  ASSERT_TRUE(s.WaitFor(" *m"));
  EXPECT_NE(s.Screen().find("TT:   2021/02/12-00:00:00.00"), std::string::npos) << s.Screen();
  // Found by name, then D: the view on the star; a field 20 degrees high.
  s.Type("=");
  ASSERT_TRUE(s.WaitFor("or X for position"));
  s.Type("betelgeuse");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Press D to redirect"));
  s.Type("D");
  ASSERT_TRUE(s.WaitFor(" R   Rot. Frame   On"));
  s.Type("V");
  ASSERT_TRUE(s.WaitFor("Enter Field"));
  s.Type("20");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" V   VisField    1.8x"));
  for (const char* key : {"&", "]", "'", "$"}) s.Type(key);
  ASSERT_TRUE(s.WaitFor(" $   Star Names   On"));
  ASSERT_TRUE(s.WaitFor(" '   Const.Label  On"));
  int left = 0, top = 0;
  const Picture p = e2e::SaveAndFind(s, display, "ARVEN000.BMP", left, top);
  // Betelgeuse at the centre, drawn with its rings; stars all over the field.
  EXPECT_TRUE(e2e::Cross(p, p.w / 2, p.h / 2) || p.At(p.w / 2, p.h / 2) > 0);
  int lit = 0;
  for (platform::Rgb c : p.px) lit += c != 0;
  EXPECT_GT(lit, 2000) << "stars, boundaries and labels";
  // A left click on the star shows its panel.
  ASSERT_TRUE(display.Click(left + p.w / 2, top + p.h / 2, 1));
  ASSERT_TRUE(s.WaitFor("Betelgeuse")) << s.Screen();
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  e2e::QuitFromGraphicMenu(s);
}

// The clock lock (: and Enter, the current date and time) until the
// status line shows a clock in the scale asked for; how far it is ahead
// of the computer's UTC, in seconds.
::testing::AssertionResult ClockLockLead(TerminalSession& s, const std::string& scale, double& lead) {
  s.Type(":");
  if (!s.WaitFor("press ENTER to get to current date & time")) return ::testing::AssertionFailure() << "no date prompt";
  s.Press("Enter");
  if (!s.WaitFor(" :   Clock Lock   On", 60)) return ::testing::AssertionFailure() << "no lock";
  // A few locked steps of 5 s, read against the clock as they come.
  std::string shown;
  double at = 0;
  for (int k = 0; k < 40; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (e2e::StatusClock(s.Screen(), shown, at) && shown == scale && std::fabs(at - now) < 86400) {
      lead = at - now;
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "no " << scale << " clock\n" << s.Screen();
}

// At the run screens' size, 108 x 36, with the picture in its own window:
// the sky map's menu with the stars on goes on in a second column (the
// terminal shows it right of the first), nothing of it is left out, and
// the status line keeps inside the area with every value; the clock lock
// then runs the sky at the computer's UT: TT is ahead of UTC by Delta T
// (the automatic one, while the output is TT), and with Delta T on the
// status line's UT is the clock's. In full screen a smaller terminal keeps
// the lines under the menu in view.
TEST_F(GraphicMenuRun, AtTheRunScreenSizeTheMenuFitsAndTheClockLockKeepsUniversalTime) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  e2e::SessionOptions options = e2e::GraphicWindowOptions(display);
  options.columns = 108;
  options.rows = 36;
  TerminalSession s({e2e::Arven130Program()}, options);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2024.1001", "Press a Key to select Option"));
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor(" *   Stars m 7.0  On"));
  ASSERT_TRUE(s.WaitFor(" *m"));
  const std::string screen = s.Screen();
  for (const char* line : {" K   ClearScreen", " =   Search Obj", " I   Save Image", " A   AutoFrames",
                           " H   Help", "Esc  Text Output", " J   Jump to date"})
    EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
  EXPECT_EQ(screen.find("fits"), std::string::npos) << screen;
  // The status line: the same epoch, its star count whole, nothing after
  // it and nothing of it in the menu's columns.
  const int row = e2e::RowWith(s, "TT:2024/10/01-00:00:00.00");
  ASSERT_GT(row, 0) << screen;
  const std::string status = s.Row(row);
  EXPECT_EQ(status[0], ' ') << status;
  EXPECT_TRUE(std::regex_search(status, std::regex(R"(\*m ?\d+\.\d:\d{3,} *$)"))) << status;

  const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  RunState automatic;
  automatic.DeltaTMode = 1;
  const double deltaT = DeltaT(automatic, (now - 946728000.0) / 86400) * 86400;
  double lead = 0;
  ASSERT_TRUE(ClockLockLead(s, "TT", lead));
  EXPECT_GT(lead, deltaT - 2) << "Delta T " << deltaT;
  EXPECT_LT(lead, deltaT + 7) << "Delta T " << deltaT << " and one step of 5 s";
  // Delta T on (automatic): the status line's UT is the clock's.
  s.Type(":");
  ASSERT_TRUE(s.WaitFor(" :   Clock Lock   Off"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  s.Type("D");
  ASSERT_TRUE(s.WaitFor("Select Mode"));
  s.Type("A");
  ASSERT_TRUE(s.WaitFor("DeltaT ="));
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  ASSERT_TRUE(ClockLockLead(s, "UT", lead));
  EXPECT_GT(lead, -2);
  EXPECT_LT(lead, 7) << "one step of 5 s";
  s.Type(":");
  ASSERT_TRUE(s.WaitFor(" :   Clock Lock   Off"));
  // Full screen, then the terminal made smaller: the switches under the
  // menu still show after K.
  s.Type("F");
  ASSERT_TRUE(s.WaitFor(" Prec. Nut. Aber. LTime"));
  s.Resize(100, 30);
  s.Type("K");
  EXPECT_TRUE(s.WaitFor(" Prec. Nut. Aber. LTime", 3)) << s.Screen();
  e2e::QuitFromGraphicMenu(s);
}

// The graphic menu follows the terminal as the user resizes it, the
// picture in its window beside: from 120 x 40 with the stars on (the
// longest menu) to 80 x 24 and 130 x 24 (the sizes the run is tried at)
// and back. At each size the menu's heading, the correction switches, the
// status line and the text under the picture are whole: the key line, or
// the message of how many rows the menu needs, which that many rows bear
// out; back at 120 x 40 the screen is as it was.
TEST_F(GraphicMenuRun, TheMenuFollowsTheTerminalThroughResizes) {
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  e2e::SessionOptions options = e2e::GraphicWindowOptions(display);
  options.rows = 40;
  TerminalSession s({e2e::Arven130Program()}, options);
  ASSERT_TRUE(OpenWindow(s));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor(" *   Stars m 7.0  On"));
  ASSERT_TRUE(s.WaitFor(" *m"));
  ASSERT_TRUE(e2e::WaitForSettledScreen(s));
  const std::string first = s.Screen();
  const std::string keyLine = "Press a Key to select Option, Spacebar for Next Step";
  const std::regex needs(R"(Not every line of the menu fits:\s*\n.*it needs a terminal of (\d+) rows)");
  // The screen at a size, once it shows `expected` and has settled: its
  // heading, switches and status line whole (its star count the last
  // text of its row); `needed` the rows the message says the menu needs,
  // 0 when it shows the key line.
  auto at = [&](int columns, int rows, const std::string& expected, int& needed) {
    s.Resize(columns, rows);
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    EXPECT_TRUE(s.WaitFor(expected)) << size;
    EXPECT_TRUE(e2e::WaitForSettledScreen(s)) << size;
    const std::string screen = s.Screen();
    EXPECT_EQ(s.Row(1).rfind(" Key    Action   Status", 0), 0u) << size << "\n" << screen;
    EXPECT_EQ(s.Row(rows - 1).rfind(" Prec. Nut. Aber. LTime", 0), 0u) << size << "\n" << screen;
    int status = 0;
    for (int r = 1; r <= rows && status == 0; ++r)
      if (std::regex_search(s.Row(r), std::regex(R"(TT: *2021/02/12-00:00:00)"))) status = r;
    EXPECT_GT(status, 0) << size << "\n" << screen;
    EXPECT_TRUE(std::regex_search(s.Row(status), std::regex(R"(\*m ?\d+\.\d: *\d{3,} *$)")))
        << size << ": " << s.Row(status);
    std::smatch m;
    needed = std::regex_search(screen, m, needs) ? std::stoi(m[1]) : 0;
    if (needed == 0) {
      EXPECT_NE(screen.find(keyLine), std::string::npos) << size << "\n" << screen;
    }
    return screen;
  };
  int needed = 0, shown = 0;
  at(80, 24, "it needs a terminal of", needed);
  ASSERT_GT(needed, 24) << "80 x 24: the message with its rows";
  at(80, needed, keyLine, shown);
  EXPECT_EQ(shown, 0) << "80 x " << needed << " shows every line";
  at(130, 24, "it needs a terminal of", shown);
  EXPECT_EQ(shown, needed) << "130 x 24";
  EXPECT_EQ(at(120, 40, keyLine, shown), first);
  e2e::QuitFromGraphicMenu(s);
}

// The first line of each page of the English help file's source.
std::map<char, std::string> FirstLinesOfTheHelpPages() {
  std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/data/help/HELP3.txt");
  std::map<char, std::string> first;
  char key = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("@@ ", 0) == 0) {
      key = line[3];
    } else if (key != 0) {
      first[key] = line;
      key = 0;
    }
  }
  return first;
}

TEST_F(GraphicMenuRun, ARightClickOnEachMenuLineShowsItsHelpPage) {
  const std::map<char, std::string> pages = FirstLinesOfTheHelpPages();
  ASSERT_EQ(pages.size(), 45u);
  VirtualDisplay display(kScreenW, kScreenH);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(OpenWindow(s));
  int shown = 0;
  for (int row = 2; row <= 45; ++row) {
    // The terminal shows the menu from the column before its lines.
    const std::string line = s.Row(row);
    if (line.size() < 7 || line.substr(0, 2) != "  " || line[2] == ' ' || line.substr(3, 3) != "   ")
      continue;
    const char key = line[2];
    ASSERT_TRUE(pages.count(key)) << line;
    s.Click(4, row, 2);
    ASSERT_TRUE(s.WaitFor("Help message")) << line;
    ASSERT_TRUE(s.WaitFor(pages.at(key))) << line;
    s.Press("Enter");
    for (int k = 0; k < 50 && s.Screen().find("Help message") != std::string::npos; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(s.Screen().find("Help message"), std::string::npos);
    ++shown;
  }
  EXPECT_GE(shown, 30);
  // Nothing changed by the clicks: still the first frame's options.
  EXPECT_NE(s.Screen().find(" O   Orthog.View  Off"), std::string::npos);
  e2e::QuitFromGraphicMenu(s);
}

}  // namespace
