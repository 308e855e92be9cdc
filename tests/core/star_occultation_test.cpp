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
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/output_frame.h"
#include "core/run_setup.h"
#include "core/search_dialogs.h"
#include "core/star_handover.h"
#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "tests/core/program_fixture.h"
#include "tests/swetest_occultation.h"

namespace {

using namespace swetest;

// The events of a Moon-stars search over July 2024 on model 8 (DE405, Sun,
// planets and Moon), geocentric, with the stars to V 7; with windowOpen the
// graphic window is on and draws only the stars to V 5 when the search
// starts. inFolder runs in the run's working folder before it is removed.
std::vector<std::string> MonthOfMoonStarEvents(bool windowOpen,
                                               const std::function<void()>& inFolder = {}) {
  ProgramOnHome p;
  MainProgram* m = p.m.get();
  platform::Console* c = p.c.get();
  platform::HeadlessBackend* be = p.be;
  p.LoadDefaultStars();
  EXPECT_GT(m->Stars.StarCount, 10000);
  m->Options.Geocentric = -1;
  p.StartOnRecord(8, "2024.0701");
  if (windowOpen) {
    m->Options.GraphicWindow = m->Options.StarsShown = -1;
    PrepareOutputFrame(*m);
    EXPECT_GT(m->Stars.FirstStar, 1000) << "only the bright stars drawn";
  }

  // Y, X: the Moon-stars search, geocentric separations up to 1 degree
  // (the search adds the Moon's radius), confirmed over earlier results.
  OptionMenuDialogs dialogs;
  AddSearchDialogs(*m, dialogs);
  be->Type("YX1\ry");
  TextToggles(*m, dialogs);
  EXPECT_NE(m->Options.SearchSkyEvents, 0);
  EXPECT_NE(m->Options.MoonEvents, 0);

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
  if (inFolder) inFolder();
  return LinesOf("MINDIST.DAT");
}

TEST(StarOccultations, MoonStarsSearchOverAMonthFindsTheOccultationsOfTheLibraryStars) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  if (!ProgramOnHome::HomeHas("PL406S.BIN"))
    GTEST_SKIP() << "the DE405 planetary set or the star library is not built";
  MonthOfMoonStarEvents(false, [] {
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
  });
}

// A search run while the graphic window draws only the bright stars still
// goes through every loaded star.
TEST(StarOccultations, TheGraphicWindowsBrightnessLevelDoesNotNarrowTheSearch) {
  if (!ProgramOnHome::HomeHas("PL406S.BIN"))
    GTEST_SKIP() << "the DE405 planetary set or the star library is not built";
  const auto text = MonthOfMoonStarEvents(false);
  const auto window = MonthOfMoonStarEvents(true);
  EXPECT_GT(text.size(), 100u);
  EXPECT_EQ(window, text);
}

}  // namespace
