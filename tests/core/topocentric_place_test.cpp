// The observer's place of a topocentric listing, whenever T was pressed: in
// a run started with T on (the state held in a frame 3 days ahead) and with
// T pressed in the run (a frame up to 30 days ahead), the site must lie in
// the output frame where ERFA puts it for the epoch shown, and the Moon's
// topocentric place must be the same in both.
#include <erfa.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/output_frame.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "engine/time_scales.h"
#include "output/sky_ephemeris.h"
#include "tests/core/main_road.h"

namespace {

constexpr double kArcsec = M_PI / 648000;

struct Site {
  const char* name;
  double latitude, longitude, height;  // degrees (east positive), metres
};

// The site's geocentric vector (Gm) in the true equator and equinox of the
// date of run time T (TDB), as the listing's frame with precession and
// nutation holds it: the IAU 1982 sidereal time with the one-term equation
// of the equinoxes places it in the frame of the one-term nutation (the
// frame the suite turns it through), which the 1980 nutation series then
// turns into the true equator of the output.
std::array<double, 3> ErfaSite(const RunState& run, const Site& s, Ext T) {
  const double tt = static_cast<double>(TdbToTt(T));
  const double ut = tt - DeltaT(run, T);
  const double om = eraFaom03(tt / 36525);
  const double dpsi1 = -17.2064 * kArcsec * std::sin(om), deps1 = 9.2052 * kArcsec * std::cos(om);
  const double epsa = eraObl06(2451545.0, tt);
  const double theta = eraGmst82(2451545.0, ut) + std::cos(epsa + deps1) * dpsi1 +
                       s.longitude * M_PI / 180;
  // The suite's ellipsoid: equatorial radius 6378.137 km, e^2 0.006694378.
  double p[3];
  const double f = 1 - std::sqrt(1 - 0.006694378);
  eraGd2gce(0.006378137, f, theta, s.latitude * M_PI / 180, s.height * 1e-9, p);
  double n1[3][3], nfull[3][3], dpsi, deps, back[3], out[3];
  eraNumat(epsa, dpsi1, deps1, n1);
  eraNut80(2451545.0, tt, &dpsi, &deps);
  eraNumat(epsa, dpsi, deps, nfull);
  eraTrxp(n1, p, back);
  eraRxp(nfull, back, out);
  return {out[0], out[1], out[2]};
}

// Model 7 at 2024 April 1.0 TT with the site `s`; T on in ARVEN.CFG
// (fromStart) or pressed at the first table, then the keys `more`. Leaves
// the output tables of the table shown after them.
void TopocentricRun(Road& r, const Site& s, bool fromStart, const std::string& more = "") {
  OptionFlags& o = r.m->Options;
  o.Topocentric = fromStart ? -1 : 0;
  r.be->Type("7");
  r.be->Type("2024.0401\r");
  r.be->Type("1\r");
  ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  r.m->Site.SiteLatitude = s.latitude * M_PI / 180;
  r.m->Site.SiteLongitude = s.longitude * M_PI / 180;
  r.m->Site.SiteHeight = s.height * 1e-9;
  r.m->Integration.Console = nullptr;
  RunSetup(*r.m);
  r.be->Type((fromStart ? "" : "T") + more);
  // The table with T on, then the menu waits for a key.
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  ASSERT_NE(o.Topocentric, 0);
}

TEST(TopocentricPlace, SiteAndMoonDoNotDependOnWhenTWasPressed) {
  for (const Site& s : {Site{"the default site", 0, 0, 0},
                        Site{"Maunakea (568)", 19.8261, 204.5278, 4207}}) {
    SCOPED_TRACE(s.name);
    Road pressed, fromStart;
    TopocentricRun(pressed, s, false);
    TopocentricRun(fromStart, s, true);
    ASSERT_EQ(pressed.m->T, fromStart.m->T);
    for (Road* r : {&pressed, &fromStart}) {
      const MainProgram& m = *r->m;
      const BodyTable& b = m.Bodies;
      // The Earth's slot is the observer's place, slot n + 2 the Earth's
      // centre, both in the true equator of date.
      const int32_t e = b.EarthIndex, c = m.LastBody + 2;
      const std::array<double, 3> site{b.OutPosX[e] - b.OutPosX[c], b.OutPosY[e] - b.OutPosY[c],
                                       b.OutPosZ[e] - b.OutPosZ[c]};
      const std::array<double, 3> want = ErfaSite(m.Run, s, m.T);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(site[k] * 1e9, want[k] * 1e9, 0.1) << (r == &pressed ? "pressed " : "from start ")
                                                       << k;  // metres
    }
    // The Moon as seen from the site (light time and aberration on).
    const BodyTable& a = pressed.m->Bodies;
    const BodyTable& b = fromStart.m->Bodies;
    const int32_t e = a.EarthIndex, moon = a.MoonIndex;
    EXPECT_NEAR((a.OutPosX[moon] - a.OutPosX[e]) * 1e9, (b.OutPosX[moon] - b.OutPosX[e]) * 1e9, 1.0);
    EXPECT_NEAR((a.OutPosY[moon] - a.OutPosY[e]) * 1e9, (b.OutPosY[moon] - b.OutPosY[e]) * 1e9, 1.0);
    EXPECT_NEAR((a.OutPosZ[moon] - a.OutPosZ[e]) * 1e9, (b.OutPosZ[moon] - b.OutPosZ[e]) * 1e9, 1.0);
  }
}

// The horizontal listing (Z) from the site: every body's azimuth and
// altitude, and the local sidereal time of the status line, are those of
// the epoch shown whenever T was pressed (the equation of the equinoxes of
// the held frame's epoch, up to 30 days on, moved them by up to 0.4").
TEST(TopocentricPlace, HorizontalListingDoesNotDependOnWhenTWasPressed) {
  const Site s{"Maunakea (568)", 19.8261, 204.5278, 4207};
  Road pressed, fromStart;
  TopocentricRun(pressed, s, false, "Z");
  TopocentricRun(fromStart, s, true, "Z");
  std::vector<SkyRow> rows[2];
  std::string lst[2];
  int k = 0;
  for (Road* r : {&pressed, &fromStart}) {
    MainProgram& m = *r->m;
    ASSERT_NE(m.Options.Horizon, 0);
    const std::string status = r->c->RowText(2);
    ASSERT_NE(status.find("LST:"), std::string::npos) << status;
    lst[k] = status.substr(status.find("LST:"), 16);
    PrepareOutputFrame(m);
    BodyTable& b = m.Bodies;
    OutputContext ctx{b, m.Options, m.Run, m.Site, m.Frame, m.Model, m.Output, nullptr};
    WriteSkyEphemeris(ctx, 0, 0, m.LastBody, m.T, b.OutPosX, b.OutPosY, b.OutPosZ,
                      m.ObserverDist, b.OutVelX, b.OutVelY, b.OutVelZ, "", "", &rows[k++]);
  }
  EXPECT_EQ(lst[0], lst[1]);
  ASSERT_EQ(rows[0].size(), rows[1].size());
  ASSERT_GT(rows[0].size(), 10u);
  for (size_t i = 0; i < rows[0].size(); ++i) {
    EXPECT_NEAR(rows[0][i].a, rows[1][i].a, 1e-9) << rows[0][i].index;  // radians: 0.2 mas
    EXPECT_NEAR(rows[0][i].b, rows[1][i].b, 1e-9) << rows[0][i].index;
  }
}

}  // namespace
