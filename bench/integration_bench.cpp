// Speed of the integrator: simulated years per second for the Sun, the nine
// planets and the Moon at the default step (3 days) and order (14), alone and
// with 1000 massless minor bodies, each on one thread and on every thread of
// the machine, side by side; and each again with the run's watch of close
// encounters after every step (watch:1), whose cost is the ratio of the two.
// The span is 100 years (10 with the minor bodies); SUITE_BENCH_YEARS sets
// another (for profiling runs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "data/ephemeris/de405_table.h"
#include "engine/close_encounters.h"
#include "engine/integrator_setup.h"
#include "engine/step_driver.h"
#include "bench/machine_load.h"
#include "platform/worker_pool.h"

namespace {

struct BenchSet : IntegratorSetup {
  int32_t n = 10;
  int32_t level = 6;

  explicit BenchSet(int32_t minorBodies) : IntegratorSetup(11 + minorBodies) {
    bodies.LastMajorBody = bodies.LastPerturber = 10;
    bodies.EarthIndex = 3;
    bodies.MoonIndex = 10;
    options.Relativity = -1;
    model.AuInGm = 149.597870691L;
    model.SunOblateness = 1.453e-07L;
    const Ext slots[6] = {-5.336e-08L, 6.50444e-08L, -3.3031765e-07L, -6.4210467e-09L,
                          5.136216e-15L, 2.213153e-05L};
    for (int i = 0; i < 6; ++i) model.ModelConstants[i] = slots[i];
    model.MoonTidalTerm = slots[4];
    model.ModelRatio = slots[4] / 0.040700012L;
    frame.SinObliq = 0.39777715593191L;
    frame.CosObliq = 0.91748206206918L;
    frame.SunPole = {0.1223, -0.4239, 0.8974};

    // DE405's initial conditions of 1969 June 28.
    const Ext au = model.AuInGm, au3 = au * au * au;
    const Ext emrat = De405Table::Keyword("EMRAT"), gmb = De405Table::Keyword("GMB");
    const char* gm[11] = {"GMS", "GM1", "GM2", "", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", ""};
    const char* ic[11] = {"S", "1", "2", "B", "4", "5", "6", "7", "8", "9", "M"};
    for (int i = 0; i <= 10; ++i) {
      const Ext mu = i == 3 ? gmb * emrat / (1 + emrat)
                            : (i == 10 ? gmb / (1 + emrat) : De405Table::Keyword(gm[i]));
      const std::string s = ic[i];
      bodies.BodyMass[i] = mu * au3 / model.GravConstant;
      bodies.PosX[i] = De405Table::Keyword("X" + s) * au;
      bodies.PosY[i] = De405Table::Keyword("Y" + s) * au;
      bodies.PosZ[i] = De405Table::Keyword("Z" + s) * au;
      bodies.VelX[i] = De405Table::Keyword("XD" + s) * au;
      bodies.VelY[i] = De405Table::Keyword("YD" + s) * au;
      bodies.VelZ[i] = De405Table::Keyword("ZD" + s) * au;
    }
    const Ext share = 1 / (1 + emrat);
    bodies.PosX[3] -= share * bodies.PosX[10];
    bodies.PosY[3] -= share * bodies.PosY[10];
    bodies.PosZ[3] -= share * bodies.PosZ[10];
    bodies.VelX[3] -= share * bodies.VelX[10];
    bodies.VelY[3] -= share * bodies.VelY[10];
    bodies.VelZ[3] -= share * bodies.VelZ[10];
    model.SunRelativityTerm = static_cast<double>(
        6 * model.GravConstant * bodies.BodyMass[0] / (static_cast<Ext>(model.LightSpeed) * model.LightSpeed));

    // Massless minor bodies on circular orbits spread through the main belt.
    const Ext mu = model.GravConstant * bodies.BodyMass[0];
    for (int32_t k = 0; k < minorBodies; ++k) {
      const int32_t i = 11 + k;
      const Ext a = au * (2.1L + 1.2L * k / minorBodies), phase = 2.399963L * k, tilt = 0.1L * std::sin(k * 0.7L);
      const Ext v = std::sqrt(mu / a);
      bodies.BodyMass[i] = 0;
      bodies.PosX[i] = a * std::cos(phase);
      bodies.PosY[i] = a * std::sin(phase) * std::cos(tilt);
      bodies.PosZ[i] = a * std::sin(phase) * std::sin(tilt);
      bodies.VelX[i] = -v * std::sin(phase);
      bodies.VelY[i] = v * std::cos(phase) * std::cos(tilt);
      bodies.VelZ[i] = v * std::cos(phase) * std::sin(tilt);
    }
    n = 10 + minorBodies;
    run.Step = 3;
    run.PreviousStep = 1;
    run.StepDirection = 1;
    run.ExtrapolationOrder = 6;
    PrepareGravityFactors(ctx, n, bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data());
    StepClass(ctx, 0, 0, level);
  }

  void Step() { IntegratorSetup::Step(n, level); }

  // A step watched for close encounters, as the run watches every step.
  void WatchedStep(EncounterWatch& w, Ext t) {
    const BodyTable& b = bodies;
    WatchStepStart(w, ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                   b.VelY.data(), b.VelZ.data());
    Step();
    WatchStepEnd(w, ctx, n, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                 b.VelY.data(), b.VelZ.data(), t, run.Step, level, " TT", nullptr);
  }
};

double SpanYears(int32_t minor) {
  if (const char* y = std::getenv("SUITE_BENCH_YEARS")) {
    const double v = std::atof(y);
    if (v > 0) return v;
  }
  return minor > 0 ? 10 : 100;
}

// One run over the span per iteration; the counter gives simulated years per
// second. Arguments: the watch of close encounters (1) or none (0), minor
// bodies, threads (0: every thread of the machine); the runs with and
// without the watch follow each other.
void RunSpan(benchmark::State& state) {
  const bool watched = state.range(0) != 0;
  const int32_t minor = static_cast<int32_t>(state.range(1));
  const int32_t threads = state.range(2) > 0 ? static_cast<int32_t>(state.range(2))
                                             : platform::MachineThreadCount();
  const double years = SpanYears(minor);
  platform::WorkerPool pool(threads);
  for (auto _ : state) {
    state.PauseTiming();
    BenchSet set(minor);
    set.work.Pool = &pool;
    state.ResumeTiming();
    const int steps = static_cast<int>(std::lround(years * 365.25 / 3));
    EncounterWatch watch;
    for (int s = 0; s < steps; ++s) {
      if (watched)
        set.WatchedStep(watch, 3.0L * s);
      else
        set.Step();
    }
    benchmark::DoNotOptimize(set.bodies.PosX[1]);
  }
  state.counters["threads"] = threads;
  state.counters["load"] = MachineLoad();
  state.counters["sim_years_per_s"] =
      benchmark::Counter(years * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(RunSpan)
    ->ArgsProduct({{0, 1}, {0, 1000}, {1, 0}})
    ->ArgNames({"watch", "minor_bodies", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
