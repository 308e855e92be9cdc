// The star directions of an output pass: proper motion to the date, the
// observer's aberration and the frame of date, against ERFA; and when a
// pass refreshes them.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/output_frame.h"
#include "tests/core/program_fixture.h"

namespace {

// Index of the loaded star whose name starts with name (0 for none).
int32_t StarNamed(const StarCatalog& s, const std::string& name) {
  for (int32_t j = 1; j <= s.StarCount; ++j)
    if (s.StarNames[s.StarInfoWord[j] / 2097152].rfind(name, 0) == 0) return j;
  return 0;
}

class OutputStars : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramOnHome::HomeHas("PL431SN.BIN"))
      GTEST_SKIP() << "the model-3 planetary set or the star library is not built";
    p = std::make_unique<ProgramOnHome>();
    p->LoadDefaultStars();
    p->m->Options.Geocentric = -1;
    p->StartOnRecord(3, "2020.0101");
  }
  std::unique_ptr<ProgramOnHome> p;
};

TEST_F(OutputStars, DirectionsOfDateWithAberrationAgreeWithErfa) {
  MainProgram& m = *p->m;
  m.Options.StarsShown = -1;
  m.Options.Aberration = -1;
  m.Options.Precession = -1;
  m.Graphic.ConstellationBoundaries = -1;
  m.Options.Nutation = m.Options.Topocentric = m.Options.Ecliptic = 0;
  m.RefYear = 0;
  PrepareOutputFrame(m);
  EXPECT_EQ(m.Options.StarsRefresh, 0);

  // The observer's velocity: the Earth's about the barycentre early in
  // January, near perihelion (km/s).
  const double v[3] = {m.ObserverMotionX[0], m.ObserverMotionY[0], m.ObserverMotionZ[0]};
  const double kms = std::hypot(v[0], v[1], v[2]) * 1e6 / 86400;
  EXPECT_NEAR(kms, 30.27, 0.1);

  // Mean equator and equinox of date (no frame bias, as the suite's axes).
  const double tt = 2451545.0 + static_cast<double>(m.T);
  double rb[3][3], rp[3][3], rbp[3][3];
  eraBp06(2451545.0, static_cast<double>(m.T), rb, rp, rbp);
  double c = static_cast<double>(m.Model.LightSpeed);
  double vc[3] = {v[0] / c, v[1] / c, v[2] / c};
  const double bm1 = std::sqrt(1 - eraPdp(vc, vc));

  const StarCatalog& s = m.Stars;
  for (const char* name : {"Sirius", "Arcturus", "Polaris", "Canopus"}) {
    const int32_t j = StarNamed(s, name);
    ASSERT_NE(j, 0) << name;
    double p0[3] = {s.StarIntX[j] * 5e-10, s.StarIntY[j] * 5e-10, s.StarIntZ[j] * 5e-10};
    double ra, dec;
    eraC2s(p0, &ra, &dec);
    // The catalogue motion of the star, from its coded rates.
    const double rate[3] = {s.StarRateX[j] * 2.5e-14 * 365.25, s.StarRateY[j] * 2.5e-14 * 365.25,
                            s.StarRateZ[j] * 2.5e-14 * 365.25};  // radians per year
    const double pmr = (-std::sin(ra) * rate[0] + std::cos(ra) * rate[1]) / std::cos(dec);
    const double pmd = -std::sin(dec) * std::cos(ra) * rate[0] -
                       std::sin(dec) * std::sin(ra) * rate[1] + std::cos(dec) * rate[2];
    const double px = 1000.0 / std::abs(s.StarDistCode[j]);
    double ra2, dec2, pmr2, pmd2, px2, rv2, p1[3], p2[3], want[3];
    eraStarpm(ra, dec, pmr, pmd, px, 0, 2451545.0, 0, tt, 0, &ra2, &dec2, &pmr2, &pmd2, &px2, &rv2);
    eraS2c(ra2, dec2, p1);
    eraAb(p1, vc, 1, bm1, p2);  // 1 AU from the Sun: the deflection term is negligible
    eraRxp(rp, p2, want);
    double mine[3] = {s.StarDirX[j], s.StarDirY[j], s.StarDirZ[j]};
    EXPECT_LT(eraSepp(mine, want) / ERFA_DMAS2R, 5) << name;
    EXPECT_GT(eraSepp(p1, p2) / ERFA_DAS2R, 5) << name;  // aberration of several arcseconds
  }

  // The boundary points are turned into the same frame.
  double b0[3] = {s.BoundaryCodeX[1] * 5e-10, s.BoundaryCodeY[1] * 5e-10, s.BoundaryCodeZ[1] * 5e-10};
  double bWant[3], bMine[3] = {s.BoundaryDirX[1], s.BoundaryDirY[1], s.BoundaryDirZ[1]};
  eraRxp(rp, b0, bWant);
  EXPECT_LT(eraSepp(bMine, bWant) / ERFA_DMAS2R, 5);
}

TEST_F(OutputStars, RefreshedOnlyWhenShownAndDue) {
  MainProgram& m = *p->m;
  StarCatalog& s = m.Stars;
  const int32_t j = StarNamed(s, "Vega");
  ASSERT_NE(j, 0);
  m.Options.Precession = m.Options.Ecliptic = 0;
  s.StarDirX[j] = 7;  // a mark that a refresh overwrites
  PrepareOutputFrame(m);  // stars not shown
  EXPECT_EQ(s.StarDirX[j], 7);
  m.Options.StarsShown = -1;
  m.Options.ContinuousMotion = -1;  // continuous motion: only when asked
  PrepareOutputFrame(m);
  EXPECT_EQ(s.StarDirX[j], 7);
  m.Options.StarsRefresh = -1;
  PrepareOutputFrame(m);
  EXPECT_NEAR(std::hypot(s.StarDirX[j], s.StarDirY[j], s.StarDirZ[j]), 1, 1e-12);
  // Without a frame of date the request stays until a pass turns the stars.
  EXPECT_EQ(m.Options.StarsRefresh, -1);
  m.Options.Ecliptic = -1;
  PrepareOutputFrame(m);
  EXPECT_EQ(m.Options.StarsRefresh, 0);
  // Vega on the ecliptic of J2000: latitude about +61.7 degrees.
  EXPECT_NEAR(std::asin(s.StarDirZ[j]) * 180 / 3.14159265358979, 61.73, 0.02);
}

}  // namespace
