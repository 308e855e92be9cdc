// Angular searches on step states of known motion: conjunctions and
// oppositions seen from a centre body at rest, occultation records, ground
// paths and multiple conjunctions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/conjunctions.h"
#include "engine/event_searches.h"
#include "engine/ground_paths.h"
#include "engine/multiple_conjunctions.h"
#include "engine/pair_search.h"
#include "engine/step_interpolation.h"
#include "run_fixture.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Bodies 1..n in straight-line motion over one step of 1 day starting at
// T = 0; body 0 (the centre body) at rest at the origin.
struct AngularRun : RunFixture {
  TempWorkingFolder folder;
  EventSearchState state;
  explicit AngularRun(int32_t last = 3) : RunFixture(0) {
    n = last;
    irun.N = last;
    run.Step = run.BaseStep = 1;
    irun.LastStep = 1;
    irun.StepStart = 0;
    irun.Driver.Resize(n + 2);
    for (auto* v : {&irun.Search.EndX, &irun.Search.EndY, &irun.Search.EndZ, &irun.Search.EndVX,
                    &irun.Search.EndVY, &irun.Search.EndVZ})
      v->assign(n + 3, 0);
    for (auto* v : {&irun.Search.EventBodyFlag, &irun.Search.PairFlag})
      v->assign(n + 3, 0);
    for (int i = 0; i <= n; ++i) {
      bodies.ShownFlag[i] = -1;
      bodies.BodyName[i] = "BODY" + std::to_string(i);
      bodies.BodyNumber[i] = 100 + i;
      bodies.BodyRadius[i] = 0.001;
      bodies.MagnitudeParam[i] = 5;
      bodies.BodyMass[i] = 0;
    }
    bodies.CentreBody = 0;
    bodies.EarthIndex = 9;
    bodies.MoonIndex = 10;
    bodies.NoMoonModel = -1;
    bodies.BodyRadius[0] = 0.006;
    options.SearchConjunction = 500;  // 0.5 degree
    options.SearchFirstBody = options.SearchSecondBody = -1;
    irun.FilterLimit = 0.5 / 57.29577951308232;
    irun.SearchSine = std::sin(irun.FilterLimit);
    irun.SearchSineSq = irun.SearchSine * irun.SearchSine;
    std::ofstream("MINDIST.DAT") << "header\n";
    std::ofstream("ECLIPSES.DAT") << "header\n";
  }
  void Line(int i, Vec3 p0, Vec3 v) {
    StepDriverState& d = irun.Driver;
    d.SaveX[i] = p0[0]; d.SaveY[i] = p0[1]; d.SaveZ[i] = p0[2];
    d.SaveVX[i] = v[0]; d.SaveVY[i] = v[1]; d.SaveVZ[i] = v[2];
    irun.Search.EndX[i] = p0[0] + v[0];
    irun.Search.EndY[i] = p0[1] + v[1];
    irun.Search.EndZ[i] = p0[2] + v[2];
    irun.Search.EndVX[i] = v[0]; irun.Search.EndVY[i] = v[1]; irun.Search.EndVZ[i] = v[2];
    irun.Search.PairFlag[i] = -1;
  }
  void Pair(int32_t a, int32_t b) {
    irun.Search.PairFirst.push_back(a);
    irun.Search.PairSecond.push_back(b);
    irun.Search.PairCount = static_cast<int64_t>(irun.Search.PairFirst.size());
  }
  // The run's star table: `count` stars of the given unit directions (entry
  // 0 the custom point) with their sort ranks.
  std::vector<double> starX, starY, starZ;
  std::vector<int32_t> starRank;
  RunStars stars;
  void UseStars(int32_t count, std::vector<double> x, std::vector<double> y,
                std::vector<double> z, std::vector<int32_t> rank) {
    starX = std::move(x);
    starY = std::move(y);
    starZ = std::move(z);
    starRank = std::move(rank);
    stars.StarCount = count;
    stars.DirX = &starX;
    stars.DirY = &starY;
    stars.DirZ = &starZ;
    stars.SortRank = &starRank;
    irun.Stars = &stars;
  }
};

TEST(ExamineConjunctions, SeparationMinimumOfTwoBodiesAndTheOppositionMode) {
  struct Case {
    const char* what;
    double bx;        // x of body 2 (negative: on the far side)
    bool opposition;
    size_t records;
    std::string separation;  // " ###.##### " field
  } cases[] = {
      {"conjunction", 200, false, 1, "   0.08594 "},
      {"conjunction in an opposition search", 200, true, 0, ""},
      {"opposition", -200, true, 1, " 179.91406 "},
  };
  for (const Case& c : cases) {
    AngularRun f(2);
    f.options.OppositionSearch = c.opposition ? -1 : 0;
    f.options.LongitudeConjunction = c.opposition ? -1 : 0;
    // Body 1 at rest on the x axis; body 2 crosses the x-z plane at mid-step
    // 0.3 Gm above the axis.
    f.Line(1, {100, 0, 0}, {0, 0, 0});
    f.Line(2, {c.bx, -2, 0.3}, {0, 4, 0});
    f.Pair(1, 2);
    ExamineConjunctions(f.irun, f.state);
    const auto lines = Lines("MINDIST.DAT");
    ASSERT_EQ(lines.size(), 1 + c.records) << c.what;
    if (c.records == 0) continue;
    // Event at mid-step: T = 0.5 day from the step start at day 0.
    EXPECT_EQ(lines[1].substr(14, 22), "   2000/01/02 00:00:00") << c.what;
    EXPECT_EQ(lines[1].substr(36, 17), "         0.50000 ") << c.what;
    EXPECT_EQ(lines[1].substr(53, c.separation.size()), c.separation) << c.what;
    EXPECT_EQ(f.irun.EventCount, 1);
  }
}

// Three consecutive steps of 1 day: a meeting exactly on the boundary of
// the first two steps is written once, by the step that ends on it; a pair
// whose angular function is zero at both ends of every step (bodies that
// keep their directions) is written never, and no record holds a NaN.
TEST(ExamineConjunctions, EventOnAStepBoundaryIsWrittenOnceAndAFlatFunctionNever) {
  struct Case {
    const char* what;
    bool star, longitude;
    Vec3 p, v;  // body 2 (body 1 for a star) at the run's start, and its rate
    size_t records;
  };
  const Case cases[] = {
      {"separation met at t = 1", false, false, {200, -4, 0.3}, {0, 4, 0}, 1},
      {"right ascensions met at t = 1", false, true, {200, -4, 0.3}, {0, 4, 0}, 1},
      {"star met at t = 1", true, false, {100, -4, 0.0002}, {0, 4, 0}, 1},
      {"bodies at rest", false, false, {200, 0, 0.3}, {0, 0, 0}, 0},
      {"body at rest before a star", true, false, {100, 0, 0.0002}, {0, 0, 0}, 0},
  };
  for (const Case& k : cases) {
    AngularRun f(2);
    if (k.star) {
      f.options.SearchConjunction = 0;
      f.options.SearchSkyEvents = 500;
      f.UseStars(1, {1, 1}, {0, 0}, {0, 0}, {0, 1});
      f.state.Stars.RecordNumber = {0, 11};
      f.state.Stars.Label = {"", "alf Test         Teststar"};
      f.state.Stars.MagCode = {0, 151};
      f.state.Stars.ScaleCode = {0, 0};
    }
    f.options.LongitudeConjunction = k.longitude ? -1 : 0;
    for (int step = 0; step < 3; ++step) {
      const Vec3 at{k.p[0] + step * k.v[0], k.p[1] + step * k.v[1], k.p[2] + step * k.v[2]};
      f.irun.Search.PairFirst.clear();
      f.irun.Search.PairSecond.clear();
      if (k.star) {
        f.Line(1, at, k.v);
        f.Pair(1, 1);  // body 1 and star 1
      } else {
        f.Line(1, {100, 0, 0}, {0, 0, 0});
        f.Line(2, at, k.v);
        f.Pair(1, 2);
      }
      f.irun.StepStart = step;
      f.irun.SearchSteps = step + 1;
      ExamineConjunctions(f.irun, f.state);
    }
    const auto lines = Lines("MINDIST.DAT");
    ASSERT_EQ(lines.size(), 1 + k.records) << k.what;
    if (k.records == 1) {
      EXPECT_NE(lines[1].find(" 2000/01/02 12:00:00 "), std::string::npos) << k.what << lines[1];
    }
    for (const auto& l : lines) EXPECT_EQ(l.find("nan"), std::string::npos) << k.what << ": " << l;
  }
}

// Two bodies at one place (a body listed twice in a body set) have no angle
// between them to reach a minimum: the angular searches leave the pair out,
// where the rounding of their angular function made events of no
// separation at arbitrary times, and neither joins the other's multiple
// conjunction. A third body passing them is found with each.
TEST(ExamineConjunctions, BodiesAtOnePlaceMakeNoConjunction) {
  AngularRun f(3);
  f.options.MultipleConjunction = -1;
  f.options.MultipleCount = 1;
  std::ofstream("MULTCNJ.DAT") << "header\n";
  for (int step = 0; step < 200; ++step) {
    const double t = step;
    const Vec3 p{100 + 3 * std::sin(0.1 * t), -2 + 0.7 * t, 0.3 + 0.01 * t * t};
    const Vec3 v{0.3 * std::cos(0.1 * t), 0.7, 0.02 * t};
    f.irun.Search.PairFirst.clear();
    f.irun.Search.PairSecond.clear();
    f.Line(1, p, v);
    f.Line(2, p, v);
    // Body 3 at rest, twice as far as they are at mid-step 150 and a
    // little off their path.
    const double m = 150.5;
    f.Line(3, {2 * (100 + 3 * std::sin(0.1 * m)), 2 * (-2 + 0.7 * m), 2 * (0.3 + 0.01 * m * m) + 0.5},
           {0, 0, 0});
    f.Pair(1, 2);
    f.Pair(1, 3);
    f.Pair(2, 3);
    f.irun.StepStart = step;
    f.irun.SearchSteps = step + 1;
    ExamineConjunctions(f.irun, f.state);
  }
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 3u);  // 1 with 3 and 2 with 3, once each
  for (size_t k = 1; k < lines.size(); ++k)
    EXPECT_NE(lines[k].find("BODY3"), std::string::npos) << lines[k];
  EXPECT_EQ(Lines("MULTCNJ.DAT").size(), 1u);
}

// An inner planet at its greatest elongation: the record carries the hours
// within the search's limit of 180 degrees, sqrt(180^2 - theta^2) / rate.
TEST(ExamineConjunctions, GreatestElongationHasItsHalfDuration) {
  AngularRun f(2);
  f.options.SearchConjunction = 180000;
  f.options.ElongationSearch = -1;
  f.irun.FilterLimit = M_PI;
  f.irun.SearchSine = std::sin(M_PI);
  f.irun.SearchSineSq = f.irun.SearchSine * f.irun.SearchSine;
  // Body 1 a sun at rest 150 Gm away on the x axis; body 2 on a circle of
  // 108 Gm about it, at angle th0 + w t: greatest elongation at mid-step.
  const double r = 108, w = 0.02, thMax = std::acos(-r / 150), th0 = thMax - 0.5 * w;
  f.Line(1, {150, 0, 0}, {0, 0, 0});
  auto state = [&](double t, bool end) {
    const double th = th0 + w * t;
    const Vec3 p{150 + r * std::cos(th), r * std::sin(th), 0};
    const Vec3 v{-r * w * std::sin(th), r * w * std::cos(th), 0};
    const Vec3 a{-w * w * r * std::cos(th), -w * w * r * std::sin(th), 0};
    SetStepState(f.irun, 2, end, p, v, a);
  };
  state(0, false);
  state(1, true);
  f.irun.Search.PairFlag[2] = -1;
  f.Pair(1, 2);
  ExamineConjunctions(f.irun, f.state);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 2u);
  const double deg = 57.29577951308232;
  const double theta = std::asin(r / 150) * deg;
  const Vec3 b{150 + r * std::cos(thMax), r * std::sin(thMax), 0};
  const double omega = r * w * std::fabs(std::cos(thMax)) / Norm(b);  // radians a day
  const double tw = std::sqrt(180 * 180 - theta * theta) / (3600 * deg * omega / 86400);
  char want[16];
  std::snprintf(want, sizeof want, "%8.1f  ", tw);
  EXPECT_NE(lines[1].find(want), std::string::npos) << lines[1] << " / " << want;
}

TEST(ExamineConjunctions, CentralPassIsAnOccultationWithItsDuration) {
  AngularRun f(2);
  // Body 2 passes 1e-4 Gm from the line to body 1 (100 Gm away, radius
  // 0.001 Gm): the limit of the occultation is well above the separation.
  f.Line(1, {100, 0, 0}, {0, 0, 0});
  f.Line(2, {200, -2, 0.0002}, {0, 4, 0});
  f.Pair(1, 2);
  ExamineConjunctions(f.irun, f.state);
  const auto mindist = Lines("MINDIST.DAT"), eclipses = Lines("ECLIPSES.DAT");
  ASSERT_EQ(mindist.size(), 2u);
  ASSERT_EQ(eclipses.size(), 2u);
  EXPECT_EQ(mindist[1], eclipses[1]);
  // tm = sqrt(1 - theta^2 / lim^2) diam / rate, seconds.
  const double deg = 57.29577951308232;
  const double theta = std::atan(0.0002 / 200) * deg;
  const double lim = deg * ((0.006 + 0.001) / 100 + (0.001 - 0.006) / 200);
  const double diam = 2 * deg * (0.001 / 100 + 0.001 / 200);
  const double rate = deg * (4.0 / 200) / 86400;  // degrees per second at closest
  const double tm = std::sqrt(1 - theta * theta / (lim * lim)) * diam / rate;
  char want[16];
  std::snprintf(want, sizeof want, " %6.1f ", tm);
  EXPECT_NE(mindist[1].find(want), std::string::npos) << mindist[1] << " / " << want;
}

// Centre body 0 is the Earth; body 1 a Moon-like body 0.38 Gm away, body 2
// a Sun-like body behind it: the shadow axis sweeps across the Earth.
void PlaceCentralEclipse(AngularRun& f) {
  f.bodies.EarthIndex = 0;
  f.bodies.BodyRadius[0] = 0.00637814;
  f.bodies.BodyRadius[1] = 0.0017374;
  f.bodies.BodyRadius[2] = 0.696;
  f.bodies.BodyName[1] = "MOONY";
  f.bodies.BodyName[2] = "SOLAR";
  f.Line(1, {0.38, -0.5, 0}, {0, 1, 0});
  f.Line(2, {150, 0, 0}, {0, 0, 0});
  f.Pair(1, 2);
}

TEST(GroundPath, CentralEclipseWritesItsHeaderAndPointsAroundTheEvent) {
  AngularRun f(2);
  PlaceCentralEclipse(f);
  ExamineConjunctions(f.irun, f.state);
  ASSERT_EQ(f.irun.PathWritten, -1);
  const auto path = Lines("MOONYSOLA.OCC");
  // The path holds UT also when the listing shows the local time of a site
  // (Rome, an hour east of Greenwich): the same points, byte for byte.
  {
    AngularRun local(2);
    PlaceCentralEclipse(local);
    ObserverSite rome;
    rome.SiteLatitude = 41.9 / 57.29577951308232;
    rome.SiteLongitude = 12.5 / 57.29577951308232;
    local.irun.Site = &rome;
    local.options.Horizon = -1;
    ExamineConjunctions(local.irun, local.state);
    EXPECT_EQ(Lines("MOONYSOLA.OCC"), path);
  }
  ASSERT_GE(path.size(), 3u);
  // Header: column titles, the title, blanks to column 145, Delta T.
  const std::string header = path[0];
  EXPECT_EQ(header.substr(0, 84),
            "     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr ");
  EXPECT_EQ(header.size(), 145u + 9u);
  EXPECT_EQ(header.substr(84, 37), "     101 MOONY     /    102 SOLAR    ");
  // Points of 83 characters on the equator, one minute apart at most.
  for (size_t k = 1; k < path.size(); ++k) {
    ASSERT_EQ(path[k].size(), 83u) << path[k];
    EXPECT_NEAR(std::stod(path[k].substr(32, 9)), 0, 1e-3) << path[k];
  }
}

TEST(PathFileName, PartsOfTheNames) {
  BodyTable b;
  b.Resize(7);
  b.BodyName[1] = "433  Eros";
  b.BodyName[2] = "JUPITER  ";
  b.BodyName[3] = "1    Cere";
  b.BodyName[4] = "C/2020 F3";
  b.BodyName[5] = "../x     ";
  b.BodyName[6] = "MOON     ";
  EXPECT_EQ(PathFileName(b, 1, 2, false, 0), "ErosJUPI.OCC");
  EXPECT_EQ(PathFileName(b, 2, 3, false, 0), "JUPITERCere.OCC");
  EXPECT_EQ(PathFileName(b, 1, 0, true, 123456789), "Eros3456789.OCC");
  // Names from data never lead out of the working folder.
  EXPECT_EQ(PathFileName(b, 4, 6, false, 0), "C_2020MOON.OCC");
  EXPECT_EQ(PathFileName(b, 5, 6, false, 0), "_._xMOON.OCC");
  b.BodyName[5] = "         ";
  EXPECT_EQ(PathFileName(b, 5, 0, true, 0), "0.OCC");
}

// A path file that cannot be written (here a folder holds its name) is not
// counted as written: the path map is not offered for it.
TEST(GroundPath, UnwrittenPathFileIsNotReported) {
  AngularRun f(2);
  PlaceCentralEclipse(f);
  std::filesystem::create_directory("MOONYSOLA.OCC");
  ExamineConjunctions(f.irun, f.state);
  EXPECT_EQ(Lines("MINDIST.DAT").size(), 2u);  // the event itself is recorded
  EXPECT_EQ(f.irun.PathWritten, 0);
}

TEST(NextCombination, LexicographicOrder) {
  std::vector<int32_t> comb{0, 1, 2};
  std::vector<std::pair<int, int>> seen{{1, 2}};
  while (NextCombination(comb, 2, 4)) seen.emplace_back(comb[1], comb[2]);
  const std::vector<std::pair<int, int>> want{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  EXPECT_EQ(seen, want);
}

TEST(SearchMultipleConjunction, TripleFoundFromTwoOfItsPairsIsWrittenOnce) {
  AngularRun f(3);
  f.options.MultipleConjunction = -1;
  f.options.MultipleCount = 1;
  std::ofstream("MULTCNJ.DAT") << "header\n";
  // Three bodies crossing the x axis at mid-step at different distances.
  f.Line(1, {100, -1, 0.05}, {0, 2, 0});
  f.Line(2, {150, -3, -0.05}, {0, 6, 0});
  f.Line(3, {250, 2, 0.1}, {0, -4, 0});
  f.Pair(1, 2);
  f.Pair(1, 3);
  ExamineConjunctions(f.irun, f.state);
  const auto lines = Lines("MULTCNJ.DAT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find("BODY1"), std::string::npos);
  EXPECT_NE(lines[1].find("BODY2"), std::string::npos);
  EXPECT_NE(lines[1].find("BODY3"), std::string::npos);
  // The group is gathered most tightly as seen, i.e. later than the
  // mid-step crossing by the members' light times (5.6 to 13.9 minutes).
  EXPECT_EQ(lines[1].substr(0, 17), "   2000/01/02 00:");
  const int minute = std::stoi(lines[1].substr(17, 2));
  EXPECT_GE(minute, 5);
  EXPECT_LE(minute, 14);
}

}  // namespace

namespace {

TEST(SkyEvents, BodyPassingAStarIsPairedByTheZonesAndRecorded) {
  AngularRun f(1);
  f.options.SearchConjunction = 0;
  f.options.SearchSkyEvents = 500;
  // Four stars; star 2 on the x axis, the others far from it.
  f.UseStars(4, {1, 0, 1, 0, -1}, {0, 1, 0, 0, 0}, {0, 0, 0, 1, 0}, std::vector<int32_t>(6, 0));
  SortDirections(4, f.starZ, f.state.Zones, f.starRank);
  f.state.Stars.RecordNumber = {0, 11, 22, 33, 44};
  f.state.Stars.Label = {"", "", "alf Test         Teststar", "", ""};
  f.state.Stars.MagCode = {0, 0, 151, 0, 0};  // magnitude 3.0
  f.state.Stars.ScaleCode = {0, 0, 0, 0, 0};
  // Body 1 crosses the line of sight to star 2 at mid-step, 0.0002 Gm off.
  f.Line(1, {100, -2, 0.0002}, {0, 4, 0});
  f.irun.Search.PairFlag.assign(4, 0);
  std::vector<float> x1{0, 100}, y1{0, 2}, z1{0, 0.0002f};
  f.irun.Search.PairCapacity = 100;
  PrepareSkyZones(f.options, f.bodies, 1, -1, f.irun.FilterLimit, x1, y1, z1, f.starX, f.starY,
                  f.state.Zones, f.irun.Search, f.state.Pairs);
  ASSERT_EQ(f.irun.Search.PairCount, 1);
  EXPECT_EQ(f.irun.Search.PairFirst[0], 1);
  EXPECT_EQ(f.irun.Search.PairSecond[0], 2);

  ExamineConjunctions(f.irun, f.state);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 37), "   101      22    2000/01/02 00:00:00");
  EXPECT_NE(lines[1].find("BODY1     alf Test         Teststar"), std::string::npos) << lines[1];
}

// A custom point typed in ecliptic coordinates (longitude 30, latitude 0)
// is met by a body that passes its equatorial direction.
TEST(SkyEvents, CustomPointTypedInEclipticCoordinates) {
  AngularRun f(1);
  f.options.SearchConjunction = 0;
  f.options.SearchSkyEvents = 500;
  f.options.CustomPoint = f.options.SingleStar = f.options.Ecliptic = -1;
  f.options.SingleStarIndex = 0;
  f.frame.SinObliq = f.model.ObliquitySin;  // the frame of the step: J2000
  f.frame.CosObliq = f.model.ObliquityCos;
  const double lon = 30 / 57.29577951308232;
  f.UseStars(0, {std::cos(lon)}, {std::sin(lon)}, {0}, {0});
  // The same direction on equatorial axes; body 1 crosses it at mid-step,
  // 0.001 Gm off at 100 Gm.
  const double se = static_cast<double>(f.model.ObliquitySin),
               ce = static_cast<double>(f.model.ObliquityCos);
  const Vec3 u{std::cos(lon), std::sin(lon) * ce, std::sin(lon) * se};
  const Vec3 side{-std::sin(lon), std::cos(lon) * ce, std::cos(lon) * se};
  Vec3 p0, v;
  for (int i = 0; i < 3; ++i) {
    p0[i] = 100 * u[i] - 2 * side[i];
    v[i] = 4 * side[i];
  }
  p0[2] += 0.001;  // the closest point lies just off the line
  f.Line(1, p0, v);
  f.Pair(1, 0);
  ExamineConjunctions(f.irun, f.state);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_EQ(lines.size(), 2u);
  // Near mid-step (the offset moves the closest point by 7 seconds), at
  // ecliptic longitude 30.000 and latitude 0.001.
  std::istringstream fields(lines[1]);
  std::string body, star, date, time;
  double jd2000 = 0;
  fields >> body >> star >> date >> time >> jd2000;
  EXPECT_NEAR(jd2000, 0.5, 2e-4) << lines[1];
  EXPECT_NE(lines[1].find("  30.000   0.001 "), std::string::npos) << lines[1];
}

// With a Moon in the model the Moon and the observing body are set aside;
// every other body, the last two included, is still paired with its star.
TEST(SkyEvents, LastBodiesOfAMoonModelArePairedToo) {
  OptionFlags o;
  o.SearchSkyEvents = 500;
  o.SearchFirstBody = -1;
  BodyTable b;
  b.Resize(8);
  b.NoMoonModel = 0;
  b.CentreBody = 1;  // the Earth
  b.MoonIndex = 2;
  const int32_t n = 5;
  // Seen from the Earth at the origin: the Sun and body 3 towards -z, the
  // Moon towards +z, bodies 4 and 5 towards star 2 on the x axis.
  std::vector<float> x{0, 0, 0, 0, 100, 200}, y{0, 0, 0, 0, 0.0002f, -0.0004f},
      z{-150, 0, 0.38f, -50, 0, 0};
  std::vector<double> dx{1, 0, 1, 0, -1}, dy{0, 1, 0, 0, 0}, dz{0, 0, 0, 1, 0};
  std::vector<int32_t> rank(6, 0);
  StarZones zones;
  SortDirections(4, dz, zones, rank);
  SearchArrays s;
  s.PairFlag.assign(n + 3, 0);
  s.PairCapacity = 100;
  PairSearchWork w;
  PrepareSkyZones(o, b, n, -1, 0.5 / 57.29577951308232, x, y, z, dx, dy, zones, s, w);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (int64_t k = 0; k < s.PairCount; ++k) pairs.emplace_back(s.PairFirst[k], s.PairSecond[k]);
  std::sort(pairs.begin(), pairs.end());
  const std::vector<std::pair<int32_t, int32_t>> want{{4, 2}, {5, 2}};
  EXPECT_EQ(pairs, want);
}

}  // namespace

namespace {

TEST(ConjunctionRun, PlanetConjunctionsOfAnIntegratedSystemMatchTheStatesAtThePrintedTimes) {
  TempWorkingFolder folder;
  auto setUp = [](RunFixture& f) {
    for (int i = 0; i <= 3; ++i) {
      f.bodies.ShownFlag[i] = -1;
      f.bodies.BodyNumber[i] = i;
      f.bodies.NameKey[i] = 100 + i;
      f.bodies.MagnitudeParam[i] = 5;
    }
    f.bodies.CentreBody = 2;  // seen from the Earth-like planet
    f.Start(2);
  };
  RunFixture f;
  setUp(f);
  f.options.SearchConjunction = 5000;  // 5 degrees
  f.options.SearchFirstBody = f.options.SearchSecondBody = -1;
  f.run.EpochJump = -1;
  InstallEventSearches(f.irun, std::make_shared<EventSearchState>());
  f.Integrate(300, 0);
  const auto lines = Lines("MINDIST.DAT");
  ASSERT_GE(lines.size(), 3u);  // title, column line and at least one event
  for (size_t k = 2; k < lines.size(); ++k) {
    const std::string& rec = lines[k];
    const int a = std::stoi(rec.substr(0, 7)), b = std::stoi(rec.substr(7, 7));
    const double t = std::stod(rec.substr(36, 16));
    const double theta = std::stod(rec.substr(53, 11));
    // Truth: the separation seen from the Earth-like planet in a fresh
    // integration to the printed time and a little before and after.
    auto separation = [&](double when) {
      RunFixture g;
      setUp(g);
      const int32_t whole = static_cast<int32_t>(when / 2);
      g.Integrate(whole, when - 2.0 * whole);
      auto rel = [&](int i) {
        return Vec3{static_cast<double>(g.bodies.PosX[i] - g.bodies.PosX[2]),
                    static_cast<double>(g.bodies.PosY[i] - g.bodies.PosY[2]),
                    static_cast<double>(g.bodies.PosZ[i] - g.bodies.PosZ[2])};
      };
      const Vec3 pa = rel(a), pb = rel(b);
      return std::acos(Dot(pa, pb) / (Norm(pa) * Norm(pb))) * 57.29577951308232;
    };
    const double mid = separation(t);
    EXPECT_NEAR(theta, mid, 2e-5) << rec;
    EXPECT_LE(mid, separation(t - 0.01) + 1e-9) << rec;
    EXPECT_LE(mid, separation(t + 0.01) + 1e-9) << rec;
    EXPECT_LT(theta, 5);
  }
}

}  // namespace
