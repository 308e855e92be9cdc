// Monte Carlo clones of a real fit, end to end in a real terminal: after the
// fit of (12893) 1998 QS55 (the road of tulik_fit_road.h) the run menu's K
// makes 100 clones; arven130 loads "Clones.QVX" as a body set and jumps
// (J) to 2030 January 1, 0h TT, where the geocentric astrometric places of
// the clones are read from its table. The cloud's spread on the sky is
// compared with the formal sigma of the place, propagated here from the
// fit's covariance by finite differences: a second body set holds the
// nominal start and starts stepped by +-10 along each column of the
// covariance's Cholesky factor (the factor is computed here), and arven130
// carries it to the same date. The sky covariance is then the sum, over the
// six pairs, of the outer products of their half differences per unit step.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"
#include "tests/e2e/tulik_fit_road.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

constexpr int kClones = 100;
constexpr double kStep = 10;  // the finite-difference step, in sigmas
constexpr double kPi = 3.14159265358979323846;

// A start file of the fit: the epoch line, the body line, the state (Gm and
// km/s) and the non-gravitational line.
struct Start {
  std::string epochLine, bodyLine, nonGravLine;
  std::array<long double, 6> state{};
};

Start ReadStart(const std::string& path) {
  std::ifstream in(path);
  Start s;
  std::string l1, l2;
  std::getline(in, s.epochLine);
  std::getline(in, s.bodyLine);
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, s.nonGravLine);
  std::istringstream v(l1 + " " + l2);
  for (long double& x : s.state) v >> x;
  EXPECT_FALSE(v.fail()) << path;
  return s;
}

// The fit's covariance of the six start components: "CovarExt.dat" holds
// covariances on and above its diagonal (correlations below it).
using Matrix6 = std::array<std::array<long double, 6>, 6>;
Matrix6 ReadCovariance(const std::string& path) {
  std::ifstream in(path);
  Matrix6 c{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      long double v = 0;
      in >> v;
      if (j >= i) c[i][j] = c[j][i] = v;
    }
  EXPECT_FALSE(in.fail()) << path << " does not hold 6 x 6 numbers";
  return c;
}

// Lower triangular L with L L' = c.
Matrix6 Cholesky(const Matrix6& c) {
  Matrix6 l{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j <= i; ++j) {
      long double s = c[i][j];
      for (int k = 0; k < j; ++k) s -= l[i][k] * l[j][k];
      l[i][j] = i == j ? std::sqrt(s) : s / l[j][j];
    }
  return l;
}

// The body set of the finite differences: "NOMINAL", then "PLUSk" and
// "MINUSk" stepped by +-kStep times column k of the factor.
std::string StepSet(const Start& s, const Matrix6& l) {
  std::istringstream body(s.bodyLine);
  std::string numbers, w;
  for (int i = 0; i < 4 && body >> w; ++i) numbers += w + " ";
  std::string text = s.epochLine + "\n";
  auto add = [&](const std::string& name, int column, long double sign) {
    text += numbers + " " + name + "\n";
    char line[160];
    for (int half = 0; half < 2; ++half) {
      std::array<long double, 3> v{};
      for (int i = 0; i < 3; ++i)
        v[i] = s.state[3 * half + i] + (column < 0 ? 0 : sign * static_cast<long double>(kStep) * l[3 * half + i][column]);
      std::snprintf(line, sizeof line, "%.19Le %.19Le %.19Le\n", v[0], v[1], v[2]);
      text += line;
    }
    text += s.nonGravLine + "\n";
  };
  add("NOMINAL", -1, 0);
  for (int k = 0; k < 6; ++k) {
    add("PLUS" + std::to_string(k + 1), k, 1);
    add("MINUS" + std::to_string(k + 1), k, -1);
  }
  return text;
}

// Right ascension and declination (degrees) of the rows of arven130's table.
std::map<std::string, std::array<double, 2>> Places(const std::string& screen) {
  std::map<std::string, std::array<double, 2>> places;
  const std::regex row(R"(^(\S+) +(\d+) +(\d+) +(\d+\.\d+) +([-+]) ?(\d+) +(\d+) +(\d+\.\d+) )");
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const double ra = 15 * (std::stod(m[2]) + std::stod(m[3]) / 60 + std::stod(m[4]) / 3600);
    const double dec = (m[5] == "-" ? -1 : 1) * (std::stod(m[6]) + std::stod(m[7]) / 60 + std::stod(m[8]) / 3600);
    places[m[1]] = {ra, dec};
  }
  return places;
}

// arven130 in `folder` with the body set `file`, carried by J to 2030
// January 1, 0h TT: the screen of geocentric astrometric places (J2000),
// every body on it.
void PlacesOn2030(const std::string& folder, const std::string& file, std::string& screen) {
  SessionOptions a = e2e::Arven130Options();
  a.folder = folder;
  a.rows = 130;
  TerminalSession s({e2e::Arven130Program()}, a);
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::LoadBodySet(s, file, "1"));
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2030.0101");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("TT:   2030/01/01: 00:00:00", 120));
  ASSERT_TRUE(e2e::ShowAstrometricJ2000(s));
  screen = s.Screen();
  ASSERT_NO_FATAL_FAILURE(e2e::QuitFromRunScreen(s));
}

// Offset (arcseconds, RA times cos Dec and Dec) of a place from a reference.
std::array<double, 2> Offset(const std::array<double, 2>& p, const std::array<double, 2>& ref) {
  return {(p[0] - ref[0]) * 3600 * std::cos(ref[1] * kPi / 180), (p[1] - ref[1]) * 3600};
}

using Matrix2 = std::array<std::array<double, 2>, 2>;

void PrintEllipse(const char* what, const Matrix2& c) {
  const double sx = std::sqrt(c[0][0]), sy = std::sqrt(c[1][1]);
  std::printf("%s: sigma RA cos Dec %.4f\", sigma Dec %.4f\", correlation %+.2f\n", what, sx, sy,
              c[0][1] / (sx * sy));
}

TEST(TulikClones, HundredClonesOn2030SpreadAsTheFormalSigmaSays) {
  if (const std::string why = e2e::RealFitSkipReason(); !why.empty()) GTEST_SKIP() << why;
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  const auto t0 = std::chrono::steady_clock::now();
  e2e::FitHome home;
  const std::string folder = home.Work();
  {
    TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(folder));
    e2e::StagedFit fit;
    ASSERT_NO_FATAL_FAILURE(e2e::FitQs55InStages(s, folder, fit));
    ASSERT_TRUE(e2e::RunMenuCommand(s, "K", e2e::Showing(s, "No of Samples ? ")));
    s.Type(std::to_string(kClones));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Clone color ? (0 for default) "));
    s.Type("0");
    s.Press("Enter");
    ASSERT_TRUE(e2e::WaitForFile(s, "Clones.QVX", 30));
    ASSERT_TRUE(e2e::RunMenuCommand(s, "Q", [&s] { return s.Exited(); }));
    EXPECT_EQ(s.ExitStatus(), 0);
  }

  // Clone 0 is the fitted start itself.
  const Start nominal = ReadStart(folder + "/START0.DAT");
  {
    std::ifstream in(folder + "/Clones.QVX");
    std::string epoch, body;
    std::getline(in, epoch);
    std::getline(in, body);
    EXPECT_EQ(std::stod(epoch), std::stod(nominal.epochLine));
    for (long double v : nominal.state) {
      long double c = 0;
      in >> c;
      EXPECT_NEAR(static_cast<double>(c), static_cast<double>(v), 1e-15 * std::fabs(static_cast<double>(v)));
    }
  }
  const Matrix6 factor = Cholesky(ReadCovariance(folder + "/CovarExt.dat"));
  std::ofstream(folder + "/STEPS.QVX") << StepSet(nominal, factor);

  std::string cloneScreen, stepScreen;
  ASSERT_NO_FATAL_FAILURE(PlacesOn2030(folder, "Clones.QVX", cloneScreen));
  ASSERT_NO_FATAL_FAILURE(PlacesOn2030(folder, "STEPS.QVX", stepScreen));
  const auto clones = Places(cloneScreen);
  const auto steps = Places(stepScreen);
  for (int k = 0; k <= kClones; ++k)
    ASSERT_TRUE(clones.count("QS55" + std::to_string(k))) << "clone " << k << " is not listed\n" << cloneScreen;
  ASSERT_TRUE(steps.count("NOMINAL")) << stepScreen;
  const auto& centre = clones.at("QS550");
  const auto stepCentre = Offset(steps.at("NOMINAL"), centre);
  EXPECT_LT(std::hypot(stepCentre[0], stepCentre[1]), 0.002) << "the same start, the same place";

  // The formal covariance on the sky: the half difference of each pair of
  // stepped starts, per unit step, is one column of J L.
  Matrix2 formal{};
  for (int k = 1; k <= 6; ++k) {
    const std::string plus = "PLUS" + std::to_string(k), minus = "MINUS" + std::to_string(k);
    ASSERT_TRUE(steps.count(plus) && steps.count(minus)) << stepScreen;
    const auto p = Offset(steps.at(plus), centre), m = Offset(steps.at(minus), centre);
    const std::array<double, 2> g = {(p[0] - m[0]) / (2 * kStep), (p[1] - m[1]) / (2 * kStep)};
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) formal[a][b] += g[a] * g[b];
  }

  // The cloud: its covariance about its mean, and its mean squared
  // distance from the nominal place in the metric of the formal covariance
  // (2, the two coordinates, for a cloud that follows it; the mean of 100
  // has a standard deviation of 0.2).
  std::vector<std::array<double, 2>> d;
  std::array<double, 2> mean{};
  for (int k = 1; k <= kClones; ++k) {
    d.push_back(Offset(clones.at("QS55" + std::to_string(k)), centre));
    mean[0] += d.back()[0] / kClones;
    mean[1] += d.back()[1] / kClones;
  }
  Matrix2 cloud{};
  for (const auto& x : d)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) cloud[a][b] += (x[a] - mean[a]) * (x[b] - mean[b]) / (kClones - 1);
  const double det = formal[0][0] * formal[1][1] - formal[0][1] * formal[0][1];
  ASSERT_GT(det, 0);
  double mahalanobis = 0;
  for (const auto& x : d)
    mahalanobis += (formal[1][1] * x[0] * x[0] - 2 * formal[0][1] * x[0] * x[1] + formal[0][0] * x[1] * x[1]) /
                   det / kClones;

  // Each clone's Delta chi^2 (its deviation in the fit's normal matrix): a
  // mean of six, the free parameters, with a standard deviation of 0.35
  // for 100 clones.
  double meanDChi2 = 0;
  {
    std::ifstream log(folder + "/DChi2.LOG");
    std::string line;
    int lines = 0;
    for (std::getline(log, line); std::getline(log, line); ++lines) {
      std::istringstream w(line);
      int k = 0;
      double dchi2 = 0;
      w >> k >> dchi2 >> meanDChi2;
    }
    EXPECT_EQ(lines, kClones);
  }

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("(12893) on 2030-01-01 0h TT, geocentric astrometric (J2000), clone 0 at RA %.7f deg, Dec %.7f deg\n",
              centre[0], centre[1]);
  PrintEllipse("cloud of 100 clones ", cloud);
  PrintEllipse("formal (propagated)", formal);
  std::printf("cloud mean offset %+.4f\" %+.4f\"; mean squared distance in the formal metric %.2f (2 expected)\n",
              mean[0], mean[1], mahalanobis);
  std::printf("mean Delta chi^2 of the clones %.2f (6 expected)\n", meanDChi2);
  std::printf("whole test %.1f s\n", seconds);

  // The standard deviation of 100 normal deviates is known to 7 %: the
  // bounds are four times that.
  for (int a = 0; a < 2; ++a) {
    const double ratio = std::sqrt(cloud[a][a] / formal[a][a]);
    EXPECT_GT(ratio, 0.72) << (a == 0 ? "RA" : "Dec");
    EXPECT_LT(ratio, 1.28) << (a == 0 ? "RA" : "Dec");
  }
  EXPECT_GT(mahalanobis, 1.2);
  EXPECT_LT(mahalanobis, 2.8);
  EXPECT_GT(meanDChi2, 6 - 1.4);
  EXPECT_LT(meanDChi2, 6 + 1.4);
}

}  // namespace
