#include "output/state_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "listing_fixture.h"

namespace {

class StateVectors : public ::testing::Test {
 protected:
  void Console(Ext time = 9000.25L, double jumpSeconds = 10.0) {
    f.ctx.console = &screen;
    int32_t newFiles = 0;
    WriteStateVectors(f.ctx, 0, 3.0, f.labels, newFiles, f.n, time, jumpSeconds, f.X, f.Y, f.Z, f.D,
                      f.VX, f.VY, f.VZ);
  }
  void Files(int32_t newFiles, Ext time = 9000.25L) {
    WriteStateVectors(f.ctx, -1, 3.0, f.labels, newFiles, f.n, time, 10.0, f.X, f.Y, f.Z, f.D,
                      f.VX, f.VY, f.VZ);
    EXPECT_EQ(newFiles, 0);
  }
  ListingFixture f;
  TextScreen screen{120, 40};
};

// A body at 1 AU shows 499.00 s of light time, whatever the units.
TEST_F(StateVectors, LightTimeOfOneAu) {
  f.opt.Orthogonal = -1;
  const double au = static_cast<double>(f.model.AuInGm);
  f.X[3] = 0;
  f.Y[3] = au;
  f.Z[3] = 0;
  Console();
  EXPECT_EQ(screen.Text(8, 1, 9), "Mars     ");
  EXPECT_EQ(screen.Text(8, 71, 81), "     499.00");
  EXPECT_EQ(screen.Text(8, 26, 40), "    1.000000000");
  f.opt.DecimalUnits = -1;
  Console();
  EXPECT_EQ(screen.Text(8, 71, 81), "     499.00");
  EXPECT_EQ(screen.Text(8, 56, 70), "    149.5978707") << "R in Gm";
}

TEST_F(StateVectors, ConsoleLayout) {
  f.opt.Orthogonal = -1;
  f.opt.LightTime = -1;
  f.bodies.ConsolePalette[3] = -1;
  Console();
  EXPECT_EQ(screen.RowText(5),
            "Body       " "     X (AU)         Y (AU)         Z (AU)         R (AU)    L-time (s)");
  // The Sun is the centre: Earth first, on row 6.
  EXPECT_EQ(screen.Text(6, 1, 9), "Earth    ");
  EXPECT_EQ(screen.At(6, 1).fg, 10);
  EXPECT_EQ(screen.At(6, 1).bg, 1);
  // The Moon: Gm row from the observer entry, tag at column 8 in white on blue.
  EXPECT_EQ(screen.Text(7, 1, 9), "Moon   Gm");
  EXPECT_EQ(screen.At(7, 8).fg, 15);
  // A marked body has its name on black; minor bodies on green; hidden in colour 6.
  EXPECT_EQ(screen.At(8, 1).bg, 0);
  EXPECT_EQ(screen.At(9, 1).fg, 11);
  EXPECT_EQ(screen.At(9, 1).bg, 2);
  EXPECT_EQ(screen.At(11, 12).fg, 6);
  // Moon distance: 0.3844 Gm from the Earth.
  EXPECT_EQ(screen.Text(7, 56, 70), "    0.384400000");
  EXPECT_EQ(screen.Text(7, 71, 81), "       1.28");
  // Status block and jump line: 6 rows, then the jump line on row 12.
  EXPECT_EQ(screen.Text(1, 55, 99), "TT:   2024/08/22: 18:00:00.00  Step=   1.000d");
  EXPECT_EQ(screen.Text(2, 55, 79), "JD:  2460545.2500000  Thu");
  EXPECT_EQ(screen.RowText(12), "                        3 d jumped in 10s");
  EXPECT_EQ(screen.At(12, 1).bg, 4);
}

TEST_F(StateVectors, UniversalTimeRowsAndLongJumps) {
  f.opt.Orthogonal = -1;
  f.run.DeltaTMode = 1;
  Console(9000.25L, 150);
  EXPECT_EQ(screen.Text(1, 55, 57), "UT:");
  EXPECT_EQ(screen.Text(2, 84, 88), "GST: ");
  EXPECT_EQ(screen.Text(3, 55, 74), "DeltaT =      72.8 s");
  EXPECT_EQ(screen.RowText(12), "                        .0 y jumped in 2.50 min");
}

// The jump line shows a span of part of a unit as it is, not rounded to a
// whole number of units.
TEST_F(StateVectors, JumpLineShowsTheFractionOfASpan) {
  f.opt.Orthogonal = -1;
  const struct {
    double span;
    int32_t unit;
    const char* text;
  } cases[] = {{0.25, 0, "0.25 d jumped in 10s"}, {2.5, 0, "2.5 d jumped in 10s"},
               {3, 0, "3 d jumped in 10s"},      {0, 0, "0 d jumped in 10s"},
               {0.5 / 24, 1, "0.5 h jumped in 10s"}, {1.0 / 86400, 0, "0.00001 d jumped in 10s"}};
  for (const auto& k : cases) {
    f.opt.TimeUnit = k.unit;
    f.ctx.console = &screen;
    int32_t newFiles = 0;
    WriteStateVectors(f.ctx, 0, k.span, f.labels, newFiles, f.n, 9000.25L, 10.0, f.X, f.Y, f.Z,
                      f.D, f.VX, f.VY, f.VZ);
    EXPECT_EQ(screen.RowText(12), std::string(24, ' ') + k.text) << k.span;
  }
}

// A Delta T that carries the UT date beyond the calendar (no number at all,
// or a year of billions) shows a date text that says so, in the same
// columns, and no weekday: the listing never reads a table at such a date.
TEST_F(StateVectors, ADateBeyondTheCalendarHasADefinedText) {
  f.opt.Orthogonal = -1;
  f.run.DeltaTMode = 2;
  for (double a : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::nan(""), 1e20, 1e300, -1e300}) {
    f.run.DeltaTCoefA = a;
    Console();
    EXPECT_EQ(screen.Text(1, 55, 89), "UT: out of range: --:--:--.00  Step") << a;
    EXPECT_EQ(screen.Text(2, 55, 76), "JD:     out of range  ") << a;
    EXPECT_EQ(screen.Text(2, 77, 79), "   ") << a;  // no weekday
    EXPECT_EQ(screen.Text(2, 80, 87), "    GST:") << a;  // the layout holds
  }
  // The file record of such a date too.
  f.opt.TimeRecordFormat = 0;
  f.run.DeltaTCoefA = std::nan("");
  Files(-1);
  const auto mars = Lines(f.Read("MARS.OUT"));
  ASSERT_EQ(mars.size(), 5u);
  EXPECT_EQ(mars[4].substr(0, 23), " out of range --:--:-- ");
}

// The file headers carry the options of the file-output run, not the texts
// left from the last console epoch.
TEST_F(StateVectors, FileHeadersFromCurrentOptions) {
  f.opt.Orthogonal = -1;
  f.opt.Geocentric = -1;
  f.opt.Precession = -1;
  f.opt.LogAllowed = -1;
  f.Fill();
  f.out.Header.CentreText = "Heliocentric ";
  f.out.Header.EquinoxDateText = "of J2000";
  Files(-1);
  const auto log = Lines(f.Read("OUTPUT.LOG"));
  EXPECT_EQ(log[0], "Geocentric  Orthogonal Equatorial Coordinates           ");
  EXPECT_EQ(log[1], "Mean Equinox of Date  (Geometric Positions)  ");
  const auto mars = Lines(f.Read("MARS.OUT"));
  EXPECT_EQ(mars[0], "Geocentric  Orthogonal Equatorial Coordinates  of Mars     ");
  EXPECT_EQ(mars[2], "Time is TT");
}

TEST_F(StateVectors, LogAndBodySelection) {
  f.opt.Orthogonal = -1;
  f.opt.LogAllowed = -1;
  Files(-1);
  Files(0, 9001.25L);
  // A hidden body keeps its log row but has no file.
  EXPECT_FALSE(f.Exists("HIDDEN.OUT"));
  const auto log = Lines(f.Read("OUTPUT.LOG"));
  ASSERT_EQ(log.size(), 2u + 2 * (3u + 6u));
  EXPECT_EQ(log[3], "Date:   2024/08/22   TT:   18:00:00");
  EXPECT_EQ(log[6].substr(0, 15), "   2 Moon      ");
  EXPECT_EQ(log[6].substr(log[6].size() - 5), " (Gm)");
  EXPECT_EQ(log[10].substr(0, 15), "   6 Hidden    ");
  EXPECT_EQ(Lines(f.Read("MARS.OUT")).size(), 6u);

  // Only the major bodies: files for them, no log.
  f.opt.FileOutputBodies = 1;
  std::filesystem::remove(f.folder / "OUTPUT.LOG");
  std::filesystem::remove(f.folder / "C_2020 F.OUT");
  Files(-1);
  EXPECT_FALSE(f.Exists("OUTPUT.LOG"));
  EXPECT_FALSE(f.Exists("C_2020 F.OUT"));
  EXPECT_EQ(Lines(f.Read("MARS.OUT")).size(), 5u) << "overwritten by the new run";
}

// A geocentric file-output run lists no row for the Earth, the centre: it
// gets no file either, where an empty EARTH.OUT was left.
TEST_F(StateVectors, TheCentreGetsNoFile) {
  for (int32_t orthogonal : {-1, 0}) {
    ListingFixture g;
    g.opt.Orthogonal = orthogonal;
    g.opt.Geocentric = -1;
    g.Fill();
    int32_t newFiles = -1;
    for (Ext time : {9000.25L, 9001.25L})
      WriteStateVectors(g.ctx, -1, 1.0, g.labels, newFiles, g.n, time, 1.0, g.X, g.Y, g.Z, g.D,
                        g.VX, g.VY, g.VZ);
    EXPECT_FALSE(g.Exists("EARTH.OUT")) << orthogonal;
    // Mars: its header lines (four, or three in the angular view) and two records.
    EXPECT_EQ(Lines(g.Read("MARS.OUT")).size(), orthogonal != 0 ? 6u : 5u) << orthogonal;
  }
}

}  // namespace
