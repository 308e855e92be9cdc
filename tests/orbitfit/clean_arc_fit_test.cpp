// Fits of clean arcs from the automatic start, without the console, with
// the shipped planetary sets: sixty places of (3) Juno made with swetest
// (juno_arc.h) and the README's first-orbit sample of (12893) 1998 QS55. The
// automatic start converges from the starting distance that suits a
// main-belt asteroid whatever the seed of its random first velocity; Juno
// fitted with the sets that carry Juno itself converges as with the set that
// does not, the set's copy of it left out of its perturbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "orbitfit/fit_corrections.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_report.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/fit_verdict.h"
#include "orbitfit/fitted_body_in_set.h"
#include "orbitfit/planetary_start.h"
#include "platform/headless_console.h"
#include "tests/orbitfit/juno_arc.h"
#include "tests/orbitfit/real_arc.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kHome = SUITE_HOME;

bool ShippedSetsPresent() {
  return std::filesystem::exists(kHome + "/BIN/PL431BP.BIN") && std::filesystem::exists(kHome + "/BIN/ASTEREL2.BIN");
}

// The run of MPC records imported as `stem`.MPC, with the planetary set, the
// starting distance and the random generator's seed; with autoStart off the
// start is "STARTING.DAT".
std::unique_ptr<FitState> PreparedRun(const std::string& records, const std::string& stem, int32_t set,
                                      Ext distance, int64_t seed, bool autoStart = true) {
  real_arc::RunChoice c;
  c.MinorPlanetSet = set;
  c.StartingDistance = distance;
  c.SeedPrevious = seed;
  c.SeedCurrent = 7654321 + seed;
  c.AutoStart = autoStart;
  return real_arc::PreparedRun(kHome, records, stem, c);
}

struct Outcome {
  bool fit = false;  // converged, and told as a fit
  int32_t cycles = 0;
  Ext arcsec = 0, a = 0, e = 0;  // the RMS and the orbit
};

// The cycles of the fit until the convergence test ends the run (settled or
// given up) or mostCycles have run.
Outcome FitToTheEnd(FitState& s, FitSetPool& pool, int32_t mostCycles) {
  StartRun(s);
  Outcome o;
  for (;;) {
    if (!IntegrateCycleSets(s, pool).empty()) return o;
    ResidualStep(s);
    ConvergenceTest(s);
    if (s.FullReport != 0 || s.Cycle >= mostCycles) break;
    if (!SolveCycle(s).empty()) return o;
  }
  const ReportValues v = ComputeReportValues(s, CycleStartStates(s));
  o.fit = s.Converged != 0 && s.FailFlag == 0 && FitFailure(s, v).empty();
  o.cycles = s.Cycle;
  o.arcsec = s.Sigma * 3600;
  o.a = v.E[5];
  o.e = v.E[1];
  return o;
}

// Juno's orbit (about 2020 January 1) and the RMS of a fit of the clean arc:
// the places' rounding, some 0.006".
void ExpectJunosOrbit(const Outcome& o) {
  EXPECT_NEAR(static_cast<double>(o.a), 2.66857, 1e-5);
  EXPECT_NEAR(static_cast<double>(o.e), 0.25693, 1e-5);
  EXPECT_LT(o.arcsec, 0.01L);
}

// The automatic start takes the first velocity from the observed motion at
// the starting distance, with the random part on top: from 2 AU (Juno is
// 2.8 AU away) every seed converges, where the random velocity alone about
// the Sun's rest converged once in ten. Ten fits of some 16 cycles of the
// Sun, planets and Moon: about 4 s.
TEST(CleanArcFit, TheAutomaticStartConvergesOnAnEvenlySampledArcWhateverTheSeed) {
  if (!ShippedSetsPresent()) GTEST_SKIP() << "no shipped planetary files or asteroid library in " << kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  FitSetPool pool;
  int converged = 0;
  for (int64_t seed = 1; seed <= 10; ++seed) {
    auto s = PreparedRun(juno_arc::kMpcRecords, "JUNO", 0, 2, 1000003 * seed);
    ASSERT_TRUE(s != nullptr);
    ASSERT_EQ(s->LastObs, 59);
    const Outcome o = FitToTheEnd(*s, pool, 40);
    std::printf("seed %d: %s after %d cycles, RMS %.4f\"\n", static_cast<int>(seed), o.fit ? "fit" : "no fit",
                o.cycles, static_cast<double>(o.arcsec));
    if (!o.fit) continue;
    ++converged;
    ExpectJunosOrbit(o);
  }
  EXPECT_GE(converged, 9);
}

// The README's first orbit: the last two oppositions of (12893) 1998 QS55
// that scripts/sample-observations.sh writes, from 2 AU and from the
// default 1 AU (where one run in ten settled before). Two fits of 330
// observations: about 3 s.
TEST(CleanArcFit, TheReadmeSampleConvergesFromTheAutomaticStart) {
  if (!ShippedSetsPresent() || !real_arc::Present(kHome))
    GTEST_SKIP() << "needs the shipped sets and python3-astroquery's mpc_obs.dat";
  const std::string records = real_arc::Qs55Records("2017");
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  FitSetPool pool;
  for (const Ext distance : {2.0L, 1.0L}) {
    auto s = PreparedRun(records, "QS55", 0, distance, 7);
    ASSERT_TRUE(s != nullptr);
    ASSERT_EQ(s->LastObs, 329);
    const Outcome o = FitToTheEnd(*s, pool, 60);
    EXPECT_TRUE(o.fit) << static_cast<double>(distance) << " AU: " << o.cycles << " cycles, RMS "
                       << static_cast<double>(o.arcsec) << "\"";
    EXPECT_NEAR(static_cast<double>(o.arcsec), 0.536, 0.01);  // the README's 0.54"
    EXPECT_NEAR(static_cast<double>(o.a), 2.8292, 1e-4);
  }
}

// The fitted body in the set that perturbs it: Juno fitted with the 35
// asteroids and with the big sixteen, which both carry Juno, from the start
// a fit with Ceres, Pallas and Vesta converged on, settles as that fit did
// (the set's Juno left out of its perturbers), and the report says so under
// the run menu. The first fit and two from its start, of a few cycles each:
// about 3 s.
TEST(CleanArcFit, ABodyOfTheSetIsFittedWithThatSetAsWithASetWithoutIt) {
  if (!ShippedSetsPresent()) GTEST_SKIP() << "no shipped planetary files or asteroid library in " << kHome;
  TempFolder tmp;
  ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
  FitSetPool pool;
  auto three = PreparedRun(juno_arc::kMpcRecords, "JUNO", -1, 2, 11);
  ASSERT_TRUE(three != nullptr);
  EXPECT_EQ(three->FittedBodyCopy, 0);  // this set holds no Juno
  const Outcome reference = FitToTheEnd(*three, pool, 40);
  ASSERT_TRUE(reference.fit);
  ExpectJunosOrbit(reference);
  // Its converged start, as "Set as Start" writes it: heliocentric Gm, km/s.
  const FitState& r = *three;
  const int32_t N = r.NBodies;
  char start[512];
  std::snprintf(start, sizeof start, "%.10Lf\n0 0 0 0 JUNO\n%.15Le %.15Le %.15Le\n%.15Le %.15Le %.15Le\n0 0 0 2\n",
                r.ObsTime[0] + 2451545, r.StartPosX[N] - r.StartPosX[0], r.StartPosY[N] - r.StartPosY[0],
                r.StartPosZ[N] - r.StartPosZ[0], r.StartVelX[N] - r.StartVelX[0],
                r.StartVelY[N] - r.StartVelY[0], r.StartVelZ[N] - r.StartVelZ[0]);
  std::ofstream("STARTING.DAT") << start;

  for (const int32_t set : {2, 1}) {
    SCOPED_TRACE(set == 2 ? "35 asteroids" : "big sixteen");
    auto s = PreparedRun(juno_arc::kMpcRecords, "JUNO", set, 2, 11, false);
    ASSERT_TRUE(s != nullptr);
    ASSERT_EQ(s->FittedBodyCopy, 14);  // after the planets, Ceres, Pallas, Vesta and the Moon
    EXPECT_EQ(s->BodyName[14], "JUNO     ");
    const Outcome o = FitToTheEnd(*s, pool, 20);
    EXPECT_TRUE(o.fit) << o.cycles << " cycles, RMS " << static_cast<double>(o.arcsec) << "\"";
    EXPECT_LE(o.cycles, 6);
    ExpectJunosOrbit(o);
    // The other asteroids move the orbit a little, and fit the places no worse.
    EXPECT_NEAR(static_cast<double>(o.a), static_cast<double>(reference.a), 1e-6);
    EXPECT_LT(o.arcsec, reference.arcsec * 1.05L);

    platform::HeadlessBackend* be = nullptr;
    auto con = platform::MakeHeadlessConsole(be, 83, 33);
    be->Type(std::string(16, ' ') + "M");  // the run menu drops sixteen keys typed ahead
    int32_t full = -1;
    PrintOut(*s, *con, full, -1, CycleStartStates(*s), s->ObsTime[0], 0);
    EXPECT_NE((con->RowText(29) + con->RowText(30)).find("The set's JUNO is the fitted body: it is"),
              std::string::npos)
        << con->ScreenText();
  }
}

// How the fitted body is known among the set's bodies: by its name (in
// either letter case, cut to the 8 or 9 characters a file keeps), or by the
// asteroid number in its name, through the library's name of that number.
TEST(FittedBodyInSet, TheSetsCopyIsFoundByNameOrByNumber) {
  if (!ShippedSetsPresent()) GTEST_SKIP() << "no shipped planetary files or asteroid library in " << kHome;
  FitPlanetaryFiles files;
  ASSERT_TRUE(ChoosePlanetaryFiles(2, 0, files));
  const std::vector<std::string> set = PlanetarySetBodyNames(files, kHome + "/ASC/");
  ASSERT_EQ(set.size(), 46u);  // the Sun and 45 bodies
  const std::string library = kHome + "/BIN/ASTEREL2.BIN";
  const struct {
    std::vector<std::string> names;
    const char* found;  // "" for none
  } cases[] = {
      {{"JUNO"}, "JUNO"},
      {{"Juno"}, "JUNO"},
      {{"3"}, "JUNO"},
      {{"00003"}, "JUNO"},
      {{"(3) Juno"}, "JUNO"},
      {{"", "87"}, "SYLVIA"},
      {{"EUPHROSY"}, "EUPHROSYN"},  // the 8 characters of a positions file's heading
      {{"Euphrosyne"}, "EUPHROSYN"},
      {{"JUNO1"}, ""},
      {{"QS55", "12893"}, ""},
      {{"2020 AB"}, ""},
      {{"5"}, ""},  // Astraea is in no set
  };
  for (const auto& c : cases) {
    const int32_t i = FindFittedBodyCopy(c.names, set, 1, static_cast<int32_t>(set.size()) - 1, library);
    const std::string found = i > 0 ? set[static_cast<size_t>(i)] : "";
    EXPECT_EQ(found.substr(0, found.find_last_not_of(' ') + 1), c.found) << c.names.back();
  }
  // The sets without Juno.
  for (const int32_t other : {-1, 0}) {
    ASSERT_TRUE(ChoosePlanetaryFiles(other, 0, files));
    const std::vector<std::string> names = PlanetarySetBodyNames(files, kHome + "/ASC/");
    EXPECT_EQ(FindFittedBodyCopy({"3"}, names, 1, static_cast<int32_t>(names.size()) - 1, library), 0);
  }
}

}  // namespace
