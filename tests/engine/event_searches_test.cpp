// Event searches: the step interpolation, the candidate-pair filters, the
// close-approach refinement and its record, and the extremum search, on
// step states whose motion is known exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/close_approach.h"
#include "engine/end_of_run.h"
#include "engine/event_searches.h"
#include "engine/extremum_search.h"
#include "engine/pair_search.h"
#include "engine/step_interpolation.h"
#include "engine/time_scales.h"
#include "run_fixture.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(InterpolateHermite5, ReproducesAQuinticInsideAndBeyondTheStep) {
  // p(t) = 1 - 2t + 3t^2 + 0.5t^3 - 4t^4 + 2t^5
  auto p = [](double t) { return 1 - 2 * t + 3 * t * t + 0.5 * t * t * t - 4 * std::pow(t, 4) + 2 * std::pow(t, 5); };
  auto d = [](double t) { return -2 + 6 * t + 1.5 * t * t - 16 * t * t * t + 10 * std::pow(t, 4); };
  auto s = [](double t) { return 6 + 3 * t - 48 * t * t + 40 * t * t * t; };
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0, 1.4, -0.5}) {
    double y, dy, err = 0;
    InterpolateHermite5(t, p(1), p(0), y, d(1), d(0), dy, s(1), s(0), err);
    EXPECT_NEAR(y, p(t), 1e-12) << t;
    EXPECT_NEAR(dy, d(t), 1e-12) << t;
    EXPECT_NEAR(err, std::fabs(2 * t * t * t * (1 - t) * (1 - t)), 1e-12) << t;
  }
  // A quartic has no fifth-order term: no remainder is reported.
  double y, dy, err = 0;
  InterpolateHermite5(0.3, 1, 0, y, 4, 0, dy, 12, 0, err);  // t^4
  EXPECT_NEAR(y, 0.0081, 1e-15);
  EXPECT_NEAR(err, 0, 1e-15);
}

// Positions for the filters: n + 1 bodies, all at rest unless set.
struct PairFixture {
  OptionFlags o;
  BodyTable b;
  SearchArrays s;
  PairSearchWork w;
  std::vector<float> x1, y1, z1, x2, y2, z2;
  explicit PairFixture(int32_t n) {
    b.Resize(n + 2);
    for (int32_t i = 0; i <= n + 1; ++i) b.NameKey[i] = 1000 + i;
    for (auto* v : {&x1, &y1, &z1, &x2, &y2, &z2}) v->assign(n + 1, 0.0f);
    for (int32_t i = 0; i <= n; ++i) {
      x1[i] = x2[i] = 50.0f * i;  // far apart along x
      y1[i] = y2[i] = 0;
    }
    s.PairFlag.assign(n + 3, 0);
    s.PairCapacity = 100;
    o.SearchFirstBody = o.SearchSecondBody = -1;
  }
  void Place(int32_t i, float x, float y) { x1[i] = x2[i] = x, y1[i] = y2[i] = y; }
};

TEST(FindCloseApproachPairs, NearBoundNamesAndOrder) {
  struct Case {
    float gap;
    bool sameName;
    int32_t first;
    int64_t pairs;
  } cases[] = {
      {0.9f, false, -1, 1},  // within the near bound (limit 0 + 1 Gm)
      {1.1f, false, -1, 0},
      {0.9f, true, -1, 0},   // clones of one object never pair ...
      {0.9f, true, 4, 1},    // ... except in single-body mode
  };
  for (const Case& c : cases) {
    PairFixture f(5);
    f.Place(4, 200, 0);
    f.Place(2, 200 + c.gap, 0);
    if (c.sameName) f.b.NameKey[2] = f.b.NameKey[4];
    f.o.SearchFirstBody = c.first;
    FindCloseApproachPairs(f.o, f.b, 5, 0, f.x1, f.y1, f.z1, f.x2, f.y2, f.z2, f.s, f.w);
    ASSERT_EQ(f.s.PairCount, c.pairs) << c.gap << " " << c.sameName;
    if (c.pairs == 1 && c.first < 0) {
      EXPECT_EQ(f.s.PairFirst[0], 2);  // lower index first
      EXPECT_EQ(f.s.PairSecond[0], 4);
    }
    EXPECT_EQ(f.s.PairFlag[0], -1);  // the Sun is always tracked
  }
}

TEST(FindCloseApproachPairs, FullListWarnsAndKeepsThePairsFound) {
  PairFixture f(6);
  for (int32_t i = 1; i <= 6; ++i) f.Place(i, 300 + 0.1f * i, 0);
  f.s.PairCapacity = 4;
  int warnings = 0;
  f.w.WarnTooManyBodies = [&] { ++warnings; };
  FindCloseApproachPairs(f.o, f.b, 6, 0, f.x1, f.y1, f.z1, f.x2, f.y2, f.z2, f.s, f.w);
  EXPECT_EQ(f.s.PairCount, 4);
  EXPECT_EQ(warnings, 1);
}

TEST(FindConjunctionPairs, ModesOfTheAngularFilter) {
  // Bodies on a circle of radius 100 around the centre body 0, at the
  // angles (degrees) given; body 3 is 0.2 degrees from body 2.
  PairFixture f(6);
  const double ang[7] = {0, 90, 30, 30.2, 200, 300, 120};
  for (int32_t i = 1; i <= 6; ++i)
    f.Place(i, static_cast<float>(100 * std::cos(ang[i] / 57.29578)),
            static_cast<float>(100 * std::sin(ang[i] / 57.29578)));
  f.Place(0, 0, 0);
  f.b.CentreBody = 0;
  f.b.NoMoonModel = -1;
  f.b.MoonIndex = 20;
  FindConjunctionPairs(f.o, f.b, 6, -1, 0.5 / 57.29578, f.x1, f.y1, f.z1, f.x2, f.y2, f.z2, f.s,
                       f.w);
  bool found = false;
  for (int64_t k = 0; k < f.s.PairCount; ++k)
    if (f.s.PairFirst[k] == 2 && f.s.PairSecond[k] == 3) found = true;
  EXPECT_TRUE(found);
  for (int64_t k = 0; k < f.s.PairCount; ++k) EXPECT_LT(f.s.PairFirst[k], f.s.PairSecond[k]);

  // An opposition search with a first body and no second body: N pairs.
  PairFixture g = f;
  g.s.PairCount = 0;
  g.o.OppositionSearch = -1;
  g.o.SearchFirstBody = 4;
  FindConjunctionPairs(g.o, g.b, 6, 0, 0.5 / 57.29578, g.x1, g.y1, g.z1, g.x2, g.y2, g.z2, g.s,
                       g.w);
  EXPECT_EQ(g.s.PairCount, 6);
}

TEST(FindConjunctionPairs, ExhaustedListGrowsThreeTimesBeforeTheWarning) {
  PairFixture f(40);
  for (int32_t i = 1; i <= 40; ++i) f.Place(i, 100, 0.001f * i);  // all in one direction
  f.Place(0, 0, 0);
  f.b.NoMoonModel = -1;
  f.b.MoonIndex = 99;
  f.s.PairCapacity = 10;
  int warnings = 0;
  f.w.WarnTooManyBodies = [&] { ++warnings; };
  FindConjunctionPairs(f.o, f.b, 40, -1, 0.01, f.x1, f.y1, f.z1, f.x2, f.y2, f.z2, f.s, f.w);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(f.s.PairCount, 80);
}

TEST(SortDirections, ZonesOfTheSortedStars) {
  for (int32_t count : {255, 256}) {
    std::vector<double> z(count + 1);
    for (int32_t i = 1; i <= count; ++i) z[i] = std::sin(i * 1.7);  // scattered in [-1, 1]
    const std::vector<double> original = z;
    StarZones zones;
    std::vector<int32_t> rank;
    SortDirections(count, z, zones, rank);
    EXPECT_EQ(zones.ZoneCount, count < 256 ? 32 : 256);
    for (int32_t i = 2; i <= count; ++i) ASSERT_LE(z[i - 1], z[i]);
    for (int32_t s = 1; s <= count; ++s) ASSERT_EQ(z[rank[s]], original[s]);
    // ZoneStart[m] is the first sorted position of zone m or higher, also
    // for empty zones (a scan from it then misses no star above it).
    const int32_t zs = zones.ZoneCount;
    auto zone = [&](int32_t p) { return static_cast<int32_t>(std::floor((z[p] + 1) * zs * 0.5)); };
    for (int32_t m = 1; m <= zones.HighestStarZone; ++m) {
      const int32_t p = zones.ZoneStart[m];
      EXPECT_GE(zone(p), m) << m;
      if (p > 1) {
        EXPECT_LT(zone(p - 1), m) << m;
      }
    }
  }
}

// Step states of bodies in straight-line motion over one step of 1 day,
// handed to the close-approach examination.
struct StraightLineRun : RunFixture {
  TempWorkingFolder folder;
  StraightLineRun() : RunFixture(0) {
    n = 2;
    irun.N = 2;
    run.Step = run.BaseStep = 1;
    irun.LastStep = 1;
    irun.StepStart = 0;
    irun.Driver.Resize(n + 2);
    irun.Search.EndX.assign(n + 3, 0);
    for (auto* v : {&irun.Search.EndY, &irun.Search.EndZ, &irun.Search.EndVX, &irun.Search.EndVY,
                    &irun.Search.EndVZ})
      v->assign(n + 3, 0);
    for (auto* v : {&irun.Search.EventBodyFlag, &irun.Search.PairFlag, &irun.Search.ImpactFlag,
                    &irun.Search.CollidedFlag})
      v->assign(n + 3, 0);
    for (int i = 0; i <= n; ++i) bodies.ShownFlag[i] = -1;
    bodies.BodyName[1] = "ALPHA";
    bodies.BodyName[2] = "BETA";
    bodies.BodyNumber[1] = 433;
    bodies.BodyNumber[2] = 1.5;
    bodies.BodyRadius[1] = bodies.BodyRadius[2] = 0.001;
    bodies.BodyMass[1] = bodies.BodyMass[2] = 0;
    bodies.EarthIndex = 7;
    bodies.MoonIndex = 8;
    options.SearchCloseApproach = 500;  // 0.5 Gm
    irun.CloseApproachLimit = 0.5;
    irun.Search.PairCount = 1;
    irun.Search.PairFirst = {1};
    irun.Search.PairSecond = {2};
  }
  // Body i from p0 with velocity v (Gm per day) over the step.
  void Line(int i, Vec3 p0, Vec3 v) {
    StepDriverState& d = irun.Driver;
    d.SaveX[i] = p0[0]; d.SaveY[i] = p0[1]; d.SaveZ[i] = p0[2];
    d.SaveVX[i] = v[0]; d.SaveVY[i] = v[1]; d.SaveVZ[i] = v[2];
    irun.Search.EndX[i] = p0[0] + v[0];
    irun.Search.EndY[i] = p0[1] + v[1];
    irun.Search.EndZ[i] = p0[2] + v[2];
    irun.Search.EndVX[i] = v[0]; irun.Search.EndVY[i] = v[1]; irun.Search.EndVZ[i] = v[2];
  }
  void WriteHeader() { std::ofstream("MINDIST.DAT") << "header\n"; }
  int32_t pathWrittenOrZero() const { return irun.PathWritten; }
};

TEST(ExamineCloseApproaches, StraightLinePassRecordedAtTheAnalyticMinimum) {
  StraightLineRun f;
  // ALPHA crosses x = 100 along +y and is closest to BETA (at rest at
  // x = 100.5) at 0.3 of the step, 0.5 Gm away.
  f.Line(1, {100, -3, 0}, {0, 10, 0});
  f.Line(2, {100.5, 0, 0}, {0, 0, 0});
  f.WriteHeader();
  ExamineCloseApproaches(f.irun);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1],
            "   433     2C    2000/01/01 19:12:00         0.30000     0.500000 115.7407  2.40  "
            "99.99  + 99.99  99.99 0.000000   0.0000   0.0000   0.0000  0.668459  0.671801 "
            "ALPHA     BETA     ");
  EXPECT_EQ(f.irun.EventCount, 1);
  EXPECT_EQ(f.irun.Search.EventBodyFlag[1], -1);

  // Just outside the limit: no record.
  StraightLineRun g;
  g.irun.CloseApproachLimit = 0.49;
  g.Line(1, {100, -3, 0}, {0, 10, 0});
  g.Line(2, {100.5, 0, 0}, {0, 0, 0});
  g.WriteHeader();
  ExamineCloseApproaches(g.irun);
  EXPECT_EQ(Lines("MINDIST.DAT").size(), 1u);
}

TEST(ExamineCloseApproaches, OnlyMinimaTheStepCannotResolveAreMarkedAndCounted) {
  // BETA, of the mass given, passed by ALPHA at 0.5 Gm mid-step in steps of
  // one day: marked when the step is too long for the passage
  // (close_encounters.h), whatever the remainder of the interpolation says.
  struct Case {
    const char* what;
    double mass;   // BETA's, 10^24 kg
    double speed;  // Gm/day
    bool marked;
  } cases[] = {
      {"a massless pair at 10 Gm/day", 0, 10, false},
      {"an Earth at 10 Gm/day (3 hours)", 5.97, 10, true},
      {"an Earth at 0.1 Gm/day (5 days)", 5.97, 0.1, false},
      {"a Sun at 1 Gm/day (12 hours)", 1989100, 1, true},
  };
  for (const Case& c : cases) {
    StraightLineRun f;
    f.irun.Level = 6;
    f.bodies.BodyMass[2] = c.mass;
    f.Line(1, {100, -0.5 * c.speed, 0}, {0, c.speed, 0});
    f.Line(2, {100.5, 0, 0}, {0, 0, 0});
    f.WriteHeader();
    std::ofstream("WARNING.DAT") << "columns\n";
    ExamineCloseApproaches(f.irun);
    const auto lines = Lines("MINDIST.DAT");
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[1].substr(0, 6), c.marked ? "   43*" : "   433") << c.what;
    const auto warnings = Lines("WARNING.DAT");
    ASSERT_EQ(warnings.size(), c.marked ? 2u : 1u) << c.what;
    if (c.marked) {
      EXPECT_EQ(warnings[1], lines[1]) << c.what;
    }
    EXPECT_EQ(f.irun.UnresolvedCount, c.marked ? 1 : 0) << c.what;
    EXPECT_EQ(f.irun.UnresolvedStep, c.marked ? 1 : 0) << c.what;
  }
}

TEST(ExamineCloseApproaches, RecordsOfABodyAfterAnUnresolvedEncounterAreMarkedAndCounted) {
  StraightLineRun f;
  f.irun.Level = 6;
  f.bodies.UnresolvedPass[2] = 1;  // BETA came through an unresolved passage
  f.Line(1, {100, -3, 0}, {0, 10, 0});
  f.Line(2, {100.5, 0, 0}, {0, 0, 0});
  f.WriteHeader();
  std::ofstream("WARNING.DAT") << "columns\n";
  ExamineCloseApproaches(f.irun);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 6), "   43!");
  const auto warnings = Lines("WARNING.DAT");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[1], lines[1]);
  EXPECT_EQ(f.irun.UnresolvedCount, 0);
  EXPECT_EQ(f.irun.AfterPasses.Records, 1);
  EXPECT_EQ(f.irun.AfterPasses.Passes, std::vector<int32_t>{1});
}

TEST(EndOfRunNote, SaysInWordsWhatIsNotResolvedAndWhatResolvesIt) {
  EXPECT_TRUE(UnresolvedNote(0, 3).empty());
  const auto one = UnresolvedNote(1, 3);
  std::string text;
  for (const std::string& l : one) {
    EXPECT_LE(l.size(), 104u) << l;
    text += l.substr(l.find_first_not_of(" *")) + " ";
  }
  EXPECT_EQ(one[0].rfind("  * Not resolved: 1 minimum marked *", 0), 0u) << one[0];
  for (const char* words : {"step (3 d)", "its time, distance and speed", "adaptive step (key V",
                            "smaller step"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
  const auto two = UnresolvedNote(2, 0.5);
  EXPECT_NE(two[0].find("2 minima"), std::string::npos) << two[0];
  EXPECT_NE(two[0].find("step (.5 d)"), std::string::npos) << two[0];
}

TEST(ExamineCloseApproaches, MinimumAtTheStepEndIsNotCaught) {
  StraightLineRun f;
  f.Line(1, {100, -10, 0}, {0, 10, 0});  // closest exactly at the end: s1 = 0
  f.Line(2, {100.5, 0, 0}, {0, 0, 0});
  f.WriteHeader();
  ExamineCloseApproaches(f.irun);
  EXPECT_EQ(Lines("MINDIST.DAT").size(), 1u);
}

TEST(ExamineCloseApproaches, GrazingBodiesGiveOneImpactAtFirstContact) {
  StraightLineRun f;
  f.irun.CloseApproachLimit = 1;
  f.bodies.BodyRadius[1] = 0.05;
  f.bodies.BodyRadius[2] = 0.05;
  // Closest at 0.5 of the step, 0.02 Gm apart: contact (0.1 Gm) is reached
  // when the y offset is sqrt(0.1^2 - 0.02^2), before mid-step.
  f.Line(1, {100, -5, 0}, {0, 10, 0});
  f.Line(2, {100.02, 0, 0}, {0, 0, 0});
  f.WriteHeader();
  ExamineCloseApproaches(f.irun);
  ExamineCloseApproaches(f.irun);  // the same step again: no second impact
  const auto impacts = Lines("IMPACT.DAT");
  ASSERT_EQ(impacts.size(), 1u);
  // Contact time: 0.5 - sqrt(0.01 - 0.0004) / 10 of the day.
  const double tau = 0.5 - std::sqrt(0.01 - 0.0004) / 10;
  const double T = 0.5 + tau;  // day count plus one half, UT = TT - Delta T
  EXPECT_NE(impacts[0].find("    0.100000 "), std::string::npos) << impacts[0];
  EXPECT_EQ(f.irun.Search.ImpactFlag[2], -1);
  EXPECT_EQ(f.irun.Search.CollidedFlag[2], -1);
  (void)T;
  // The close approach itself is recorded too.
  EXPECT_EQ(Lines("MINDIST.DAT").size(), 3u);
}

TEST(ExtremumRecord, LineLayout) {
  OptionFlags o;
  ObserverSite site;
  const Vec3 x{1, 1, std::sqrt(2.0)};
  EXPECT_EQ(ExtremumRecord(o, site, 5, "MARS", 1.0, 1, x),
            "     5         0.50000    2000/01/02 00:00:00  Max  45.00000   45.00000  MARS     ");
  o.SearchZero = -1;
  EXPECT_EQ(ExtremumRecord(o, site, 12, "CERES", 1.25, -1, Vec3{-1, 0, 0}),
            "    12         0.75000    2000/01/02 06:00:00        0.00000  180.00000  CERES    ");
}

TEST(SearchExtrema, LatitudePeakOfAnInclinedCircleAgainstTheAnalyticTime) {
  // Body 1 on a circle of radius 50 Gm around the centre body 0, inclined
  // by 20 degrees, angle w t (w = 0.2 rad/day): latitude peaks at
  // w t = pi/2. The step runs from t = 7.0 to 8.5 days.
  StraightLineRun f;
  f.n = 1;
  f.irun.N = 1;
  f.bodies.CentreBody = 0;
  f.options.SearchCloseApproach = 0;
  f.options.SearchExtremum = -1;
  f.options.SearchFirstBody = -1;
  const double w = 0.2, inc = 20 / 57.29577951308232, R = 50, t0 = 7.0, h = 1.5;
  auto pos = [&](double t) {
    return Vec3{R * std::cos(w * t), R * std::sin(w * t) * std::cos(inc),
                R * std::sin(w * t) * std::sin(inc)};
  };
  auto set = [&](bool end, double t) {
    const Vec3 p = pos(t);
    const Vec3 v{-R * w * h * std::sin(w * t), R * w * h * std::cos(w * t) * std::cos(inc),
                 R * w * h * std::cos(w * t) * std::sin(inc)};
    const Vec3 a{-w * w * h * h * p[0], -w * w * h * h * p[1], -w * w * h * h * p[2]};
    SetStepState(f.irun, 1, end, p, v, a);
  };
  set(false, t0);
  set(true, t0 + h);
  f.irun.StepStart = t0;
  f.irun.LastStep = h;
  f.run.Step = f.run.BaseStep = h;
  SearchExtrema(f.irun);
  const auto lines = Lines("MAXMILAT.DAT");
  ASSERT_EQ(lines.size(), 1u);
  // Truth: the latitude peaks at t = pi / (2 w) = 7.853981634 days.
  const double tPeak = M_PI / (2 * w);
  const double field = std::stod(lines[0].substr(7, 16));
  EXPECT_NEAR(field, tPeak, 2e-5);  // printed to 1e-5 day
  EXPECT_NE(lines[0].find(" Max "), std::string::npos);
  EXPECT_NE(lines[0].find(" 20.00000 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("  90.00000 "), std::string::npos) << lines[0];
}

// Zero crossings of a body in straight-line motion over consecutive steps
// of 1 day: one exactly at a step boundary, and a body that stays in the
// plane.
TEST(SearchExtrema, ZeroAtAStepBoundaryIsWrittenOnceAndAFlatZeroNever) {
  struct Case {
    const char* what;
    double z0, vz;           // z at t = 0 and its rate (Gm, Gm/day)
    size_t records;
    const char* when;        // time of the record
  };
  for (const Case& k : {Case{"crossing at t = 1", -0.5, 0.5, 1, "2000/01/02 12:00:00"},
                        Case{"in the plane", 0, 0, 0, ""}}) {
    StraightLineRun f;
    f.n = 1;
    f.irun.N = 1;
    f.bodies.CentreBody = 0;
    f.options.SearchCloseApproach = 0;
    f.options.SearchExtremum = f.options.SearchZero = -1;
    f.options.SearchFirstBody = -1;
    for (int step = 0; step < 3; ++step) {
      f.Line(1, {50, 10.0 * step, k.z0 + k.vz * step}, {0, 10, k.vz});
      f.irun.StepStart = step;
      f.irun.SearchSteps = step + 1;
      SearchExtrema(f.irun);
    }
    const auto lines = Lines("ZEROLAT.DAT");
    ASSERT_EQ(lines.size(), k.records) << k.what;
    if (k.records == 1) {
      EXPECT_NE(lines[0].find(k.when), std::string::npos) << lines[0];
    }
    for (const auto& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
  }
}

}  // namespace

namespace {

// Two massless minor bodies near 300 Gm from the Sun, the second passing
// the first about 0.3 Gm away some ten days after the start.
void PlacePassingPair(RunFixture& f) {
  const Ext gm = f.model.GravConstant * 1989100;
  const Ext v = std::sqrt(gm / 300);
  f.SetBody(4, 0, 300, 0, 0, 0, v, 0);
  f.SetBody(5, 0, 295, 0.3L, 0, 0.5L, v, 0);
  for (int i = 0; i <= 5; ++i) {
    f.bodies.ShownFlag[i] = -1;
    f.bodies.NameKey[i] = 100 + i;
  }
}

}  // namespace

TEST(EventSearchRun, CloseApproachOfAnIntegratedPairMatchesTheStateAtThePrintedTime) {
  TempWorkingFolder folder;
  RunFixture f(2);
  PlacePassingPair(f);
  f.Start(1);
  f.options.SearchCloseApproach = 1000;  // 1 Gm
  f.options.SearchFirstBody = f.options.SearchSecondBody = -1;
  f.run.EpochJump = -1;
  InstallEventSearches(f.irun, std::make_shared<EventSearchState>());
  f.Integrate(20, 0);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 3u);  // title, column line, one record
  const std::string& rec = lines[2];
  EXPECT_EQ(rec.substr(0, 14), "  1000   1001 ");
  const double t = std::stod(rec.substr(36, 16));
  const double dmin = std::stod(rec.substr(53, 12));
  ASSERT_GT(t, 5);
  ASSERT_LT(t, 15);

  // Truth: the same bodies integrated straight to the printed time.
  RunFixture g(2);
  PlacePassingPair(g);
  g.Start(1);
  const int32_t whole = static_cast<int32_t>(t);
  g.Integrate(whole, t - whole);
  Ext dx = g.bodies.PosX[5] - g.bodies.PosX[4], dy = g.bodies.PosY[5] - g.bodies.PosY[4],
      dz = g.bodies.PosZ[5] - g.bodies.PosZ[4];
  const Ext scale = g.run.Step * g.run.StepDirection;
  Ext vx = (g.bodies.VelX[5] - g.bodies.VelX[4]) / scale,
      vy = (g.bodies.VelY[5] - g.bodies.VelY[4]) / scale,
      vz = (g.bodies.VelZ[5] - g.bodies.VelZ[4]) / scale;
  const double d = static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
  const double rate = static_cast<double>(dx * vx + dy * vy + dz * vz);
  const double v2 = static_cast<double>(vx * vx + vy * vy + vz * vz);
  // The true minimum lies -rate / v^2 days from the printed time, which
  // carries five decimals; the distance there is printed to 1e-6 Gm.
  EXPECT_LT(std::fabs(rate / v2), 1e-5);
  EXPECT_NEAR(dmin, d, 2e-6);
  EXPECT_GT(dmin, 0.2);
  EXPECT_LT(dmin, 0.4);
}

namespace {

TEST(ExamineCloseApproaches, EarthImpactPointAndRadiant) {
  // An impactor falls straight down onto the Earth's equator where the
  // x axis meets it, at 0.4651 km/s, the speed of the ground there: seen
  // from the rotating ground it comes in at 45 degrees from the east.
  StraightLineRun f;
  f.bodies.EarthIndex = 1;
  f.bodies.BodyRadius[1] = 0.00637814;
  f.bodies.BodyRadius[2] = 0;
  f.bodies.BodyName[1] = "EARTH";
  const double v = 0.4651 * 0.0864;  // Gm per day
  f.Line(1, {0, 0, 0}, {0, 0, 0});
  f.Line(2, {0.00637814 + 0.5 * v, 0, 0}, {-v, 0, 0});
  std::ofstream("IMPACT.OCC") << "     Date       UT       long     lat    azim   alt  ";
  ExamineCloseApproaches(f.irun);
  const auto lines = Lines("IMPACT.DAT");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& rec = lines[0];
  const double lon = std::stod(rec.substr(58, 9)), lat = std::stod(rec.substr(67, 10));
  const double az = std::stod(rec.substr(77, 5)), el = std::stod(rec.substr(82, 5));
  // Contact at mid-step: UT from the automatic Delta T.
  const double ut = 0.5 + 0.5 - DeltaT(f.run, 0.5L);
  double want = -SiderealTime(ut - 0.5, 0) * 57.29577951308232;
  want = std::remainder(want, 360.0);
  EXPECT_NEAR(lon, want, 0.001);
  EXPECT_NEAR(lat, 0, 0.001);
  EXPECT_EQ(az, 270);  // from the east (azimuth counted from the south through the west)
  EXPECT_EQ(el, 45);
  EXPECT_EQ(f.pathWrittenOrZero(), -1);
}

}  // namespace

namespace {

TEST(FindConjunctionPairs, MoonEventsKeepTheMoonSecondAndTheSunOnlyForEclipses) {
  auto run = [](bool moonSun) {
    PairFixture f(5);
    // Earth (3) at the origin, Moon (4) and the others all in direction +x.
    for (int32_t i = 0; i <= 5; ++i) f.Place(i, 100.0f + 10 * i, 0.01f * i);
    f.Place(3, 0, 0);
    f.Place(4, 0.38f, 0);
    f.b.CentreBody = 3;
    f.b.MoonIndex = 4;
    f.b.NoMoonModel = 0;
    f.o.MoonEvents = -1;
    f.o.MoonSunEvents = moonSun ? -1 : 0;
    f.o.SearchFirstBody = 4;
    f.o.SearchSecondBody = moonSun ? 0 : -1;
    FindConjunctionPairs(f.o, f.b, 5, -1, 0.5 / 57.29578, f.x1, f.y1, f.z1, f.x2, f.y2, f.z2,
                         f.s, f.w);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int64_t k = 0; k < f.s.PairCount; ++k) pairs.emplace_back(f.s.PairFirst[k], f.s.PairSecond[k]);
    return pairs;
  };
  using P = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(run(false), (P{{1, 4}, {2, 4}, {5, 4}}));
  EXPECT_EQ(run(true), (P{{0, 4}}));
}

}  // namespace
