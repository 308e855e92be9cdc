// A small planetary system for the integration-run tests (the Sun, three
// planets on near-circular orbits, optional massless minor bodies), a run
// object around it, and a temporary working folder that the run's files go
// to.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/integrate.h"
#include "integrator_fixture.h"

// Enters a fresh temporary folder for the life of the object.
class TempWorkingFolder {
 public:
  TempWorkingFolder() {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("intrun_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  ~TempWorkingFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Path() const { return dir_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path old_, dir_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline double ClockZero() { return 0; }

struct RunFixture : IntegratorFixture {
  IntegrationRun irun{ctx, work};
  std::vector<Ext> workA, workB, workC;
  int32_t savedLastMajor = 3;
  int32_t n = 3;
  int32_t level = 7;

  // minorBodies massless bodies follow the three planets.
  explicit RunFixture(int32_t minorBodies = 0) : IntegratorFixture(12) {
    const Ext gm = model.GravConstant * 1989100;
    const Ext r[3] = {108.2L, 149.6L, 778.5L};
    const Ext m[3] = {4.87L, 5.97L, 1898.0L};
    const char* names[4] = {"SUN", "VENUS", "EARTH", "JUPITER"};
    SetBody(0, 1989100, 0, 0, 0, 0, 0, 0);
    bodies.BodyRadius[0] = 0.696;
    for (int i = 1; i <= 3; ++i) {
      const Ext v = std::sqrt(gm / r[i - 1]);
      const Ext a = 0.7L * i;  // spread the planets around the orbit
      SetBody(i, m[i - 1], r[i - 1] * std::cos(a), r[i - 1] * std::sin(a), 0.01L * i,
              -v * std::sin(a), v * std::cos(a), 0.001L * i);
      bodies.BodyRadius[i] = 0.006;
    }
    for (int i = 0; i <= 3; ++i) bodies.BodyName[i] = names[i];
    for (int k = 0; k < minorBodies; ++k) {
      const int i = 4 + k;
      const Ext rr = 300 + 40 * k;
      const Ext v = std::sqrt(gm / rr);
      SetBody(i, 0, rr, 0, 0, 0, v * 1.05L, 0.05L);
      bodies.BodyName[i] = "MINOR" + std::to_string(k + 1);
      bodies.BodyNumber[i] = 1000 + k;
    }
    n = 3 + minorBodies;
    bodies.LastMajorBody = bodies.LastPerturber = 3;
    bodies.EarthIndex = 2;
    bodies.MoonIndex = 12;  // no Moon in the set
    bodies.NoMoonModel = -1;
    bodies.CentreBody = 0;
    options.SkipRotations = -1;
    options.EjectionCutoff = 9.9e99;
    run.ExtrapolationOrder = 7;
    irun.Checkpoint.Clock = ClockZero;  // no wall-clock checkpoints unless a test asks
    run.CheckpointTimer = 0;
    run.FrameEpoch = 0;
    irun.Clock = ClockZero;
  }

  // Velocities to the stored form for a run of the given step and direction.
  void Start(Ext step, int32_t direction = 1) {
    Prepare(n, step, direction);
    run.BaseStep = step;
  }

  // One call of the run; returns the time reached.
  Ext Integrate(int32_t steps, double remainder, Ext t = 0, int32_t planetaryModel = 7) {
    ::Integrate(irun, level, planetaryModel, steps, remainder, n, t, 0, 0, bodies.PosX,
                bodies.PosY, bodies.PosZ, bodies.VelX, bodies.VelY, bodies.VelZ, workA, workB,
                workC, savedLastMajor);
    lastSteps = steps;
    lastRemainder = remainder;
    return t;
  }
  int32_t lastSteps = 0;
  double lastRemainder = 0;

  // Physical velocity (Gm/day) of body i.
  Ext Vel(const std::vector<Ext>& v, int i) const { return v[i] / (run.Step * run.StepDirection); }
};

// Sets body i's state at the start (end false) or the end of the step just
// taken, as the event searches read it: position (Gm), rate per step and
// second derivative per step squared.
inline void SetStepState(IntegrationRun& r, int32_t i, bool end, const std::array<double, 3>& p,
                         const std::array<double, 3>& v, const std::array<double, 3>& a) {
  StepDriverState& d = r.Driver;
  SearchArrays& s = r.Search;
  if (!end) {
    d.SaveX[i] = p[0]; d.SaveY[i] = p[1]; d.SaveZ[i] = p[2];
    d.SaveVX[i] = v[0]; d.SaveVY[i] = v[1]; d.SaveVZ[i] = v[2];
    d.StartAccX[i] = a[0]; d.StartAccY[i] = a[1]; d.StartAccZ[i] = a[2];
  } else {
    s.EndX[i] = p[0]; s.EndY[i] = p[1]; s.EndZ[i] = p[2];
    s.EndVX[i] = v[0]; s.EndVY[i] = v[1]; s.EndVZ[i] = v[2];
    d.EndAccX[i] = a[0]; d.EndAccY[i] = a[1]; d.EndAccZ[i] = a[2];
  }
}

// Largest relative difference of two state arrays over bodies 0..n.
inline Ext MaxRelativeDifference(const std::vector<Ext>& a, const std::vector<Ext>& b, int n) {
  Ext worst = 0;
  for (int i = 0; i <= n; ++i) {
    const Ext scale = std::fmax(std::fabs(a[i]), std::fabs(b[i]));
    if (scale > 0) worst = std::fmax(worst, std::fabs(a[i] - b[i]) / scale);
  }
  return worst;
}
