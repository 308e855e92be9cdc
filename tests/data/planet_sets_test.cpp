// The planetary state file sets the data build writes: the fixed-point
// encoding, the record grid, and every record of the generated DE431 sets
// against the ephemeris library evaluated here, and a sample against the
// library's own command-line program.
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/planetary_files.h"
#ifdef PLANETSETS_WITH_DE405
#include "data/ephemeris/de405_table.h"
#endif
#include "data/planetsets/fixed_point.h"
#include "data/planetsets/planet_sets.h"

namespace {

constexpr const char* kEphemerisDir = "/usr/share/libswe/ephe";
constexpr double kAuGm = 149.5978707;          // DE431's astronomical unit
constexpr double kEarthMoonRatio = 81.3005690741906;

TEST(FixedPointEncoding, RoundTripsThroughTheReaderToHalfAStep) {
  const long double full = 4294967295.0L;
  struct Case {
    long double Value, Scale;
  } cases[] = {{0, 1},           {1e-12L, 1},      {0.5L, 1},           {0.49999999999L, 1},
               {0.9999999999999L, 1}, {-0.9999999999999L, 1}, {-1e-13L, 1}, {4537.123456789012L, 4},
               {-4537.123456789012L, 4}, {0.40571234567L, 65536}, {-29.7777777L, 1024},
               {32767.9999999L, 1},  {-32768, 1}};
  for (const Case& c : cases) {
    FixedPoint fp;
    ASSERT_TRUE(EncodeFixedPoint(c.Value, c.Scale, fp)) << c.Value;
    const long double back = DecodeFixedPoint(fp.IntegerPart, fp.FractionCount, c.Scale);
    EXPECT_LE(std::fabs(back - c.Value), 0.5L / (c.Scale * full) * 1.01L) << c.Value;
  }
  FixedPoint fp;
  EXPECT_FALSE(EncodeFixedPoint(32768, 1, fp));
  EXPECT_FALSE(EncodeFixedPoint(-32768.5L, 1, fp));
  EXPECT_FALSE(EncodeFixedPoint(100, 400, fp));
}

TEST(FixedPointEncoding, ScaleKeepsAMarginAndFineSteps) {
  for (long double maxAbs : {0.40L, 4.6L, 60.0L, 7400.0L, 29000.0L}) {
    const long double s = ChooseScale(maxAbs);
    EXPECT_LE(maxAbs * s, 30000) << maxAbs;
    EXPECT_GT(maxAbs * s * 2, 30000) << maxAbs;
    EXPECT_EQ(std::exp2(std::round(std::log2(s))), s);  // exact division
    EXPECT_LT(1 / (s * 4294967295.0L), 1e-9L);          // far below 1 m, 1 mm/s
  }
}

TEST(RecordGrids, EvenlySpacedInsideTheSpanWithDateZero) {
  struct Case {
    int32_t Low, High;
  } cases[] = {{-2702637, 1241637}, {-73049, 146096}, {-14633, 22134}, {-10, 50}, {3, 40000}};
  for (const Case& c : cases) {
    const RecordGrid g = MakeGrid(c.Low, c.High, MaxPlanetRecords);
    EXPECT_LE(g.Count, MaxPlanetRecords);
    EXPECT_GE(g.Date(0), c.Low);
    EXPECT_LE(g.Date(g.Count - 1), c.High);
    EXPECT_EQ(g.First % g.Step, 0);
    // The records cover the span, and a shorter step would need more of them.
    EXPECT_LT(g.Date(0) - c.Low, g.Step);
    EXPECT_LT(c.High - g.Date(g.Count - 1), g.Step);
    if (g.Step > 1) {
      EXPECT_LT(static_cast<int64_t>(g.Step - 1) * (MaxPlanetRecords - 1), c.High - c.Low);
    }
  }
}

// The library's own state of a body, in Gm and km/s: geometric, ICRF axes,
// heliocentric (the Moon geocentric).
std::array<double, 6> Reference(Body b, double jd) {
  const int32 flags = SEFLG_SWIEPH | SEFLG_TRUEPOS | SEFLG_J2000 | SEFLG_NONUT | SEFLG_NOABERR |
                      SEFLG_NOGDEFL | SEFLG_EQUATORIAL | SEFLG_XYZ | SEFLG_ICRS | SEFLG_SPEED;
  auto calc = [&](int planet, bool helio) {
    double xx[6];
    char serr[AS_MAXCH];
    const int32 r = swe_calc(jd, planet, helio ? flags | SEFLG_HELCTR : flags, xx, serr);
    EXPECT_TRUE(r >= 0 && (r & SEFLG_SWIEPH)) << serr;
    return std::array<double, 6>{xx[0], xx[1], xx[2], xx[3], xx[4], xx[5]};
  };
  static const std::map<Body, int> planet{
      {Body::Mercury, SE_MERCURY}, {Body::Venus, SE_VENUS},     {Body::Earth, SE_EARTH},
      {Body::Mars, SE_MARS},       {Body::Jupiter, SE_JUPITER}, {Body::Saturn, SE_SATURN},
      {Body::Uranus, SE_URANUS},   {Body::Neptune, SE_NEPTUNE}, {Body::Pluto, SE_PLUTO},
      {Body::Moon, SE_MOON},       {Body::Ceres, SE_CERES},     {Body::Pallas, SE_PALLAS},
      {Body::Vesta, SE_VESTA},     {Body::Juno, SE_JUNO}};
  std::array<double, 6> s;
  if (b == Body::EarthMoon) {
    const auto e = calc(SE_EARTH, true), m = calc(SE_MOON, false);
    for (int i = 0; i < 6; ++i) s[i] = e[i] + m[i] / (1 + kEarthMoonRatio);
  } else {
    s = calc(planet.at(b), b != Body::Moon);
  }
  for (int i = 0; i < 3; ++i) s[i] *= kAuGm;
  for (int i = 3; i < 6; ++i) s[i] *= kAuGm * 1e6 / 86400;
  return s;
}

class GeneratedSets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { swe_set_ephe_path(const_cast<char*>(kEphemerisDir)); }
  static void TearDownTestSuite() { swe_close(); }

  void SetUp() override { bodies_.Resize(60); }

  // Scans a set of the built home folder.
  void Scan(int32_t set) {
    ASSERT_EQ(ScanPlanetaryFile(bin_, set, count_, first_, last_, dates_), "");
  }
  void Load(int32_t set, int32_t k) {
    double epoch = dates_[k], jump;
    int16_t n;
    int32_t keep = 0;
    ASSERT_EQ(OpenPlanetaryEphemeris(bodies_, options_, bin_, asc_, set, epoch, jump, n, count_, dates_,
                                     keep),
              "");
    ASSERT_EQ(epoch, dates_[k]);
  }

  const std::string bin_ = std::string(SUITE_HOME) + "/BIN/";
  const std::string asc_ = std::string(SUITE_HOME) + "/ASC/";
  BodyTable bodies_;
  OptionFlags options_;
  int32_t count_ = 0;
  double first_ = 0, last_ = 0;
  std::vector<int32_t> dates_;
};

#ifdef PLANETSETS_WITH_DE405
// DE405's heliocentric state from the table, in Gm and km/s (the Moon
// geocentric).
std::array<double, 6> De405Reference(const De405Table& table, Body b, double jd) {
  static const std::map<Body, De405Table::Body> jpl{
      {Body::Mercury, De405Table::Mercury}, {Body::Venus, De405Table::Venus},
      {Body::Earth, De405Table::Earth},     {Body::EarthMoon, De405Table::EarthMoonBarycentre},
      {Body::Mars, De405Table::Mars},       {Body::Jupiter, De405Table::Jupiter},
      {Body::Saturn, De405Table::Saturn},   {Body::Uranus, De405Table::Uranus},
      {Body::Neptune, De405Table::Neptune}, {Body::Pluto, De405Table::Pluto},
      {Body::Moon, De405Table::Moon}};
  if (!jpl.count(b)) return Reference(b, jd);  // the asteroids come from the DE431 files
  long double p[3], v[3], sp[3] = {0, 0, 0}, sv[3] = {0, 0, 0};
  EXPECT_TRUE(table.State(jpl.at(b), jd, p, v));
  if (b != Body::Moon) {
    EXPECT_TRUE(table.State(De405Table::Sun, jd, sp, sv));
  }
  std::array<double, 6> s;
  for (int i = 0; i < 3; ++i) {
    s[i] = static_cast<double>((p[i] - sp[i]) / 1e6L);
    s[i + 3] = static_cast<double>((v[i] - sv[i]) / 86400);
  }
  return s;
}
#endif

// Every record of the generated sets against its source. The DE406 sets hold
// DE405's own positions, and its velocities changed only along the velocity
// by the relativistic period match (a few parts in 10^8 of the speed); the
// Earth-Moon barycentre of the set without the Moon is the single body's
// state fitted to DE405's barycentre over an arc, which leaves out the Sun's
// half-monthly tide on the pair (some 0.3 mm/s) and keeps within a few
// kilometres of DE405's place (most within 0.3 km). The
// DE431 sets hold the fitted states: positions within the files' ripple of
// the files' values (the files' asteroids exactly), and velocities free of
// the files' noise of up to 15 mm/s: within DE405's span they agree with
// DE405's (which the files' own values miss by up to 16 mm/s) to the
// difference of the two ephemerides. The files' positions carry a ripple of
// a few milliarcseconds as seen from the Sun (1 km for the Earth, 20 km for
// Neptune) and the fitted ones keep within that of them.
TEST_F(GeneratedSets, EveryRecordHoldsItsSourcesStates) {
#ifdef PLANETSETS_WITH_DE405
  De405Table de405;
  ASSERT_TRUE(de405.Open()) << de405.Error();
#endif
  for (const PlanetSet& set : PlanetSets()) {
#ifndef PLANETSETS_WITH_DE405
    if (set.From != Source::De431) continue;
#endif
    SCOPED_TRACE(set.StateFile);
    Scan(set.Number);
    ASSERT_GT(count_, 4000);
    double worstPlanet = 0, worstMoon = 0, worstAsteroid = 0, worstAlong = 0, worstAcross = 0,
           worstAgainstDe405 = 0, worstBarycentre = 0, worstBarycentreVelocity = 0;
    for (int32_t k = 1; k <= count_; ++k) {
      Load(set.Number, k);
      for (size_t j = 1; j <= set.Bodies.size(); ++j) {
        const Body b = set.Bodies[j - 1];
        const int32_t s = PlanetarySlot(set.Number, static_cast<int32_t>(j), 0);
        if (FromCatalogue(b)) {
          // Carried by the integrator (checked on its own): main-belt orbits.
          const double r = std::hypot(double(bodies_.PosX[s]), double(bodies_.PosY[s]), double(bodies_.PosZ[s]));
          const double v = std::hypot(double(bodies_.VelX[s]), double(bodies_.VelY[s]), double(bodies_.VelZ[s]));
          EXPECT_TRUE(r > 1.5 * kAuGm && r < 5 * kAuGm && v > 10 && v < 30) << bodies_.BodyName[s] << " " << k;
          continue;
        }
        const double jd = 2451545.5 + dates_[k];
        const long double got[6] = {bodies_.PosX[s], bodies_.PosY[s], bodies_.PosZ[s],
                                    bodies_.VelX[s], bodies_.VelY[s], bodies_.VelZ[s]};
#ifdef PLANETSETS_WITH_DE405
        if (set.From == Source::De405) {
          const auto ref = De405Reference(de405, b, jd);
          if (b == Body::EarthMoon) {
            // The single body of the set without the Moon: fitted to DE405's
            // barycentre over an arc, not copied.
            worstBarycentre = std::max(worstBarycentre, std::hypot(double(got[0] - ref[0]), double(got[1] - ref[1]),
                                                                   double(got[2] - ref[2])));
            worstBarycentreVelocity = std::max(worstBarycentreVelocity,
                                               std::hypot(double(got[3]) - ref[3], double(got[4]) - ref[4],
                                                          double(got[5]) - ref[5]));
            continue;
          }
          worstPlanet = std::max(worstPlanet, std::hypot(double(got[0] - ref[0]), double(got[1] - ref[1]),
                                                         double(got[2] - ref[2])));
          // The velocity change: its parts along and across the velocity.
          const double speed = std::hypot(ref[3], ref[4], ref[5]);
          double d[3], along = 0;
          for (int i = 0; i < 3; ++i) {
            d[i] = double(got[i + 3]) - ref[i + 3];
            along += d[i] * ref[i + 3] / speed;
          }
          const double across = std::sqrt(std::max(0.0, d[0] * d[0] + d[1] * d[1] + d[2] * d[2] - along * along));
          worstAlong = std::max(worstAlong, std::fabs(along) / speed);
          worstAcross = std::max(worstAcross, across);
          continue;
        }
#endif
        const auto ref = Reference(b, jd);
        const double dp = std::hypot(double(got[0] - ref[0]), double(got[1] - ref[1]), double(got[2] - ref[2]));
        if (b == Body::Moon)
          worstMoon = std::max(worstMoon, dp);
        else if (b == Body::Ceres || b == Body::Pallas || b == Body::Vesta || b == Body::Juno)
          worstAsteroid = std::max(worstAsteroid, dp);
        else  // seen from the Sun, in milliarcseconds
          worstPlanet = std::max(worstPlanet, dp / std::hypot(ref[0], ref[1], ref[2]) * 206264806);
#ifdef PLANETSETS_WITH_DE405
        if ((b == Body::Venus || b == Body::Earth || b == Body::EarthMoon || b == Body::Mars) &&
            jd > de405.FirstJd() && jd < de405.LastJd()) {
          const auto other = De405Reference(de405, b, jd);
          worstAgainstDe405 = std::max(worstAgainstDe405, std::hypot(double(got[3]) - other[3], double(got[4]) - other[4],
                                                                     double(got[5]) - other[5]));
        }
#endif
      }
    }
    std::printf("%-13s positions off by %.3f %s (Moon %.3f km, asteroids %.6f km); velocities: "
                "along %.2e of the speed, across %.2e mm/s, Venus to Mars against DE405 %.3f mm/s\n",
                set.StateFile, set.From == Source::De405 ? worstPlanet * 1e6 : worstPlanet,
                set.From == Source::De405 ? "km" : "mas", worstMoon * 1e6, worstAsteroid * 1e6, worstAlong,
                worstAcross * 1e6, worstAgainstDe405 * 1e6);
    if (worstBarycentre > 0)
      std::printf("%-13s fitted Earth-Moon barycentre off by %.3f km and %.3f mm/s\n", set.StateFile,
                  worstBarycentre * 1e6, worstBarycentreVelocity * 1e6);
    if (set.From == Source::De405) {
      EXPECT_LT(worstPlanet, 2e-6);   // Gm: 2 km
      EXPECT_LT(worstAlong, 5e-8);
      EXPECT_LT(worstAcross, 1e-7);   // km/s: 0.1 mm/s
      EXPECT_LT(worstBarycentre, 3e-6);           // Gm: 3 km
      EXPECT_LT(worstBarycentreVelocity, 1e-6);   // km/s: 1 mm/s
    } else {
      EXPECT_LT(worstPlanet, 6);      // mas
      EXPECT_LT(worstMoon, 5e-7);     // Gm: 500 m
      EXPECT_LT(worstAsteroid, 2e-9); // 2 m
      EXPECT_LT(worstAgainstDe405, 1e-6);  // km/s: 1 mm/s
    }
  }
}

TEST_F(GeneratedSets, ConstantsFollowTheSourceMasses) {
  Scan(1);
  Load(1, 1);
  // The Sun's mass from DE431's GM matches the suite's nominal solar mass.
  EXPECT_NEAR(static_cast<double>(bodies_.BodyMass[0]), 1989095.324, 1e-3);
  EXPECT_NEAR(static_cast<double>(bodies_.BodyMass[3] / bodies_.BodyMass[10]), kEarthMoonRatio, 1e-9);
  const std::map<int32_t, std::string> names{{3, "EARTH    "}, {9, "PLUTO    "},  {10, "MOON     "},
                                             {11, "CERES    "}, {13, "VESTA    "},  {14, "JUNO     "},
                                             {15, "HYGIEA   "}, {16, "INTERAMNI"}, {45, "BERTHA   "}};
  for (const auto& [slot, name] : names) EXPECT_EQ(bodies_.BodyName[slot], name) << slot;
  EXPECT_EQ(bodies_.BodyName[46], "");  // 45 bodies: nothing beyond
  // Jupiter: GM 1.26686534e8 km^3/s^2 gives 1.89819e27 kg with the suite's G.
  EXPECT_NEAR(static_cast<double>(bodies_.BodyMass[5]), 1899.17, 0.01);

  Scan(6);
  Load(6, 1);
  EXPECT_EQ(bodies_.BodyName[15], "IRIS     ");
  EXPECT_EQ(bodies_.BodyName[26], "INTERAMNI");
  // Hygiea: a 407 km sphere of 2.0 g/cm^3.
  EXPECT_NEAR(static_cast<double>(bodies_.BodyMass[16]), 4.0 / 3 * M_PI * std::pow(203.56e3, 3) * 2000 / 1e24, 1e-6);

  Scan(4);
  Load(4, 1);
  EXPECT_EQ(bodies_.BodyName[3], "EMB      ");
  EXPECT_EQ(bodies_.BodyName[12], "VESTA    ");

#ifdef PLANETSETS_WITH_DE405
  // DE405's solar mass is the one the suite's element routines assume for
  // the older models.
  Scan(8);
  Load(8, 1);
  EXPECT_NEAR(static_cast<double>(bodies_.BodyMass[0]), 1989095.3240106, 1e-6);
  EXPECT_EQ(first_, 1945);  // records from 1959 December
  EXPECT_EQ(last_, 2074);   // to 2060 January
#endif

  Scan(10);
  Load(10, 1);
  EXPECT_EQ(bodies_.BodyName[2], "EARTH    ");
  EXPECT_EQ(bodies_.MoonIndex, 6);
  EXPECT_LE(first_, 1800);
  EXPECT_GE(last_, 2400);
}

// Positions of swetest's planet letters, parsed from its x y z columns (AU).
bool SweTest(const std::string& planet, bool helio, double jd, double xyz[3]) {
  std::ostringstream cmd;
  cmd.precision(10);
  cmd << std::fixed << "swetest -bj" << jd << " -p" << planet << (helio ? " -hel" : "")
      << " -fx -true -j2000 -icrs -head -edir" << kEphemerisDir << " 2>/dev/null";
  FILE* p = popen(cmd.str().c_str(), "r");
  if (!p) return false;
  char line[512] = "";
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  return got && std::sscanf(line, "%lf %lf %lf", &xyz[0], &xyz[1], &xyz[2]) == 3;
}

// The library's command-line program reads the same files by its own road:
// the records agree with it to the files' ripple (see above).
TEST_F(GeneratedSets, SampleAgreesWithSwetest) {
  if (std::system("swetest -h >/dev/null 2>&1") != 0) GTEST_SKIP() << "swetest is not installed";
  Scan(3);
  const char* letters = "23C456789";  // Mercury .. Pluto with the Earth as C
  for (int32_t k : {1, 1000, count_ / 2, count_}) {
    Load(3, k);
    const double jd = 2451545.5 + dates_[k];
    for (int32_t slot = 1; slot <= 10; ++slot) {
      double xyz[3];
      const bool moon = slot == 10;
      ASSERT_TRUE(SweTest(moon ? "1" : std::string(1, letters[slot - 1]), !moon, jd, xyz)) << slot;
      const double d = std::hypot(double(bodies_.PosX[slot]) / kAuGm - xyz[0], double(bodies_.PosY[slot]) / kAuGm - xyz[1],
                                  double(bodies_.PosZ[slot]) / kAuGm - xyz[2]);
      if (moon)
        EXPECT_LT(d * kAuGm, 5e-7) << "record " << k;  // Gm: 500 m
      else
        EXPECT_LT(d / std::hypot(xyz[0], xyz[1], xyz[2]) * 206264806, 6) << "record " << k << " slot " << slot;
    }
  }
}

}  // namespace
