/*
 * Checks what the setters and readers of the constant tables leave behind: physical and model
 * constants, colours, texts, view spans, orbit-fit settings and title lines. Expected values come
 * from ERFA, from digits written out here, or from small files that a test writes into a temporary
 * folder and reads back; the last test loads the data files of the source tree instead. Several
 * tests call the same function repeatedly on the same tables, so the order of the calls matters: a
 * later expectation can depend on what an earlier call left.
 */
#include "core/constant_tables.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/model_constants.h"
#include "core/orbit_fit_config.h"
#include "core/shipped_tables.h"
#include "tests/support/temp_folder.h"

namespace {

// A packed colour holds red in the lowest byte, then green, then blue: 1, 2, 3 gives 1 + 2 * 256 +
// 3 * 65536 = 197121.
int Red(int32_t c) { return c & 0xff; }
int Green(int32_t c) { return (c >> 8) & 0xff; }
int Blue(int32_t c) { return (c >> 16) & 0xff; }

// GoogleTest builds a new fixture for each test, so a test may change these tables without
// affecting the next.
class ConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConstantTables(c); }
  ConstantTables c;
};

// Physical constants against their definitions and ERFA.
TEST_F(ConstantsTest, PhysicalConstantsMatchExternalValues) {
  ModelTables m;
  SetPhysicalConstants(m);
  // Speed of light: 299792.458 km/s in Gm per day.
  EXPECT_NEAR(m.LightSpeed, 299792.458 * 0.0864, 2e-6);
  // A speed of 1 km/s covers 86400 km in a day, and a Gm is 1e6 km: 0.0864 Gm per day.
  EXPECT_DOUBLE_EQ(static_cast<double>(m.KmsPerGmDay), 86400.0 / 1e6);
  // The Earth's rotation in radians per day: the IAU sidereal rate, the
  // advance of Greenwich mean sidereal time over one UT1 day.
  const double d0 = 2451545.0, rate = eraGmst82(d0, 1) - eraGmst82(d0, 0) + ERFA_D2PI;
  // eraGmst82 returns an angle reduced to one turn, so the difference over a day is only the
  // excess of about 0.0172 rad; the 2 pi added above restores the full turn.
  EXPECT_NEAR(c.EarthRotation, rate, 1e-9);
  // The WGS84 ellipsoid.
  double a, f;
  ASSERT_EQ(eraEform(ERFA_WGS84, &a, &f), 0);
  // ERFA gives the radius in metres, and 1e9 m make a Gm.
  EXPECT_NEAR(m.EarthRadius, a / 1e9, 1e-15);
  EXPECT_NEAR(m.EarthEccSq, 2 * f - f * f, 3e-9);
  // The Sun's reference mass of the element conversions is k^2 AU^3 / G.
  const long double k = 0.0172020989484477L, au = 149.5978707L;
  // Dividing by the expected mass makes the tolerance relative.
  EXPECT_NEAR(static_cast<double>(k * k * au * au * au / m.GravConstant / 1989095.3240106L), 1.0,
              1e-9);
  // The Gaussian constant to its defining digits.
  EXPECT_NEAR(static_cast<double>(k), 0.01720209895, 2e-12);
}

TEST_F(ConstantsTest, ObliquitiesMatchErfa) {
  ModelTables m;
  OptionFlags o;
  SelectModelConstants(m, o, 3, 0, "/nonexistent/");
  const double eps80 = eraObl80(ERFA_DJ00, 0), eps06 = eraObl06(ERFA_DJ00, 0);
  EXPECT_NEAR(static_cast<double>(std::asin(m.Obliquity1976Sin)), eps80, 1e-15);
  EXPECT_NEAR(static_cast<double>(m.Obliquity1976Cos), std::cos(eps80), 1e-15);
  // The J2000 obliquity of the precession model: IAU 2006 within 0.0002".
  EXPECT_NEAR(static_cast<double>(std::asin(m.ObliquitySin)), eps06, 0.0002 * ERFA_DAS2R);
  // The cast rounds the sum to a double, and the nearest doubles to 1 are at least 1.1e-16 away,
  // so this passes only if the sum rounds to exactly 1.
  EXPECT_NEAR(static_cast<double>(m.ObliquitySin * m.ObliquitySin + m.ObliquityCos * m.ObliquityCos),
              1.0, 1e-18);
}

TEST_F(ConstantsTest, ColourTablesAndTexts) {
  // The four entries tested fit index 26 - (9 r + 3 g + b) with levels 0 to 2 in steps of 127:
  // index 17 has r = 1 and the rest 0.
  EXPECT_EQ(c.ColorCube[0], Rgb(254, 254, 254));
  EXPECT_EQ(c.ColorCube[26], 0);
  EXPECT_EQ(c.ColorCube[26 - 9], Rgb(127, 0, 0));
  EXPECT_EQ(c.ColorCube[25], Rgb(0, 0, 127));
  // Class 1 at step 10, at step 0 and before step 0.
  const int32_t s10 = c.StarClassColors[1][128 + 10];
  // Ten steps of 0.9 leave 0.3487 of the step 0 colour 105, 190, 255: 36.6, 66.2 and 88.9,
  // rounded.
  EXPECT_EQ(Red(s10), 37);
  EXPECT_EQ(Green(s10), 66);
  EXPECT_EQ(Blue(s10), 89);
  EXPECT_EQ(c.StarClassColors[1][128], Rgb(105, 190, 255));
  EXPECT_EQ(c.StarClassColors[1][0], Rgb(105, 190, 255));
  EXPECT_EQ(c.StarClassColors[9][128], 0);
  EXPECT_EQ(c.HighlightColors[0], Rgb(255, 0, 225));
  EXPECT_EQ(c.HighlightColors[128 + 1], Rgb(229, 0, 202));  // 255 * 0.9, 225 * 0.9 rounded
  EXPECT_EQ(c.SpectralCodes[5], "00");
  EXPECT_EQ(c.SpectralCodes[10], "O0");
  // The tens digit picks the letter in the order O B A F G K M, starting at 10, and the units
  // digit follows it: 47 is F and 7.
  EXPECT_EQ(c.SpectralCodes[47], "F7");
  EXPECT_EQ(c.SpectralCodes[79], "M9");
  EXPECT_EQ(c.DayNames[6], "Sat");
  EXPECT_EQ(c.TimeUnitLabels[4], "yrJ ");
  EXPECT_DOUBLE_EQ(c.TimeUnits[3], 86400);
  // Components are clamped to 0..255 before packing; otherwise 300 or -5 would spill into the
  // neighbouring bytes.
  EXPECT_EQ(Rgb(300, -5, 128), 255 + 128 * 65536);
}

TEST_F(ConstantsTest, ViewSpansFollowOrthogonal) {
  OptionFlags o;
  int32_t rows = 0;
  o.Orthogonal = -1;
  o.Horizon = -1;
  // One call writes to three places: the row count, the option flags and the field span.
  SetViewSpans(c, o, rows);
  EXPECT_EQ(rows, 41);
  EXPECT_EQ(o.Horizon, 0);
  EXPECT_EQ(c.FieldSpan, 800);
  o.Orthogonal = 0;
  SetViewSpans(c, o, rows);
  EXPECT_EQ(rows, 26);
  EXPECT_DOUBLE_EQ(c.FieldSpan, M_PI / 2);
}

TEST(ModelConstantsTest, SlotsTablesAndModelValues) {
  TempFolder dir;
  std::string rows;
  // Each cell encodes its place as row * 10 + column, the column counted from 1. Twelve rows are
  // more than either model below takes, so the row limit comes from the model and not from the end
  // of the file.
  for (int r = 0; r < 12; ++r)
    for (int c = 1; c <= 8; ++c) rows += std::to_string(r * 10 + c) + (c == 8 ? "\n" : ", ");
  dir.Write("PMQNULL.PAR", rows);
  ModelTables m;
  OptionFlags o;
  const std::string asc = dir.Path() + "/";

  SelectModelConstants(m, o, 6, 0, asc);  // default slots, 8 rows of PMQNULL.PAR
  EXPECT_EQ(m.ModelConstants[0], -5.336e-08L);
  // EXPECT_EQ allows no difference, so the literal is a double widened to Ext; the same digits
  // with an L could differ in the last bits.
  EXPECT_EQ(m.ModelConstants[1], static_cast<Ext>(6.485077525e-08));
  EXPECT_EQ(m.ModelConstants[14], m.ModelConstants[2]);
  EXPECT_EQ(m.ModelConstants[15], m.ModelConstants[3]);
  EXPECT_EQ(m.ModelParamRows[7][7], 78);
  EXPECT_EQ(m.ModelParamRows[8][0], 0);
  SelectModelConstants(m, o, 4, 0, asc);  // the same file, 10 rows
  EXPECT_EQ(m.ModelParamRows[9][0], 91);
  EXPECT_EQ(m.ModelParamRows[10][0], 0);

  SelectModelConstants(m, o, 3, 25.82, asc);
  EXPECT_EQ(m.AuInGm, 149.5978707L);
  EXPECT_EQ(o.MoonTidalAccel, 0);
  EXPECT_EQ(m.ModelConstants[21], static_cast<Ext>(3.068095400004e-20));
  // The model 4 call left 1 here, so the 0 also shows that a new selection clears the rows of the
  // previous one.
  EXPECT_EQ(m.ModelParamRows[0][0], 0);  // PMQSN.PAR missing: rows stay 0
  SelectModelConstants(m, o, 7, 0, asc);
  EXPECT_EQ(m.AuInGm, 149.597870691L);
  EXPECT_EQ(m.SunOblateness, 1.453e-07L);
  EXPECT_EQ(m.ModelConstants[5], static_cast<Ext>(2.65036e-05));
  EXPECT_EQ(o.MoonTidalAccel, 0);
  SelectModelConstants(m, o, 8, 25.83 * 1.1, asc);
  // Model 8 keeps the acceleration as a fraction above 25.83: 28.413 / 25.83 - 1 = 0.1.
  EXPECT_NEAR(o.MoonTidalAccel, 0.1, 1e-12);
  EXPECT_EQ(m.MoonTidalTerm, m.ModelConstants[4]);
  EXPECT_EQ(m.ModelRatio, m.ModelConstants[4] / 0.040700012L);
}

// Line numbers count from 1 and decide which constant a line holds. The values differ from the
// defaults, so a line that was read can be told from one that was not.
std::string TulikConfig(int lines, const std::string& line30) {
  std::string t;
  for (int i = 1; i <= lines; ++i) {
    if (i == 28) t += "3.0   r_o (default is 2.808)\n";
    else if (i == 29) t += "2.5   m (default is 2.15)\n";
    else if (i == 30) t += line30 + "\n";
    else if (i == 31) t += "6     n (default is 5.093)\n";
    else if (i == 32) t += "4.5   k (default is 4.6142)\n";
    else if (i == 36) t += "0.2   A in non-g law above (default is 0.111262)\n";
    else t += "' comment or setting " + std::to_string(i) + "\n";
  }
  return t;
}

TEST(OrbitFitConfigTest, ReadsLaws28To32And36AndStopsOnFailure) {
  TempFolder dir;
  const std::string cfg = dir.Path() + "/";
  ModelTables m;
  ResetOrbitFitParams(m);
  EXPECT_EQ(m.OrbitFitParams[0], static_cast<double>(2.808f));
  EXPECT_NEAR(m.OrbitFitParams[0], 2.80800008773804, 1e-14);
  EXPECT_TRUE(ReadOrbitFitConfig(m, cfg));  // missing: nothing changes
  EXPECT_EQ(m.NonGravAlpha, 0.111262);

  dir.Write("TULIK.CFG", TulikConfig(40, "1.5   b (default is 1)"));
  EXPECT_TRUE(ReadOrbitFitConfig(m, cfg));
  EXPECT_EQ(m.OrbitFitParams[0], 3.0);
  EXPECT_EQ(m.OrbitFitParams[2], 1.5);
  EXPECT_EQ(m.OrbitFitParams[4], 4.5);
  EXPECT_EQ(m.NonGravAlpha, 0.2);

  // A line whose label is spoilt: that constant keeps its default, the
  // lines of the others are read.
  ResetOrbitFitParams(m);
  dir.Write("TULIK.CFG", TulikConfig(40, "b     (default is 1)"));
  EXPECT_FALSE(ReadOrbitFitConfig(m, cfg));
  EXPECT_EQ(m.OrbitFitParams[1], 2.5);
  EXPECT_EQ(m.OrbitFitParams[2], static_cast<double>(1.0f));
  EXPECT_EQ(m.NonGravAlpha, 0.2);

  // A file that ends before line 36, and an A of 0 put back to its default.
  dir.Write("TULIK.CFG", TulikConfig(33, "1 b"));
  m.NonGravAlpha = 0;
  EXPECT_FALSE(ReadOrbitFitConfig(m, cfg));
  EXPECT_EQ(m.OrbitFitParams[4], 4.5);
  EXPECT_EQ(m.NonGravAlpha, 0.111262);

  std::string binary;
  // 53 is odd, so every run of 256 bytes holds each byte value once, line ends and zeros included.
  for (int i = 0; i < 4000; ++i) binary += static_cast<char>((i * 53 + 11) & 0xff);
  dir.Write("TULIK.CFG", binary);
  ResetOrbitFitParams(m);
  ReadOrbitFitConfig(m, cfg);  // no crash; A stays usable
  EXPECT_NE(m.NonGravAlpha, 0);

  // A file far beyond a settings file (sparse: no disk taken) is not read,
  // and said so.
  dir.Write("TULIK.CFG", TulikConfig(40, "1.5   b (default is 1)"));
  std::filesystem::resize_file(dir / "TULIK.CFG", uint64_t{2} << 30);
  ResetOrbitFitParams(m);
  std::string fault;
  EXPECT_FALSE(ReadOrbitFitConfig(m, cfg, &fault));
  EXPECT_EQ(fault, "TULIK.CFG is 2.0 GB, more than a settings file holds (at most 1 MB): it is "
                   "not read. The non-gravitational constants keep their defaults.");
  EXPECT_EQ(m.OrbitFitParams[2], static_cast<double>(1.0f));
}

TEST(ShippedTablesTest, ColoursTitleAndShortFiles) {
  TempFolder dir;
  const std::string asc = dir.Path() + "/";
  BodyTable bodies;
  bodies.Resize(40);
  dir.Write("COLORS.DAT", "300 -5 128\n1,2,3\n4.5 5.5 6.4\n");
  LoadBodyColors(bodies, asc);
  EXPECT_EQ(bodies.BodyColor[0], Rgb(255, 0, 128));
  EXPECT_EQ(bodies.BodyColor[1], Rgb(1, 2, 3));
  // Halves round to the even neighbour: 4.5 gives 4 and 5.5 gives 6.
  EXPECT_EQ(bodies.BodyColor[2], Rgb(4, 6, 6));
  EXPECT_EQ(bodies.BodyColor[3], 0);  // past the end of the file
  // A table smaller than 32 entries is not overrun.
  BodyTable small;
  small.Resize(15);
  LoadBodyColors(small, asc);
  EXPECT_EQ(small.BodyColor.size(), 18u);

  ConstantTables c;
  dir.Write("TITLE.123", "one\r\ntwo\nthree\n");
  ReadTitleLines(c, asc);
  // Title lines are stored from index 1, and the carriage return of a CR LF ending is dropped.
  EXPECT_EQ(c.TitleLines[1], "one");
  EXPECT_EQ(c.TitleLines[3], "three");
  EXPECT_EQ(c.TitleLines[4], "");
}

TEST(ShippedTablesTest, ShippedDataFilesLoad) {
  const std::string asc = std::string(SUITE_SOURCE_DIR) + "/data/home/ASC/";
  BodyTable bodies;
  bodies.Resize(40);
  LoadBodyColors(bodies, asc);
  EXPECT_EQ(bodies.BodyColor[0], Rgb(255, 255, 0));
  // Entries that a file does not reach stay 0, so a non-zero colour shows that the file supplied
  // it.
  for (int i = 0; i < 32; ++i) EXPECT_NE(bodies.BodyColor[static_cast<size_t>(i)], 0) << i;
  ConstantTables c;
  ReadTitleLines(c, asc);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(c.TitleLines[static_cast<size_t>(i)].empty());
}

}  // namespace
