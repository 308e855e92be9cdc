// The run screen of the main program as a user meets it, in a terminal of
// the run screen's full size and in a default 80 x 24 one (where the header
// and the right end of the status block are brought into view with the
// mouse wheel): the colours of shown and hidden bodies, the orbit-distance
// column of the elements screen, the rates and the frame switches after
// views are switched on and off, the first screen of a second run, and
// what a model without a Moon observes from.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

struct Size {
  int columns, rows;
};

std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
  return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
}

class RunScreenTest : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  }
  e2e::SessionOptions Options() const {
    e2e::SessionOptions o = e2e::Arven130Options();
    o.columns = GetParam().columns;
    o.rows = GetParam().rows;
    return o;
  }
  // The title screen, the star prompt's default, the start menu (whose last
  // rows lie below a 24-row terminal).
  static ::testing::AssertionResult ToStartMenu(TerminalSession& s) {
    if (!s.WaitFor("Press a key to continue ... ")) return ::testing::AssertionFailure() << "no title";
    s.Type("x");
    if (!s.WaitFor("Enter Max Magnitude of Stars (")) return ::testing::AssertionFailure() << "no star prompt";
    s.Press("Enter");
    if (!s.WaitFor("Reload Stars")) return ::testing::AssertionFailure() << "no start menu";
    return ::testing::AssertionSuccess();
  }
};

// The terminal row that starts with `name` followed by a blank; 0 when the
// screen has none.
int RowOf(const TerminalSession& s, const std::string& name) {
  std::istringstream in(s.Screen());
  std::string line;
  for (int r = 1; std::getline(in, line); ++r)
    if (line.rfind(name + " ", 0) == 0) return r;
  return 0;
}

// Waits (polling the screen, up to `seconds`) until `ok` holds.
template <class F>
bool WaitUntil(F ok, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
  while (!ok()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// The console's top rows brought into view with the mouse wheel (turned up,
// and tilted left, or `right` notches right for the end of the status
// block), then the screen once it shows `text`. In a terminal of the full
// size the whole console is in view anyway. A redraw still under way takes
// the view back to its cursor: the wheel is turned again until the text
// stays in view.
::testing::AssertionResult HeaderShows(TerminalSession& s, const std::string& text, int right = 0) {
  for (int tries = 0; tries < 20; ++tries) {
    s.Wheel(10, 10, -12);
    s.Wheel(10, 10, right > 0 ? right : -20, true);
    if (WaitUntil([&] {
          return (right > 0 || s.Row(1).find("Coordinates") != std::string::npos) &&
                 s.Screen().find(text) != std::string::npos;
        }, 0.5))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no \"" << text << "\" in view\n" << s.Screen();
}

// The number in the `index`-th blank-separated field of the row of `name`.
double Field(const TerminalSession& s, const std::string& name, int index) {
  const int r = RowOf(s, name);
  if (r == 0) return -1e9;
  std::istringstream w(s.Row(r));
  std::string t;
  for (int k = 0; k <= index && (w >> t); ++k) {
  }
  return std::atof(t.c_str());
}

// Items of the listing and its options: shown bodies in their colours and a
// hidden one dimmed, the orbit distance (MOID) of every shown body on the
// elements screen, the rates as they were after the site was switched on
// and off, and the frame switches back after a planet's view.
TEST_P(RunScreenTest, ColoursOrbitDistancesRatesAndFrameAfterViewsComeAndGo) {
  TerminalSession s({e2e::Arven130Program()}, Options());
  ASSERT_TRUE(ToStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Spacebar for Next Step"));
  ASSERT_TRUE(HeaderShows(s, "True Equinox of Date"));

  // Names in green on blue, values in yellow.
  const int mars = RowOf(s, "MARS");
  ASSERT_GT(mars, 0) << s.Screen();
  EXPECT_EQ(s.Colours(1, mars).first, 10);
  EXPECT_EQ(s.Colours(14, mars).first, 14);
  // The Uranus rate in right ascension, before any other view.
  const double rate = Field(s, "URANUS", 8);
  ASSERT_GT(rate, 1) << s.Screen();

  // Body 8 (Neptune) hidden with the body list: its row dims, the others stay.
  s.Type("/");
  s.Type("8");
  s.Press("Escape");
  ASSERT_TRUE(WaitUntil([&] {
    const int r = RowOf(s, "NEPTUNE");
    return r > 0 && s.Colours(14, r).first == 6;
  })) << s.Screen();
  EXPECT_EQ(s.Colours(1, RowOf(s, "NEPTUNE")).first, 6);
  EXPECT_EQ(s.Colours(14, RowOf(s, "PLUTO")).first, 14);

  // The elements screen's third column set: the distance of each shown
  // body's orbit from the Earth's, blank for the hidden body (its first
  // digits fall in the first 80 columns).
  s.Type("X");
  ASSERT_TRUE(s.WaitFor("Toggle (a,M0)"));
  s.Type("&");
  s.Type("&");
  ASSERT_TRUE(s.WaitFor("a         EARTH"));  // the orbit distances from the Earth's
  auto moid = [&](const std::string& name) {
    const std::string row = s.Row(RowOf(s, name));
    return row.substr(73, 6);
  };
  ASSERT_TRUE(WaitUntil([&] { return moid("MARS") != "      "; })) << s.Screen();
  // The orbits of Mars and the Earth come within 0.37 AU of each other.
  EXPECT_NEAR(std::atof(moid("MARS").c_str()), 0.371, 0.005) << s.Screen();
  EXPECT_GT(std::atof(moid("JUPITER").c_str()), 3.5);
  EXPECT_EQ(moid("NEPTUNE"), "      ");
  s.Type("X");
  ASSERT_TRUE(HeaderShows(s, "Apparent Coordinates"));

  // The site on and off again: the same epoch shows the same rates.
  s.Type("T");
  ASSERT_TRUE(HeaderShows(s, "Topocentric"));
  s.Type("T");
  ASSERT_TRUE(HeaderShows(s, "Apparent Coordinates"));
  EXPECT_EQ(Field(s, "URANUS", 8), rate) << s.Screen();

  // Mars as the centre: the J2000 frame; C again: the frame of date is back.
  s.Type("C");
  s.Type("4");
  s.Press("Enter");
  ASSERT_TRUE(HeaderShows(s, "MARS Centric"));
  EXPECT_NE(s.Row(2).find("Mean Equinox of J2000"), std::string::npos) << s.Row(2);
  s.Type("C");
  ASSERT_TRUE(HeaderShows(s, "Heliocentric"));
  EXPECT_NE(s.Row(2).find("True Equinox of Date"), std::string::npos) << s.Row(2);
  // Back to the Earth's centre: every switch is as at the start, and so
  // is every rate.
  s.Type("H");
  ASSERT_TRUE(HeaderShows(s, "Apparent Coordinates"));
  EXPECT_EQ(Field(s, "URANUS", 8), rate) << s.Screen();
}

// A second run after a first one from a body-set file with its step scaled:
// the new run's first screen shows its own step, its own jump and no body
// set, and advances by the step typed; a model without a Moon says that it
// observes from the Earth-Moon barycentre.
TEST_P(RunScreenTest, SecondRunStartsAfreshAndAMoonlessModelSaysWhereItObservesFrom) {
  TerminalSession s({e2e::Arven130Program()}, Options());
  std::ofstream(s.Folder() + "/CERES.QVX") << "-2460000.5\n"
                                              " .000939  .00047  3.34  0  CERES\n"
                                              " .0785  10.587  73.42\n"
                                              " 80.255  2.7658  291.4  0  0\n"
                                              " 0  0  0  1\n";
  ASSERT_TRUE(ToStartMenu(s));
  ASSERT_TRUE(e2e::LoadBodySet(s, "CERES.QVX", "1"));
  ASSERT_TRUE(HeaderShows(s, "CERES"));
  // Steps scaled by 5: the advance goes 5 days.
  s.Type("S");
  s.Type("5");
  s.Press("Enter");
  ASSERT_TRUE(HeaderShows(s, "Step=   5.000d", 5));
  s.Type(" ");
  ASSERT_TRUE(HeaderShows(s, "2023/03/02"));

  // Back to the menu; model 5 on a record date, step 2.
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Reload Stars"));
  ASSERT_TRUE(e2e::StartModelRun(s, "5", "2021.0212/L", "Spacebar for Next Step"));
  ASSERT_TRUE(HeaderShows(s, "2021/02/12"));
  const std::string first = s.Screen();
  EXPECT_EQ(first.find("CERES"), std::string::npos) << first;
  EXPECT_NE(s.Row(1).find("EM-Barycentric"), std::string::npos) << s.Row(1);
  EXPECT_NE(first.find("PL431"), std::string::npos);
  EXPECT_NE(first.find(" 0 d jumped in"), std::string::npos) << first;
  EXPECT_TRUE(HeaderShows(s, "Step=   1.000d", 5));  // beyond column 80 at 80 x 24
  // The advance goes the step typed, unscaled.
  s.Type(" ");
  ASSERT_TRUE(HeaderShows(s, "2021/02/13"));
  EXPECT_NE(s.Screen().find(" 1 d jumped in"), std::string::npos) << s.Screen();
}

INSTANTIATE_TEST_SUITE_P(TerminalSizes, RunScreenTest,
                         ::testing::Values(Size{80, 24}, Size{110, 40}), SizeName);

}  // namespace
