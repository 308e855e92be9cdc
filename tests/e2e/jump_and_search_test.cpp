// The jump to a date and the event searches of the run screen, as a user
// types them in a real terminal: key J to a calendar date, a Julian Day and
// a UT date; the solar eclipse of 2024 April 8 found from the DE405 model
// set, its ground path drawn by the path-map program that the run offers;
// the Earth approach of (99942) Apophis in 2029 from a body-set file; and a
// conjunction and an extremum of the DE405 set checked against positions
// computed from the DE405 table itself.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "groundmap/path_config.h"
#include "groundmap/path_map_layout.h"
#include "platform/picture_files.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"
#ifdef SUITE_HAVE_DE405
#include "data/ephemeris/de405_table.h"
#endif

namespace {

using e2e::TerminalSession;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180 / kPi;

// The first number of a file (the Julian Date of an end-of-run file).
double FirstNumber(const std::string& text) {
  std::istringstream in(text);
  double v = 0;
  in >> v;
  return v;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The first line of text that holds `what`; empty when none does.
std::string LineWith(const std::string& text, const std::string& what) {
  for (const std::string& l : LinesOf(text))
    if (l.find(what) != std::string::npos) return l;
  return "";
}

// Blank-separated fields of a line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string w; in >> w;) f.push_back(w);
  return f;
}

using e2e::SearchUpTo;

TEST(JumpRun, KeyJToACalendarDateAJulianDayAndAUtDate) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModel3Run(s, "Spacebar for Next Step"));

  // Each jump writes the end-of-run files of the epoch it reaches: their
  // Julian Date (the run's TDB, within 1.7 ms of TT) is the instant of the
  // table shown.
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2021.0301");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("TT:   2021/03/01: 00:00:00", 30));
  EXPECT_NEAR(FirstNumber(s.ReadFile("FINAL.QVF")), 2459274.5, 3e-8);

  s.Type("J");
  ASSERT_TRUE(s.WaitFor("or Julian Day ("));
  s.Type("J2459300.25");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("TT:   2021/03/26: 18:00:00", 30));
  EXPECT_NEAR(FirstNumber(s.ReadFile("FINAL.QVF")), 2459300.25, 3e-8);

  // A fixed Delta T of 69 s: the typed date is UT, the epoch 69 s later in TT.
  s.Type("d");
  ASSERT_TRUE(s.WaitFor("Select Mode"));
  s.Type("f");
  ASSERT_TRUE(s.WaitFor("Enter Delta-T"));
  s.Type("69");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor(" D   Delta-T        Fix"));
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2021.0401");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("UT:   2021/04/01: 00:00:00", 30)) << s.Screen();
  EXPECT_NEAR(FirstNumber(s.ReadFile("FINAL.QVF")), 2459305.5 + 69.0 / 86400, 3e-8);

  // A jump to 99999 BC stopped with Esc twice: the line under the table
  // tells the span run (the years and days the display counted, y.d), not
  // the 37 million days planned, and the seconds of the integration alone,
  // without the two seconds the user took at the stop prompt.
  s.Type("J");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("-99999");
  const auto typed = std::chrono::steady_clock::now();
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("y/s:", 30));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Press Esc again if you want to stop"));
  const double yd = e2e::NumberAfter(s.Screen(), "y.d:");
  ASSERT_TRUE(yd == yd) << s.Screen();
  const double covered = 365.25 * std::floor(yd) + 1000 * (yd - std::floor(yd));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  const double total =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
  double span = 0, seconds = 0;
  ASSERT_TRUE(e2e::ReadJumpLine(s.Screen(), span, seconds)) << s.Screen();
  EXPECT_NEAR(span, covered, 2) << s.Screen();
  EXPECT_LE(seconds, total - 2 + 0.05) << "the prompt's seconds were counted\n" << s.Screen();
  e2e::QuitFromRunScreen(s);
}

// Great-circle distance (km, on a sphere of the Earth's mean radius) of two
// points given in degrees.
double GroundKm(double lat1, double lon1, double lat2, double lon2) {
  const double a = std::sin((lat2 - lat1) / kDeg / 2), b = std::sin((lon2 - lon1) / kDeg / 2);
  const double h = a * a + std::cos(lat1 / kDeg) * std::cos(lat2 / kDeg) * b * b;
  return 2 * 6371.0 * std::asin(std::sqrt(h));
}

// Seconds of the day of a time text "hh:mm:ss".
double Seconds(const std::string& t) {
  return std::stoi(t.substr(0, 2)) * 3600.0 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
}

// The published point of greatest eclipse of 2024 April 8 (NASA eclipse web
// site, F. Espenak, from the Besselian elements): 18:17:20 UT (18:18:29 TD),
// 25 deg 17.4' N, 104 deg 08.3' W.
constexpr double kGreatestLat = 25 + 17.4 / 60, kGreatestLon = -(104 + 8.3 / 60);
constexpr double kGreatestUt = 18 * 3600 + 17 * 60 + 20;

TEST(SearchRun, SolarEclipseOf2024FromTheDe405SetAndItsPathMap) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2024.0401", "Spacebar for Next Step"));
  if (s.Screen().find("DE406M") == std::string::npos) GTEST_SKIP() << "no DE405 set built";

  // Y, Moon-Sun, within 1 degree, up to a final date two weeks on.
  ASSERT_TRUE(SearchUpTo(s, "E", "", "1", "2024.0415"));
  EXPECT_NE(s.Screen().find("Dm  (\xC2\xB0)"), std::string::npos) << s.Screen();
  const std::string eclipse = LineWith(s.ReadFile("ECLIPSES.DAT"), "2024/04/08 18:1");
  ASSERT_FALSE(eclipse.empty()) << s.ReadFile("ECLIPSES.DAT");
  std::printf("%s\n", eclipse.substr(0, 64).c_str());
  EXPECT_EQ(Fields(eclipse)[0], "0");
  ASSERT_TRUE(s.FileExists("SuMo00091.OCC"));

  // The path map is offered, drawn and saved; the run then goes on.
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Display Paths (Y or N) ?"));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor(" Data File Name ? ", 20)) << s.Screen();
  EXPECT_NE(s.Screen().find("SUMO00091.OCC"), std::string::npos);
  ASSERT_TRUE(e2e::DrawPathMapFromTheList(s, 0));
  // The run screen is back, at the final date widened to whole steps.
  EXPECT_TRUE(s.WaitFor("2024/04/16"));

  // The central line against the published point of greatest eclipse: the
  // path point nearest to it, and the line between its neighbours.
  std::vector<std::pair<double, double>> points;  // (lat, lon)
  std::vector<double> times;
  for (const std::string& l : LinesOf(s.ReadFile("SuMo00091.OCC"))) {
    const auto f = Fields(l);
    if (f.size() < 10 || f[0].size() != 10 || f[0][4] != '/') continue;
    times.push_back(Seconds(f[1]));
    points.emplace_back(std::stod(f[3]), std::stod(f[2]));
  }
  ASSERT_GT(points.size(), 10u);
  size_t k = 0;
  double best = 1e9;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = GroundKm(points[i].first, points[i].second, kGreatestLat, kGreatestLon);
    if (d < best) {
      best = d;
      k = i;
    }
  }
  // Nearest approach of the line through the neighbouring points (flat
  // within a minute of path).
  const size_t a = k > 0 ? k - 1 : k, b = k + 1 < points.size() ? k + 1 : k;
  const double cosLat = std::cos(kGreatestLat / kDeg);
  auto xy = [&](size_t i) {
    return std::pair{(points[i].second - kGreatestLon) * cosLat * 111.195,
                     (points[i].first - kGreatestLat) * 111.195};
  };
  const auto [ax, ay] = xy(a);
  const auto [bx, by] = xy(b);
  const double u = std::clamp(-(ax * (bx - ax) + ay * (by - ay)) /
                                  ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                              0.0, 1.0);
  const double offKm = std::hypot(ax + u * (bx - ax), ay + u * (by - ay));
  const double when = times[a] + u * (times[b] - times[a]);
  std::printf("central line: %.1f km from the published point of greatest eclipse, "
              "passing it at %.0f s UT (published %.0f s, difference %+.0f s)\n",
              offKm, when, kGreatestUt, when - kGreatestUt);
  EXPECT_LT(offKm, 5.0);
  EXPECT_NEAR(when, kGreatestUt, 60);

  // The saved picture: the path's footprints cover the published point.
  int w, h;
  std::vector<platform::Rgb> px;
  ASSERT_TRUE(platform::ReadPicture(s.Folder() + "/PATHMAP.BMP", w, h, px));
  const PathConfig cfg = ReadPathConfig(std::string(SUITE_HOME) + "/CFG/QUILMAR4.CFG");
  std::vector<PathPoint> drawn;
  for (const auto& [lat, lon] : points) {
    PathPoint p;
    p.Longitude = 180 + lon;
    p.Colatitude = 90 - lat;
    drawn.push_back(p);
  }
  const PathMapLayout m =
      LayOutPathMap(drawn, cfg, BigMapPresent(std::string(SUITE_HOME) + "/IMG/WMAPBIG.RLE"));
  int32_t x, y;
  PathMapPixel(m, w, h, 180 + kGreatestLon, 90 - kGreatestLat, x, y);
  ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h);
  // A total eclipse's footprints are black, outlined in red; 4 degrees
  // (400 km) off the line the map shows through.
  const platform::Rgb on = px[static_cast<size_t>(y) * w + x];
  EXPECT_TRUE(on == 0 || on == 255) << x << "," << y << ": " << on;
  PathMapPixel(m, w, h, 180 + kGreatestLon + 4, 90 - kGreatestLat + 4, x, y);
  const platform::Rgb off = px[static_cast<size_t>(y) * w + x];
  EXPECT_TRUE(off != 0 && off != 255) << x << "," << y << ": " << off;
  e2e::QuitFromRunScreen(s);
}

// The JSON value of element `name` of an SBDB record.
std::string SbdbElement(const std::string& record, const std::string& name) {
  const size_t at = record.find("\"name\":\"" + name + "\"");
  if (at == std::string::npos) return "";
  const size_t v = record.rfind("\"value\":\"", at);
  if (v == std::string::npos) return "";
  const size_t start = v + 9;
  return record.substr(start, record.find('"', start) - start);
}

TEST(SearchRun, EarthApproachOfApophisIn2029FromABodySetFile) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  // Orbit solution 199 of the JPL small-body database, as the test data of
  // Debian's python3-astroquery holds it.
  const std::string sbdb = "/usr/lib/python3/dist-packages/astroquery/jplsbdb/tests/data/apophis.dat";
  std::ifstream in(sbdb);
  if (!in) GTEST_SKIP() << "the SBDB record of python3-astroquery is not installed";
  const std::string record((std::istreambuf_iterator<char>(in)), {});
  const std::string epoch = record.substr(record.find("\"epoch\":\"") + 9, 9);
  ASSERT_EQ(epoch, "2454733.5");
  // The transverse non-gravitational acceleration A2 (au/d^2) of the fit.
  const size_t a2At = record.find("\"name\":\"A2\"");
  ASSERT_NE(a2At, std::string::npos);
  const size_t a2v = record.rfind("\"value\":\"", a2At) + 9;
  const std::string a2 = record.substr(a2v, record.find('"', a2v) - a2v);

  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  // An element set: e i w / Node a M q T, the 325 m body, its A2.
  std::ofstream(s.Folder() + "/APOPHIS.QVX")
      << "-" << epoch << "\n0 1.625e-7 19.7 0 Apophis\n"
      << SbdbElement(record, "e") << " " << SbdbElement(record, "i") << " "
      << SbdbElement(record, "w") << "\n"
      << SbdbElement(record, "om") << " " << SbdbElement(record, "a") << " "
      << SbdbElement(record, "ma") << " " << SbdbElement(record, "q") << " "
      << SbdbElement(record, "tp") << "\n0 " << a2 << " 0 0.111262\n";
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  // The Yarkovsky force on (integration options of the start menu).
  s.Type("X");
  ASSERT_TRUE(s.WaitFor("NonGrav.Perturb"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitFor("NonGrav.Perturb: Yarkov."));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  // The DE405 set with Ceres, Pallas and Vesta (chosen by a first run of
  // it), then the body-set file with a one-day step: the run starts at the
  // file's epoch.
  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2008.0924", "Spacebar for Next Step"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Type("M");
  ASSERT_TRUE(s.WaitFor("APOPHIS.QVX"));
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("1");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  ASSERT_TRUE(s.WaitFor("2008/09/24"));
  // Adaptive steps for the encounter, then Y: spatial, Apophis against all,
  // within a million km, up to 2029 May 1.
  s.Type("V");
  ASSERT_TRUE(s.WaitFor(" V   Adap.Stepsize  On"));
  ASSERT_TRUE(SearchUpTo(s, "S", "APO", "1000", "2029.0501"));
  const std::string line = LineWith(s.ReadFile("MINDIST.DAT"), "Apophis   EARTH");
  ASSERT_FALSE(line.empty()) << s.ReadFile("MINDIST.DAT");
  const auto f = Fields(line);
  ASSERT_GE(f.size(), 6u);
  EXPECT_EQ(f[2], "2029/04/13");
  // Against the record's own prediction: 2029-04-13 21:46 TDB (JD
  // 2462240.407032), 0.000252173 au from the Earth's centre.
  const double jd = 2451545 + std::stod(f[4]), gm = std::stod(f[5]);
  const double au = 149.5978707;
  std::printf("Apophis-Earth: %s %s TT, %.6f Gm (%.7f au); %+.1f s and %+.0f km from the "
              "published approach\n",
              f[2].c_str(), f[3].c_str(), gm, gm / au, (jd - 2462240.407032288) * 86400,
              (gm - 0.000252172816142565 * au) * 1e6);
  EXPECT_NEAR((jd - 2462240.407032288) * 86400, 0, 60);
  // The record's own 3-sigma range is 0.0002475 to 0.0002568 au.
  EXPECT_NEAR(gm / au, 0.000252172816142565, 0.000005);
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  e2e::QuitFromRunScreen(s);
}

#ifdef SUITE_HAVE_DE405
// Geocentric direction of `body` from the DE405 table at TT t (Julian
// Date), the body taken at its light-time retarded instant (unit vector,
// ICRF axes); the Earth at t.
std::array<double, 3> Seen(const De405Table& table, De405Table::Body body, double jd) {
  long double e[3], ev[3], p[3], pv[3];
  table.State(De405Table::Earth, jd, e, ev);
  const long double c = 299792.458L * 86400;  // km a day
  long double lt = 0;
  std::array<double, 3> d{};
  for (int it = 0; it < 4; ++it) {
    table.State(body, jd - lt, p, pv);
    long double r2 = 0;
    for (int i = 0; i < 3; ++i) {
      // The Moon is held relative to the Earth: at the retarded instant.
      long double er[3], erv[3];
      table.State(De405Table::Earth, jd - lt, er, erv);
      const long double abs = body == De405Table::Moon ? p[i] + er[i] : p[i];
      d[i] = static_cast<double>(abs - e[i]);
      r2 += static_cast<long double>(d[i]) * d[i];
    }
    lt = std::sqrt(r2) / c;
  }
  const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  return {d[0] / n, d[1] / n, d[2] / n};
}

// The time (Julian Date) in [a, b] where f is smallest (golden section).
template <class F>
double Minimum(F f, double a, double b) {
  const double g = (std::sqrt(5.0) - 1) / 2;
  double c = b - g * (b - a), d = a + g * (b - a);
  while (b - a > 1e-8) {
    if (f(c) < f(d)) b = d; else a = c;
    c = b - g * (b - a);
    d = a + g * (b - a);
  }
  return (a + b) / 2;
}

TEST(SearchRun, ConjunctionAndExtremumOfTheDe405SetMatchTheDe405Table) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  De405Table table;
  if (!table.Open()) GTEST_SKIP() << table.Error();
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2020.1201", "Spacebar for Next Step"));
  // Positions on the J2000 axes, without aberration: precession, then
  // aberration off.
  s.Type("P");
  ASSERT_TRUE(s.WaitFor(" P   Precession     Off"));
  s.Type("A");
  ASSERT_TRUE(s.WaitFor(" A   Aberration     Off"));

  // The great conjunction: Y, angular, Jupiter against Saturn, 1 degree.
  ASSERT_TRUE(SearchUpTo(s, "A", "5/6", "1", "2021.0101"));
  const std::string conj = LineWith(s.ReadFile("MINDIST.DAT"), "JUPITER   SATURN");
  ASSERT_FALSE(conj.empty()) << s.ReadFile("MINDIST.DAT");
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  {
    const auto f = Fields(conj);
    const double t = 2451545 + std::stod(f[4]), sep = std::stod(f[5]);
    auto separation = [&](double jd) {
      const auto a = Seen(table, De405Table::Jupiter, jd), b = Seen(table, De405Table::Saturn, jd);
      const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
                   cz = a[0] * b[1] - a[1] * b[0];
      return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz),
                        a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) * kDeg;
    };
    const double truth = Minimum(separation, t - 1, t + 1);
    std::printf("Jupiter-Saturn: %s %s TT, %.5f deg; DE405 table: %+.2f s, %.7f deg\n",
                f[2].c_str(), f[3].c_str(), sep, (truth - t) * 86400, separation(truth));
    EXPECT_EQ(f[2], "2020/12/21");
    EXPECT_NEAR((t - truth) * 86400, 0, 1.0);           // printed to the second
    EXPECT_NEAR(sep, separation(truth), 1.5e-5);        // printed to 1e-5 degree
  }

  // The Moon's extreme declinations: I, minima and maxima, body 10, up to
  // 2021 January 15 (earlier results are there: the warning is accepted).
  s.Type("I");
  ASSERT_TRUE(s.WaitFor(" M = MinMax"));
  s.Type("M");
  ASSERT_TRUE(s.WaitFor("   -1=All"));
  s.Type("10");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Existing datafiles will be overwritten"));
  s.Type("y");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2021.0201");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output", 120));
  const auto records = LinesOf(s.ReadFile("MAXMILAT.DAT"));
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  int checked = 0;
  for (const std::string& l : records) {
    const auto f = Fields(l);
    if (f.size() < 8 || f[0] != "10") continue;
    const double t = 2451545 + std::stod(f[1]), dec = std::stod(f[5]);
    const double sign = f[4] == "Max" ? -1 : 1;
    auto declination = [&](double jd) {
      const auto u = Seen(table, De405Table::Moon, jd);
      return sign * std::asin(u[2]) * kDeg;
    };
    const double truth = Minimum(declination, t - 0.5, t + 0.5);
    std::printf("Moon %s %s %s TT, %.5f deg; DE405 table: %+.0f s, %.6f deg\n", f[4].c_str(),
                f[2].c_str(), f[3].c_str(), dec, (truth - t) * 86400, sign * declination(truth));
    // The declination at its extreme is printed to 1e-5 degree; the time of
    // so flat an extreme is set only to some tens of seconds.
    EXPECT_NEAR(dec, sign * declination(truth), 1.5e-5) << l;
    EXPECT_NEAR((t - truth) * 86400, 0, 60) << l;
    ++checked;
  }
  EXPECT_GE(checked, 2);
  e2e::QuitFromRunScreen(s);
}
#endif

}  // namespace
