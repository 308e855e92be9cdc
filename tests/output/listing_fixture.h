// A small solar system for the listing tests: the Sun, the Earth, the Moon,
// Mars and three minor bodies (two of them sharing the first eight name
// characters, one hidden), with output-frame states in Gm and velocities
// times the signed step, the way the run loop hands them over.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "output/output_state.h"

struct ListingFixture {
  BodyTable bodies;
  OptionFlags opt;
  RunState run;
  ObserverSite site;
  FrameAngles frame;
  ModelTables model;
  OutputState out;
  OutputContext ctx{bodies, opt, run, site, frame, model, out, nullptr};
  int32_t n = 6;  // last body index; entry n + 2 is the observer entry
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  std::filesystem::path folder;

  ListingFixture() {
    bodies.Resize(20);
    const char* names[] = {"Sun      ", "Earth    ", "Moon     ", "Mars     ",
                           "C/2020 F3", "C/2020 F2", "Hidden   "};
    for (int i = 0; i <= n; ++i) {
      bodies.BodyName[i] = names[i];
      bodies.HiddenFlag[i] = -1;
      bodies.MagnitudeParam[i] = 5;
    }
    // Hidden with the body list: dimmed on the screen, no file of its own.
    bodies.ShownFlag[6] = bodies.HiddenFlag[6] = 0;
    bodies.MagnitudeParam[0] = -26.7;
    bodies.MagnitudeParam[2] = 0.2;
    bodies.MagnitudeParam[3] = -1.5;
    bodies.BodyRadius[0] = 0.69595;
    bodies.BodyRadius[2] = 0.0017374;
    bodies.BodyRadius[3] = 0.0033895;
    bodies.EarthIndex = 1;
    bodies.MoonIndex = 2;
    bodies.LastMajorBody = 3;
    bodies.CentreBody = 0;
    run.Step = 2;
    run.StepDirection = -1;
    run.DeltaTMode = 0;
    site.SiteLatitude = 45.5 / 57.29577951308232;
    site.SiteLongitude = 9.2 / 57.29577951308232;
    site.SiteHeight = 120e-9;
    site.SiteName = "Test site";
    folder = std::filesystem::temp_directory_path() /
             ("listing_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
    std::filesystem::create_directories(folder);
    out.Files.Folder = folder.string();
    SetStates(0);
  }
  ~ListingFixture() { std::filesystem::remove_all(folder); }

  static int& counter() {
    static int c = 0;
    return c;
  }

  // States at t days from the fixture's epoch: circular heliocentric orbits
  // for the planets, the Moon about the Earth, the minor bodies on straight
  // lines. Velocities per day are multiplied by the signed step.
  void SetStates(double t) {
    const double au = static_cast<double>(model.AuInGm);
    auto circle = [&](int i, double r, double period, double phase, double incl) {
      const double w = 2 * M_PI / period, u = phase + w * t;
      X[i] = r * std::cos(u);
      Y[i] = r * std::sin(u) * std::cos(incl);
      Z[i] = r * std::sin(u) * std::sin(incl);
      V[i] = {-r * w * std::sin(u), r * w * std::cos(u) * std::cos(incl),
              r * w * std::cos(u) * std::sin(incl)};
    };
    X.assign(n + 3, 0);
    Y.assign(n + 3, 0);
    Z.assign(n + 3, 0);
    V.assign(n + 3, {0, 0, 0});
    circle(1, au, 365.25, 0.3, 0.409);
    circle(3, 1.52 * au, 687, 2.1, 0.43);
    circle(2, 0.3844, 27.32, 1.0, 0.45);
    X[2] += X[1];
    Y[2] += Y[1];
    Z[2] += Z[1];
    for (int k = 0; k < 3; ++k) V[2][k] += V[1][k];
    const double lines[3][6] = {{2.1 * au, -0.5 * au, 0.3 * au, 0.004, 0.011, -0.002},
                                {-1.3 * au, 1.9 * au, -0.2 * au, -0.009, -0.003, 0.001},
                                {0.4 * au, 0.8 * au, 1.1 * au, 0.0, 0.0, 0.0}};
    for (int j = 0; j < 3; ++j) {
      const int i = 4 + j;
      X[i] = lines[j][0] + lines[j][3] * t;
      Y[i] = lines[j][1] + lines[j][4] * t;
      Z[i] = lines[j][2] + lines[j][5] * t;
      V[i] = {lines[j][3], lines[j][4], lines[j][5]};
    }
    // The observer entry: the Earth.
    X[n + 2] = X[1];
    Y[n + 2] = Y[1];
    Z[n + 2] = Z[1];
    V[n + 2] = V[1];
    Fill();
  }

  // Velocities times the signed step and the true distances from the
  // observing body.
  void Fill() {
    const double h = static_cast<double>(run.Step) * run.StepDirection;
    VX.resize(X.size());
    VY.resize(X.size());
    VZ.resize(X.size());
    D.resize(X.size());
    int32_t o = opt.Geocentric != 0 ? bodies.EarthIndex : 0;
    for (size_t i = 0; i < X.size(); ++i) {
      VX[i] = V[i][0] * h;
      VY[i] = V[i][1] * h;
      VZ[i] = V[i][2] * h;
      D[i] = std::hypot(X[i] - X[o], Y[i] - Y[o], Z[i] - Z[o]);
    }
  }

  std::string Read(const std::string& name) const {
    std::ifstream f(folder / name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

  std::vector<double> X, Y, Z, VX, VY, VZ, D;
  std::vector<std::array<double, 3>> V;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> v;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) v.push_back(line);
  return v;
}
