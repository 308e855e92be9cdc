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
  // An empty first field is "NONAME"; a comma in a label moves no later
  // setting: each number stands at the head of its own line.
  std::string fault;
  const PathConfig c = ParsePathConfig(
      "   \nheading, with a comma\n800 width\n600 height, in pixels\n3 lon\n\n4 lat\n10 font\n1 x\n2 y\n"
      "0 thin\n5 label\n0 band\n1 one\n0 sites\n0 big\n",
      &fault);
  EXPECT_EQ(fault, "");
  EXPECT_EQ(c.PictureName, "NONAME.BMP");
  EXPECT_EQ(c.WindowWidthLimit, 800);
  EXPECT_EQ(c.WindowHeightLimit, 600);
  EXPECT_DOUBLE_EQ(c.LongitudeMargin, 3);
  EXPECT_DOUBLE_EQ(c.LatitudeMargin, 4);  // after a blank line
  EXPECT_EQ(c.FontSize, 10);
  EXPECT_EQ(c.LabelStep, 5);
  EXPECT_EQ(c.OnePictureSwitch, 1);
  EXPECT_EQ(c.ShowSites, 0);
}

// The shipped settings, which are also the defaults, line by line.
const char* kShippedLines[] = {
    "PATHMAP", "Value     Setting", "1600      width", "1000      height", "2         lon", "2         lat",
    "12        font", "6         x", "4         y", "0         thin", "9         label", "0         band",
    "0         one", "1         sites", "0         big"};

std::string ConfigWith(int line, const std::string& value) {
  std::string t;
  for (int k = 1; k <= 15; ++k)
    t += (k == line ? value + " label" : std::string(kShippedLines[k - 1])) + "\n";
  return t;
}

// A value that cannot be read, or lies outside what the setting can take,
// is named with its line and leaves the setting at its default; so the
// window is always usable (a width of NaN or -999999999 made a picture of 8
// x 608 pixels and a console one character wide).
TEST(PathConfig, ValuesThatCannotBeReadOrAreOutOfRangeKeepTheirDefaults) {
  PathConfig shipped;
  shipped.PictureName = "PATHMAP.BMP";
  std::string fault;
  ASSERT_EQ(ParsePathConfig(ConfigWith(0, ""), &fault), shipped);
  EXPECT_EQ(fault, "");
  struct Case {
    int line;
    const char* value;
    const char* words;
  };
  for (const Case& c : {Case{3, "nan", "no number for the window width limit"},
                        Case{3, "-999999999", "window width limit -999999999 is not within 400 to 100000"},
                        Case{3, "8", "window width limit 8 is not within"},
                        Case{4, "1e999", "window height limit 1E+999 is not within"},
                        Case{4, "1e5000", "no number for the window height limit"},
                        Case{5, "1e300", "longitude margin 1E+300 is not within -360 to 360"},
                        Case{6, "inf", "no number for the latitude margin"},
                        Case{7, "0", "font size 0 is not within 4 to 200"},
                        Case{8, "12abc", "no number for the time label offset to the right"},
                        Case{10, "-2", "thinning step -2 is not within -1 to 2048000"},
                        Case{11, "1e10", "label step 10000000000 is not within"},
                        Case{14, "2", "observer sites switch 2 is not within -1 to 1"},
                        Case{15, "Big", "no number for the big map switch"}}) {
    const PathConfig read = ParsePathConfig(ConfigWith(c.line, c.value), &fault);
    EXPECT_EQ(read, shipped) << c.value;
    EXPECT_NE(fault.find("QUILMAR4.CFG: line " + std::to_string(c.line) + ": "), std::string::npos) << fault;
    EXPECT_NE(fault.find(c.words), std::string::npos) << fault;
    EXPECT_NE(fault.find("These settings keep their defaults: "), std::string::npos) << fault;
  }
  // Several lines at once, each named.
  std::string two = ConfigWith(3, "nan");
  two.replace(two.find("12        font"), 2, "-5");
  ParsePathConfig(two, &fault);
  EXPECT_NE(fault.find("line 3: no number for the window width limit; line 7: the font size -5"),
            std::string::npos)
      << fault;
  EXPECT_NE(fault.find("defaults: window width limit 1600, font size 12."), std::string::npos) << fault;
}

// An empty file, one cut short, and bytes that are no settings file: the
// defaults, and a message of plain words.
TEST(PathConfig, EmptyShortAndJunkFilesGiveTheDefaults) {
  std::string fault;
  PathConfig defaults;
  EXPECT_EQ(ParsePathConfig("", &fault), defaults);
  EXPECT_EQ(fault.substr(0, 33), "QUILMAR4.CFG: the file is empty. ") << fault;
  EXPECT_NE(fault.find("window width limit 1600, window height limit 1000,"), std::string::npos) << fault;

  std::string shortFile = ConfigWith(0, "");
  shortFile.resize(shortFile.find("1         sites"));
  PathConfig shipped;
  shipped.PictureName = "PATHMAP.BMP";
  EXPECT_EQ(ParsePathConfig(shortFile + "\n\n", &fault), shipped);
  EXPECT_NE(fault.find("the file ends at line 15, before the observer sites switch, big map switch"),
            std::string::npos)
      << fault;

  std::string junk;
  for (int k = 0; k < 3000; ++k) junk += static_cast<char>((k * 7919 + 13) % 256);
  const PathConfig read = ParsePathConfig(junk, &fault);
  EXPECT_EQ(read.WindowWidthLimit, 1600);
  EXPECT_EQ(read.WindowHeightLimit, 1000);
  EXPECT_EQ(read.FontSize, 12);
  EXPECT_FALSE(fault.empty());
  for (char ch : fault) EXPECT_TRUE(ch >= 32 && ch < 127) << fault;
  for (char ch : read.PictureName) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 32 && ch != 127);
}

TEST(PathConfig, TheShippedSettingsReadBack) {
  std::string fault;
  const PathConfig c = ReadPathConfig(std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/QUILMAR4.CFG", &fault);
  EXPECT_EQ(fault, "");
  // The defaults are the shipped settings.
  PathConfig shipped;
  shipped.PictureName = "PATHMAP.BMP";
  EXPECT_EQ(c, shipped);
  const auto sites = ReadSiteList(std::string(SUITE_SOURCE_DIR) + "/data/home/CFG/SITES.CRD", &fault);
  EXPECT_EQ(fault, "");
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

// A site whose numbers are none (NaN, an infinity, beyond the 80-bit range,
// text) or whose place is off the globe is named with its line and left
// out; the reading goes on at the next line. A huge marker is held at the
// largest radius, and said.
TEST(SiteList, DamagedSitesAreNamedAndLeftOut) {
  for (const char* bad : {"nan 0 3 Bad", "0 inf 3 Bad", "1e4000 0 3 Bad", "1e300 0 4 Bad", "95 0 3 Bad",
                          "10 400 3 Bad", "0 0 nan Bad", "abc 0 3 Bad", "0 abc", "0, 0, , Bad"}) {
    std::string fault;
    const auto sites = ParseSiteList(
        std::string("Lat Lon Radius Name\n10 20 3 Rome\n") + bad + "\n-30 40 3 Durban\n", &fault);
    ASSERT_EQ(sites.size(), 2u) << bad;
    EXPECT_EQ(sites[0].Name, "Rome");
    EXPECT_EQ(sites[1].Name, "Durban") << bad;
    EXPECT_EQ(fault.substr(0, 19), "SITES.CRD: line 3: ") << fault;
    EXPECT_NE(fault.find("the site is not drawn"), std::string::npos) << fault;
  }
  std::string fault;
  const auto sites = ParseSiteList("Lat Lon Radius Name\n10 20 2000000000 Big\n10 20\n-1e9 Huge\n", &fault);
  ASSERT_EQ(sites.size(), 2u);
  EXPECT_EQ(sites[0].Radius, kMaxSiteRadius);
  EXPECT_EQ(sites[1].Radius, -kMaxSiteRadius);
  EXPECT_EQ(fault, "SITES.CRD: line 2: marker radius 2000000000 drawn as 1000; line 3: marker radius -1000000000 drawn as -1000.");
  ParseSiteList("Lat Lon Radius Name\n10 20 3 Rome\n\n", &fault);
  EXPECT_EQ(fault, "");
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
  groundtest::WriteText(dir.path() / "cfg" / "quilmar4.cfg", "X\n\n1000 a\n");
  EXPECT_EQ(ReadPathConfig("CFG/QUILMAR4.CFG").WindowWidthLimit, 1000);
}

}  // namespace
