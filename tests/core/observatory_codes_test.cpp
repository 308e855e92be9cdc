// Observatory codes against ERFA's geodetic conversion of the published
// parallax constants, the codes without a site, lines on the equator and at
// a pole, and the named-site search with its Y/N confirmation.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/observatory_codes.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kR = 0.006378137;  // Gm
constexpr double kE2 = 0.006694378;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ObservatoryCodes, CodesWithoutAPlaceOnTheEarth) {
  const struct {
    const char* code;
    bool none;
  } cases[] = {{"500", true}, {"245", true}, {"248", true}, {"250", true}, {"24A", true},
               {"246", false}, {"251", false}, {"568", false}, {"5001", true}};
  for (const auto& k : cases) EXPECT_EQ(CodeHasNoSite(k.code), k.none) << k.code;
  // No file is read for them, even a missing one.
  double lat = 9, lon = 9, h = 9, e2 = 0;
  std::string name = "x";
  int32_t found = 5;
  EXPECT_EQ(LookupObservatoryCode("/nonexistent/OBSCODES.TXT", "248", lat, lon, h, name, found, e2),
            CodeLookup::kNotFound);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(LookupObservatoryCode("/nonexistent/OBSCODES.TXT", "251", lat, lon, h, name, found, e2),
            CodeLookup::kNoFile);
  EXPECT_EQ(lat, 9);
  EXPECT_EQ(name, "x");
}

// The published list converted by the data tool, then looked up: the
// geodetic latitude and height agree with ERFA's exact conversion of the
// geocentric point the parallax constants give.
TEST(ObservatoryCodes, PublishedListConvertedAndLookedUpAgreesWithErfa) {
  const std::string published = std::string(SUITE_SHARED_DATA) + "/ObsCodes.htm";
  if (!std::filesystem::exists(published))
    GTEST_SKIP() << "the published list of observatory codes is not at " << published
                 << " (the project's test data beside the clone)";
  TempFolder dir;
  const std::string out = dir / "OBSCODES.TXT";
  const std::string cmd = std::string("/usr/bin/python3 ") + SUITE_SOURCE_DIR +
                          "/data/sites/convert_obscodes.py " + published + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string text = Slurp(out);
  const struct {
    const char* code;
    double lon, rc, rs;
    const char* name;
  } cases[] = {{"000", 0.0000, 0.62411, +0.77873, "Greenwich"},
               {"005", 2.23100, 0.659891, +0.748875, "Meudon"},
               {"568", 204.5278, 0.94171, +0.33725, "Maunakea"},
               {"G96", 249.21128, 0.845107, +0.533611, "University of Arizona Mt. Lemmon Survey"}};
  const double f = 1 - std::sqrt(1 - kE2);
  for (const auto& k : cases) {
    double lat = 0, lon = 0, h = 0, e2 = 0;
    std::string name;
    int32_t found = 0;
    LookupObservatoryCodeText(text, k.code, lat, lon, h, name, found, e2);
    ASSERT_EQ(found, -1) << k.code;
    EXPECT_EQ(e2, kE2);
    EXPECT_EQ(name, std::string(k.name).substr(0, 20).append(20 - std::min<size_t>(20, std::strlen(k.name)), ' '));
    EXPECT_DOUBLE_EQ(lon, k.lon * kPi / 180) << k.code;
    double xyz[3] = {kR * k.rc * std::cos(lon), kR * k.rc * std::sin(lon), kR * k.rs};
    double elong = 0, phi = 0, height = 0;
    ASSERT_EQ(eraGc2gde(kR, f, xyz, &elong, &phi, &height), 0);
    // The latitude is the sea-level one: off by e^2 h / R at most.
    EXPECT_NEAR(lat, phi, 1e-5) << k.code;
    EXPECT_NEAR(h, height, 5e-8) << k.code;  // 50 m out of the parallax constants' precision
  }
  // The geocentric code and a satellite (blank constants) give no site.
  for (const char* code : {"500", "C51"}) {
    double lat = 0, lon = 0, h = 0, e2 = 0;
    std::string name;
    int32_t found = 1;
    LookupObservatoryCodeText(text, code, lat, lon, h, name, found, e2);
    EXPECT_EQ(found, 0) << code;
  }
}

TEST(ObservatoryCodes, EquatorAndPoleGiveFiniteHeights) {
  // About 1000 m above the equator on meridian 10 E, and 500 m above the
  // north pole (constants exact in six decimals).
  const double rc = 1.000157, rs = 0.996805;
  char text[200];
  std::snprintf(text, sizeof text,
                "heading\nEQU  10.00000 %8.6f %+9.6f Equator\nPOL   0.00000 %8.6f %+9.6f Pole\n",
                rc, 0.0, 0.0, rs);
  double lat = 1, lon = 0, h = 0, e2 = 0;
  std::string name;
  int32_t found = 0;
  LookupObservatoryCodeText(text, "EQU", lat, lon, h, name, found, e2);
  ASSERT_EQ(found, -1);
  EXPECT_EQ(lat, 0);
  EXPECT_NEAR(h, kR * (rc - 1), 1e-12);
  LookupObservatoryCodeText(text, "POL", lat, lon, h, name, found, e2);
  ASSERT_EQ(found, -1);
  EXPECT_DOUBLE_EQ(lat, kPi / 2);
  EXPECT_NEAR(h, kR * (rs - std::sqrt(1 - kE2)), 1e-12);
  LookupObservatoryCodeText(text, "XYZ", lat, lon, h, name, found, e2);
  EXPECT_EQ(found, 0);
}

// Sites in the shipped columns.
std::string SiteLine(const std::string& name, const std::string& region, double lat, double lon,
                     int h) {
  char b[120];
  std::snprintf(b, sizeof b, "%-24.24s %-19.19s %7.3f%8.3f%6d", name.c_str(), region.c_str(), lat,
                lon, h);
  return b;
}

struct SiteScreen {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  GeoSiteTable table;
  SiteScreen() {
    const std::string text = SiteLine("Ostia", "Italy", 41.7, 12.3, 2) + "\n" +
                             SiteLine("Rome", "Italy", 41.867, 12.617, 250) + "\n" +
                             SiteLine("Rome", "Georgia, USA", 34.25, -85.17, 183) + "\r\n" +
                             SiteLine("Xsanrome", "Nowhere", -10, -20, 0) + "\n" +
                             SiteLine("Turin", "Italy", 45.034, 7.775, 434) + "\n";
    int32_t count = 0;
    ParseGeoSites(text, table, count);
    EXPECT_EQ(count, 5);
  }
  int32_t Find(const std::string& name, double& lat, double& lon, double& h) {
    int32_t found = 0, index = 0;
    FindGeoSite(*c, table, 20, 86, name, lat, lon, h, found, index);
    return found != 0 ? index : 0;
  }
};

TEST(GeoSites, ColumnsAndUnits) {
  SiteScreen s;
  const GeoSite& rome = s.table.Sites[2];
  EXPECT_EQ(rome.Name, "Rome                    ");
  EXPECT_EQ(rome.Region, "Italy              ");
  EXPECT_EQ(rome.Latitude, 41.867f);
  EXPECT_EQ(rome.Longitude, 12.617f);
  EXPECT_EQ(rome.Height, 250);
  double lat = 0, lon = 0, h = 0;
  EXPECT_EQ(s.Find("TURIN", lat, lon, h), 5);  // a single site is taken at once
  EXPECT_DOUBLE_EQ(lat, 45.034f * kPi / 180);
  EXPECT_DOUBLE_EQ(lon, 7.775f * kPi / 180);
  EXPECT_DOUBLE_EQ(h, 434e-9);
}

TEST(GeoSites, SharedNamesAskAndPartNamesMatchInTheFirstFourCharacters) {
  SiteScreen s;
  double lat = 0, lon = 0, h = 0;
  s.be->Type("xY");  // other keys are ignored
  EXPECT_EQ(s.Find("ROME", lat, lon, h), 2);
  EXPECT_DOUBLE_EQ(h, 2.5e-7);
  EXPECT_NE(s.c->RowText(20).find("Rome"), std::string::npos);
  EXPECT_NE(s.c->RowText(21).find("Italy"), std::string::npos);
  EXPECT_NE(s.c->RowText(22).find("OK (Y or N) ? "), std::string::npos);
  s.be->Type("n");  // the last of the name is then taken without asking
  EXPECT_EQ(s.Find("ROME", lat, lon, h), 3);
  EXPECT_EQ(s.be->Pending(), 0u);
  EXPECT_DOUBLE_EQ(lon, -85.17f * kPi / 180);
  // Pass 2: "OME" at the second character of Rome (asked even when single).
  s.be->Type("Y");
  EXPECT_EQ(s.Find("OME", lat, lon, h), 2);
  // "ROM" from the fifth character of XSANROME is not found; refusing every
  // match of pass 2 finds nothing.
  s.be->Type("NN");
  EXPECT_EQ(s.Find("ROM", lat, lon, h), 0);
  EXPECT_EQ(s.Find("NOWHERE", lat, lon, h), 0);
}

TEST(GeoSites, ShippedLibraryFromTheCityDatabase) {
  const char* db = "/usr/share/kstars/citydb.sqlite";
  if (!std::ifstream(db)) GTEST_SKIP() << "kstars-data not installed";
  TempFolder dir;
  const std::string out = dir / "GEOSITES.DAT";
  const std::string cmd = std::string("/usr/bin/python3 ") + SUITE_SOURCE_DIR +
                          "/data/sites/make_geosites.py " + db + " " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  GeoSiteTable table;
  int32_t count = 0;
  LoadGeoSites(out, table, count);
  ASSERT_GT(count, 3000);
  int32_t paris = 0;
  for (int32_t i = 1; i <= count; ++i) {
    if (table.Sites[i].Name.rfind("Paris ", 0) == 0) {
      ++paris;
      if (table.Sites[i].Region.find("France") != std::string::npos) {
        EXPECT_NEAR(table.Sites[i].Latitude, 48.85, 0.02);
        EXPECT_NEAR(table.Sites[i].Longitude, 2.34, 0.02);
      }
    }
  }
  EXPECT_GE(paris, 2);
  LoadGeoSites(dir / "MISSING.DAT", table, count);
  EXPECT_EQ(count, 0);
}

}  // namespace
