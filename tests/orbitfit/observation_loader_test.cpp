// The observation loader on small positions files that show one rule each.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/time_scales.h"
#include "orbitfit/observation_loader.h"
#include "tests/support/temp_folder.h"

namespace {

const char* kHead =
    "1 Topocentric Observations of 12893 1998 QS55\n-1 from MPC formatted data  (Time is TT)\n"
    "2 in the format hh.mmsssss dd.mmssss\n";

std::string Load(const TempFolder& dir, const std::string& text, ObservationTable& obs,
                 const ObservationOptions& opt = {}, const std::string& mag = "") {
  dir.Write("T.POS", text);
  if (!mag.empty()) dir.Write("T.MAG", mag);
  return LoadObservations(dir / "T.POS", opt, obs);
}

}  // namespace

TEST(SexagesimalToDegrees, PackedValues) {
  struct Case {
    int32_t hours;
    long double v, degrees;
  } cases[] = {
      {1, 12.3456789L, 15 * (12 + 34 / 60.0L + 56.789L / 3600)},
      {0, -0.1230L, -(12 / 60.0L + 30 / 3600.0L)},  // the sign of a zero whole part
      {0, 45.0000L, 45},
      {0, -89.5959999L, -(89 + 59 / 60.0L + 59.999L / 3600)},
  };
  for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(SexagesimalToDegrees(c.hours, c.v)),
                                          static_cast<double>(c.degrees), 1e-12);
}

TEST(LoadObservations, HeadingTimesSitesAndMagnitudes) {
  TempFolder dir;
  ObservationTable obs;
  const std::string text = std::string(kHead) +
                           "20050301.2500000  1.0203450 +1.0203400  1.00  0.5 0.8 204.5\n"
                           "-20050302.2500000 2.0000000 -0.1230000  2.00  0.5 0.8 10.0\n"
                           "20050303.2500000  3.0000000 +0.0000000  1.00  0.5 0.8 10.0\n"
                           "0\n20050304.2500000 9 9 9 9 9 9\n";
  // A magnitude whose time matches no observation blocks the later ones.
  const std::string mag = "20050301.2500000 17.5\n20050302.0000000 18.0\n20050303.2500000 18.5\n";
  EXPECT_EQ(Load(dir, text, obs, {}, mag), "");
  EXPECT_EQ(obs.ObservedBodyName, "QS55");
  EXPECT_EQ(obs.CalendarDates, 1);
  EXPECT_EQ(obs.StationMode, -1);
  ASSERT_EQ(obs.LastObs, 2);
  EXPECT_EQ(obs.ObsLineNo[0], 4);
  EXPECT_EQ(obs.ObsLineNo[2], 6);
  EXPECT_NEAR(static_cast<double>(obs.ObsTime[0]), 2453430.75 - 2451545, 1e-9);
  EXPECT_EQ(obs.ExcludedFlag[1], -1);
  EXPECT_GT(obs.ObsTime[1], 0);
  EXPECT_NEAR(static_cast<double>(obs.ObsA[0]), 15 * (1 + 2 / 60.0 + 3.45 / 3600), 1e-12);
  EXPECT_NEAR(static_cast<double>(obs.ObsB[1]), -(12 / 60.0 + 30 / 3600.0), 1e-12);
  EXPECT_EQ(obs.ObsC[1], 2);
  EXPECT_EQ(obs.StationA[0], 0.5L);
  EXPECT_NEAR(static_cast<double>(obs.StationC[0]), 204.5 / 57.29577951308232, 1e-15);
  EXPECT_EQ(obs.MagnitudesLoaded, -1);
  EXPECT_EQ(obs.MagFlag[0], -1);
  EXPECT_EQ(obs.Mag[0], 17.5L);
  EXPECT_EQ(obs.MagFlag[1], 0);
  EXPECT_EQ(obs.Mag[2], 99);
  EXPECT_EQ(obs.RadarPresent, 0);
}

// Cutting bad data marks an observation with "-" in the positions file
// only: its magnitude still pairs with it, and the later ones with theirs.
TEST(LoadObservations, AnExcludedObservationKeepsItsMagnitude) {
  TempFolder dir;
  ObservationTable obs;
  const std::string text = std::string(kHead) +
                           "20050301.2500000  1.0203450 +1.0203400  1.00  0.5 0.8 204.5\n"
                           "-20050302.2500000 2.0000000 -0.1230000  2.00  0.5 0.8 10.0\n"
                           "20050303.2500000  3.0000000 +0.0000000  1.00  0.5 0.8 10.0\n0\n";
  const std::string mag = "20050301.2500000 17.5\n20050302.2500000 18.0\n20050303.2500000 18.5\n";
  EXPECT_EQ(Load(dir, text, obs, {}, mag), "");
  ASSERT_EQ(obs.LastObs, 2);
  EXPECT_EQ(obs.ExcludedFlag[1], -1);
  EXPECT_EQ(obs.MagFlag[1], -1);
  EXPECT_EQ(obs.Mag[1], 18.0L);
  EXPECT_EQ(obs.MagFlag[2], -1);
  EXPECT_EQ(obs.Mag[2], 18.5L);
}

TEST(LoadObservations, FreeFormatLinesAndErrors) {
  TempFolder dir;
  ObservationTable obs;
  // Station mode 0: one site after the end line. Three observations on one
  // line fill the tables without overrunning them; their line is the line
  // they stand on.
  const std::string many = "1 x NAME\n0\n0\n"
                           "20050301.25 10.5 20.5 1 20050302.25 11.5 21.5 1 20050303.25 12 22 1\n"
                           "20050304.25 13 23 1\n0\n45 -70\n";
  EXPECT_EQ(Load(dir, many, obs), "");
  ASSERT_EQ(obs.LastObs, 3);
  EXPECT_EQ(obs.ObsLineNo[2], 4);
  EXPECT_EQ(obs.ObsLineNo[3], 5);
  EXPECT_EQ(obs.ObsA[2], 12);  // format 0: degrees as given
  EXPECT_NEAR(static_cast<double>(obs.StationB[3]), -70 / 57.29577951308232, 1e-15);
  // A token that is not a number stops the load with its line number; what
  // came before stays loaded.
  EXPECT_EQ(Load(dir, "1 x NAME\n0\n0\n20050301.25 10.5 20.5 1\n20050302.25 1O.5 20.5 1\n", obs),
            "Line 5: \"1O.5\" is not a number.");
  EXPECT_EQ(obs.LastObs, 0);
  // No end line: every observation line is loaded; an unfinished one is
  // reported.
  EXPECT_EQ(Load(dir, "1 x NAME\n0\n0\n20050301.25 10.5 20.5 1\n20050302.25 10.5\n", obs),
            "Line 5: the observation is incomplete.");
  EXPECT_EQ(obs.LastObs, 0);
  EXPECT_EQ(Load(dir, "1 x NAME\n0\n0\n0\n", obs), "");
  EXPECT_EQ(obs.LastObs, -1);
  EXPECT_NE(LoadObservations(dir / "NONE.POS", {}, obs), "");
}

TEST(LoadObservations, WeightsUniversalTimeAndRandomExclusion) {
  TempFolder dir;
  ObservationTable obs;
  ObservationOptions opt;
  opt.WeightedFitting = -1;
  opt.UniversalTime = -1;
  const std::string text = std::string(kHead) +
                           "20050301.25 1.0 +1.0  2.00  0.5 0.8 10.0\n"
                           "20050302.25 1.0 +1.0  0.00  0.5 0.8 10.0\n"
                           "20050303.25 1.0 +1.0  1.00  0.5 0.8 10.0\n0\n";
  EXPECT_EQ(Load(dir, text, obs, opt), "Line 5: uncertainty 0, the observation is excluded.");
  ASSERT_EQ(obs.LastObs, 2);
  EXPECT_NEAR(static_cast<double>(obs.ObsWeight[0]), 1378.8f / 2.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(obs.ObsWeight2[0]), 206264.80624709636 / 2, 1e-6);
  EXPECT_EQ(obs.ExcludedFlag[1], -1);
  EXPECT_EQ(obs.ObsWeight[1], 1);
  const long double t0 = 2453430.75L - 2451545;
  EXPECT_NEAR(static_cast<double>(obs.ObsTime[0] - t0), DeltaTOrbitFit(t0), 1e-12);
  // Random exclusion: the first observation always stays; a dropped one's
  // slot is taken by the next, whose line number stays its own.
  opt = {};
  opt.MonteCarloExclude = -1;
  int call = 0;
  const long double deviates[] = {0.10L, 0.90L};  // r = 10 dropped, r = 90 kept
  dir.Write("T.POS", text);
  EXPECT_EQ(LoadObservations(dir / "T.POS", opt, obs, [&] { return deviates[call++ % 2]; }), "");
  ASSERT_EQ(obs.LastObs, 1);
  EXPECT_EQ(obs.ObsLineNo[1], 6);
}

TEST(ObservationVectors, DirectionsAndRadar) {
  std::vector<long double> a = {90, 5}, b = {0, 0}, c = {2, 0};
  std::vector<int32_t> radar = {0, -1};
  ObservationVectors(1, 0, 0, radar, a, b, c);  // distance in AU
  EXPECT_NEAR(static_cast<double>(a[0]), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(b[0]), 2 * 149.5978707, 1e-12);
  a = {0, 5};
  b = {90, 0};
  c = {7, 0};
  ObservationVectors(1, -1, 0, radar, a, b, c);  // directions at 1 AU, radar copied
  EXPECT_NEAR(static_cast<double>(c[0]), 149.5978707, 1e-12);
  EXPECT_EQ(b[1], 5);
  EXPECT_EQ(c[1], 5);
}
