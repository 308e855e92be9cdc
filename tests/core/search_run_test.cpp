// Searches switched on through the set-up dialogs: keys Y and I of the
// option menu running their searches in the jump that follows, and an
// integration whose close-approach search was chosen in the dialog writing
// its event file.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "../engine/run_fixture.h"
#include "core/constant_tables.h"
#include "core/output_frame.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/search_dialogs.h"
#include "core/text_toggles.h"
#include "engine/event_searches.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/core/main_road.h"
#include "tests/support/disk_full.h"

namespace {

double JulianDay2(double y, double m, double d) { return JulianDay(y, m, d); }

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadWholeFile(path));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// A search chosen with Y or I and confirmed is run by the jump to the final
// date the user types; refused at the overwrite warning, nothing moves.
TEST(SearchMenuKeys, ConfirmedSearchesRunInTheJumpToTheFinalDate) {
  Road r;
  r.StartModel3("2024.0401/L");
  r.m->Integration.Console = nullptr;  // no progress display, listing or path-map offer
  r.be->Type("2024.0401\r");
  JumpToDate(*r.m);
  const Ext start = r.m->T;  // April 1, 0h TT

  // Y, Moon-Sun, 1 degree, final date two weeks on.
  r.be->Type("YE1\r2024.0415\r");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  // The final date (UT) widened to whole steps of 3 days.
  EXPECT_EQ(r.m->T, start + 15);
  const auto events = LinesOf("MINDIST.DAT");
  ASSERT_EQ(events.size(), 3u) << r.folder.Read("MINDIST.DAT");
  EXPECT_EQ(events[2].substr(0, 34), "     0    -10    2024/04/08 18:18:");
  EXPECT_NE(r.folder.Read("SuMo00091.OCC").find("2024/04/08 18:18:00"), std::string::npos);
  const OptionFlags& o = r.m->Options;
  EXPECT_EQ(o.SearchConjunction | o.SearchSkyEvents | o.SearchCloseApproach | o.SearchChosen, 0);

  // I, minima and maxima of Mercury's declination: refused, then accepted.
  r.be->Type("IM1\rn");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(r.m->T, start + 15);
  EXPECT_FALSE(std::filesystem::exists("MAXMILAT.DAT"));
  r.be->Type("IM1\ry2024.0901\r");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_NEAR(static_cast<double>(TdbToTt(r.m->T)), JulianDay2(2024, 9, 1), 1e-9);  // TT
  const auto extrema = LinesOf("MAXMILAT.DAT");
  ASSERT_GT(extrema.size(), 3u);
  EXPECT_EQ(extrema.back().substr(0, 7), "     1 ");
  EXPECT_EQ(r.m->Options.SearchExtremum, 0);
}

// A close-approach search of model 3 over 2024-2100 in the default steps
// of 3 days: every perihelion of Mercury (46 Gm from the Sun at 59 km/s, a
// passage of 9 days) is listed, and none is marked as a minimum the step
// did not resolve.
TEST(SearchMenuKeys, ModelThreeCenturySearchMarksNoPerihelionOfMercury) {
  Road r;
  r.StartModel3("2024.0101");
  r.m->Integration.Console = nullptr;  // no progress display, listing or path-map offer
  r.be->Type("YS-1\r50000\r2100.0101\r");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  int perihelia = 0;
  for (const std::string& l : LinesOf("MINDIST.DAT")) {
    if (l.find("SUN       MERCURY") == std::string::npos) continue;
    ++perihelia;
    EXPECT_EQ(l[5], '0') << l;
  }
  EXPECT_GE(perihelia, 315);  // 76 years of 88 days
  EXPECT_EQ(r.folder.Read("MINDIST.DAT").find("Not resolved"), std::string::npos);
}

// The same search where no file can be written: the files are told with
// their cause, no path file is left behind, and the results page still
// lists the eclipse. With room for the event files but not for a path, the
// path that does not fit is told, no later path is begun, and the event
// files go on.
TEST(SearchMenuKeys, SearchThatCannotWriteItsFilesToldAndListed) {
  struct Case {
    size_t room;         // bytes a file may hold
    const char* told;    // the first notice
    bool mindist;        // MINDIST.DAT holds the events
  };
  const Case cases[] = {
      {0, "MINDIST.DAT, WARNING.DAT, ECLIPSES.DAT, CLOSAPP.LST cannot be written (File too large)",
       false},
      {2048, "SuMo00091.OCC cannot be written (File too large)", true}};
  for (const Case& k : cases) {
    Road r;
    r.StartModel3("2023.1001/L");
    r.be->Type("2023.1001\r");
    JumpToDate(*r.m);
    std::vector<std::string> told;
    SetMessageBoxPresenter([&told](const std::string& text, int32_t, const std::string& title) {
      told.push_back(title + ": " + text);
      return 1;
    });
    r.be->Type("YE1\r2024.0415\r");
    {
      DiskFull full(k.room);
      // The run stops at the results page, waiting for a key.
      EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
    }
    SetMessageBoxPresenter(nullptr);
    const auto box = std::find_if(told.begin(), told.end(), [](const std::string& t) {
      return t.rfind("Event files not written: ", 0) == 0;
    });
    ASSERT_NE(box, told.end()) << k.room << (told.empty() ? " nothing told" : " " + told.front());
    EXPECT_NE(box->find(k.told), std::string::npos) << *box;
    // The files may hold lines of this run: they keep them, not "what was
    // there before" the run.
    EXPECT_NE(box->find("); the lines written before are kept."), std::string::npos) << *box;
    EXPECT_EQ(box->find("what was there before"), std::string::npos) << *box;
    // Both eclipses are listed.
    const std::string page = r.c->ScreenText();
    EXPECT_NE(page.find("     0    -10    2023/10/14 18:0"), std::string::npos) << page;
    EXPECT_NE(page.find("     0    -10    2024/04/08 18:18:"), std::string::npos) << page;
    EXPECT_EQ(LinesOf("MINDIST.DAT").size(), k.mindist ? 4u : 0u) << k.room;
    // No path of the second eclipse is begun; the first holds whole lines.
    EXPECT_FALSE(std::filesystem::exists("SuMo00092.OCC")) << k.room;
    if (k.room > 0) {
      const std::string path = ReadWholeFile("SuMo00091.OCC");
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.back(), '\n');
    } else {
      EXPECT_FALSE(std::filesystem::exists("SuMo00091.OCC"));
    }
  }
}

// Key Y, C: the Moon meets a custom point typed at the right ascension and
// declination the listing showed for it at a date, at that date.
TEST(SearchMenuKeys, CustomPointIsMetWhenTheListingShowedTheMoonThere) {
  Road r;
  r.StartModel3("2024.0401/L");
  r.m->Integration.Console = nullptr;
  r.be->Type("2024.0405\r");
  JumpToDate(*r.m);
  PrepareOutputFrame(*r.m);
  const BodyTable& b = r.m->Bodies;
  // The output states are absolute: the Moon seen from the Earth (body 3).
  const double x = b.OutPosX[10] - b.OutPosX[3], y = b.OutPosY[10] - b.OutPosY[3],
               z = b.OutPosZ[10] - b.OutPosZ[3];
  const double deg = 57.29577951308232;
  double ra = std::atan2(y, x) * deg;
  if (ra < 0) ra += 360;
  const double dec = std::atan2(z, std::hypot(x, y)) * deg;
  r.be->Type("2024.0401\r");
  JumpToDate(*r.m);

  char typed[128];
  std::snprintf(typed, sizeof typed, "YC%.6f\r%.6f\r10\r1\r2024.0410\r", ra, dec);
  r.be->Type(typed);
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  const auto events = LinesOf("MINDIST.DAT");
  ASSERT_GE(events.size(), 4u) << r.folder.Read("MINDIST.DAT");
  std::istringstream fields(events.back());
  std::string body, star, date, time;
  double t = 0;
  fields >> body >> star >> date >> time >> t;
  EXPECT_NE(events.back().find(" MOON "), std::string::npos) << events.back();
  EXPECT_NEAR(t, JulianDay2(2024, 4, 5), 1.0 / 1440) << events.back();
}

TEST(SearchFromDialog, CloseApproachRunWritesItsEventFile) {
  TempWorkingFolder folder;
  RunFixture f(2);
  // Two minor bodies on neighbouring orbits that pass within 1 Gm.
  const Ext gm = f.model.GravConstant * 1989100;
  const Ext v = std::sqrt(gm / 300);
  f.SetBody(4, 0, 300, 0, 0, 0, v, 0);
  f.SetBody(5, 0, 295, 0.3L, 0, 0.5L, v, 0);
  for (int i = 0; i <= 5; ++i) {
    f.bodies.ShownFlag[i] = -1;
    f.bodies.NameKey[i] = 100 + i;
  }
  f.Start(1);

  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 108, 36);
  SearchSelection s{f.options, f.n, f.bodies.MoonIndex, &f.bodies.BodyName, {}};
  be->Type("s-1\r1000\r");  // spatial, all bodies, 1 million km
  InputSearchType(*c, s, {});
  ASSERT_EQ(f.options.SearchCloseApproach, 1000);

  f.run.EpochJump = -1;
  InstallEventSearches(f.irun, std::make_shared<EventSearchState>());
  f.Integrate(20, 0);
  const auto lines = LinesOf("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 3u);  // title, column line, one record
  EXPECT_EQ(lines[2].substr(0, 14), "  1000   1001 ");
}

}  // namespace
