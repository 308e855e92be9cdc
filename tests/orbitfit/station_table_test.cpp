// The observatory tables of both column layouts, converted from the published
// list: sites against ERFA's geocentric-to-geodetic conversion and published
// coordinates, and the two layouts against each other.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "observation_fixtures.h"
#include "orbitfit/station_table.h"

using namespace obs_test;

namespace {

struct Tables {
  StationTable published, shipped;
  Tables() {
    EXPECT_TRUE(ReadStationTable(kSourceSites + "OBSCODES.PUB", StationColumns::kPublished,
                                 kMpcStationCapacity, published));
    EXPECT_TRUE(ReadStationTable(kSourceSites + "OBSCODES.TXT", StationColumns::kShipped,
                                 kMpcStationCapacity, shipped));
  }
};

}  // namespace

TEST(StationTable, SitesAgainstPublishedCoordinates) {
  // Geodetic latitude (degrees) and height (m) of the observatories as
  // published; the tables' parallax constants carry 5-6 decimals (6-60 m).
  struct Site {
    const char* code;
    double lon, lat, height;
  } sites[] = {
      {"309", 289.59569, -24.6270, 2635},  // Cerro Paranal
      {"568", 204.5278, 19.8261, 4200},    // Maunakea
      {"E12", 149.0642, -31.2733, 1150},   // Siding Spring Survey
  };
  Tables t;
  for (const Site& s : sites) {
    SCOPED_TRACE(s.code);
    const int32_t e = FindStation(t.published, s.code);
    ASSERT_GE(e, 0);
    const StationEntry& st = t.published.Entries[static_cast<size_t>(e)];
    ASSERT_EQ(st.Code, s.code);
    EXPECT_NEAR(static_cast<double>(st.Longitude), s.lon, 1e-12);
    const double a = 6378137.0, lon = static_cast<double>(st.Longitude) / ERFA_DR2D;
    double xyz[3] = {a * static_cast<double>(st.RhoCosPhi) * std::cos(lon),
                           a * static_cast<double>(st.RhoCosPhi) * std::sin(lon),
                           a * static_cast<double>(st.RhoSinPhi)};
    double elong, phi, height;
    ASSERT_EQ(eraGc2gde(a, 1 / 298.257223563, xyz, &elong, &phi, &height), 0);
    std::printf("%s: latitude %.5f deg, height %.0f m\n", s.code, phi * ERFA_DR2D, height);
    EXPECT_NEAR(phi * ERFA_DR2D, s.lat, 0.01);
    EXPECT_NEAR(height, s.height, 150);
  }
  // The geocentre: code 500, all zero, noted. A code the table does not
  // list has no site: no stand-in (the geocentre would be a site thousands
  // of km off).
  const int32_t g = FindStation(t.published, "500");
  EXPECT_EQ(g, t.published.GeocentreEntry);
  EXPECT_EQ(t.published.Entries[static_cast<size_t>(g)].RhoCosPhi, 0);
  EXPECT_EQ(t.published.Entries[static_cast<size_t>(g)].RhoSinPhi, 0);
  EXPECT_EQ(FindStation(t.published, "ZZ#"), -1);
  StationEntry site;
  EXPECT_FALSE(StationSite(t.published, "ZZ#", site));
  ASSERT_TRUE(StationSite(t.published, "568", site));
  EXPECT_NEAR(static_cast<double>(site.Longitude), 204.5278, 1e-9);
  // "500" is the geocentre also in a table that does not list it.
  ASSERT_TRUE(StationSite(StationTable{}, "500", site));
  EXPECT_EQ(site.RhoCosPhi, 0);
  EXPECT_EQ(site.Longitude, 0);
}

TEST(StationTable, BothLayoutsGiveTheSameSites) {
  Tables t;
  ASSERT_GT(t.published.Entries.size(), 2000u);
  ASSERT_EQ(t.published.Entries.size(), t.shipped.Entries.size());
  EXPECT_EQ(t.published.GeocentreEntry, t.shipped.GeocentreEntry);
  for (size_t i = 0; i < t.published.Entries.size(); ++i) {
    const StationEntry &p = t.published.Entries[i], &s = t.shipped.Entries[i];
    ASSERT_EQ(p.Code, s.Code);
    EXPECT_EQ(p.Longitude, s.Longitude) << p.Code;
    EXPECT_EQ(p.RhoSinPhi, s.RhoSinPhi) << p.Code;
    EXPECT_EQ(p.RhoCosPhi, s.RhoCosPhi) << p.Code;
  }
  // Read in the wrong layout the constants come out wrong: the two builds
  // must each read their own file.
  StationTable wrong;
  ReadStationTable(kSourceSites + "OBSCODES.TXT", StationColumns::kPublished, kMpcStationCapacity,
                   wrong);
  const int32_t e = FindStation(wrong, "309");
  EXPECT_NE(wrong.Entries[static_cast<size_t>(e)].RhoSinPhi,
            t.shipped.Entries[static_cast<size_t>(e)].RhoSinPhi);
}

TEST(StationTable, CapacityBoundsTheTable) {
  StationTable t;
  ParseStationTable("Code\n001   1.0    0.5     +0.5     A\n500   0.0    0.0     +0.0     G\n"
                    "002   2.0    0.5     +0.5     B\n",
                    StationColumns::kPublished, 2, t);
  EXPECT_EQ(t.Entries.size(), 2u);
  EXPECT_EQ(t.Dropped, 1);
  EXPECT_EQ(t.GeocentreEntry, 1);
  EXPECT_EQ(FindStation(StationTable{}, "500"), -1);
}
