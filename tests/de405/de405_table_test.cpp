/*
 * Checks the DE405 table reader against constants stored with the ephemeris and against its own
 * series. Each test opens a table of its own, and positions are requested only after Open
 * succeeds. State fills a position in km and a velocity in km per day for a body and Julian date,
 * while the keywords hold AU, so the first test scales before comparing.
 */
#include "data/ephemeris/de405_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The table's own initial conditions (AU, AU/day) at JD 2440400.5 are
// reproduced by its Chebyshev records at that instant.
TEST(De405TableTest, RecordsReproduceTheInitialConditions) {
  De405Table t;
  ASSERT_TRUE(t.Open()) << t.Error();
  EXPECT_DOUBLE_EQ(t.FirstJd(), 2436912.5);
  EXPECT_DOUBLE_EQ(t.LastJd(), 2473488.5);
  const double au = De405Table::Keyword("AU");
  EXPECT_DOUBLE_EQ(au, 149597870.691);
  EXPECT_DOUBLE_EQ(De405Table::Keyword("JDEPOC"), 2440400.5);
  // The suffix completes the keyword: "B" gives XB for position and XDB for velocity.
  const struct {
    De405Table::Body body;
    const char* suffix;
  } cases[] = {{De405Table::Mercury, "1"}, {De405Table::Venus, "2"},
               {De405Table::EarthMoonBarycentre, "B"}, {De405Table::Mars, "4"},
               {De405Table::Jupiter, "5"}, {De405Table::Saturn, "6"},
               {De405Table::Uranus, "7"}, {De405Table::Neptune, "8"},
               {De405Table::Pluto, "9"}, {De405Table::Moon, "M"}, {De405Table::Sun, "S"}};
  for (const auto& c : cases) {
    long double p[3], v[3];
    ASSERT_TRUE(t.State(c.body, 2440400.5L, p, v));
    const char* axes[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
      const double x = De405Table::Keyword(std::string(axes[a]) + c.suffix);
      const double xd = De405Table::Keyword(std::string(axes[a]) + "D" + c.suffix);
      // 1e-13 AU is about 1.5 cm.
      EXPECT_NEAR(static_cast<double>(p[a]) / au, x, 1e-13) << c.suffix << axes[a];
      EXPECT_NEAR(static_cast<double>(v[a]) / au, xd, 1e-14) << c.suffix << axes[a];
    }
  }
  long double p[3], v[3];
  // Half a day outside either end is refused, but the closing date itself is still served.
  EXPECT_FALSE(t.State(De405Table::Mars, 2436912.0L, p, v));
  EXPECT_FALSE(t.State(De405Table::Mars, 2473489.0L, p, v));
  EXPECT_TRUE(t.State(De405Table::Mars, 2473488.5L, p, v));
}

// The derivative of the position series is the velocity series, and
// consecutive records join.
TEST(De405TableTest, VelocityIsTheDerivativeAndRecordsJoin) {
  De405Table t;
  ASSERT_TRUE(t.Open()) << t.Error();
  for (auto body : {De405Table::Mercury, De405Table::Moon, De405Table::Earth}) {
    // This is 11.8 days past the record start at 2451536.5, so both samples, 0.001 day either
    // side, avoid that join.
    const long double jd = 2451545.0L + 3.3L, h = 1e-3L;
    long double p0[3], p1[3], p[3], v[3], dummy[3];
    t.State(body, jd - h, p0, dummy);
    t.State(body, jd + h, p1, dummy);
    t.State(body, jd, p, v);
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(static_cast<double>((p1[a] - p0[a]) / (2 * h)), static_cast<double>(v[a]),
                  1e-5 * std::fabs(static_cast<double>(v[a])) + 1e-3);
    // A record boundary (JD 2451536.5 starts a record): both sides agree.
    t.State(body, 2451536.5L - 1e-9L, p0, v);
    // The velocity goes to dummy because v must keep the value from before the boundary: it
    // carries p0 across the 1e-9 day gap, in which Mercury moves metres, far over the 1e-4 km
    // tolerance.
    t.State(body, 2451536.5L, p1, dummy);
    for (int a = 0; a < 3; ++a)
      EXPECT_NEAR(static_cast<double>(p0[a] + v[a] * 1e-9L - p1[a]), 0, 1e-4) << body;
  }
}

TEST(De405TableTest, MissingFolderIsReported) {
  De405Table t;
  EXPECT_FALSE(t.Open("/nonexistent"));
  EXPECT_FALSE(t.Error().empty());
}

}  // namespace
