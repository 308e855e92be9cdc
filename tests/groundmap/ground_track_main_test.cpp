// The whole program on a headless console: folders, choosing a file,
// drawing and saving, the settings editor, and the error trap.

#include <gtest/gtest.h>

#include <cstdlib>

#include "groundmap/ground_track_main.h"
#include "platform/headless_console.h"
#include "platform/picture_files.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

using groundtest::HeaderLine;
using groundtest::PointLine;
using groundtest::WriteText;
using platform::Rgb;

class GroundTrackMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = dir.path() / "home";
    setenv("ARVEN12DIR", home.c_str(), 1);
    std::filesystem::create_directories(home / "IMG");
    for (auto [file, w, h] : {std::tuple{"WMAPSM.RLE", 1200, 720}, std::tuple{"WMAPMED.RLE", 3200, 2000}}) {
      ASSERT_TRUE(platform::WriteRunLengthPicture((home / "IMG" / file).string(), w, h,
                                                  std::vector<Rgb>(static_cast<size_t>(w) * h, kSea)));
    }
    WriteText(home / "CFG" / "QUILMAR4.CFG",
              "PICT\nValue\n400 w\n300 h\n1 lon\n1 lat\n12 font\n4 x\n4 y\n0 thin\n-1 labels\n0 band\n0 one\n0 sites\n"
              "0 big\n");
    std::string occ = HeaderLine(" Moon  occults Sun", 69.2) + "\n";
    for (int i = 0; i < 5; ++i)
      occ += PointLine("  2024/04/08", "18:1" + std::to_string(i) + ":00", -100 + i, 25 + 0.5 * i, 60, 50, -190, 100,
                       100, 0) +
             "\n";
    WriteText(dir.path() / "ECL.OCC", occ);
  }
  void TearDown() override { unsetenv("ARVEN12DIR"); }
  // Width and height of a saved picture, 0 x 0 when there is none.
  static std::pair<int, int> PictureSize(const std::string& bmp) {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    if (!platform::ReadPicture(bmp, w, h, px)) return {0, 0};
    return {w, h};
  }
  int CountRed(const std::string& bmp) {
    int w, h;
    std::vector<Rgb> px;
    if (!platform::ReadPicture(bmp, w, h, px)) return -1;
    int n = 0;
    for (Rgb c : px) n += c == 255;
    return n;
  }
  static constexpr Rgb kSea = platform::MakeRgb(100, 150, 220);
  groundtest::ScratchFolder dir;
  std::filesystem::path home;
  groundtest::HeadlessScreen screen;
};

TEST_F(GroundTrackMainTest, ChoosesDrawsSavesAndLeaves) {
  // A picture half saved by a program stopped before is dropped.
  std::ofstream("PICT.BMP.tmp") << "half a picture";
  auto& in = screen.input();
  in.Key("\r");    // the first (only) file
  in.Key(" ");     // after the drawing
  in.Key("\x1b");  // leave the chooser
  EXPECT_EQ(GroundTrackMain(), 0);
  // The window fits the limits in whole cells of 8 x 16 pixels.
  EXPECT_EQ(PictureSize("PICT.BMP"), std::pair(400, 288));
  EXPECT_GT(CountRed("PICT.BMP"), 100);
  EXPECT_EQ(screen.console().Columns(), 80);
  EXPECT_FALSE(std::filesystem::exists("PICT.BMP.tmp"));
}

TEST_F(GroundTrackMainTest, ChangeDefaultsEditsTheSettingsFirst) {
  setenv("VISUAL", "sed -i s/^PICT/EDITED/", 1);
  auto& in = screen.input();
  in.Click(65, 3);
  in.Key("\r");
  in.Key(" ");
  in.Key("\x1b");
  EXPECT_EQ(GroundTrackMain(), 0);
  unsetenv("VISUAL");
  EXPECT_TRUE(std::filesystem::exists("EDITED.BMP"));
  EXPECT_FALSE(std::filesystem::exists("PICT.BMP"));
}

TEST_F(GroundTrackMainTest, UserDataFolderIsEnteredAndMissingSettingsAreAnError) {
  // A USERDATA folder in the working folder becomes the working folder,
  // with the data one level up.
  std::filesystem::create_directories("USERDATA");
  std::filesystem::rename(dir.path() / "ECL.OCC", dir.path() / "USERDATA" / "ECL.OCC");
  const GroundTrackFolders f = FindGroundTrackFolders();
  EXPECT_EQ(f.Base, "../");
  EXPECT_EQ(f.CfgFolder, "../CFG/");
  EXPECT_EQ(std::filesystem::current_path().filename(), "USERDATA");
  std::filesystem::current_path(dir.path());

  // Without the settings file the trap shows the error and waits for a key.
  std::filesystem::remove(home / "CFG" / "QUILMAR4.CFG");
  std::filesystem::rename(dir.path() / "USERDATA", dir.path() / "OTHER");
  WriteText(dir.path() / "ECL.OCC", "x\n");
  auto& in = screen.input();
  in.Key("\r");
  in.Key(" ");
  EXPECT_EQ(GroundTrackMain(), 1);
  const std::string text = screen.console().ScreenText();
  EXPECT_EQ(text.find("Error 53"), std::string::npos) << text;  // the words alone
  EXPECT_NE(text.find("The settings file QUILMAR4.CFG is missing: it was looked for in"), std::string::npos) << text;
  EXPECT_NE(text.find((home / "CFG").string() + "/."), std::string::npos) << text;
}

// A settings file that cannot be used as it stands (a window width of NaN,
// which made a picture 8 pixels wide) and a site that is no place are said,
// line by line, before the drawing; the drawing then goes on with the
// defaults, in a window of a usable size.
TEST_F(GroundTrackMainTest, DamagedSettingsAndSitesAreSaidAndTheDefaultsDraw) {
  WriteText(home / "CFG" / "QUILMAR4.CFG",
            "PICT\nValue\nnan w\n-999999999 h\n1 lon\n1 lat\n12 font\n4 x\n4 y\n0 thin\n-1 labels\n0 band\n"
            "0 one\n1 sites\n0 big\n");
  WriteText(home / "CFG" / "SITES.CRD", "Lat Lon Radius Name\n26 -99 3 Monterrey\nnan -100 3 Nowhere\n");
  auto& in = screen.input();
  in.Key("\r");
  EXPECT_THROW(GroundTrackMain(), platform::InputScriptExhausted);  // waits on the notes
  const std::string text = screen.console().ScreenText();
  for (const char* words : {"QUILMAR4.CFG: line 3: no number for the window width limit; line 4: the window",
                            "height limit -999999999 is not within 300 to 100000. These settings keep their",
                            "defaults: window width limit 1600, window height limit 1000.",
                            "SITES.CRD: line 3: no number for the latitude, the site is not drawn.",
                            "Press a key to draw"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  EXPECT_EQ(screen.console().Columns(), 80);

  in.Key("\r");
  in.Key(" ");     // the notes
  in.Key(" ");     // after the drawing
  in.Key("\x1b");  // leave the chooser
  EXPECT_EQ(GroundTrackMain(), 0);
  // The screen's 159 x 63 cells of 8 x 16 pixels within 1600 x 1000.
  EXPECT_EQ(PictureSize("PICT.BMP"), std::pair(1272, 992));
}

// Points of a path file that are not drawn (a date no calendar has, which
// went into the legend) are named with their lines after the drawing.
TEST_F(GroundTrackMainTest, PointsNotDrawnAreNamedAfterTheDrawing) {
  std::string occ = HeaderLine(" Moon  occults Sun", 69.2) + "\n";
  occ += PointLine("  2024/13/45", "18:10:00", -100, 25, 60, 50, -190, 100, 100, 0) + "\n";
  occ += PointLine("  2024/04/08", "99:99:99", -99, 25, 60, 50, -190, 100, 100, 0) + "\n";
  occ += PointLine("  2024/04/08", "18:12:00", -98, 26, 60, 50, -190, 100, 100, 0) + "\n";
  WriteText(dir.path() / "ECL.OCC", occ);
  auto& in = screen.input();
  in.Key("\r");
  in.Key(" ");  // after the drawing
  EXPECT_THROW(GroundTrackMain(), platform::InputScriptExhausted);  // waits on the notes
  const std::string text = screen.console().ScreenText();
  EXPECT_NE(text.find(" ECL.OCC, line 2: no such date \"2024/13/45\", not drawn; line 3: no such time"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Press a key to choose another file"), std::string::npos) << text;
  EXPECT_GT(CountRed("PICT.BMP"), 20);  // the good point is drawn
}

// A world map that is not installed: the error names the map and the
// folder where it was looked for, and after a key the program ends.
TEST_F(GroundTrackMainTest, MissingWorldMapIsNamedWithItsFolder) {
  std::filesystem::remove(home / "IMG" / "WMAPMED.RLE");
  auto& in = screen.input();
  in.Key("\r");
  in.Key(" ");
  EXPECT_EQ(GroundTrackMain(), 1);
  const std::string text = screen.console().ScreenText();
  EXPECT_EQ(text.find("Error 53"), std::string::npos) << text;  // the words alone
  EXPECT_NE(text.find("The world map WMAPMED.RLE is missing: it was looked for in"), std::string::npos) << text;
  EXPECT_NE(text.find((home / "IMG").string() + "/."), std::string::npos) << text;
  EXPECT_EQ(in.Pending(), 0u);
}

}  // namespace
