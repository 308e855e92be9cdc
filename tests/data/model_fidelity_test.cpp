// The planetary models against their own sources, run as a user runs them:
// the model chosen in the start menu, the run started on a record of its
// files ("/L" after the date) and advanced epoch by epoch; heliocentric
// planets and the geocentric Moon compared with DE405 (models 7 to 9) or the
// DE431 files (the others). The DE406 models are also run with the zero
// tables (the fitted corrections of data/planetsets/fitted_tables.txt taken
// back out), so that the gain of the fit is measured here, not assumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef DATA_TESTS_WITH_MODEL_RUNS
#include "data/modelfit/model_fit.h"
#include "data/modelfit/model_run.h"
#include "data/modelfit/source_positions.h"
#include "data/planetsets/fitted_tables.h"
#endif

namespace {

#ifdef DATA_TESTS_WITH_MODEL_RUNS

constexpr const char* kEphemerisDir = "/usr/share/libswe/ephe";
constexpr double kArcsecPerRad = 206264.806;

const SourcePositions& Source() {
  static const SourcePositions source(kEphemerisDir);
  return source;
}

// The corrections that take a model's fitted tables back out of the built
// sets: minus each planet's fitted term correction, zero rows.
TableCorrections ZeroTables(int32_t model, const std::vector<std::string>& names) {
  const FittedTables t = ReadFittedTables(std::string(SUITE_SOURCE_DIR) + "/data/planetsets/fitted_tables.txt");
  TableCorrections c;
  c.Term.assign(names.size(), 0);
  for (size_t i = 1; i < names.size(); ++i) c.Term[i] = -t.Correction(model, names[i]);
  c.Rows.assign(11, std::array<double, 8>{});
  return c;
}

std::vector<std::string> Names(int32_t model) {
  ModelRun run(SUITE_HOME, model, "2000.0102/L", 1);
  std::vector<std::string> n(run.LastBody() + 1);
  for (int32_t i = 1; i <= run.LastBody(); ++i) n[i] = run.Name(i);
  return n;
}

double AngleArcsec(const std::array<Ext, 3>& a, const std::array<Ext, 3>& b) {
  const Ext c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return static_cast<double>(std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]),
                                        a[0] * b[0] + a[1] * b[1] + a[2] * b[2])) *
         kArcsecPerRad;
}

// From the record at J2000.0 across DE405's whole span, forward to 2060 and
// back to 1959 (every 10 days): the Sun's inner planets within 5 km, Mars,
// the outer planets and Pluto within 20 km, the Moon within 10 km. Without
// the Moon (model 9) the Earth-Moon barycentre is one body, whose fixed
// figure term misses the Moon's motion by some 30 km over the century: it
// has its own bound.
TEST(ModelFidelity, De406ModelsFollowDe405AcrossItsSpan) {
  if (!Source().Has405()) GTEST_SKIP() << "the DE405 table is not installed";
  const double bound[11] = {0, 5, 5, 5, 20, 20, 20, 20, 20, 20, 10};
  for (int32_t model : {7, 8, 9}) {
    SCOPED_TRACE(model);
    FitSettings s;
    s.Home = SUITE_HOME;
    s.StepDays = 10;
    const std::vector<std::string> names = Names(model);
    const std::vector<double> fitted = WorstDifferences(model, s, Source(), {});
    const std::vector<double> zero = WorstDifferences(model, s, Source(), ZeroTables(model, names));
    std::printf("model %d, largest difference from DE405 1959-2060 (km), zero tables -> fitted:\n", model);
    for (int32_t i = 1; i <= 10; ++i) {
      if (i == 10 && fitted[i] == 0) continue;  // no Moon
      const std::string name = i == 10 ? "MOON" : names[i];
      std::printf("  %-8s %8.1f -> %6.1f\n", name.c_str(), zero[i], fitted[i]);
      EXPECT_LT(fitted[i], name == "EMB" ? 35 : bound[i]) << name;
      EXPECT_LE(fitted[i], zero[i] + 1) << name;  // the tables cost nothing anywhere
    }
  }
}

// The DE431 models from three records (1976, 2000, 2023), 25 years on: the
// Sun and the planets as seen from the Earth (the Earth-Moon barycentre in
// the models without the Moon) stay within 2" of the files' directions, the
// raw files' velocities having given 5 to 11" at the Sun.
TEST(ModelFidelity, De431ModelsKeepTheSunAndPlanetsWithinTwoArcsecondsFor25Years) {
  for (int32_t model = 1; model <= 6; ++model) {
    double worst = 0;
    std::string where;
    for (const char* start : {"1976.0501/L", "2000.0102/L", "2023.0901/L"}) {
      ModelRun run(SUITE_HOME, model, start, 9131);
      run.Advance();
      const Ext jd = 2451545 + run.T();
      const int32_t e = run.EarthIndex();
      const std::string earthName = run.Name(e);
      const std::array<Ext, 3> earth = run.Position(e), earthRef = Source().Position(model, earthName, jd);
      for (int32_t i = 0; i <= 9; ++i) {
        if (i == e) continue;
        std::array<Ext, 3> p{0, 0, 0}, q{0, 0, 0};
        if (i > 0) {
          p = run.Position(i);
          q = Source().Position(model, run.Name(i), jd);
        }
        for (int a = 0; a < 3; ++a) {
          p[a] -= earth[a];
          q[a] -= earthRef[a];
        }
        const double d = AngleArcsec(p, q);
        if (d > worst) {
          worst = d;
          where = std::string(start) + " " + (i ? run.Name(i) : "SUN");
        }
      }
    }
    std::printf("model %d: largest geocentric difference 25 years from a record %.3f\" (%s)\n", model, worst,
                where.c_str());
    EXPECT_LT(worst, 2.0) << "model " << model << " " << where;
  }
}

// Model 3 from the record at J2000.0 a thousand years forward and back:
// the largest differences per millennium, heliocentric (geocentric for the
// Moon) and as seen from the Earth; with its fitted tables the Sun and the
// planets stay within 0.6" as seen from the Earth (Mars 0.35", Neptune 1600
// km, Pluto 2700 km), the Moon within 6" (7 km).
TEST(ModelFidelity, De431ModelOverAMillenniumEachWay) {
  const char* names[11] = {"SUN", "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO", "MOON"};
  double km[11] = {}, arcsec[11] = {};
  for (int32_t direction : {1, -1}) {
    ModelRun run(SUITE_HOME, 3, "2000.0102/L", direction * 3652);
    for (int k = 0; k < 100; ++k) {
      run.Advance();
      const Ext jd = 2451545 + run.T();
      const std::array<Ext, 3> earth = run.Position(3), earthRef = Source().Position(3, "EARTH", jd);
      for (int32_t i = 0; i <= 10; ++i) {
        std::array<Ext, 3> p{0, 0, 0}, q{0, 0, 0};
        if (i > 0) {
          p = run.Position(i);
          q = Source().Position(3, names[i], jd);
        }
        if (i > 0) km[i] = std::max(km[i], static_cast<double>(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2])) * 1e6);
        if (i == 3) continue;
        if (i != 10)
          for (int a = 0; a < 3; ++a) {
            p[a] -= earth[a];
            q[a] -= earthRef[a];
          }
        arcsec[i] = std::max(arcsec[i], AngleArcsec(p, q));
      }
    }
  }
  std::printf("model 3 from the record at J2000.0, AD 1000 to 3000, largest difference:\n");
  for (int32_t i = 0; i <= 10; ++i)
    std::printf("  %-8s %10.0f km  %7.2f\"\n", names[i], km[i], arcsec[i]);
  for (int32_t i = 0; i <= 10; ++i) EXPECT_LT(arcsec[i], i == 10 ? 6.0 : 0.6) << names[i];
}

#else

TEST(ModelFidelity, NeedsTheDe405Table) { GTEST_SKIP() << "the DE405 table is not installed"; }

#endif

}  // namespace
