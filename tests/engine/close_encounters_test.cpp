// Close encounters and the step: the estimate of what a step leaves of a
// passage, against the integrator's own error on two-body passages whose
// motion is known exactly (Kepler's equation), and the watch of the run
// that tells the passages of minor bodies the step cannot resolve.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/close_encounters.h"
#include "engine/end_of_run.h"
#include "engine/integrator_setup.h"
#include "engine/step_driver.h"
#include "run_fixture.h"

namespace {

using Vec = std::array<double, 3>;

// Relative state at time t (days from the closest approach) on the
// two-body orbit of closest distance q and eccentricity e (mu in
// Gm^3/day^2), in the xy plane: position, velocity.
void KeplerPassage(Ext mu, Ext q, Ext e, Ext t, Ext s[4]) {
  if (e > 1) {
    const Ext a = q / (e - 1), n = std::sqrt(mu / (a * a * a)), M = n * t;
    Ext H = std::asinh(M / e);
    for (int i = 0; i < 100; ++i) H -= (e * std::sinh(H) - H - M) / (e * std::cosh(H) - 1);
    const Ext dH = n / (e * std::cosh(H) - 1), b = a * std::sqrt(e * e - 1);
    s[0] = a * (e - std::cosh(H));
    s[1] = b * std::sinh(H);
    s[2] = -a * std::sinh(H) * dH;
    s[3] = b * std::cosh(H) * dH;
  } else {
    const Ext a = q / (1 - e);
    KeplerState(mu, a, e, std::sqrt(mu / (a * a * a)) * t, s);
  }
}

struct PassageError {
  double Actual = 0;    // relative error of the velocity after the passage
  double Estimate = 0;  // EstimateEncounter's
};

// A massless body passing a body of mass `mass` (10^24 kg) at closest
// distance q (Gm) with eccentricity e, integrated in fixed steps of
// h = ratio q / v_q at `level` from 12 durations (at least 3 steps) before
// to as long after; the step boundaries fall `phase` of a step off the
// closest approach.
PassageError IntegratePassage(double mass, double q, double e, double ratio, int32_t level,
                              double phase) {
  IntegratorFixture f(4);
  f.bodies.NoMoonModel = -1;
  f.bodies.LastMajorBody = f.bodies.LastPerturber = 0;
  const Ext mu = f.model.GravConstant * mass;
  const Ext vq = std::sqrt(mu * (1 + e) / q);
  const Ext h = ratio * q / vq;
  const int steps = static_cast<int>(std::ceil(std::max<Ext>(12 * q / vq, 3 * h) / h));
  const Ext t0 = -(steps + phase) * h;
  Ext s[4];
  KeplerPassage(mu, q, e, t0, s);
  f.SetBody(0, mass, 0, 0, 0, 0, 0, 0);
  f.SetBody(1, 0, s[0], s[1], 0, s[2], s[3], 0);
  f.Prepare(1, h);
  PassageError out;
  out.Estimate = EstimateEncounter({static_cast<double>(s[0]), static_cast<double>(s[1]), 0},
                                   {static_cast<double>(s[2]), static_cast<double>(s[3]), 0},
                                   static_cast<double>(mu), static_cast<double>(h), level)
                     .VelocityError;
  for (int k = 0; k < 2 * steps; ++k) f.Step(1, level);
  KeplerPassage(mu, q, e, t0 + 2 * steps * h, s);
  const Ext dv = std::hypot(f.bodies.VelX[1] / h - s[2], f.bodies.VelY[1] / h - s[3]);
  out.Actual = static_cast<double>(dv / std::hypot(s[2], s[3]));
  return out;
}

TEST(EstimateEncounter, FollowsTheIntegratorsOwnErrorOnPassagesOfEveryStrength) {
  struct Case {
    const char* what;
    double mass, q, e, ratio;  // 10^24 kg, Gm, eccentricity, step / (q / v_q)
    int32_t level;
    bool resolved;
  } cases[] = {
      // Mercury at perihelion in steps of 3 days, and of 5 days (level 7).
      {"Mercury, 3 d", 1989100, 46.0, 0.2056, 0.332, 6, true},
      {"Mercury, 5 d", 1989100, 46.0, 0.2056, 0.554, 7, true},
      // A comet at 0.2 AU, Phaethon's perihelion (0.14 AU), in steps of 3 days.
      {"perihelion 0.2 AU", 1989100, 29.9, 0.95, 0.82, 6, false},
      {"Phaethon", 1989100, 20.9, 0.89, 1.36, 6, false},
      // The Earth passed at 38,500 km by Apophis in steps of 3 days, and in
      // steps a tenth of the passage.
      {"Apophis, 3 d", 5.97, 0.0385, 4.3, 49.7, 6, false},
      {"Apophis, short steps", 5.97, 0.0385, 4.3, 0.1, 7, true},
      // Weak, fast passages of the Earth: 1.5 Gm at 30 km/s, 3 Gm at 10 km/s.
      {"1.5 Gm at 30 km/s", 5.97, 1.5, 3390, 5.18, 6, false},
      {"3 Gm at 10 km/s", 5.97, 3.0, 752, 0.86, 6, true},
      // Levels 3 and 5 (the short steps and the Moon's searches).
      {"level 3", 5.97, 0.1, 1000, 1, 3, false},
      {"level 5", 5.97, 0.1, 1000, 0.5, 5, true},
  };
  for (const Case& c : cases) {
    double worst = 0, estimate = 0;
    for (const double phase : {0.0, 0.37}) {
      const PassageError p = IntegratePassage(c.mass, c.q, c.e, c.ratio, c.level, phase);
      worst = std::max(worst, p.Actual);
      estimate = p.Estimate;
    }
    // The estimate is never far below what the steps leave (never lets a
    // passage through that they spoil), nor far above it once the error
    // stands clear of the rounding of the sums.
    EXPECT_LE(worst, 4 * estimate + 1e-14) << c.what << ": " << worst << " vs " << estimate;
    if (worst > 1e-13) {
      EXPECT_GE(worst, estimate / 30) << c.what << ": " << worst << " vs " << estimate;
    }
    EXPECT_EQ(estimate <= kLargestResolvedError, c.resolved) << c.what << ": " << estimate;
  }
}

TEST(EstimateEncounter, ClosestApproachAndItsTimeOnEveryKindOfOrbit) {
  const double mu = 1e-3;
  struct Case {
    double q, e, t;  // closest distance, eccentricity, days before the closest approach
  } cases[] = {{0.5, 0.5, 3}, {0.5, 0.999999, 40}, {0.5, 1.0, 40}, {0.5, 1.000001, 40},
               {0.5, 3, 5}, {0.5, 1e12, 1e-3}};
  for (const Case& c : cases) {
    Ext s[4];
    if (c.e == 1.0) {
      // Parabola: r = q (1 + D^2), t = sqrt(2 q^3 / mu) (D + D^3 / 3).
      Ext D = 0;
      const Ext k = std::sqrt(2 * c.q * c.q * c.q / mu);
      for (int i = 0; i < 60; ++i) D -= (k * (D + D * D * D / 3) + c.t) / (k * (1 + D * D));
      s[0] = c.q * (1 - D * D);
      s[1] = 2 * c.q * D;
      const Ext dD = 1 / (k * (1 + D * D));
      s[2] = -2 * c.q * D * dD;
      s[3] = 2 * c.q * dD;
    } else {
      KeplerPassage(mu, c.q, c.e, -c.t, s);
    }
    const EncounterEstimate e =
        EstimateEncounter({static_cast<double>(s[0]), static_cast<double>(s[1]), 0},
                          {static_cast<double>(s[2]), static_cast<double>(s[3]), 0}, mu, 1, 6);
    EXPECT_NEAR(e.Distance, c.q, 1e-9 * c.q) << c.e;
    EXPECT_NEAR(e.Speed, std::sqrt(mu * (1 + c.e) / c.q), 1e-9 * e.Speed) << c.e;
    EXPECT_NEAR(e.Time, c.t, 1e-6 * c.t) << c.e;
  }
  // No pull: a straight line, never unresolved; bodies that meet head-on:
  // closest distance 0, never resolved.
  const EncounterEstimate line = EstimateEncounter({-3, 1, 0}, {2, 0, 0}, 0, 1, 6);
  EXPECT_DOUBLE_EQ(line.Distance, 1);
  EXPECT_DOUBLE_EQ(line.Time, 1.5);
  EXPECT_EQ(line.VelocityError, 0);
  const EncounterEstimate head = EstimateEncounter({-3, 0, 0}, {2, 0, 0}, 1e-3, 1, 6);
  EXPECT_EQ(head.Distance, 0);
  EXPECT_TRUE(StepCannotResolve(head));
}

// A minor body that passes the Earth of the run fixture (body 2, at 149.6
// Gm) at 40,000 km and 7.4 km/s, a day and a half after the start.
struct PassingBody : RunFixture {
  TempWorkingFolder folder;
  std::vector<std::string> shown;
  PassingBody() : RunFixture(1) {
    const Ext mu = model.GravConstant * bodies.BodyMass[2], q = 0.04L, vq = 7.4L * 0.0864L;
    Ext s[4];
    KeplerPassage(mu, q, q * vq * vq / mu - 1, -1.5L, s);
    SetBody(4, 0, bodies.PosX[2] + s[0], bodies.PosY[2] + s[1], bodies.PosZ[2],
            bodies.VelX[2] + s[2], bodies.VelY[2] + s[3], bodies.VelZ[2]);
    bodies.BodyName[4] = "ROCK";
    bodies.BodyNumber[4] = 1234;
    irun.TellEncounters = [this](const std::string& text) {
      shown.push_back(text);
      return true;
    };
  }
};

TEST(EncounterWatch, TellsAPassageTheStepCannotResolveOnceAndMarksTheBody) {
  PassingBody f;
  f.Start(3);
  f.level = 6;
  const BodyTable start = f.bodies;
  f.Integrate(4, 0);  // 12 days
  ASSERT_EQ(f.irun.Encounters.Told.size(), 1u);
  const UnresolvedEncounter& e = f.irun.Encounters.Told[0];
  EXPECT_EQ(e.BodyName, "ROCK");
  EXPECT_EQ(e.MassiveName, "EARTH");
  // As the state before the passage shows it.
  EXPECT_NEAR(e.Distance, 0.04, 0.0004);
  EXPECT_NEAR(e.Time - 0.5, 1.5, 0.003);  // days from the start
  EXPECT_NEAR(e.Speed, 7.4, 0.05);
  EXPECT_EQ(f.bodies.UnresolvedPass[4], 1);
  // Told on the screen once, in the words of WARNING.DAT.
  ASSERT_EQ(f.shown.size(), 1u);
  for (const char* words : {"(1234) ROCK passed EARTH on 2000/01/03 near 0", "at about 40,",
                            "km and 7.4", "step of 3 d cannot resolve", "adaptive step (key V"})
    EXPECT_NE(f.shown[0].find(words), std::string::npos) << words << "\n" << f.shown[0];
  const std::string warning = ReadWholeFile("WARNING.DAT");
  EXPECT_EQ(warning.rfind("  ! Close encounter not resolved: (1234) ROCK passed EARTH", 0), 0u)
      << warning;

  // The same passage run again (a trip there and back, a jump to before
  // it): not told again.
  f.bodies = start;
  f.Integrate(4, 0);
  EXPECT_EQ(f.irun.Encounters.Told.size(), 1u);
  EXPECT_EQ(f.shown.size(), 1u);

  // Read afresh, the body has passed nothing.
  ForgetEncounters(f.irun.Encounters, f.bodies, f.n);
  EXPECT_TRUE(f.irun.Encounters.Told.empty());
  EXPECT_EQ(f.bodies.UnresolvedPass[4], 0);
}

TEST(EncounterWatch, StepsShortEnoughOrARunThatWaitsForNoKeyTellNothingAtOnce) {
  // Steps of a tenth of the passage (an hour): resolved, nothing told.
  PassingBody f;
  f.Start(1.0L / 24);
  f.level = 7;
  f.Integrate(72, 0);
  EXPECT_TRUE(f.irun.Encounters.Told.empty());
  EXPECT_TRUE(f.shown.empty());
  EXPECT_EQ(f.bodies.UnresolvedPass[4], 0);

  // A caller that cannot show it now (a file-output run): kept, and shown
  // at the end of a later call.
  PassingBody g;
  bool now = false;
  g.irun.TellEncounters = [&](const std::string& text) {
    if (now) g.shown.push_back(text);
    return now;
  };
  g.Start(3);
  g.level = 6;
  g.Integrate(4, 0);
  EXPECT_EQ(g.irun.Encounters.Told.size(), 1u);
  EXPECT_TRUE(g.shown.empty());
  now = true;
  g.Integrate(0, 0, 12);
  EXPECT_EQ(g.shown.size(), 1u);
  EXPECT_EQ(g.irun.Encounters.Shown, 1u);
}

TEST(EncounterWatch, AWarningFileThatCannotBeWrittenIsToldAndTheMessageSaysSo) {
  PassingBody f;
  std::filesystem::create_directory("WARNING.DAT");  // no file can be written under that name
  std::vector<std::string> failed;
  f.irun.EncounterLog.Tell = [&](const std::string& files, const std::string& why) {
    failed.push_back(files + ": " + why);
  };
  // Four more passages than the message names.
  for (int k = 0; k < 6; ++k) {
    UnresolvedEncounter u;
    u.BodyName = "OTHER" + std::to_string(k);
    u.MassiveName = "SUN";
    f.irun.Encounters.Told.push_back(u);
  }
  f.irun.Encounters.Shown = f.irun.Encounters.Told.size();
  f.Start(3);
  f.level = 6;
  f.Integrate(4, 0);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].rfind("WARNING.DAT: ", 0), 0u) << failed[0];
  ASSERT_EQ(f.shown.size(), 1u);
  EXPECT_NE(f.shown[0].find("(1234) ROCK passed EARTH"), std::string::npos) << f.shown[0];
  // The message says where the passages it does not name are, or that no file holds them.
  const std::vector<UnresolvedEncounter>& told = f.irun.Encounters.Told;
  EXPECT_NE(EncounterMessage(told, 0, false)
                .find("4 more were found; WARNING.DAT, which would list them, cannot be written."),
            std::string::npos);
  EXPECT_NE(EncounterMessage(told, 0, true).find("4 more are listed in WARNING.DAT."),
            std::string::npos);
}

}  // namespace
