// The ground-track program in a real terminal: choose a path file, let it
// draw on the shipped world maps, save the picture, go back to the list and
// leave. The saved picture has the track's colour where the point lies.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "groundmap/path_config.h"
#include "groundmap/path_map_layout.h"
#include "platform/picture_files.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

std::string PathHeader() {
  std::string h =
      "     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr  Moon   occults Sun";
  h.resize(145, ' ');
  return h + "     69.2\n";
}

std::string PathFile() {
  // One point half-way between graticule lines: 5 km wide (a solid red
  // footprint), 30 km ahead and behind.
  return PathHeader() + "  2024/04/08 18:17:20   12.5000  45.5000  90.0 60.0    -5.0    30.0    30.0     0.0\n";
}

// Red where the single point of a path file at (lon, lat) is drawn on the
// picture saved in folder.
bool RedAtPoint(const std::filesystem::path& folder, double lon, double lat) {
  int w, h;
  std::vector<platform::Rgb> px;
  if (!platform::ReadPicture((folder / "PATHMAP.BMP").string(), w, h, px)) return false;
  const PathConfig cfg = ReadPathConfig(std::string(SUITE_HOME) + "/CFG/QUILMAR4.CFG");
  PathPoint p;
  p.Longitude = 180 + lon;
  p.Colatitude = 90 - lat;
  const PathMapLayout m = LayOutPathMap({p}, cfg, BigMapPresent(std::string(SUITE_HOME) + "/IMG/WMAPBIG.RLE"));
  int32_t x, y;
  PathMapPixel(m, w, h, p.Longitude, p.Colatitude, x, y);
  return x >= 0 && x < w && y >= 0 && y < h && px[static_cast<size_t>(y) * w + x] == 255;
}

// The program in a 100 x 40 terminal without a window, working in a fresh
// folder (kept when the test fails), with the build's home folder.
class Quilmar4 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    char tmpl[] = "/tmp/quilmar4_e2e_XXXXXX";
    folder = mkdtemp(tmpl);
    options.folder = folder.string();
    options.env = {{"SUITE_NO_WINDOW", "1"}, {"ARVEN12DIR", SUITE_HOME}};
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder.empty() && !HasFailure()) std::filesystem::remove_all(folder, ec);
  }
  const std::string program = std::string(SUITE_HOME) + "/QUILMAR4";
  std::filesystem::path folder;
  SessionOptions options;
};

TEST_F(Quilmar4, ChoosesDrawsAndSavesThePicture) {
  ASSERT_TRUE(std::filesystem::exists(program));
  std::ofstream(folder / "Venice.occ") << PathFile();

  {
    TerminalSession s({program}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    EXPECT_NE(s.Row(5).find("VENICE.OCC"), std::string::npos);
    s.Press("Enter");
    // The picture is saved before the program waits for a key.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!s.FileExists("PATHMAP.BMP") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(s.FileExists("PATHMAP.BMP"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 0);
  }

  int w, h;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture((folder / "PATHMAP.BMP").string(), w, h, px));
  // A 100 x 40 terminal: 99 x 38 cells of 8 x 16 pixels.
  EXPECT_EQ(w, 792);
  EXPECT_EQ(h, 608);
  const PathConfig cfg = ReadPathConfig(std::string(SUITE_HOME) + "/CFG/QUILMAR4.CFG");
  PathPoint p;
  p.Longitude = 180 + 12.5;
  p.Colatitude = 90 - 45.5;
  const PathMapLayout m = LayOutPathMap({p}, cfg, BigMapPresent(std::string(SUITE_HOME) + "/IMG/WMAPBIG.RLE"));
  int32_t x, y;
  PathMapPixel(m, w, h, p.Longitude, p.Colatitude, x, y);
  auto at = [&](int i, int j) { return px[static_cast<size_t>(j) * w + i]; };
  EXPECT_EQ(at(x, y), 255) << x << "," << y;
  EXPECT_EQ(at(x + 3, y), 255);
  // Away from the track: the map's own colours, no red.
  EXPECT_NE(at(x, y + 60), 255);
  EXPECT_NE(at(x + 100, y), 255);
  // The legend's white box in the upper left.
  EXPECT_EQ(at(45, 72), platform::MakeRgb(255, 255, 255));
}

// Names as the main program writes them, of 13 and 14 characters, typed
// whole: the typed text stays left of the list, the file typed is the one
// drawn, and a name of no file is said to be missing.
TEST_F(Quilmar4, TypedNamesOfAnyLengthAndOneNotFound) {
  // The first of the list elsewhere (Australia), the typed one at Venice.
  std::ofstream(folder / "AAA.OCC")
      << PathHeader() << "  2024/04/08 18:17:20  133.5000 -25.5000  90.0 60.0    -5.0    30.0    30.0     0.0\n";
  std::ofstream(folder / "SuMo00091.OCC") << PathFile();
  std::ofstream(folder / "MOON122535.OCC") << PathFile();

  {
    TerminalSession s({program}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Type("SuMo00091.OCC");
    ASSERT_TRUE(s.WaitFor("SuMo00091.OCC"));
    // Typed left of the list (column 61 on), which keeps its entries.
    const std::string typing = s.Row(10);
    EXPECT_LT(typing.find("SuMo00091.OCC") + 13, 61u) << typing;
    EXPECT_EQ(typing.substr(60).find_first_not_of(' '), std::string::npos) << typing;
    EXPECT_NE(s.Row(5).find("AAA.OCC"), std::string::npos);
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Press a key to go on, Esc to leave this file", 20));
    EXPECT_TRUE(RedAtPoint(folder, 12.5, 45.5));
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Type("MOON122535");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Press a key to go on, Esc to leave this file", 20));
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Type("NoSuchPath");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor(" NOSUCHPATH.OCC not found:"));
    EXPECT_NE(s.Screen().find("choose from the list, or Esc to leave"), std::string::npos);
    EXPECT_NE(s.Row(5).find("AAA.OCC"), std::string::npos);
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 0);
  }}

// A home folder without its world maps: the error says which map is missing
// and where it was looked for; a key ends the program.
TEST_F(Quilmar4, AMissingWorldMapIsNamedWithItsFolder) {
  const std::filesystem::path home = folder / "home";
  std::filesystem::create_directories(home / "IMG");
  std::filesystem::create_directory_symlink(std::string(SUITE_HOME) + "/CFG", home / "CFG");
  std::filesystem::create_directories(folder / "work");
  std::ofstream(folder / "work" / "VENICE.OCC") << PathFile();

  options.folder = (folder / "work").string();
  options.env = {{"SUITE_NO_WINDOW", "1"}, {"ARVEN12DIR", home.string()}};
  {
    TerminalSession s({program}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Press a key to end", 20));
    EXPECT_NE(s.Screen().find("The world map WMAPMED.RLE is missing: it was looked for in"), std::string::npos)
        << s.Screen();
    EXPECT_EQ(s.Screen().find("Error 53"), std::string::npos) << s.Screen();
    EXPECT_NE(s.Screen().find((home / "IMG").string() + "/."), std::string::npos) << s.Screen();
    s.Press("Space");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 1);
  }}

// A long path shows the progress of its drawing, and Esc stops the drawing
// at once: nothing is saved and the list comes back.
TEST_F(Quilmar4, EscStopsTheDrawingOfALongPath) {
  {
    std::ofstream out(folder / "LONG.OCC");
    out << PathHeader();
    char line[128];
    for (int k = 0; k < 20000; ++k) {
      std::snprintf(line, sizeof line, "  2024/04/08 18:%02d:%02d%10.4f%9.4f  90.0 60.0    -5.0    30.0    30.0     0.0\n",
                    k / 60 % 60, k % 60, 10 + 0.0005 * k, 45 + 0.0002 * k);
      out << line;
    }
  }
  {
    TerminalSession s({program}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Press("Enter");
    // The list is gone while the path is drawn.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s.Screen().find("LONG.OCC") != std::string::npos && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The drawing says how far it has come.
    ASSERT_TRUE(s.WaitFor(" of 20000, Esc stops", 20));
    EXPECT_NE(s.Row(1).find(" Drawing point "), std::string::npos) << s.Row(1);
    s.Press("Escape");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? ", 20));
    EXPECT_FALSE(s.FileExists("PATHMAP.BMP"));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 0);
  }}

// On a full disk the picture saved before stays as it was, the program says
// that the new one could not be written and ends with a failure status.
TEST_F(Quilmar4, AFullDiskKeepsTheOldPictureAndTells) {
  std::ofstream(folder / "Venice.occ") << PathFile();
  const std::string old_picture = "the picture of the last run";
  std::ofstream(folder / "PATHMAP.BMP") << old_picture;

  {
    // No file may grow: every write fails, and the program is not ended by
    // the limit's signal.
    TerminalSession s({"/bin/sh", "-c", "ulimit -f 0; exec \"$0\"", program}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("PATHMAP.BMP cannot be written", 20));
    EXPECT_NE(s.Screen().find("the picture saved before is kept"), std::string::npos);
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.ExitStatus(), 1);
  }
  std::ifstream in(folder / "PATHMAP.BMP");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old_picture);
  EXPECT_FALSE(std::filesystem::exists(folder / "PATHMAP.BMP.tmp"));}

}  // namespace
