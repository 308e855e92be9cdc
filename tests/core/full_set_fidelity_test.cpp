// A user's own full N-body file, run as a user runs it: key F with a file of
// the Sun, the planets, Pluto and the Moon made from DE405 at JD 2451545.0
// about the barycentre (as JPL gives them, with no attraction terms),
// advanced 50 years and compared with DE405. The planets' attraction terms
// come from their states about the Sun; with the circular-orbit term of each
// state as the file gives it, Mercury was 3191 km off, Mars 332 km and the
// Earth 109 km.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/run_advance.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "engine/rotations.h"
#include "platform/headless_console.h"
#include "tests/support/temp_folder.h"

#ifdef CORE_TESTS_WITH_DE405
#include "data/ephemeris/de405_table.h"
#endif

namespace {

#ifdef CORE_TESTS_WITH_DE405

TEST(FullSetFidelity, De405FileAtJ2000FollowsDe405ForFiftyYears) {
  De405Table de405;
  ASSERT_TRUE(de405.Open()) << de405.Error();
  setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
  TempFolder folder;
  std::filesystem::current_path(folder.Path());

  // The file: JD, step, and per body its mass line and state (Gm, km/s).
  const De405Table::Body jpl[11] = {De405Table::Sun,     De405Table::Mercury, De405Table::Venus,
                                    De405Table::Earth,   De405Table::Mars,    De405Table::Jupiter,
                                    De405Table::Saturn,  De405Table::Uranus,  De405Table::Neptune,
                                    De405Table::Pluto,   De405Table::Moon};
  const char* names[11] = {"SUN", "MERCURY", "VENUS", "EARTH", "MARS", "JUPITER", "SATURN", "URANUS", "NEPTUNE", "PLUTO", "MOON"};
  const char* gm[11] = {"GMS", "GM1", "GM2", "", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", ""};
  const long double au = De405Table::Keyword("AU") * 1e-6L, emrat = De405Table::Keyword("EMRAT"),
                    gmb = De405Table::Keyword("GMB");
  const double jd0 = 2451545.0;
  std::string text = "2451545.0\n1\n";
  for (int i = 0; i <= 10; ++i) {
    const long double mu = i == 3 ? gmb * emrat / (1 + emrat) : i == 10 ? gmb / (1 + emrat) : De405Table::Keyword(gm[i]);
    long double p[3], v[3];
    ASSERT_TRUE(de405.State(jpl[i], jd0, p, v));
    char line[400];
    std::snprintf(line, sizeof line, " %.17Lg 0.001 0 0 %s\n %.17Le %.17Le %.17Le\n %.17Le %.17Le %.17Le\n",
                  mu * au * au * au / 4.980621312e-4L, names[i], p[0] * 1e-6L, p[1] * 1e-6L, p[2] * 1e-6L,
                  v[0] / 86400, v[1] / 86400, v[2] / 86400);
    text += line;
  }
  folder.Write("DE405.QVF", text);

  platform::HeadlessBackend* be = nullptr;
  auto console = platform::MakeHeadlessConsole(be, 81, 27);
  auto m = std::make_unique<MainProgram>(*console);
  std::string message;
  ASSERT_TRUE(StartProgram(*m, "100", message)) << message;
  platform::SetCurrentConsole(console.get());
  be->Type("F");
  be->Type("DE405.QVF\r");
  be->Type("18262\r");  // 50 years in days
  ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
  ASSERT_EQ(m->Bodies.FullNBody, -1);
  RunSetup(*m);
  AdvanceOneEpoch(*m);

  const BodyTable& b = m->Bodies;
  const int32_t n = m->LastBody;
  std::vector<Ext> x(b.PosX.begin(), b.PosX.begin() + n + 1), y(b.PosY.begin(), b.PosY.begin() + n + 1),
      z(b.PosZ.begin(), b.PosZ.begin() + n + 1);
  RotateAllBackExt(m->Options, m->Integration.Held.Angles, n, x, y, z);
  const long double jd = 2451545.0L + m->T;
  long double sun[3], v[3];
  ASSERT_TRUE(de405.State(De405Table::Sun, jd, sun, v));
  // km; the Moon geocentric
  const double bound[11] = {0, 10, 10, 20, 40, 40, 40, 60, 40, 60, 15};
  std::printf("full DE405 set from JD 2451545.0, difference from DE405 at JD %.1f (km):\n", static_cast<double>(jd));
  for (int i = 1; i <= 10; ++i) {
    long double q[3];
    ASSERT_TRUE(de405.State(jpl[i], jd, q, v));
    const bool moon = i == 10;
    const long double p[3] = {x[i] - (moon ? 0 : x[0]), y[i] - (moon ? 0 : y[0]), z[i] - (moon ? 0 : z[0])};
    for (int a = 0; a < 3; ++a) q[a] -= moon ? 0 : sun[a];
    const double d = static_cast<double>(std::sqrt((p[0] * 1e6L - q[0]) * (p[0] * 1e6L - q[0]) +
                                                   (p[1] * 1e6L - q[1]) * (p[1] * 1e6L - q[1]) +
                                                   (p[2] * 1e6L - q[2]) * (p[2] * 1e6L - q[2])));
    std::printf("  %-8s %8.1f\n", names[i], d);
    EXPECT_LT(d, bound[i]) << names[i];
  }
  platform::SetCurrentConsole(nullptr);
}

#else

TEST(FullSetFidelity, NeedsTheDe405Table) { GTEST_SKIP() << "the DE405 table is not installed"; }

#endif

}  // namespace
