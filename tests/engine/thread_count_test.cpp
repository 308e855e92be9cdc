// The integration gives the same bits on any number of threads: whole runs
// of the Sun, the planets, the Moon and 200 asteroids compared bit for bit
// between 1, 2 and all of the machine's threads; the stages run side by side
// against the stages run in turn; and minor bodies without mass that are
// made perturbers (so that the force model takes them with the major bodies)
// against the same bodies left to the passive-body path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/event_searches.h"
#include "engine/integrate.h"
#include "integrator_fixture.h"
#include "platform/worker_pool.h"
#include "run_fixture.h"

namespace {

constexpr Ext kAu = 149.597870691L;
constexpr Ext kDeg = 3.14159265358979323846264338327950288L / 180;

// Mean J2000 elements of the planets (a in AU, e, i, node, longitude of
// perihelion, mean longitude in degrees) and masses in 10^24 kg.
struct PlanetRow {
  const char* name;
  Ext a, e, i, node, peri, meanLong, mass;
};
const PlanetRow kPlanets[9] = {
    {"MERCURY", 0.38709927L, 0.20563593L, 7.00497902L, 48.33076593L, 77.45779628L, 252.25032350L, 0.330L},
    {"VENUS", 0.72333566L, 0.00677672L, 3.39467605L, 76.67984255L, 131.60246718L, 181.97909950L, 4.87L},
    {"EARTH", 1.00000261L, 0.01671123L, 0.00001531L, 0, 102.93768193L, 100.46457166L, 5.97L},
    {"MARS", 1.52371034L, 0.09339410L, 1.84969142L, 49.55953891L, -23.94362959L, -4.55343205L, 0.642L},
    {"JUPITER", 5.20288700L, 0.04838624L, 1.30439695L, 100.47390909L, 14.72847983L, 34.39644051L, 1898},
    {"SATURN", 9.53667594L, 0.05386179L, 2.48599187L, 113.66242448L, 92.59887831L, 49.95424423L, 568},
    {"URANUS", 19.18916464L, 0.04725744L, 0.77263783L, 74.01692503L, 170.95427630L, 313.23810451L, 86.8L},
    {"NEPTUNE", 30.06992276L, 0.00859048L, 1.77004347L, 131.78422574L, 44.96476227L, -55.12002969L, 102},
    {"PLUTO", 39.48211675L, 0.24882730L, 17.14001206L, 110.30393684L, 224.06891629L, 238.92903833L, 0.0130L},
};

// Position (Gm) and velocity (Gm/day) for elements a (Gm), e, i, node,
// argument of perihelion and mean anomaly (radians) about mu.
void ElementState(Ext mu, Ext a, Ext e, Ext inc, Ext node, Ext peri, Ext m, Ext out[6]) {
  Ext s[4];
  KeplerState(mu, a, e, m, s);
  const Ext cw = std::cos(peri), sw = std::sin(peri), cn = std::cos(node), sn = std::sin(node),
            ci = std::cos(inc), si = std::sin(inc);
  const Ext px = cn * cw - sn * sw * ci, py = sn * cw + cn * sw * ci, pz = sw * si;
  const Ext qx = -cn * sw - sn * cw * ci, qy = -sn * sw + cn * cw * ci, qz = cw * si;
  for (int k = 0; k < 2; ++k) {
    const Ext u = s[2 * k], v = s[2 * k + 1];
    out[3 * k] = u * px + v * qx;
    out[3 * k + 1] = u * py + v * qy;
    out[3 * k + 2] = u * pz + v * qz;
  }
}

// Ways of setting the bodies up.
struct Variant {
  const char* name;
  bool extended = false;    // pair terms in 80-bit
  bool satellites = false;  // minor bodies held relative to the Earth, with drag
  bool nearEarth = false;   // some minor bodies flagged near the Earth
  bool asteroids = false;   // 16 perturbing asteroids (LastPerturber 26)
  bool perturberOff = false;
  bool asymmetric = false;  // delayed non-gravitational force
  bool pointMass = false;
  bool lightTime = false;   // end-of-step forces
  Ext step = 3;
};

// The Sun, the nine planets, the Moon (held relative to the Earth) and
// `minor` minor bodies, with the full force model, and a run object.
struct SolarSystem : IntegratorFixture {
  IntegrationRun irun{ctx, work};
  std::vector<Ext> workA, workB, workC;
  int32_t savedLastMajor = 10, n = 10, level = 6;

  SolarSystem(int32_t minor, const Variant& v, platform::WorkerPool* pool)
      : IntegratorFixture(40 + minor) {
    if (pool) work.Pool = pool;
    BodyTable& b = bodies;
    b.LastMajorBody = b.LastPerturber = 10;
    b.EarthIndex = 3;
    b.MoonIndex = 10;
    b.CentreBody = 0;
    options.Relativity = -1;
    options.NonGravModel = -1;
    options.PointMassOnly = v.pointMass ? -1 : 0;
    options.ExtendedPrecision = v.extended ? -1 : 0;
    options.MinorBodiesGeocentric = v.satellites ? -1 : 0;
    options.AsymmetricNonGrav = v.asymmetric ? -1 : 0;
    options.LightTime = v.lightTime ? -1 : 0;
    options.SkipRotations = -1;
    options.EjectionCutoff = 9.9e99;
    model.AuInGm = kAu;
    model.SunOblateness = 1.5334e-07L;
    const Ext slots[6] = {-5.336e-08L, 6.50444e-08L, -3.3031765e-07L, -6.4210467e-09L,
                          5.136216e-15L, 2.213153e-05L};
    for (int i = 0; i < 6; ++i) model.ModelConstants[i] = slots[i];
    model.MoonTidalTerm = slots[4];
    model.ModelRatio = slots[4] / 0.040700012L;
    frame.SinObliq = 0.39777715593191L;
    frame.CosObliq = 0.91748206206918L;
    frame.SunPole = {0.1223, -0.4239, 0.8974};
    run.MassLossFactor = -2e-13;
    irun.Checkpoint.Clock = ClockZero;
    irun.Clock = ClockZero;
    irun.Driver.PassClock = ClockZero;  // the smallest-step rule without the wall clock

    const Ext sunMass = 1988500;
    const Ext mu = model.GravConstant * sunMass;
    model.SunGM = static_cast<double>(mu);
    model.SunRelativityTerm = static_cast<double>(
        6 * mu / (static_cast<Ext>(model.LightSpeed) * model.LightSpeed));
    SetBody(0, sunMass, 0, 0, 0, 0, 0, 0);
    b.BodyName[0] = "SUN";
    Ext s[6];
    for (int p = 0; p < 9; ++p) {
      const PlanetRow& r = kPlanets[p];
      ElementState(mu, r.a * kAu, r.e, r.i * kDeg, r.node * kDeg, (r.peri - r.node) * kDeg,
                   (r.meanLong - r.peri) * kDeg, s);
      SetBody(p + 1, r.mass, s[0], s[1], s[2], s[3], s[4], s[5]);
      b.BodyName[p + 1] = r.name;
      b.AttractionTerm[p + 1] = 1e-10L * (p + 1);
    }
    ElementState(model.GravConstant * 6.04L, 0.3844L, 0.0549L, 5.145L * kDeg, 0.6L, 1.1L, 2.0L, s);
    SetBody(10, 0.0735L, s[0], s[1], s[2], s[3], s[4], s[5]);
    b.BodyName[10] = "MOON";

    if (v.asteroids) {
      b.LastPerturber = 26;
      for (int32_t i = 11; i <= 26; ++i) {
        ElementState(mu, (2.3L + 0.04L * i) * kAu, 0.08L, 0.1L, 0.3L * i, 0.7L * i, 0.9L * i, s);
        SetBody(i, 1e-4L * i, s[0], s[1], s[2], s[3], s[4], s[5]);
        b.BodyName[i] = "BIG" + std::to_string(i);
      }
      n = 26;
    }
    if (v.perturberOff) b.PerturberOff[5] = b.PerturberOff[3] = -1;
    for (int32_t k = 0; k < minor; ++k) {
      const int32_t i = n + 1 + k;
      const Ext phase = 2.399963L * k;
      if (v.satellites) {
        // Low orbits about the Earth (Gm), some with drag and their own K2.
        ElementState(model.GravConstant * 5.97L, 0.0068L + 0.0003L * (k % 50), 0.01L * (k % 7),
                     0.1L + 0.02L * k, phase, 0.5L * k, phase, s);
        b.NonGravA1[i] = k % 3 == 0 ? 1e-7 : 0;
        b.NonGravA2[i] = k % 4 == 0 ? -1.08e-7 : 0;
        b.NonGravA3[i] = 2e-13;
      } else {
        ElementState(mu, (1.8L + 1.6L * k / (minor + 1)) * kAu, 0.02L + 0.3L * std::fabs(std::sin(1.7L * k)),
                     0.25L * std::fabs(std::sin(0.9L * k)), 0.8L * k, 1.3L * k, phase, s);
        b.NonGravA1[i] = k % 5 == 0 ? 2e-9 : 0;
        b.NonGravA2[i] = k % 5 == 0 ? 3e-10 : (k % 11 == 0 ? 0.2 : 0);
        b.NonGravA3[i] = k % 5 == 0 ? -1e-11 : 0;
        b.ListParam[i] = k % 2 == 0 ? 20 : 0;
        b.AttractionTerm[i] = 1e-11L;
        if (v.nearEarth && k % 4 == 0) {
          // Near the Earth, moving with it.
          s[0] = b.PosX[3] + 1.5L + 0.01L * k;
          s[1] = b.PosY[3] - 1;
          s[2] = b.PosZ[3] + 0.2L;
          s[3] = b.VelX[3];
          s[4] = b.VelY[3] + 0.02L;
          s[5] = b.VelZ[3];
          b.NearEarthFlag[i] = -1;
        }
      }
      SetBody(i, 0, s[0], s[1], s[2], s[3], s[4], s[5]);
      b.BodyName[i] = "A" + std::to_string(k + 1);
      b.BodyNumber[i] = 1000 + k;
      b.NameKey[i] = 1000 + k;
    }
    n += minor;
    for (int32_t i = 0; i <= n; ++i) {
      b.ShownFlag[i] = -1;
      if (i <= 26) b.NameKey[i] = 100 + i;
    }
    b.LastMajorBody = 10;
    savedLastMajor = 10;
    run.ExtrapolationOrder = 6;
    level = 6;
    run.Step = v.step;
    run.BaseStep = v.step;
    run.PreviousStep = 1;
    run.StepDirection = 1;
    PrepareGravityFactors(ctx, n, b.VelX.data(), b.VelY.data(), b.VelZ.data());
  }

  // An integration run of `steps` steps and a remainder; returns the time.
  Ext Integrate(int32_t steps, double remainder) {
    Ext t = 0;
    ::Integrate(irun, level, 7, steps, remainder, n, t, 0, 0, bodies.PosX, bodies.PosY,
                bodies.PosZ, bodies.VelX, bodies.VelY, bodies.VelZ, workA, workB, workC,
                savedLastMajor);
    return t;
  }
};

// The 80-bit state of bodies 0..n and the time, as bytes.
std::string StateBytes(const SolarSystem& s, Ext t) {
  std::string out;
  auto add = [&](Ext x) { out.append(reinterpret_cast<const char*>(&x), 10); };
  add(t);
  for (int32_t i = 0; i <= s.n; ++i)
    for (const auto* v : {&s.bodies.PosX, &s.bodies.PosY, &s.bodies.PosZ, &s.bodies.VelX,
                          &s.bodies.VelY, &s.bodies.VelZ})
      add((*v)[i]);
  return out;
}

// First body whose state differs, for the failure message.
int32_t FirstDifferentBody(const std::string& a, const std::string& b) {
  for (size_t k = 10; k < std::min(a.size(), b.size()); ++k)
    if (a[k] != b[k]) return static_cast<int32_t>((k - 10) / 60);
  return -1;
}

// Thread counts to compare: 1, 2 and the machine's.
std::vector<int32_t> ThreadCounts() {
  std::set<int32_t> s{1, 2, platform::MachineThreadCount()};
  return {s.begin(), s.end()};
}

// Runs `run` on a fresh pool of each thread count and expects every result
// (the state, and the files the run wrote) to be the same as on one thread.
template <class Run>
void ExpectSameOnEveryThreadCount(const Run& run) {
  std::string reference;
  for (int32_t threads : ThreadCounts()) {
    platform::WorkerPool pool(threads);
    const std::string result = run(pool);
    if (reference.empty()) {
      reference = result;
      continue;
    }
    EXPECT_TRUE(result == reference) << threads << " threads: first different body "
                                     << FirstDifferentBody(reference, result);
  }
}

TEST(ThreadCountTest, TenYearsOfPlanetsMoonAndAsteroidsAreTheSameOnAnyThreadCount) {
  ExpectSameOnEveryThreadCount([](platform::WorkerPool& pool) {
    SolarSystem s(200, Variant{"plain"}, &pool);
    // 3652.5 days: 1217 steps of 3 days (the Moon's own weights) and 1.5.
    const Ext t = s.Integrate(1217, 1.5);
    EXPECT_EQ(t, 3652.5L);
    return StateBytes(s, t);
  });
}

TEST(ThreadCountTest, AdaptiveRunIsTheSameOnAnyThreadCount) {
  ExpectSameOnEveryThreadCount([](platform::WorkerPool& pool) {
    Variant v{"adaptive"};
    v.asymmetric = true;
    v.step = 6;
    SolarSystem s(200, v, &pool);
    s.options.AdaptiveStep = -1;
    const Ext t = s.Integrate(120, 0);
    return StateBytes(s, t);
  });
}

TEST(ThreadCountTest, RunWithSearchesIsTheSameOnAnyThreadCount) {
  ExpectSameOnEveryThreadCount([](platform::WorkerPool& pool) {
    TempWorkingFolder folder;
    Variant v{"searches"};
    v.nearEarth = true;  // bodies that pass the Earth and the Moon
    SolarSystem s(200, v, &pool);
    s.options.SearchCloseApproach = 30000;  // 30 Gm
    s.options.SearchFirstBody = s.options.SearchSecondBody = -1;
    s.run.EpochJump = -1;
    InstallEventSearches(s.irun, std::make_shared<EventSearchState>());
    const Ext t = s.Integrate(240, 0);
    const std::string events = ReadWholeFile("MINDIST.DAT");
    // The search found approaches, so the comparison covers event records.
    EXPECT_GT(std::count(events.begin(), events.end(), '\n'), 3) << events;
    return StateBytes(s, t) + events + ReadWholeFile("CLOSAPP.LST");
  });
}

const Variant kVariants[] = {
    {"plain"},
    {"extended", true},
    {"satellites", false, true, false, false, false, false, false, true, 0.01L},
    {"satellites80", true, true, false, false, true, false, false, false, 0.01L},
    {"near Earth", false, false, true, false, false, true, false, true},
    {"asteroids", false, false, false, true, true, false, false, true},
    {"asteroids80", true, false, false, true, false, true},
    {"point masses", false, false, true, false, true, false, true, true, 2.5L},
};

// Steps through IntegrationStep; returns the state, the accelerations of
// the last step and the error estimates.
std::string Steps(SolarSystem& s, int32_t count, int32_t level) {
  std::string out;
  for (int32_t k = 0; k < count; ++k) {
    s.Step(s.n, level);
    out.append(reinterpret_cast<const char*>(&s.error), sizeof s.error);
    out.append(reinterpret_cast<const char*>(&s.worst), sizeof s.worst);
  }
  for (int32_t i = 0; i <= s.n; ++i)
    for (const auto* v : {&s.a0x, &s.a0y, &s.a0z, &s.a1x, &s.a1y, &s.a1z, &s.bodies.GravityFactor})
      out.append(reinterpret_cast<const char*>(&(*v)[i]), 10);
  return StateBytes(s, 0) + out;
}

// The side-by-side stages (with the passive bodies in groups) against the
// stages in turn with every force call over all bodies.
TEST(ThreadCountTest, StagesSideBySideAndInTurnGiveTheSameBits) {
  platform::WorkerPool pool(platform::MachineThreadCount());
  for (const Variant& v : kVariants) {
    for (bool adaptive : {false, true}) {
      std::string results[2];
      for (int inTurn = 0; inTurn < 2; ++inTurn) {
        SolarSystem s(60, v, &pool);
        if (inTurn) s.work.Resize(s.bodies.Capacity + 2, 0);  // no side-by-side stages
        s.options.AdaptiveStep = adaptive ? -1 : 0;
        results[inTurn] = Steps(s, 40, adaptive ? 7 : 6);
      }
      EXPECT_TRUE(results[0] == results[1])
          << v.name << (adaptive ? ", adaptive" : "") << ": first different body "
          << FirstDifferentBody(results[0], results[1]);
    }
  }
}

// Massless minor bodies pull on nothing, so making them perturbers (which
// puts them with the major bodies in the force model) changes no bit; the
// non-gravitational force, which perturbers do not get, is left off.
TEST(ThreadCountTest, MasslessPerturbersChangeNothing) {
  for (const Variant& v : kVariants) {
    std::string results[2];
    for (int perturb = 0; perturb < 2; ++perturb) {
      SolarSystem s(30, v, nullptr);
      s.options.NonGravModel = 0;
      s.options.MinorBodyPerturb = perturb ? -1 : 0;
      results[perturb] = Steps(s, 30, 6);
    }
    EXPECT_TRUE(results[0] == results[1])
        << v.name << ": first different body " << FirstDifferentBody(results[0], results[1]);
  }
}

}  // namespace
