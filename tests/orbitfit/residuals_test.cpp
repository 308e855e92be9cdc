// Residuals: the fixed-offset residuals file, the statistics, the ranking,
// the calculated-positions file read back as observations, and the case of
// every observation excluded.
#include <gtest/gtest.h>

#include <cmath>

#include "orbitfit/observation_loader.h"
#include "orbitfit/residuals.h"
#include "platform/headless_console.h"
#include "tests/orbitfit/residual_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using residual_test::Fixture;
using residual_test::kDeg;

std::vector<long double> Fields(const std::string& line) {
  return {std::stold(line.substr(48, 10)), std::stold(line.substr(58, 10)),
          std::stold(line.substr(68, 10))};
}

}  // namespace

TEST(ComputeResiduals, ResidualFileStatisticsAndRanking) {
  // Observation 3 crosses 0/360 in right ascension; observation 2 is
  // excluded and has the largest miss.
  Fixture f({{{120, 30, 1.0L, -2.0L}},
             {{200, -45, 0.5L, 0.5L}},
             {{10, 5, 50, 50}},
             {{0.0001L, 10, -3, 0}}},
            {0, 0, -1, 0});
  TempFolder dir;
  f.Run(dir.Path() + "/");
  const std::string resid = dir.Read("RESID.DAT");
  ASSERT_EQ(resid.size(), 80u * 7 + 74);
  for (size_t n = 0; n < 7; ++n) EXPECT_EQ(resid.substr(80 * n + 78, 2), "\r\n") << n;
  const std::string head = resid.substr(0, 78);
  EXPECT_EQ(head.substr(48, 10), "   dRA*(\")");
  EXPECT_EQ(head.substr(68, 10), "  dAng (\")");
  const double expected[4][2] = {{1, -2}, {0.5, 0.5}, {50, 50}, {-3, 0}};
  for (int j = 0; j < 4; ++j) {
    const std::string line = resid.substr(80 * (j + 2), 78);
    const std::vector<long double> v = Fields(line);
    EXPECT_NEAR(static_cast<double>(v[0]), expected[j][0], 2e-3) << line;
    EXPECT_NEAR(static_cast<double>(v[1]), expected[j][1], 2e-3) << line;
    EXPECT_NEAR(static_cast<double>(v[2]), std::hypot(expected[j][0], expected[j][1]), 2e-3) << line;
    EXPECT_EQ(std::stoi(line.substr(0, 4)), j + 4);
    EXPECT_EQ(line[4], j == 2 ? '-' : ' ');
    EXPECT_EQ(line[21], j == 2 ? '-' : ' ');
  }
  // The RMS line over the three observations in use.
  const std::vector<long double> rms = Fields(resid.substr(80 * 6, 78));
  EXPECT_NEAR(static_cast<double>(rms[0]), std::sqrt((1 + 0.25 + 9) / 3.0), 2e-3);
  EXPECT_EQ(f.st.NObsUsed, 3);
  EXPECT_NEAR(static_cast<double>(f.st.AngularRms * 206264.806L),
              std::sqrt((5 + 0.5 + 9) / 3.0), 1e-6);
  EXPECT_NEAR(static_cast<double>(f.st.ChiSquare), 6.0, 1e-9);  // 2 n without weights
  // Ranking: the excluded observation sorts last.
  EXPECT_EQ(f.show, 4);
  EXPECT_EQ(f.status[1], 4);
  EXPECT_EQ(f.status[2], 1);
  EXPECT_EQ(f.status[4], 3);
  // The worst lines, read by their offsets.
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  be->Type("  ");
  std::filesystem::current_path(dir.Path());
  ShowResidualFiles(*con, -1, 1, 3, f.status, 33);
  EXPECT_EQ(be->Pending(), 1u);  // one key: the covariance file is not shown
}

TEST(ComputeResiduals, CalculatedPositionsLoadBack) {
  Fixture f({{{120, 30, 1.0L, -2.0L}}, {{200, -45, 0.5L, 0.5L}}, {{10, 5, 50, 50}}}, {0, -1, 0});
  TempFolder dir;
  f.Run(dir.Path() + "/");
  ObservationTable back;
  EXPECT_EQ(LoadObservations(dir / "CALCD.DAT", {}, back), "");
  ASSERT_EQ(back.LastObs, 2);
  EXPECT_EQ(back.ObservedBodyName, "QS55");
  EXPECT_EQ(back.ExcludedFlag[1], -1);
  EXPECT_NEAR(static_cast<double>(back.ObsTime[2]), 2002, 1e-6);
  EXPECT_NEAR(static_cast<double>(back.ObsA[0]), 120 - 1 / 3600.0 / std::cos(30 / kDeg), 1e-6);
  EXPECT_NEAR(static_cast<double>(back.ObsB[0]), 30 + 2 / 3600.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(back.StationA[0]), 0.5, 1e-5);
}

TEST(ComputeResiduals, EveryObservationExcluded) {
  Fixture f({{{120, 30, 1, 1}}, {{121, 30, 1, 1}}, {{122, 30, 1, 1}}}, {-1, -1, -1});
  TempFolder dir;
  f.Run(dir.Path() + "/");
  EXPECT_EQ(f.st.NObsUsed, 0);
  for (long double v : {f.st.FitRms, f.st.AngularRms, f.st.Sigma, f.st.ChiSquare, f.st.RmsLon,
                        f.st.RmsAngle})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(dir.Read("RESID.DAT").size(), 80u * 6 + 74);
}

TEST(ComputeResiduals, LinesKeepTheirLengthWhenNumbersOverflow) {
  Fixture f({{{120, 30, 1e5L, 1}}, {{121, 30, 1, 1}}, {{122, 30, 1, 1}}}, {0, 0, 0});
  f.obs.ObsLineNo[1] = 123456;
  TempFolder dir;
  f.Run(dir.Path() + "/");
  const std::string resid = dir.Read("RESID.DAT");
  ASSERT_EQ(resid.size(), 80u * 6 + 74);
  EXPECT_EQ(resid.substr(80 * 3, 4), "****");
  EXPECT_EQ(resid.substr(80 * 2 + 48, 10), "    100000");  // above 9999: whole arcseconds
}

// One observation's residual against values worked by hand from the geometry:
// observed and computed places given by longitude, latitude (degrees) and
// distance (Gm).
TEST(ResidualOfObservation, AnglesRangeAndWeightOfOneObservation) {
  auto at = [](long double lon, long double lat, long double r, Ext v[3]) {
    v[0] = r * std::cos(lat / kDeg) * std::cos(lon / kDeg);
    v[1] = r * std::cos(lat / kDeg) * std::sin(lon / kDeg);
    v[2] = r * std::sin(lat / kDeg);
  };
  constexpr long double as = 1 / 3600.0L;  // an arcsecond in degrees
  struct Case {
    const char* what;
    long double lonO, latO, rO, lonC, latC, rC, w;
    double dLon, dLat, dAngle;  // arcseconds
  };
  const Case cases[] = {
      // At latitude 60 two arcseconds of longitude are one on the sky.
      {"longitude at latitude 60", 30, 60, 2, 30 - 2 * as, 60, 2.5L, 3, 1, 0, 1},
      {"latitude", 200, -10, 1, 200, -10 - 3 * as, 1, 1, 0, 3, 3},
      // Observed just below 360, computed just above 0: the difference is
      // the short way round.
      {"across 0/360", 360 - 0.36L * as, 0, 1, 0.36L * as, 0, 1, 1, -0.72, 0, 0.72},
      // Ten degrees apart: the angle comes from its cosine.
      {"ten degrees", 0, 0, 1, 10, 0, 1, 1, -36000, 0, 36000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ext o[3], k[3];
    at(c.lonO, c.latO, c.rO, o);
    at(c.lonC, c.latC, c.rC, k);
    const ObservationResidual r = ResidualOfObservation(o, k, c.w, 0);
    EXPECT_NEAR(static_cast<double>(r.DLon), c.dLon, 1e-9 * std::fmax(1, std::fabs(c.dLon)));
    EXPECT_NEAR(static_cast<double>(r.DLat), c.dLat, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.DAngle), c.dAngle, 1e-6 * c.dAngle);
    EXPECT_NEAR(static_cast<double>(r.RangeDifference), static_cast<double>(c.rC - c.rO), 1e-15);
    EXPECT_EQ(r.RangeShown, r.RangeDifference);
    EXPECT_NEAR(static_cast<double>(r.ComputedLon), static_cast<double>(c.lonC), 1e-12);
    EXPECT_NEAR(static_cast<double>(r.ComputedLat * kDeg), static_cast<double>(c.latC), 1e-12);
    // |o - c|^2 by the law of cosines, weighted; the sine of the angle.
    const long double theta = c.dAngle / 3600 / kDeg;
    const long double d2 = c.rO * c.rO + c.rC * c.rC - 2 * c.rO * c.rC * std::cos(theta);
    EXPECT_NEAR(static_cast<double>(r.WeightedSquare / (c.w * c.w * d2)), 1, 1e-6);
    EXPECT_EQ(r.WeightSquare, c.w * c.w);
    EXPECT_NEAR(static_cast<double>(r.SineSquare / std::pow(std::sin(theta), 2)), 1, 1e-6);
  }

  // A delay: the miss counts relative to the observed value, and the weight
  // grows with it (in AU) so that the weighted square stays w^2 (o - c)^2.
  const Ext o[3] = {2, 0, 0}, k[3] = {2 + 1e-6L, 0, 0};
  const ObservationResidual r = ResidualOfObservation(o, k, 3, -1);
  EXPECT_NEAR(static_cast<double>(r.RangeShown), 1e-6, 1e-15);
  EXPECT_NEAR(static_cast<double>(r.SineSquare), 0.25e-12, 1e-20);
  EXPECT_NEAR(static_cast<double>(r.WeightedSquare), 9e-12, 1e-20);
  EXPECT_NEAR(static_cast<double>(r.WeightSquare), 9 * 4 / (149.5978707 * 149.5978707), 1e-15);
}
