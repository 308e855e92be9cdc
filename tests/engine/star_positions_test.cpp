#include "engine/star_positions.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A small catalogue in the library's coding: direction times 2e9, distance
// code 1000 per parsec, rates so that D 2.5e-17 rate is the motion in
// parsecs per day.
struct Catalogue {
  std::vector<int32_t> ix, iy, iz, rx, ry, rz, dist, order;
  std::vector<double> X, Y, Z;

  void Add(const double pv[2][3], double parsecs) {
    const double r = std::hypot(pv[0][0], pv[0][1], pv[0][2]);
    const int32_t D = static_cast<int32_t>(std::lround(1000 * parsecs));
    ix.push_back(static_cast<int32_t>(std::lround(2e9 * pv[0][0] / r)));
    iy.push_back(static_cast<int32_t>(std::lround(2e9 * pv[0][1] / r)));
    iz.push_back(static_cast<int32_t>(std::lround(2e9 * pv[0][2] / r)));
    // Motions are scaled with the coded (rounded) distance so that the
    // angular rates stay those of the reference.
    const double scale = (D / 1000.0) / parsecs;
    for (int k = 0; k < 3; ++k) {
      const double pcPerDay = pv[1][k] / ERFA_DR2AS * scale;  // AU/day to pc/day
      const int32_t code = static_cast<int32_t>(std::lround(pcPerDay / (D * 2.5e-17)));
      (k == 0 ? rx : k == 1 ? ry : rz).push_back(code);
    }
    dist.push_back(D);
    order.push_back(static_cast<int32_t>(order.size()));
    X.push_back(0);
    Y.push_back(0);
    Z.push_back(0);
  }
  StarCodes Codes() const { return {ix, iy, iz, rx, ry, rz, dist, order, 0}; }
};

TEST(StarPositionsTest, HighProperMotionStarAgainstReference) {
  // Barnard's star at J2000.0: 10.3"/yr, parallax 0.549", -110.6 km/s.
  const double ra = 269.45207511 * ERFA_DD2R, dec = 4.69339088 * ERFA_DD2R;
  const double pmr = -0.79858 / std::cos(dec) * ERFA_DAS2R, pmd = 10.32812 * ERFA_DAS2R;
  const double px = 0.54901, rv = -110.6;
  double pv[2][3];
  ASSERT_EQ(eraStarpv(ra, dec, pmr, pmd, px, rv, pv), 0);
  Catalogue cat;
  for (int k = 0; k < 3; ++k) cat.Add(pv, 1 / px);  // slot 0 is not a library star
  cat.dist[2] = -cat.dist[2];  // the sign of the code is ignored

  OptionFlags opt;
  for (double years : {-100.0, -30.0, 0.0, 50.0, 100.0}) {
    UpdateStarPositions(opt, cat.Codes(), 2, years * 365.25L, -1, cat.X, cat.Y, cat.Z);
    double ra2, dec2, pmr2, pmd2, px2, rv2;
    eraStarpm(ra, dec, pmr, pmd, px, rv, ERFA_DJ00, 0, ERFA_DJ00, years * 365.25, &ra2, &dec2,
              &pmr2, &pmd2, &px2, &rv2);
    double want[3];
    eraS2c(ra2, dec2, want);
    double mine[3] = {cat.X[1], cat.Y[1], cat.Z[1]};
    const double sep = eraSepp(mine, want) / ERFA_DAS2R * 1000;  // mas
    EXPECT_LT(sep, 1.0) << years;
    EXPECT_NEAR(std::hypot(cat.X[1], cat.Y[1], cat.Z[1]), 1, 1e-15);
    EXPECT_EQ(cat.X[2], cat.X[1]);
    EXPECT_EQ(cat.X[0], 0);
  }
  // Light-time matters here: without it the star would be off by more.
  UpdateStarPositions(opt, cat.Codes(), 1, 100 * 365.25L, -1, cat.X, cat.Y, cat.Z);
  double withLight[3] = {cat.X[1], cat.Y[1], cat.Z[1]};
  cat.dist[1] = 1000;  // no light-time correction at 1000 or less
  UpdateStarPositions(opt, cat.Codes(), 1, 100 * 365.25L, -1, cat.X, cat.Y, cat.Z);
  double without[3] = {cat.X[1], cat.Y[1], cat.Z[1]};
  EXPECT_GT(eraSepp(withLight, without) / ERFA_DAS2R, 0.1);
}

TEST(StarPositionsTest, SwitchesOrderAndZeroDistance) {
  const double pv[2][3] = {{0.6, 0.0, 0.8}, {1e-3, 2e-3, -1e-3}};
  Catalogue cat;
  for (int k = 0; k < 4; ++k) cat.Add(pv, 10);
  cat.dist[2] = 0;
  OptionFlags opt;
  // A distance code of 0 gives a unit direction, not a division by zero.
  // Without the graphic window and with all = 0 the run starts at FirstStar.
  StarCodes fromZero = cat.Codes();
  fromZero.FirstStar = 0;
  UpdateStarPositions(opt, fromZero, 3, 1e5L, 0, cat.X, cat.Y, cat.Z);
  EXPECT_NEAR(std::hypot(cat.X[2], cat.Y[2], cat.Z[2]), 1, 1e-15);
  EXPECT_NE(cat.X[1], 0.6);
  // Proper motion off: the catalogue direction whatever the date.
  opt.ProperMotionOff = -1;
  UpdateStarPositions(opt, fromZero, 3, 1e7L, 0, cat.X, cat.Y, cat.Z);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(cat.X[k], 0.6, 1e-9);
    EXPECT_NEAR(cat.Z[k], 0.8, 1e-9);
  }
  // Graphic window: only the positions FirstStar..count of the order table.
  opt.ProperMotionOff = 0;
  opt.GraphicWindow = -1;
  std::fill(cat.X.begin(), cat.X.end(), 0.0);
  cat.order = {0, 3, 1, 2};
  StarCodes codes = cat.Codes();
  codes.FirstStar = 2;
  UpdateStarPositions(opt, codes, 2, 0, -1, cat.X, cat.Y, cat.Z);
  EXPECT_EQ(cat.X[0], 0);
  EXPECT_EQ(cat.X[3], 0);
  EXPECT_EQ(cat.X[2], 0);
  EXPECT_NEAR(cat.X[1], 0.6, 1e-9);
}

}  // namespace
