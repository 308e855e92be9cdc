// A record of the generated set 3 carried 100 days forward by the suite's
// integrator (Newtonian point masses, the Moon stored relative to the Earth)
// lands on the ephemeris' own states within tolerances recorded from the
// first run. The differences are not those of the files (which match the
// source to a millimetre) but of the comparison: the point-mass model leaves
// out relativity and the figures of the Sun, the Earth and the Moon, and the
// source's own heliocentric positions carry the compression noise of its
// solar barycentric motion, a shift of about 20 km common to the outer
// planets over these 100 days that an independent integration shows too.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <string>

#include "core/planetary_files.h"
#include "engine/barycentre.h"
#include "engine/integrator_setup.h"
#include "engine/step_driver.h"

namespace {

constexpr double kAuGm = 149.5978707;

std::array<double, 3> SourcePosition(int planet, bool helio, double jd) {
  const int32 flags = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_NONUT | SEFLG_NOABERR |
                      SEFLG_NOGDEFL | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_ICRS |
                      (helio ? SEFLG_HELCTR : 0);
  double xx[6];
  char serr[AS_MAXCH];
  const int32 r = swe_calc(jd, planet, flags, xx, serr);
  EXPECT_TRUE(r >= 0 && (r & SEFLG_SWIEPH)) << serr;
  return {xx[0] * kAuGm, xx[1] * kAuGm, xx[2] * kAuGm};
}

TEST(PlanetSetIntegration, SetThreeRecordCarried100DaysMeetsTheEphemeris) {
  swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
  IntegratorSetup setup(12);
  BodyTable& bodies = setup.bodies;
  OptionFlags& options = setup.options;
  RunState& run = setup.run;

  const std::string home = SUITE_HOME;
  int32_t count;
  double first, last;
  std::vector<int32_t> dates;
  ASSERT_EQ(ScanPlanetaryFile(home + "/BIN/", 3, count, first, last, dates), "");
  double epoch = 0, jump;
  int16_t n;
  int32_t keep = 0;
  ASSERT_EQ(OpenPlanetaryEphemeris(bodies, options, home + "/BIN/", home + "/ASC/", 3, epoch, jump, n,
                                   count, dates, keep),
            "");
  ASSERT_EQ(epoch, 0);  // the set has a record at 2000 January 2, 0h TT
  ASSERT_EQ(bodies.MoonIndex, 10);

  bodies.EarthIndex = 3;
  bodies.LastMajorBody = 10;
  bodies.LastPerturber = 10;
  options.PointMassOnly = -1;
  for (int32_t i = 0; i <= n; ++i) {  // km/s to Gm/day
    bodies.VelX[i] *= 0.0864L;
    bodies.VelY[i] *= 0.0864L;
    bodies.VelZ[i] *= 0.0864L;
  }
  Ext bx, by, bz;
  ReduceToBarycentre(setup.ctx, n, bodies.PosX.data(), bodies.PosY.data(), bodies.PosZ.data(),
                     bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data(), bx, by, bz);
  run.Step = 3.125L;  // 32 steps of 100 days
  run.PreviousStep = 1;
  run.StepDirection = 1;
  PrepareGravityFactors(setup.ctx, n, bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data());

  for (int s = 0; s < 32; ++s) setup.Step(n, 7);

  // Tolerances in km: one and a half times the differences of the first
  // run (Mercury 21.8, Venus 9.4, Earth 30.4, Mars 33.5, Jupiter to Pluto
  // 19.8 to 21.1, Moon 5.2).
  struct Body {
    int Planet;
    double ToleranceKm;
  } expected[] = {{SE_MERCURY, 33}, {SE_VENUS, 15}, {SE_EARTH, 46}, {SE_MARS, 50}, {SE_JUPITER, 32},
                  {SE_SATURN, 32},  {SE_URANUS, 32}, {SE_NEPTUNE, 32}, {SE_PLUTO, 32}, {SE_MOON, 8}};
  const double jd = 2451545.5 + 100;
  for (int32_t i = 1; i <= 10; ++i) {
    const bool moon = i == 10;
    const auto ref = SourcePosition(expected[i - 1].Planet, !moon, jd);
    const Ext ox = moon ? 0 : bodies.PosX[0], oy = moon ? 0 : bodies.PosY[0], oz = moon ? 0 : bodies.PosZ[0];
    const double d = std::hypot(double(bodies.PosX[i] - ox - ref[0]), double(bodies.PosY[i] - oy - ref[1]),
                                double(bodies.PosZ[i] - oz - ref[2]));
    EXPECT_LT(d * 1e6, expected[i - 1].ToleranceKm) << bodies.BodyName[i] << " off by " << d * 1e6 << " km";
  }
  swe_close();
}

}  // namespace
