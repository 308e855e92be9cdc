// The whole program on a headless console: folders, choosing a file,
// drawing and saving, the settings editor, and the error trap.

#include <gtest/gtest.h>

#include <cstdlib>

#include "groundmap/ground_track_main.h"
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
  int w, h;
  std::vector<Rgb> px;
  ASSERT_TRUE(platform::ReadPicture("PICT.BMP", w, h, px));
  // The window fits the limits in whole cells of 8 x 16 pixels.
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 288);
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
