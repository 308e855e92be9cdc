// Reading path files: columns of a point line, paths split at their header
// lines, thinning, one picture per file, and Esc.

#include <gtest/gtest.h>

#include "groundmap/path_points.h"
#include "tests/groundmap/ground_test_support.h"

namespace {

using groundtest::HeaderLine;
using groundtest::PointLine;

TEST(PathPoints, PointLineColumns) {
  // Written by hand in the engine's columns.
  const std::string line =
      "  2024/04/08 18:17:20 -104.1234  25.2876 340.7 69.8  -197.4   120.6    55.3     7.9";
  const PathPoint p = ParsePointLine(line);
  EXPECT_EQ(p.TimeText, "18:17:20");
  EXPECT_DOUBLE_EQ(p.Longitude, -104.1234 + 180);
  EXPECT_DOUBLE_EQ(p.Colatitude, 90 - 25.2876);
  // Azimuth and widths are read without their decimal: 340, -197, 120, 55, 7.
  EXPECT_DOUBLE_EQ(p.Direction, 90 - 340 + 360);
  EXPECT_DOUBLE_EQ(p.Width[0], -197);
  EXPECT_DOUBLE_EQ(p.Width[1], 120);
  EXPECT_DOUBLE_EQ(p.Width[2], 55);
  EXPECT_DOUBLE_EQ(p.Width[3], 7);
  EXPECT_DOUBLE_EQ(ParsePointLine(PointLine("  2024/04/08", "18:00:00", 0, 0, 45.0, 1, 1, 1, 1, 1)).Direction, 45);
}

std::string TwoPaths(int first_points, int second_points) {
  std::string t = HeaderLine(" Moon  occults Sun", 69.2) + "\n";
  for (int i = 0; i < first_points; ++i)
    t += PointLine("  2024/04/08", "18:" + std::to_string(10 + i) + ":00", -100 + i, 20 + i, 45, 50, -190, 100, 100, 0) +
         "\n";
  t += HeaderLine(" Moon  occults Sun", 71.5) + "\r\n";  // CRLF read as well
  for (int i = 0; i < second_points; ++i)
    t += PointLine("  2026/08/12", "17:" + std::to_string(10 + i) + ":00", -10 + i, 60 - i, 120, 30, -290, 80, 80, 0) +
         "\n";
  return t;
}

std::vector<PathBlock> ReadAll(const std::string& text, const PathConfig& cfg, int esc_after = -1) {
  PathFileReader r(text, cfg);
  std::vector<PathBlock> blocks;
  PathBlock b;
  while (r.Next(b)) {
    blocks.push_back(b);
    if (static_cast<int>(blocks.size()) == esc_after) r.Stop();
  }
  return blocks;
}

// A damaged point line (a place off the globe, a date or a time that the
// calendar or the clock does not have) is not drawn and is named with its
// line; the points around it are drawn, and the legend takes its date from
// the first point drawn.
TEST(PathPoints, DamagedPointsAreNamedAndNotDrawn) {
  struct Case {
    const char* date;
    const char* time;
    double lon, lat;
    const char* words;
  };
  for (const Case& c : {Case{"  2024/04/08", "18:11:00", 1e300, 21, "a place off the globe"},
                        Case{"  2024/04/08", "18:11:00", -99, 1e300, "a place off the globe"},
                        Case{"  2024/04/08", "18:11:00", -99, 95, "a place off the globe"},
                        Case{"  2024/13/45", "18:11:00", -99, 21, "no such date \"2024/13/45\""},
                        Case{"  2023/02/29", "18:11:00", -99, 21, "no such date \"2023/02/29\""},
                        Case{"  2024/04/xx", "18:11:00", -99, 21, "no such date \"2024/04/xx\""},
                        Case{"  2024/04/08", "99:99:99", -99, 21, "no such time \"99:99:99\""},
                        Case{"  2024/04/08", "24:00:00", -99, 21, "no such time \"24:00:00\""}}) {
    std::string t = HeaderLine(" Moon  occults Sun", 69.2) + "\n";
    std::string bad = PointLine(c.date, c.time, -99, 21, 45, 50, -190, 100, 100, 0);
    char place[32];
    std::snprintf(place, sizeof place, "%9.4g %8.4g", c.lon, c.lat);
    bad.replace(22, 18, place);
    t += bad + "\n";
    t += PointLine("  2024/04/09", "18:12:00", -98, 22, 45, 50, -190, 100, 100, 0) + "\n";
    t += PointLine("  2024/04/08", "18:13:00", -97, 22, 45, 50, -190, 100, 100, 0) + "\n";
    t += bad + "\n";
    PathFileReader r(t, PathConfig{});
    PathBlock b;
    ASSERT_TRUE(r.Next(b));
    ASSERT_EQ(b.Points.size(), 2u) << c.words;
    EXPECT_EQ(b.Points[0].TimeText, "18:12:00");
    EXPECT_EQ(b.DateText, "  2024/04/09");
    EXPECT_EQ(r.Skipped().Count(), 2);
    EXPECT_EQ(r.Skipped().Text(), "line 2: " + std::string(c.words) + ", not drawn; line 5: " + c.words + ", not drawn");
  }
  // The engine's own texts of a moment beyond the calendar, years before
  // our era and leap days are points like any other.
  const PathConfig cfg;
  for (const auto& [date, time] : {std::pair{"out of range", "--:--:--"}, std::pair{" -1236/02/29", "00:00:00"},
                                   std::pair{"  2024/02/29", "23:59:59"}, std::pair{"123456/12/31", "12:00:00"}}) {
    PathFileReader r(HeaderLine(" X", 0) + "\n" + PointLine(date, time, -99, 21, 45, 50, -190, 100, 100, 0) + "\n", cfg);
    PathBlock b;
    EXPECT_TRUE(r.Next(b)) << date;
    EXPECT_EQ(r.Skipped().Count(), 0) << date << " " << r.Skipped().Text();
  }
}

TEST(PathPoints, EachPathIsItsOwnDrawing) {
  PathConfig cfg;
  const auto blocks = ReadAll(TwoPaths(3, 2), cfg);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].Points.size(), 3u);
  EXPECT_EQ(blocks[1].Points.size(), 2u);
  EXPECT_EQ(blocks[0].DateText, "  2024/04/08");
  EXPECT_EQ(blocks[1].DateText, "  2026/08/12");
  EXPECT_DOUBLE_EQ(blocks[0].DeltaT, 69.2);
  EXPECT_DOUBLE_EQ(blocks[1].DeltaT, 71.5);
  // The title is columns 86-145 of the first line, for every drawing.
  EXPECT_EQ(blocks[1].Title.substr(0, 18), "Moon  occults Sun ");
  EXPECT_EQ(blocks[1].Title.size(), 60u);
  EXPECT_EQ(blocks[1].TitleLength, 18);
  EXPECT_DOUBLE_EQ(blocks[1].Points[1].Longitude, -9 + 180);
}

TEST(PathPoints, ThinningKeepsEveryNthRecordOfEachPath) {
  struct Case {
    int thinning, one_picture;
    std::vector<size_t> sizes;
  };
  // 12 and 7 points: step 4 keeps records 1, 6, 11 of each path; over the
  // whole file (one picture) the count runs on across the header.
  const Case cases[] = {{0, 0, {12, 7}}, {4, 0, {3, 2}}, {4, 1, {4}}, {0, 1, {19}}, {-1, 0, {12, 7}}};
  for (const Case& c : cases) {
    PathConfig cfg;
    cfg.ThinningStep = c.thinning;
    cfg.OnePictureSwitch = c.one_picture;
    const auto blocks = ReadAll(TwoPaths(12, 7), cfg);
    std::vector<size_t> sizes;
    for (const auto& b : blocks) sizes.push_back(b.Points.size());
    EXPECT_EQ(sizes, c.sizes) << "thinning " << c.thinning << " one picture " << c.one_picture;
  }
  PathConfig cfg;
  cfg.ThinningStep = 4;
  const auto blocks = ReadAll(TwoPaths(12, 7), cfg);
  EXPECT_EQ(blocks[0].Points[1].TimeText, "18:15:00");
  EXPECT_EQ(blocks[0].Points[2].TimeText, "18:20:00");
}

TEST(PathPoints, OnePictureTakesTheLastDeltaTAndEscStopsTheFile) {
  PathConfig cfg;
  cfg.OnePictureSwitch = 1;
  const auto one = ReadAll(TwoPaths(2, 2), cfg);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_DOUBLE_EQ(one[0].DeltaT, 71.5);
  EXPECT_EQ(one[0].DateText, "  2024/04/08");
  // Esc after the first drawing: the second path is not drawn, nor the first
  // again.
  cfg.OnePictureSwitch = 0;
  EXPECT_EQ(ReadAll(TwoPaths(2, 2), cfg, 1).size(), 1u);
  // A file with only its header line has nothing to draw.
  EXPECT_TRUE(ReadAll(HeaderLine(" X", 0) + "\n", cfg).empty());
}

TEST(PathPoints, MissingFileIsAnError) {
  groundtest::ScratchFolder dir;
  EXPECT_THROW(ReadPathFile("NONE.OCC", PathConfig{}, [](const PathBlock&) { return std::string(" "); }),
               GroundTrackError);
  groundtest::WriteText(dir.path() / "SuMo00091.OCC", TwoPaths(1, 1));
  int drawings = 0;
  ReadPathFile("SUMO00091.OCC", PathConfig{}, [&](const PathBlock&) {
    ++drawings;
    return std::string("\x1b");
  });
  EXPECT_EQ(drawings, 1);
}

}  // namespace
