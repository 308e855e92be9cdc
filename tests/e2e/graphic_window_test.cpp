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
#include "tests/e2e/graphic_e2e.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;
using e2e::VirtualDisplay;

using e2e::Picture;
using e2e::kAu;
using e2e::kPi;

TEST(GraphicWindow, SkyMapAndOrthogonalViewOfAModel3Run) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(e2e::Arven130Built());
  VirtualDisplay display(1280, 1024);
  ASSERT_TRUE(display.Started());
  TerminalSession s({e2e::Arven130Program()}, e2e::GraphicWindowOptions(display));
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Press a Key to select Option"));
  // The shipped configuration lists geocentric apparent places.
  ASSERT_TRUE(s.WaitFor("Geocentric"));
  const std::map<std::string, Vec3> sky = e2e::SkyDirections(s.Screen());
  ASSERT_EQ(sky.size(), 10u) << s.Screen();  // all but the Earth

  // The sky map: the menu column first in the terminal, the status line
  // beside it.
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Esc  Text Output"));
  EXPECT_EQ(s.Row(1).substr(0, 23), " Key    Action   Status");
  EXPECT_EQ(s.Row(2).substr(0, 23), "  W   Gr. Window   On  ");
  // The whole sky across 720 pixels: 2 pixels per degree, so 216 degrees
  // up in 432 pixels.
  EXPECT_NE(e2e::RowWith(s, "TT:   2021/02/12-00:00:00.00 Fri Step:   1.00 d  V:  216.00"), 0);
  s.Type("I");
  ASSERT_TRUE(e2e::WaitForFile(s, "ARVEN000.BMP"));
  ASSERT_TRUE(s.WaitFor(" I   Save Image     1"));
  const Picture map = e2e::ReadSaved(s, "ARVEN000.BMP");
  EXPECT_TRUE(e2e::PictureOnScreen(display, map, s.Folder() + "/screen.bmp"))
      << "the window does not show the saved picture";

  // Each body at the pixel of its listed direction: a whole-sky map about
  // right ascension 0, as many pixels per degree up as across.
  platform::Graphics().canvas().Resize(map.w, map.h, 0);
  GraphicState g;
  g.FieldHalfWidth = kPi;
  g.FieldHalfHeight = kPi * map.h / map.w;
  OptionFlags opt;
  for (const auto& [name, d] : sky) {
    int32_t w, h, col, row;
    SkyToPixel(g, opt, w, h, col, row, {1, 0, 0}, d);
    EXPECT_GT(map.At(col, row), 0) << name << " not at " << col << "," << row;
    // Whole crosses where no nearer body's name is drawn over them.
    if (name == "MARS" || name == "NEPTUNE" || name == "MOON") {
      EXPECT_TRUE(e2e::Cross(map, col, row)) << name << " at " << col << "," << row;
    }
  }

  // Spacebar: the next day.
  s.Press("Space");
  ASSERT_TRUE(s.WaitFor("TT:   2021/02/13-00:00:00.00 Sat"));

  // Back to the text screen; heliocentric rectangular coordinates; the
  // orthogonal view 1600 Gm high about the Sun.
  std::map<std::string, Vec3> xyz;
  ASSERT_TRUE(e2e::HeliocentricPositions(s, xyz));
  ASSERT_TRUE(xyz.count("VENUS") && xyz.count("MARS")) << s.Screen();
  s.Type("W");
  ASSERT_TRUE(s.WaitFor(" Q   SpaceOvrlap"));
  ASSERT_TRUE(s.WaitFor("V:   10.70 AU"));
  // A click on the picture line in the terminal saves the next picture.
  const int row = e2e::RowWith(s, " I   Save Image     1");
  ASSERT_GT(row, 0);
  s.Click(5, row);
  ASSERT_TRUE(e2e::WaitForFile(s, "ARVEN001.BMP"));
  const Picture view = e2e::ReadSaved(s, "ARVEN001.BMP");
  EXPECT_TRUE(e2e::PictureOnScreen(display, view, s.Folder() + "/screen.bmp"));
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
    EXPECT_TRUE(e2e::Cross(view, static_cast<int>(std::lround(view.w / 2 + p[0] * kAu * scale)),
                      static_cast<int>(std::lround(view.h / 2 - p[1] * kAu * scale))))
        << name;
  }

  e2e::QuitFromGraphicMenu(s);
}

}  // namespace
