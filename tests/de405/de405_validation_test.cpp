// The integrator and force model against JPL DE405: the Sun, the nine
// planets and the Moon start from DE405's own initial conditions and are
// integrated over the whole span of the table, forward to 2060 and backward
// to 1959, with the constants of the DE405-based planetary model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/ephemeris/de405_table.h"
#include "engine/relativistic_term.h"
#include "tests/engine/integrator_fixture.h"

namespace {

constexpr int kBodies = 11;  // Sun, Mercury .. Pluto, Moon
constexpr int kMoon = 10;
constexpr int kEarth = 3;
// Order 18 ("High"): at the default order 14 halving the 3-day step moves
// Mercury, the Earth and the Moon by 1 to 2 m over the span.
constexpr int32_t kOrder = 8;
constexpr long double kEpochJd = 2440400.5L;
const char* const kNames[kBodies] = {"Sun",    "Mercury", "Venus",   "Earth",
                                     "Mars",   "Jupiter", "Saturn",  "Uranus",
                                     "Neptune", "Pluto",  "Moon"};

struct EphemerisRun {
  IntegratorFixture f{kBodies + 2};
  int32_t level = 6;
  Ext jd = kEpochJd;  // epoch of the state
};

// Body index of the run to DE405's body.
De405Table::Body JplBody(int i) {
  if (i == 0) return De405Table::Sun;
  if (i == kMoon) return De405Table::Moon;
  return static_cast<De405Table::Body>(i);
}

// Sets up the run at JD 2440400.5 with the given step and direction.
void StartRun(EphemerisRun& run, Ext step, int32_t direction) {
  IntegratorFixture& f = run.f;
  BodyTable& b = f.bodies;
  ModelTables& m = f.model;
  b.LastMajorBody = b.LastPerturber = kMoon;
  b.EarthIndex = kEarth;
  b.MoonIndex = kMoon;
  f.options.PointMassOnly = 0;
  f.options.Relativity = -1;
  f.options.ExtendedPrecision = 0;
  f.run.ExtrapolationOrder = kOrder;

  // The DE405-based model: its astronomical unit, the Sun's oblateness and
  // the Earth-Moon constants of the model without asteroids.
  m.AuInGm = 149.597870691L;
  m.SunOblateness = 1.453e-07L;
  const Ext slots[6] = {-5.336e-08L, 6.50444e-08L, -3.3031765e-07L, -6.4210467e-09L,
                        5.136216e-15L, 2.213153e-05L};
  for (int i = 0; i < 6; ++i) m.ModelConstants[i] = slots[i];
  m.MoonTidalTerm = m.ModelConstants[4];
  m.ModelRatio = m.ModelConstants[4] / 0.040700012L;
  const Ext pi = 3.14159265358979323846264338327950288L;
  const Ext eps = pi * 84381.406173L / 648000;
  f.frame.SinObliq = std::sin(eps);
  f.frame.CosObliq = std::cos(eps);
  // The Sun's rotation axis (right ascension 286.13, declination 63.87 deg).
  const Ext ra = 286.13L * pi / 180, dec = 63.87L * pi / 180;
  f.frame.SunPole = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};

  // Masses GM / GravConstant and the initial conditions, AU to Gm.
  const Ext au = m.AuInGm;
  const Ext au3 = au * au * au;
  const Ext emrat = De405Table::Keyword("EMRAT");
  const Ext gmb = De405Table::Keyword("GMB");
  const char* gm[kBodies] = {"GMS", "GM1", "GM2", "", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", ""};
  const char* ic[kBodies] = {"S", "1", "2", "B", "4", "5", "6", "7", "8", "9", "M"};
  for (int i = 0; i < kBodies; ++i) {
    Ext mu;
    if (i == kEarth)
      mu = gmb * emrat / (1 + emrat);
    else if (i == kMoon)
      mu = gmb / (1 + emrat);
    else
      mu = De405Table::Keyword(gm[i]);
    const std::string s = ic[i];
    f.SetBody(i, mu * au3 / m.GravConstant, De405Table::Keyword("X" + s) * au,
              De405Table::Keyword("Y" + s) * au, De405Table::Keyword("Z" + s) * au,
              De405Table::Keyword("XD" + s) * au, De405Table::Keyword("YD" + s) * au,
              De405Table::Keyword("ZD" + s) * au);
  }
  // The Earth from the Earth-Moon barycentre; the Moon stays geocentric.
  const Ext share = 1 / (1 + emrat);
  b.PosX[kEarth] -= share * b.PosX[kMoon];
  b.PosY[kEarth] -= share * b.PosY[kMoon];
  b.PosZ[kEarth] -= share * b.PosZ[kMoon];
  b.VelX[kEarth] -= share * b.VelX[kMoon];
  b.VelY[kEarth] -= share * b.VelY[kMoon];
  b.VelZ[kEarth] -= share * b.VelZ[kMoon];
  m.SunRelativityTerm = static_cast<double>(6 * m.GravConstant * b.BodyMass[0] /
                                            (static_cast<Ext>(m.LightSpeed) * m.LightSpeed));
  m.SunGM = static_cast<double>(m.GravConstant * b.BodyMass[0]);
  // The attraction term of each planet: the one its start state calls for,
  // with which the force model's simplified relativity gives the state the
  // radial period of the Sun's full relativistic field (the Earth's from the
  // Earth-Moon barycentre's state); the Moon shares the Earth's, so that the
  // pair moves as one.
  for (int i = 1; i < kMoon; ++i) {
    Ext s[6] = {b.PosX[i] - b.PosX[0], b.PosY[i] - b.PosY[0], b.PosZ[i] - b.PosZ[0],
                b.VelX[i] - b.VelX[0], b.VelY[i] - b.VelY[0], b.VelZ[i] - b.VelZ[0]};
    Ext mass = b.BodyMass[0] + b.BodyMass[i];
    if (i == kEarth) {
      const Ext m[6] = {b.PosX[kMoon], b.PosY[kMoon], b.PosZ[kMoon], b.VelX[kMoon], b.VelY[kMoon], b.VelZ[kMoon]};
      for (int a = 0; a < 6; ++a) s[a] += share * m[a];
      mass += b.BodyMass[kMoon];
    }
    b.AttractionTerm[i] = b.AttractionTermGiven[i] = static_cast<double>(RelativisticAttractionTerm(
        m.GravConstant * mass, m.LightSpeed, s[0], s[1], s[2], s[3], s[4], s[5]));
    if (i == kEarth) b.AttractionTerm[kMoon] = b.AttractionTermGiven[kMoon] = b.AttractionTerm[i];
  }
  f.Prepare(kBodies - 1, step, direction);
  StepClass(f.ctx, 0, 0, run.level);
  run.jd = kEpochJd;
}

void Advance(EphemerisRun& run) {
  run.f.Step(kBodies - 1, run.level);
  run.jd += run.f.run.Step * run.f.run.StepDirection;
}

// Heliocentric position of a planet, geocentric of the Moon (Gm).
void RelativePosition(const BodyTable& b, int i, Ext p[3]) {
  const int ref = (i == kMoon) ? -1 : 0;
  p[0] = b.PosX[i] - (ref < 0 ? 0 : b.PosX[0]);
  p[1] = b.PosY[i] - (ref < 0 ? 0 : b.PosY[0]);
  p[2] = b.PosZ[i] - (ref < 0 ? 0 : b.PosZ[0]);
}

// Largest position difference (km) of each body from DE405 over a run from
// the epoch to the edge of the table in `direction`.
std::array<double, kBodies> CompareWithTable(const De405Table& table, Ext step, int32_t direction) {
  EphemerisRun run;
  StartRun(run, step, direction);
  std::array<double, kBodies> worst{};
  for (;;) {
    const Ext next = run.jd + step * direction;
    if (next < table.FirstJd() || next > table.LastJd()) break;
    Advance(run);
    long double sun[3], v[3];
    table.State(De405Table::Sun, run.jd, sun, v);
    for (int i = 1; i < kBodies; ++i) {
      long double ref[3];
      table.State(JplBody(i), run.jd, ref, v);
      if (i != kMoon)
        for (int a = 0; a < 3; ++a) ref[a] -= sun[a];
      Ext p[3];
      RelativePosition(run.f.bodies, i, p);
      const Ext d = std::hypot(p[0] * 1e6L - ref[0], p[1] * 1e6L - ref[1]) ;
      const Ext dist = std::sqrt(d * d + (p[2] * 1e6L - ref[2]) * (p[2] * 1e6L - ref[2]));
      worst[i] = std::max(worst[i], static_cast<double>(dist));
    }
  }
  return worst;
}

// The thresholds (km), recorded from the first run with the attraction terms
// that the start states call for (largest differences then: Mercury 8.9,
// Venus 4.0, Earth 1.8, Mars 122, Jupiter 43, Saturn 41, Uranus 15, Neptune
// 43, Pluto 36, Moon 13.8) plus a quarter. With the circular-orbit terms
// -9 GM / (c^2 a) they were Mercury 1201, Venus 102, Earth 173, Mars 377 km:
// those terms miss the relativistic mean motion by an amount that depends on
// where each planet starts on its orbit. What is left comes from what the
// model leaves out (the asteroids, whose pull on Mars and Jupiter at the
// start shifts their mean motions; the Earth's precessing pole; the Moon's
// full figure and tides as DE405 has them), not from the integration (see
// the two tests below).
TEST(De405ValidationTest, WholeSpanForwardAndBackward) {
  De405Table table;
  ASSERT_TRUE(table.Open()) << table.Error();
  const auto forward = CompareWithTable(table, 3, 1);
  const auto backward = CompareWithTable(table, 3, -1);
  const double limits[kBodies] = {0, 11, 5, 2.3, 153, 54, 51, 19, 54, 46, 17.3};
  std::printf("largest position difference from DE405, km (forward to %.1f, backward to %.1f)\n",
              table.LastJd(), table.FirstJd());
  for (int i = 1; i < kBodies; ++i) {
    std::printf("  %-8s %14.3f %14.3f\n", kNames[i], forward[i], backward[i]);
    EXPECT_LT(std::max(forward[i], backward[i]), limits[i]) << kNames[i];
  }
}

// Halving the step moves no body by more than 1 m over the 100 years of the
// table: the integration error is far below the model error.
TEST(De405ValidationTest, HalvingTheStepChangesNoPositionByAMetre) {
  std::array<double, kBodies> worst{};
  for (int32_t direction : {1, -1}) {
    const long double span = direction > 0 ? 2473488.5L - kEpochJd : kEpochJd - 2436912.5L;
    EphemerisRun coarse, fine;
    StartRun(coarse, 3, direction);
    StartRun(fine, 1.5L, direction);
    const int steps = static_cast<int>(span / 3);
    for (int s = 0; s < steps; ++s) {
      Advance(coarse);
      Advance(fine);
      Advance(fine);
      for (int i = 1; i < kBodies; ++i) {
        Ext a[3], b[3];
        RelativePosition(coarse.f.bodies, i, a);
        RelativePosition(fine.f.bodies, i, b);
        const double d = static_cast<double>(
            std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                      (a[2] - b[2]) * (a[2] - b[2])));
        worst[i] = std::max(worst[i], d * 1e9);  // m
      }
    }
  }
  std::printf("largest change from halving the step, m\n");
  for (int i = 1; i < kBodies; ++i) {
    std::printf("  %-8s %12.6f\n", kNames[i], worst[i]);
    EXPECT_LT(worst[i], 1.0) << kNames[i];
  }
}

// 100 years forward and back again returns every planet and the Moon to its
// start within 1 m.
TEST(De405ValidationTest, ForwardAndBackReturnsWithinAMetre) {
  EphemerisRun run;
  StartRun(run, 3, 1);
  BodyTable& b = run.f.bodies;
  std::vector<Ext> x0(b.PosX.begin(), b.PosX.begin() + kBodies),
      y0(b.PosY.begin(), b.PosY.begin() + kBodies), z0(b.PosZ.begin(), b.PosZ.begin() + kBodies);
  const int steps = static_cast<int>(36525 / 3);
  for (int s = 0; s < steps; ++s) Advance(run);
  // Reverse: the stored velocities carry the direction.
  run.f.run.StepDirection = -1;
  for (int i = 0; i < kBodies; ++i) {
    b.VelX[i] = -b.VelX[i];
    b.VelY[i] = -b.VelY[i];
    b.VelZ[i] = -b.VelZ[i];
  }
  for (int s = 0; s < steps; ++s) Advance(run);
  std::printf("return error after 100 years forward and back, m\n");
  for (int i = 1; i < kBodies; ++i) {
    const double d = static_cast<double>(std::sqrt(
        (b.PosX[i] - x0[i]) * (b.PosX[i] - x0[i]) + (b.PosY[i] - y0[i]) * (b.PosY[i] - y0[i]) +
        (b.PosZ[i] - z0[i]) * (b.PosZ[i] - z0[i]))) * 1e9;
    std::printf("  %-8s %12.6f\n", kNames[i], d);
    EXPECT_LT(d, 1.0) << kNames[i];
  }
}

}  // namespace
