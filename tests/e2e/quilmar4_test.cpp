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

std::string PathFile() {
  std::string h =
      "     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr  Moon   occults Sun";
  h.resize(145, ' ');
  h += "     69.2\n";
  // One point half-way between graticule lines: 5 km wide (a solid red
  // footprint), 30 km ahead and behind.
  return h + "  2024/04/08 18:17:20   12.5000  45.5000  90.0 60.0    -5.0    30.0    30.0     0.0\n";
}

TEST(Quilmar4, ChoosesDrawsAndSavesThePicture) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/QUILMAR4";
  ASSERT_TRUE(std::filesystem::exists(program));
  char tmpl[] = "/tmp/quilmar4_e2e_XXXXXX";
  const std::filesystem::path folder = mkdtemp(tmpl);
  std::ofstream(folder / "Venice.occ") << PathFile();

  SessionOptions o;
  o.columns = 100;
  o.rows = 40;
  o.folder = folder.string();
  o.env = {{"SUITE_NO_WINDOW", "1"}, {"ARVEN12DIR", SUITE_HOME}};
  {
    TerminalSession s({program}, o);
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

  std::error_code ec;
  if (!HasFailure()) std::filesystem::remove_all(folder, ec);
}

// On a full disk the picture saved before stays as it was, the program says
// that the new one could not be written and ends with a failure status.
TEST(Quilmar4, AFullDiskKeepsTheOldPictureAndTells) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(SUITE_HOME) + "/QUILMAR4";
  char tmpl[] = "/tmp/quilmar4_e2e_XXXXXX";
  const std::filesystem::path folder = mkdtemp(tmpl);
  std::ofstream(folder / "Venice.occ") << PathFile();
  const std::string old_picture = "the picture of the last run";
  std::ofstream(folder / "PATHMAP.BMP") << old_picture;

  SessionOptions o;
  o.folder = folder.string();
  o.env = {{"SUITE_NO_WINDOW", "1"}, {"ARVEN12DIR", SUITE_HOME}};
  {
    // No file may grow: the limit's signal ignored, every write fails.
    TerminalSession s({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", program}, o);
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
  EXPECT_FALSE(std::filesystem::exists(folder / "PATHMAP.BMP.tmp"));
  std::error_code ec;
  if (!HasFailure()) std::filesystem::remove_all(folder, ec);
}

}  // namespace
