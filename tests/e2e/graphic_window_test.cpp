// The graphic window of arven130 on an X server of the test's own: a model-3
// run shown as a sky map and as an orthogonal view of the inner planets
// beside the terminal. The terminal shows the graphic menu without the
// area's empty cells in front of it; Spacebar advances a day; the picture
// key (and a click on its menu line) saves numbered pictures; the window on
// the screen shows exactly the saved picture; and every body sits at the
// pixel of the direction or position the text listing gives for it.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "output/graphic_coord.h"
#include "platform/graphic_window.h"
#include "platform/picture_files.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;
using e2e::VirtualDisplay;

constexpr double kPi = 3.14159265358979323846;
constexpr double kAu = 149.5978707;

struct Picture {
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  platform::Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    return px[static_cast<size_t>(y) * w + x];
  }
};

bool WaitForFile(const TerminalSession& s, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!s.FileExists(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return s.FileExists(name);
}

Picture ReadSaved(const TerminalSession& s, const std::string& name) {
  Picture p;
  EXPECT_TRUE(platform::ReadPicture(s.Folder() + "/" + name, p.w, p.h, p.px)) << name;
  std::error_code ec;
  std::filesystem::copy_file(s.Folder() + "/" + name,
                             std::filesystem::path(SUITE_HOME).parent_path() / ("e2e_graphic_" + name),
                             std::filesystem::copy_options::overwrite_existing, ec);
  return p;
}

// Finds the picture on the screen: true when the screenshot holds it
// pixel for pixel somewhere.
bool PictureOnScreen(const VirtualDisplay& display, const Picture& pic, const std::string& shot) {
  size_t first = 0;
  while (first < pic.px.size() && pic.px[first] == 0) ++first;
  if (first == pic.px.size()) return false;
  const int fx = static_cast<int>(first % pic.w), fy = static_cast<int>(first / pic.w);
  for (int attempt = 0; attempt < 50; ++attempt) {
    Picture screen;
    if (display.Screenshot(shot) && platform::ReadPicture(shot, screen.w, screen.h, screen.px)) {
      for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x) {
          if (screen.At(x, y) != pic.px[first]) continue;
          const int ox = x - fx, oy = y - fy;
          if (ox < 0 || oy < 0 || ox + pic.w > screen.w || oy + pic.h > screen.h) continue;
          bool same = true;
          for (int py = 0; py < pic.h && same; ++py)
            for (int px = 0; px < pic.w && same; ++px) same = screen.At(ox + px, oy + py) == pic.At(px, py);
          if (same) return true;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The rows of the text listing: body name and its first three numbers
// (right ascension h m s and declination sign d m s, or x y z in AU).
std::map<std::string, Vec3> SkyDirections(const std::string& screen) {
  std::map<std::string, Vec3> out;
  const std::regex row(R"(^([A-Z]+) +(\d+) +(\d+) +([\d.]+) +([+-]) *(\d+) +(\d+) +([\d.]+))");
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const double ra = (std::stod(m[2]) + std::stod(m[3]) / 60 + std::stod(m[4]) / 3600) * 15 * kPi / 180;
    double dec = (std::stod(m[6]) + std::stod(m[7]) / 60 + std::stod(m[8]) / 3600) * kPi / 180;
    if (m[5] == "-") dec = -dec;
    out[m[1]] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  }
  return out;
}

std::map<std::string, Vec3> Positions(const std::string& screen) {
  std::map<std::string, Vec3> out;
  const std::regex row(R"(^([A-Z]+) +(-?[\d.]+) +(-?[\d.]+) +(-?[\d.]+))");
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) out[m[1]] = {std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
  }
  return out;
}

// True when the pixel and its four neighbours have one colour, not black:
// a body drawn smaller than two pixels.
bool Cross(const Picture& p, int x, int y) {
  const platform::Rgb c = p.At(x, y);
  return c > 0 && p.At(x - 1, y) == c && p.At(x + 1, y) == c && p.At(x, y - 1) == c && p.At(x, y + 1) == c;
}

int RowWith(const TerminalSession& s, const std::string& text) {
  for (int r = 1; r <= 50; ++r)
    if (s.Row(r).find(text) != std::string::npos) return r;
  return 0;
}

TEST(GraphicWindow, SkyMapAndOrthogonalViewOfAModel3Run) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(e2e::Arven130Built());
  VirtualDisplay display(1280, 1024);
  ASSERT_TRUE(display.Started());
  SessionOptions o = e2e::Arven130Options();
  o.columns = 120;
  o.rows = 50;
  o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"DISPLAY", display.Name()},
           {"SUITE_NO_WINDOW", "0"}};
  TerminalSession s({e2e::Arven130Program()}, o);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Press a Key to select Option"));
  // The shipped configuration lists geocentric apparent places.
  ASSERT_TRUE(s.WaitFor("Geocentric"));
  const std::map<std::string, Vec3> sky = SkyDirections(s.Screen());
  ASSERT_EQ(sky.size(), 10u) << s.Screen();  // all but the Earth

  // The sky map: the menu column first in the terminal, the status line
  // beside it.
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  EXPECT_EQ(s.Row(1).substr(0, 23), " Key    Action   Status");
  EXPECT_EQ(s.Row(2).substr(0, 23), "  W   Gr. Window   On  ");
  EXPECT_NE(RowWith(s, "TT:   2021/02/12-00:00:00.00 Fri Step:   1.00 d  V:  180.00"), 0);
  s.Type("I");
  ASSERT_TRUE(WaitForFile(s, "ARVEN000.BMP"));
  ASSERT_TRUE(s.WaitFor(" I   Save Image     1"));
  const Picture map = ReadSaved(s, "ARVEN000.BMP");
  EXPECT_TRUE(PictureOnScreen(display, map, s.Folder() + "/screen.bmp"))
      << "the window does not show the saved picture";

  // Each body at the pixel of its listed direction: a whole-sky map about
  // right ascension 0.
  platform::Graphics().canvas().Resize(map.w, map.h, 0);
  GraphicState g;
  g.FieldHalfHeight = kPi / 2;
  g.FieldHalfWidth = kPi;
  OptionFlags opt;
  for (const auto& [name, d] : sky) {
    int32_t w, h, col, row;
    SkyToPixel(g, opt, w, h, col, row, {1, 0, 0}, d);
    EXPECT_GT(map.At(col, row), 0) << name << " not at " << col << "," << row;
    // Whole crosses where no nearer body's name is drawn over them.
    if (name == "MARS" || name == "NEPTUNE" || name == "MOON") {
      EXPECT_TRUE(Cross(map, col, row)) << name << " at " << col << "," << row;
    }
  }

  // Spacebar: the next day.
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("TT:   2021/02/13-00:00:00.00 Sat"));

  // Back to the text screen; heliocentric rectangular coordinates; the
  // orthogonal view 1600 Gm high about the Sun.
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  s.Type("H");
  ASSERT_TRUE(s.WaitFor("Heliocentric"));
  s.Type("O");
  ASSERT_TRUE(s.WaitFor("X (AU)"));
  const std::map<std::string, Vec3> xyz = Positions(s.Screen());
  ASSERT_TRUE(xyz.count("VENUS") && xyz.count("MARS")) << s.Screen();
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Q   SpaceOvrlap"));
  ASSERT_TRUE(s.WaitFor("V:   10.70 AU"));
  // A click on the picture line in the terminal saves the next picture.
  const int row = RowWith(s, " I   Save Image     1");
  ASSERT_GT(row, 0);
  s.Click(5, row);
  ASSERT_TRUE(WaitForFile(s, "ARVEN001.BMP"));
  const Picture view = ReadSaved(s, "ARVEN001.BMP");
  EXPECT_TRUE(PictureOnScreen(display, view, s.Folder() + "/screen.bmp"));
  const double scale = view.h / 1600.0;  // pixels per Gm
  EXPECT_GT(view.At(view.w / 2, view.h / 2), 0) << "the Sun at the centre";
  for (const char* name : {"MERCURY", "VENUS", "EARTH", "MARS", "JUPITER"}) {
    const Vec3 p = xyz.at(name);
    const int x = static_cast<int>(std::lround(view.w / 2 + p[0] * kAu * scale));
    const int y = static_cast<int>(std::lround(view.h / 2 - p[1] * kAu * scale));
    EXPECT_GT(view.At(x, y), 0) << name << " not at " << x << "," << y;
  }
  for (const char* name : {"VENUS", "MARS"}) {
    const Vec3 p = xyz.at(name);
    EXPECT_TRUE(Cross(view, static_cast<int>(std::lround(view.w / 2 + p[0] * kAu * scale)),
                      static_cast<int>(std::lround(view.h / 2 - p[1] * kAu * scale))))
        << name;
  }

  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(20));
}

}  // namespace
