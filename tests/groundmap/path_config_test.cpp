// The settings file and the site list of the ground-track program.

#include <gtest/gtest.h>

#include "groundmap/path_config.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

const char* kConfig =
    "  ECLIPSE 2024  \n"
    "Value     Setting\n"
    "1600      window width limit\n"
    "1000.5    window height limit\n"
    "2.5       longitude margin\n"
    "-1.25     latitude margin\n"
    "12        font size\n"
    "6         label offset x\n"
    "4         label offset y\n"
    "4         thinning\n"
    "-1        label step\n"
    "1         error band\n"
    "0         one picture\n"
    "1         sites\n"
    "1         big map\n";

TEST(PathConfig, ReadsEveryFieldInOrder) {
  const PathConfig c = ParsePathConfig(kConfig);
  EXPECT_EQ(c.PictureName, "ECLIPSE 2024.BMP");
  EXPECT_EQ(c.WindowWidthLimit, 1600);
  EXPECT_EQ(c.WindowHeightLimit, 1000);  // 1000.5 rounds halves to even
  EXPECT_DOUBLE_EQ(c.LongitudeMargin, 2.5);
  EXPECT_DOUBLE_EQ(c.LatitudeMargin, -1.25);
  EXPECT_EQ(c.FontSize, 12);
  EXPECT_EQ(c.LabelOffsetX, 6);
  EXPECT_EQ(c.LabelOffsetY, 4);
  EXPECT_EQ(c.ThinningStep, 4);
  EXPECT_EQ(c.LabelStep, -1);
  EXPECT_EQ(c.ErrorBandSwitch, 1);
  EXPECT_EQ(c.OnePictureSwitch, 0);
  EXPECT_EQ(c.ShowSites, 1);
  EXPECT_EQ(c.BigMapSwitch, 1);
}

TEST(PathConfig, EmptyNameAndACommaInALabel) {
  // An empty first field is "NONAME"; a comma in a label makes the rest of
  // that label the next number (0), shifting every later field.
  const PathConfig c = ParsePathConfig(
      "   \nheading\n800 width\n600 height, in pixels\n3 lon\n4 lat\n10 font\n1 x\n2 y\n0 thin\n5 label\n"
      "0 band\n1 one\n0 sites\n0 big\n");
  EXPECT_EQ(c.PictureName, "NONAME.BMP");
  EXPECT_EQ(c.WindowWidthLimit, 800);
  EXPECT_EQ(c.WindowHeightLimit, 600);
  EXPECT_DOUBLE_EQ(c.LongitudeMargin, 0);  // " in pixels"
  EXPECT_DOUBLE_EQ(c.LatitudeMargin, 3);
  EXPECT_EQ(c.FontSize, 4);
  EXPECT_EQ(c.LabelStep, 0);     // the shifted thinning value
  EXPECT_EQ(c.ShowSites, 1);     // the shifted "one picture" value
}

TEST(PathConfig, TheShippedSettingsReadBack) {
  const PathConfig c = ReadPathConfig(std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/QUILMAR4.CFG");
  EXPECT_EQ(c.PictureName, "PATHMAP.BMP");
  EXPECT_GT(c.WindowWidthLimit, 0);
  EXPECT_GT(c.FontSize, 0);
  EXPECT_EQ(c.ShowSites, 1);  // no label has shifted the fields
  EXPECT_EQ(c.BigMapSwitch, 0);
  const auto sites = ReadSiteList(std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/SITES.CRD");
  ASSERT_FALSE(sites.empty());
  EXPECT_EQ(sites[0].Name, "Greenwich");
}

TEST(SiteList, FieldsMaySpanLinesAndUseCommas) {
  const auto sites = ParseSiteList(
      "Lat Lon Radius Name\n"
      "45.5, -73.5, 4, Montreal\n"
      "-33.9\n18.4 2.5 Cape Town\n"
      "0 0 3 Null Island\n\n\n");
  ASSERT_EQ(sites.size(), 3u);
  EXPECT_DOUBLE_EQ(sites[0].Colatitude, 90 - 45.5);
  EXPECT_DOUBLE_EQ(sites[0].Longitude, -73.5 + 180);
  EXPECT_EQ(sites[0].Radius, 4);
  EXPECT_EQ(sites[0].Name, "Montreal");
  EXPECT_DOUBLE_EQ(sites[1].Colatitude, 90 + 33.9);
  EXPECT_EQ(sites[1].Radius, 2);  // 2.5 rounds halves to even
  EXPECT_EQ(sites[1].Name, "Cape Town");
  EXPECT_EQ(sites[2].Name, "Null Island");
}

// Damaged sites: one off the globe is dropped, a huge marker is held at the
// largest radius.
TEST(SiteList, SitesOffTheGlobeAreDroppedAndHugeMarkersLimited) {
  const auto sites = ParseSiteList(
      "Lat Lon Radius Name\n"
      "1e300 0 4 Nowhere\n"
      "10 20 2000000000 Big\n"
      "10 1e300 4 Far East\n");
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].Name, "Big");
  EXPECT_EQ(sites[0].Radius, kMaxSiteRadius);
}

TEST(PathConfig, MissingFilesAreErrors) {
  groundtest::ScratchFolder dir;
  try {
    ReadPathConfig("CFG/QUILMAR4.CFG");
    FAIL() << "no error";
  } catch (const GroundTrackError& e) {
    EXPECT_EQ(e.number, kErrorFileNotFound);
  }
  EXPECT_THROW(ReadSiteList("CFG/SITES.CRD"), GroundTrackError);
  // Found whatever the case of the name on disk.
  groundtest::WriteText(dir.path() / "cfg" / "quilmar4.cfg", "X\n\n1 a\n");
  EXPECT_EQ(ReadPathConfig("CFG/QUILMAR4.CFG").WindowWidthLimit, 1);
}

}  // namespace
