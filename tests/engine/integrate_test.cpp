#include "engine/integrate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "engine/barycentre.h"
#include "engine/checkpoints.h"
#include "engine/collisions.h"
#include "engine/earth_orientation.h"
#include "engine/event_searches.h"
#include "engine/rotations.h"
#include "platform/headless_console.h"
#include "run_fixture.h"

namespace {

bool SameBits(const std::vector<Ext>& a, const std::vector<Ext>& b, int n) {
  for (int i = 0; i <= n; ++i)
    if (std::memcmp(&a[i], &b[i], 10) != 0) return false;
  return true;
}

TEST(IntegrateTest, LandsExactlyOnTheRequestedTime) {
  const struct {
    double step;
    int32_t steps;
    double remainder;
    int32_t direction;
    int32_t adaptive;
    int64_t passes;  // steps the run takes (fixed step only)
  } cases[] = {
      {1, 10, 0, 1, 0, 10},     {1, 10, 0.75, 1, 0, 11},   {0.5, 7, 2, 1, 0, 8},
      {0.5, 7, 2.5, 1, 0, 9},   {2, 0, 1.5, 1, 0, 1},      {4, 5, 3.25, -1, 0, 7},
      {0.1, 30, 0.05, 1, 0, 31}, {0.1, 30, 0.05, -1, 0, 31}, {4, 6, 3.7, 1, -1, -1},
      {8, 4, 5.5, -1, -1, -1},  {2, 0, 0.3, 1, -1, -1},
  };
  for (const auto& c : cases) {
    std::vector<Ext> first[6];
    for (int pass = 0; pass < 2; ++pass) {
      RunFixture f;
      f.options.AdaptiveStep = c.adaptive;
      f.Start(c.step, c.direction);
      const Ext t0 = 100.25L;
      f.run.FrameEpoch = static_cast<double>(t0);
      const int64_t before = f.run.StepCounter;
      const Ext t = f.Integrate(c.steps, c.remainder, t0);
      const Ext expected = t0 + c.direction * (static_cast<Ext>(c.steps) * static_cast<Ext>(c.step)) +
                           c.direction * static_cast<Ext>(c.remainder);
      EXPECT_EQ(t, expected) << "step " << c.step << " steps " << c.steps << " rem " << c.remainder
                             << " dir " << c.direction << " adaptive " << c.adaptive;
      if (c.passes >= 0) {
        EXPECT_EQ(f.run.StepCounter - before, c.passes) << "step " << c.step;
      }
      std::vector<Ext>* s[6] = {&f.bodies.PosX, &f.bodies.PosY, &f.bodies.PosZ,
                                &f.bodies.VelX, &f.bodies.VelY, &f.bodies.VelZ};
      for (int k = 0; k < 6; ++k) {
        if (pass == 0)
          first[k] = *s[k];
        else
          EXPECT_TRUE(SameBits(first[k], *s[k], f.n)) << "run not repeatable, step " << c.step;
      }
    }
  }
}

TEST(IntegrateTest, MoonInACloseApproachSearchRunsOneDaySteps) {
  TempWorkingFolder folder;
  RunFixture f;
  f.Start(0.5L);
  f.options.SearchCloseApproach = 500;
  f.options.SearchFirstBody = f.bodies.MoonIndex;
  f.run.EpochJump = -1;
  const int64_t before = f.run.StepCounter;
  const Ext t = f.Integrate(10, 0);
  EXPECT_EQ(f.lastSteps, 5);
  EXPECT_EQ(f.run.Step, 1);
  EXPECT_EQ(f.run.StepCounter - before, 5);
  EXPECT_EQ(t, 5);
  // The searches are switched off at the end of the jump.
  EXPECT_EQ(f.options.SearchCloseApproach, 0);
  EXPECT_EQ(f.run.EpochJump, 0);
  // Without search code plugged in nothing is found, but the files exist.
  EXPECT_EQ(f.irun.EventCount, 0);
  EXPECT_TRUE(std::filesystem::exists("MINDIST.DAT"));
  EXPECT_TRUE(std::filesystem::exists("CLOSAPP.LST"));
  EXPECT_EQ(ReadWholeFile("CLOSAPP.LST"), "");
}

TEST(IntegrateTest, SearchArraysExistOnlyWithASearch) {
  TempWorkingFolder folder;
  RunFixture f;
  f.Start(1);
  f.run.EpochJump = -1;
  f.Integrate(3, 0);
  EXPECT_FALSE(f.irun.Search.Active);
  EXPECT_TRUE(f.irun.Search.PairFirst.empty());

  RunFixture g;
  g.Start(1);
  g.run.EpochJump = -1;
  g.options.SearchConjunction = 1000;
  int64_t pairsSeen = -1;
  g.irun.Searches.FindPairs = [&](IntegrationRun& r) {
    EXPECT_TRUE(r.Search.AddPair(1, 2));
    EXPECT_TRUE(r.Search.AddPair(1, 3));
    r.Search.PairFlag[1] = r.Search.PairFlag[2] = r.Search.PairFlag[3] = -1;
  };
  g.irun.Searches.Refine = [&](IntegrationRun& r) { pairsSeen = r.Search.PairCount; };
  g.Integrate(3, 0);
  EXPECT_TRUE(g.irun.Search.Active);
  EXPECT_EQ(pairsSeen, 2);
  // The lists grew to what was used, not to the worst case.
  EXPECT_LE(g.irun.Search.PairFirst.size(), 2u);
  EXPECT_EQ(g.irun.Search.PairCapacity, PairCapacityFor(3, false, 12, 0));
}

TEST(IntegrateTest, PairCapacityRule) {
  EXPECT_EQ(PairCapacityFor(10, false, 100, 0), 12 * 4 + 100);        // k = 3 + 1
  EXPECT_EQ(PairCapacityFor(21798, false, 100, 0), 21800LL * 546 + 100);  // (n+2)/40 + 1
  EXPECT_EQ(PairCapacityFor(99999998, false, 100, 0), 120000000);
  EXPECT_EQ(PairCapacityFor(10, true, 16200, 120000), 120001LL * 1 + 2045);
}

// Rotates the held state back to the base frame with the held angles.
void BackToBase(RunFixture& f) {
  const size_t c = static_cast<size_t>(f.n) + 1;
  RotateAllBackExt(f.options, f.irun.Held.Angles, f.n, std::span<Ext>(f.bodies.PosX.data(), c),
                   std::span<Ext>(f.bodies.PosY.data(), c), std::span<Ext>(f.bodies.PosZ.data(), c));
  RotateAllBackExt(f.options, f.irun.Held.Angles, f.n, std::span<Ext>(f.bodies.VelX.data(), c),
                   std::span<Ext>(f.bodies.VelY.data(), c), std::span<Ext>(f.bodies.VelZ.data(), c));
}

TEST(IntegrateTest, FrameOfDateRunAgreesWithUnrotatedRun) {
  RunFixture plain, rotated;
  for (RunFixture* f : {&plain, &rotated}) {
    f->Start(1);
    f->run.FrameEpoch = 0;
  }
  rotated.options.SkipRotations = 0;
  // The run set-up: the state into the frame of FrameEpoch.
  EarthOrientation(rotated.options, rotated.frame, rotated.model, rotated.bodies, 0, 1, 0, 7,
                   rotated.n, 0);
  const size_t c = static_cast<size_t>(rotated.n) + 1;
  auto& b = rotated.bodies;
  RotateRangeForwardExt(rotated.options, rotated.frame, 0, rotated.n,
                        std::span<Ext>(b.PosX.data(), c), std::span<Ext>(b.PosY.data(), c),
                        std::span<Ext>(b.PosZ.data(), c), 0);
  RotateRangeForwardExt(rotated.options, rotated.frame, 0, rotated.n,
                        std::span<Ext>(b.VelX.data(), c), std::span<Ext>(b.VelY.data(), c),
                        std::span<Ext>(b.VelZ.data(), c), 0);
  HoldFrame(rotated.irun.Held, rotated.frame);

  Ext tp = 0, tr = 0;
  for (int call = 0; call < 4; ++call) {
    tp = plain.Integrate(100, 0, tp);
    tr = rotated.Integrate(100, 0, tr);
    // Output of another date between two advances leaves other angles behind.
    EarthOrientation(rotated.options, rotated.frame, rotated.model, rotated.bodies, 20000, 1, 0, 7,
                     rotated.n, 0);
  }
  ASSERT_EQ(tp, tr);
  BackToBase(rotated);
  EXPECT_LT(MaxRelativeDifference(plain.bodies.PosX, rotated.bodies.PosX, plain.n), 1e-14L);
  EXPECT_LT(MaxRelativeDifference(plain.bodies.PosY, rotated.bodies.PosY, plain.n), 1e-14L);
  EXPECT_LT(MaxRelativeDifference(plain.bodies.VelX, rotated.bodies.VelX, plain.n), 1e-14L);
  // The frame really moved: the held frame is that of a later epoch.
  EXPECT_GT(rotated.run.FrameEpoch, 300);
}

double ClockLate() { return 1000; }

TEST(IntegrateTest, RunResumedFromCheckpointMatchesUninterruptedRun) {
  TempWorkingFolder folder;
  RunFixture whole(2);
  whole.Start(1);
  Ext bx, by, bz;
  ReduceToBarycentre(whole.ctx, whole.n, whole.bodies.PosX.data(), whole.bodies.PosY.data(),
                     whole.bodies.PosZ.data(), whole.bodies.VelX.data(), whole.bodies.VelY.data(),
                     whole.bodies.VelZ.data(), bx, by, bz);
  RunFixture resumed(2);  // same tables; its states are replaced below
  whole.irun.Checkpoint.Clock = ClockLate;  // the first refresh (T = 30) takes a checkpoint
  whole.run.FrameEpoch = 0;
  std::string why;
  ASSERT_TRUE(StartEnergyLog(why)) << why;
  const Ext t = whole.Integrate(100, 0);
  ASSERT_EQ(t, 100);
  ASSERT_EQ(whole.run.CheckpointCount, 1);

  // Read the checkpoint back: time from the text, states from the binary file.
  std::istringstream qvf(ReadWholeFile("FINSTAT.QVF"));
  std::string jdText;
  std::getline(qvf, jdText);
  const Ext t0 = std::stold(jdText) - 2451545;
  EXPECT_EQ(t0, 60);  // the first refresh of a run without the Moon: 60 days
  std::vector<std::array<Ext, 6>> states;
  ASSERT_TRUE(ReadCheckpointBinary("FINSTAT.BIN", states));
  ASSERT_EQ(states.size(), static_cast<size_t>(whole.n) + 1);
  resumed.Start(1);
  const Ext factor = 0.0864L * resumed.run.Step;
  for (int i = 0; i <= resumed.n; ++i) {
    resumed.bodies.PosX[i] = states[i][0];
    resumed.bodies.PosY[i] = states[i][1];
    resumed.bodies.PosZ[i] = states[i][2];
    resumed.bodies.VelX[i] = states[i][3] * factor;
    resumed.bodies.VelY[i] = states[i][4] * factor;
    resumed.bodies.VelZ[i] = states[i][5] * factor;
  }
  ReduceToBarycentre(resumed.ctx, resumed.n, resumed.bodies.PosX.data(), resumed.bodies.PosY.data(),
                     resumed.bodies.PosZ.data(), resumed.bodies.VelX.data(),
                     resumed.bodies.VelY.data(), resumed.bodies.VelZ.data(), bx, by, bz);
  resumed.run.FrameEpoch = static_cast<double>(t0);
  EXPECT_EQ(resumed.Integrate(40, 0, t0), 100);
  EXPECT_LT(MaxRelativeDifference(whole.bodies.PosX, resumed.bodies.PosX, whole.n), 1e-15L);
  EXPECT_LT(MaxRelativeDifference(whole.bodies.PosY, resumed.bodies.PosY, whole.n), 1e-15L);
  EXPECT_LT(MaxRelativeDifference(whole.bodies.PosZ, resumed.bodies.PosZ, whole.n), 1e-15L);
  EXPECT_LT(MaxRelativeDifference(whole.bodies.VelX, resumed.bodies.VelX, whole.n), 1e-15L);
  EXPECT_LT(MaxRelativeDifference(whole.bodies.VelY, resumed.bodies.VelY, whole.n), 1e-15L);
}

TEST(IntegrateTest, ImpulseForwardAndBackReturnsToTheStart) {
  RunFixture f(1), control(1);
  for (RunFixture* g : {&f, &control}) {
    g->options.SingleImpulse = -1;
    g->Start(1);
  }
  f.bodies.ImpulseTime[4] = 10.5;
  f.bodies.ImpulseRadial[4] = 0.5;
  f.bodies.ImpulseTransverse[4] = -0.3;
  f.bodies.ImpulseNormal[4] = 0.2;
  control.bodies.ImpulseTime[4] = 1e9;  // never crossed
  const std::vector<Ext> x0 = f.bodies.PosX, y0 = f.bodies.PosY, vx0 = f.bodies.VelX;
  for (RunFixture* g : {&f, &control}) {
    Ext t = g->Integrate(20, 0);
    EXPECT_EQ(t, 20);
    if (g == &f) {
      // The impulse changed the minor body's path noticeably.
      EXPECT_GT(std::fabs(f.bodies.PosX[4] - control.bodies.PosX[4]) +
                    std::fabs(f.bodies.PosY[4] - control.bodies.PosY[4]),
                1e-3L);
    }
    // Turn round: the stored velocities change sign with the direction.
    for (int i = 0; i <= g->n; ++i) {
      g->bodies.VelX[i] = -g->bodies.VelX[i];
      g->bodies.VelY[i] = -g->bodies.VelY[i];
      g->bodies.VelZ[i] = -g->bodies.VelZ[i];
    }
    g->run.StepDirection = -1;
    t = g->Integrate(20, 0, t);
    EXPECT_EQ(t, 0);
  }
  // Back at the start as closely as without an impulse.
  const Ext err = std::fabs(f.bodies.PosX[4] - x0[4]) + std::fabs(f.bodies.PosY[4] - y0[4]);
  const Ext ctrl = std::fabs(control.bodies.PosX[4] - x0[4]) + std::fabs(control.bodies.PosY[4] - y0[4]);
  EXPECT_LT(err, 10 * ctrl + 1e-12L);
  EXPECT_NEAR(static_cast<double>(-f.bodies.VelX[4]), static_cast<double>(vx0[4]), 1e-13);
}

}  // namespace

namespace {

TEST(IntegrateTest, CollisionTrapRemovesEjectedAndMergedBodies) {
  TempWorkingFolder folder;
  RunFixture f(3);
  auto& b = f.bodies;
  // Body 5 leaves the system; body 4 sits on the Earth (massless: only removed).
  b.PosX[5] = 2000;
  b.PosY[5] = b.PosZ[5] = 0;
  b.VelX[5] = 3;
  b.VelY[5] = b.VelZ[5] = 0;
  b.PosX[4] = b.PosX[2];
  b.PosY[4] = b.PosY[2];
  b.PosZ[4] = b.PosZ[2];
  b.BodyRadius[4] = 0.001;
  b.ListParam[6] = 7.5;  // follows body 6 when it moves into a freed slot
  f.options.CollisionTrapOn = -1;
  f.Start(1);
  std::string failed, why;
  ASSERT_TRUE(StartCollisionLogs("", failed, why)) << why;
  const Ext t = f.Integrate(3, 0);
  EXPECT_EQ(t, 3);
  EXPECT_EQ(f.n, 4);
  EXPECT_EQ(b.BodyName[4], "MINOR3");
  EXPECT_EQ(b.ListParam[4], 7.5);
  // The ejection forced a refresh and a checkpoint with its copy.
  EXPECT_EQ(f.run.EjectionPending, 0);
  EXPECT_TRUE(std::filesystem::exists("EJEC0001.QVF"));
  const auto collis = ReadWholeFile("COLLIS.LOG");
  EXPECT_NE(collis.find(CollisionLogLine(0, 2, 4, "EARTH", "MINOR1")), std::string::npos);
  EXPECT_NE(ReadWholeFile("EJECTED.LOG").find(EjectionLogLine(0, 5, "MINOR2")), std::string::npos);
}

// The run tells its progress: the start of the call with its steps, then
// every pass; a stop answered at a pass ends the call at the last whole
// step, with no remainder run. The time the program takes to answer (its
// display and the user's stop prompt) is not counted as the run's.
double gReportClock = 0;
double ReportClock() { return gReportClock; }

TEST(IntegrateTest, ReportsProgressAndStopsWhereTheProgramAsks) {
  RunFixture f;
  f.Start(3);
  f.irun.Clock = ReportClock;
  std::vector<RunProgress> told;
  f.irun.ReportProgress = [&](const RunProgress& p) {
    told.push_back(p);
    gReportClock += 1000;  // the user ponders the stop prompt
    return p.Pass == 4;
  };
  const Ext t = f.Integrate(10, 1.5);
  ASSERT_EQ(told.size(), 5u);
  EXPECT_EQ(told[0].Pass, 0);
  EXPECT_EQ(told[0].Steps, 10);
  EXPECT_EQ(told[0].NominalStep, 3);
  for (int32_t j = 1; j <= 4; ++j) EXPECT_EQ(told[j].Pass, j);
  EXPECT_EQ(t, 9);  // three whole steps of 3 days
  EXPECT_EQ(f.lastSteps, 3);
  EXPECT_EQ(f.lastRemainder, 0);
  EXPECT_LT(f.irun.Seconds, 1000);
}

}  // namespace

namespace {

// One record of the extremum file: time (days from J2000.0), latitude and
// longitude (degrees).
struct Extremum {
  double t = 0, lat = 0, lon = 0;
};

std::vector<Extremum> ExtremumRecords(const std::string& file) {
  std::vector<Extremum> out;
  std::istringstream in(ReadWholeFile(file));
  std::string line;
  for (int header = 0; header < 3 && std::getline(in, line); ++header) {
  }
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Extremum e;
    std::string index, date, time, kind;
    if (f >> index >> e.t >> date >> time >> kind >> e.lat >> e.lon) out.push_back(e);
  }
  return out;
}

// The ecliptic latitude extrema of a minor body seen from the Sun, from a
// run that starts a century after J2000, in a rotated frame of date: with
// precession off they are those of the J2000 ecliptic (a run without frame
// rotations gives them), with a fixed equinox of J2000 the same, and with
// the equinox of date the longitudes are a century of general precession
// (5029.1 arcseconds) larger.
TEST(IntegrateTest, ExtremumSearchWorksInTheFrameOfTheOutputEquinox) {
  const double t0 = 36525;
  auto run = [&](bool rotations, int32_t precession, double refYear) {
    TempWorkingFolder folder;
    RunFixture f(1);
    f.Start(1);
    f.options.SkipRotations = rotations ? 0 : -1;
    f.options.Ecliptic = -1;
    f.options.Precession = precession;
    f.options.SearchExtremum = -1;
    f.options.SearchFirstBody = 4;
    for (int i = 0; i <= f.n; ++i) f.bodies.ShownFlag[i] = -1;
    f.run.FrameEpoch = t0;
    if (rotations) {
      EarthOrientation(f.options, f.frame, f.model, f.bodies, t0, 1, 0, 7, f.n, 0);
      const size_t c = static_cast<size_t>(f.n) + 1;
      auto& b = f.bodies;
      RotateRangeForwardExt(f.options, f.frame, 0, f.n, std::span<Ext>(b.PosX.data(), c),
                            std::span<Ext>(b.PosY.data(), c), std::span<Ext>(b.PosZ.data(), c), 0);
      RotateRangeForwardExt(f.options, f.frame, 0, f.n, std::span<Ext>(b.VelX.data(), c),
                            std::span<Ext>(b.VelY.data(), c), std::span<Ext>(b.VelZ.data(), c), 0);
      HoldFrame(f.irun.Held, f.frame);
    }
    InstallEventSearches(f.irun, std::make_shared<EventSearchState>());
    f.run.EpochJump = -1;
    int32_t steps = 700;
    double remainder = 0;
    int32_t n = f.n;
    Ext t = t0;
    ::Integrate(f.irun, f.level, 7, steps, remainder, n, t, 0, refYear, f.bodies.PosX,
                f.bodies.PosY, f.bodies.PosZ, f.bodies.VelX, f.bodies.VelY, f.bodies.VelZ,
                f.workA, f.workB, f.workC, f.savedLastMajor);
    return ExtremumRecords("MAXMILAT.DAT");
  };
  const auto truth = run(false, 0, 0);
  ASSERT_GE(truth.size(), 1u);
  struct Case {
    const char* what;
    int32_t precession;
    double refYear;
    double lonShift;  // degrees
  };
  const double precessionPerCentury = 5029.0966 / 3600;
  for (const Case& k : {Case{"J2000", 0, 0, 0}, Case{"fixed equinox of J2000", -1, 2000, 0},
                        Case{"equinox of date", -1, 0, precessionPerCentury}}) {
    const auto got = run(true, k.precession, k.refYear);
    ASSERT_EQ(got.size(), truth.size()) << k.what;
    // The ecliptic of date is tilted 47 arcseconds (0.013 degree) from that
    // of J2000 a century on: latitudes and longitudes agree to that.
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].t, truth[i].t, 0.02) << k.what;
      EXPECT_NEAR(got[i].lat, truth[i].lat, 0.03) << k.what;
      EXPECT_NEAR(got[i].lon, truth[i].lon + k.lonShift, 0.03) << k.what;
    }
  }
}

}  // namespace
