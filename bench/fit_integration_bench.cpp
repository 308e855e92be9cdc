// Speed of the orbit-fit program's integration beside the main program's:
// simulated years per second, on one thread and on every thread, for the
// Sun, the nine planets, the Moon and one asteroid over ten years at the
// default 3-day step and order 14, each engine with its own force model (relativity, the Sun's figure,
// the Earth-Moon terms; the fit program also refreshes its working frame of
// date every six days).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/ephemeris/de405_table.h"
#include "engine/barycentre.h"
#include "engine/integrator_setup.h"
#include "engine/step_driver.h"
#include "bench/machine_load.h"
#include "orbitfit/fit_frame.h"
#include "orbitfit/fit_gravity_factors.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/integration_span.h"
#include "platform/worker_pool.h"

namespace {

constexpr Ext kDecade = 3652.5L;

// DE405's initial conditions of 1969 June 28 (Gm, Gm/day; the Moon relative
// to the Earth) and an asteroid at 2.7 AU, into bodies 0..11.
template <class SetBody>
void LoadSet(Ext G, SetBody set) {
  const Ext au = 149.597870691L, au3 = au * au * au;
  const Ext emrat = De405Table::Keyword("EMRAT"), gmb = De405Table::Keyword("GMB");
  const char* gm[11] = {"GMS", "GM1", "GM2", "", "GM4", "GM5", "GM6", "GM7", "GM8", "GM9", ""};
  const char* ic[11] = {"S", "1", "2", "B", "4", "5", "6", "7", "8", "9", "M"};
  Ext s[11][7];
  for (int i = 0; i <= 10; ++i) {
    const Ext mu = i == 3 ? gmb * emrat / (1 + emrat) : (i == 10 ? gmb / (1 + emrat) : De405Table::Keyword(gm[i]));
    const std::string k = ic[i];
    s[i][0] = mu * au3 / G;
    s[i][1] = De405Table::Keyword("X" + k) * au;
    s[i][2] = De405Table::Keyword("Y" + k) * au;
    s[i][3] = De405Table::Keyword("Z" + k) * au;
    s[i][4] = De405Table::Keyword("XD" + k) * au;
    s[i][5] = De405Table::Keyword("YD" + k) * au;
    s[i][6] = De405Table::Keyword("ZD" + k) * au;
  }
  for (int c = 1; c <= 6; ++c) s[3][c] -= s[10][c] / (1 + emrat);
  for (int i = 0; i <= 10; ++i) set(i, s[i]);
  const Ext a = 2.7L * au, v = std::sqrt(G * s[0][0] / a);
  const Ext asteroid[7] = {0, s[0][1] + a * 0.6L, s[0][2] + a * 0.8L, s[0][3], -v * 0.8L, v * 0.6L * 0.99L, v * 0.1L};
  set(11, asteroid);
}

struct MainSet : IntegratorSetup {
  int32_t n = 11, level = 6;
  MainSet() : IntegratorSetup(12) {
    bodies.LastMajorBody = bodies.LastPerturber = 10;
    bodies.EarthIndex = 3;
    bodies.MoonIndex = 10;
    options.Relativity = -1;
    model.SunOblateness = 1.453e-07L;
    const Ext slots[6] = {-5.336e-08L, 6.50444e-08L, -3.3031765e-07L, -6.4210467e-09L, 5.136216e-15L, 2.213153e-05L};
    for (int i = 0; i < 6; ++i) model.ModelConstants[i] = slots[i];
    model.MoonTidalTerm = slots[4];
    model.ModelRatio = slots[4] / 0.040700012L;
    frame.SunPole = {0.1223, -0.4239, 0.8974};
    LoadSet(model.GravConstant, [this](int i, const Ext* s) {
      bodies.BodyMass[i] = s[0];
      bodies.PosX[i] = s[1], bodies.PosY[i] = s[2], bodies.PosZ[i] = s[3];
      bodies.VelX[i] = s[4], bodies.VelY[i] = s[5], bodies.VelZ[i] = s[6];
    });
    model.SunRelativityTerm = static_cast<double>(6 * model.GravConstant * bodies.BodyMass[0] /
                                                  (static_cast<Ext>(model.LightSpeed) * model.LightSpeed));
    run.Step = 3;
    run.PreviousStep = 1;
    run.StepDirection = 1;
    run.ExtrapolationOrder = 6;
    PrepareGravityFactors(ctx, n, bodies.VelX.data(), bodies.VelY.data(), bodies.VelZ.data());
    StepClass(ctx, 0, 0, level);
  }
};

// The fit program's set as its run preparation leaves it: barycentric, the
// asteroid the fitted body (last), in the working frame of the start.
struct FitSet {
  std::unique_ptr<FitDynamics> d = std::make_unique<FitDynamics>();
  int32_t n = 11;
  Ext time = 0, frameEpoch = 0;
  FitSet() {
    FitDynamics& f = *d;
    ReadIntegratorTables(f);
    SetModelConstants(f, 0, 0);
    f.EarthIndex = 3;
    f.MoonIndex = 10;
    f.LastStartingBody = 10;
    f.MoonRatio = f.ModelConstants[5] / 0.040700012L;
    f.MoonTidalTerm = f.ModelConstants[5];
    LoadSet(f.GravConstant, [&f](int i, const Ext* s) {
      f.BodyMass[i] = s[0];
      f.PosX[i] = s[1], f.PosY[i] = s[2], f.PosZ[i] = s[3];
      f.VelX[i] = s[4], f.VelY[i] = s[5], f.VelZ[i] = s[6];
    });
    f.GMSun = f.GravConstant * f.BodyMass[0];
    for (int32_t i = 1; i <= n; ++i) f.RelativityFactor[i] = 6 * f.GMSun / (f.LightSpeed * f.LightSpeed);
    f.StartingWritten = -1;
    Ext bx, by, bz;
    ShiftToBarycentre(n, f.BodyMass.data(), f.PosX.data(), f.PosY.data(), f.PosZ.data(), f.VelX.data(),
                      f.VelY.data(), f.VelZ.data(), 10, 3, bx, by, bz);
    f.Step = 3;
    f.PreviousStep = 1;
    PrepareGravityFactors(f, n, f.Step, f.PreviousStep, f.VelX.data(), f.VelY.data(), f.VelZ.data());
    frameEpoch = f.FrameInterval;
    SetupFrameForEpoch(f, frameEpoch, 1, 0);
    RotateBodiesForward(f, n, f.PosX.data(), f.PosY.data(), f.PosZ.data(), -1);
    RotateBodiesForward(f, n, f.VelX.data(), f.VelY.data(), f.VelZ.data(), -1);
  }
  void Run(Ext span) {
    FitDynamics& f = *d;
    const int32_t whole = static_cast<int32_t>(span / f.Step);
    Ext remainder = span - whole * f.Step;
    IntegrateSpan(f, whole, remainder, frameEpoch, n, time, f.PosX.data(), f.PosY.data(), f.PosZ.data(),
                  f.VelX.data(), f.VelY.data(), f.VelZ.data(), f.AccX.data(), f.AccY.data(), f.AccZ.data(), 0);
  }
};

// Threads of the pool a benchmark runs on (argument 0: every thread).
int32_t PoolThreads(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int32_t>(state.range(0)) : platform::MachineThreadCount();
}

void MainProgramDecade(benchmark::State& state) {
  platform::WorkerPool pool(PoolThreads(state));
  for (auto _ : state) {
    state.PauseTiming();
    MainSet set;
    set.work.Pool = &pool;
    state.ResumeTiming();
    const int steps = static_cast<int>(kDecade / 3);
    for (int s = 0; s < steps; ++s) set.Step(set.n, set.level);
    benchmark::DoNotOptimize(set.bodies.PosX[1]);
  }
  state.counters["threads"] = PoolThreads(state);
  state.counters["load"] = MachineLoad();
  state.counters["sim_years_per_s"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// The stages of each step side by side on the pool, as in a jump of the fit
// program (the sets of a fit cycle run one per thread instead).
void FitProgramDecade(benchmark::State& state) {
  platform::WorkerPool pool(PoolThreads(state));
  for (auto _ : state) {
    state.PauseTiming();
    FitSet set;
    set.d->Pool = &pool;
    state.ResumeTiming();
    set.Run(kDecade);
    benchmark::DoNotOptimize(set.d->PosX[1]);
  }
  state.counters["threads"] = PoolThreads(state);
  state.counters["load"] = MachineLoad();
  state.counters["sim_years_per_s"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(MainProgramDecade)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FitProgramDecade)->Arg(1)->Arg(0)->ArgName("threads")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
