// Runs from the asteroid and comet libraries in a real terminal: the bodies
// are picked as a user types them, the run starts at the library's epoch
// (or the comet's), the end-of-run files hold them, and the positions shown
// agree with swetest (Debian): Ceres from the Swiss Ephemeris' own asteroid
// file, Halley from the Minor Planet Center's orbit of 2026.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

using e2e::TerminalSession;

constexpr const char* kEphemerisDir = "/usr/share/libswe/ephe";

bool HaveSwetest() { return std::system("swetest -h >/dev/null 2>&1") == 0; }

// Right ascension (hours) and declination (degrees) of a body's row of the
// sky listing ("Ceres      13  6 43.3801  + 0  9 32.032 ...").
bool RowPosition(const std::string& screen, const std::string& name, double& ra, double& dec) {
  std::istringstream rows(screen);
  for (std::string row; std::getline(rows, row);) {
    if (row.compare(0, name.size() + 1, name + " ") != 0) continue;
    std::istringstream in(row.substr(11));
    double h, m, s;
    if (!(in >> h >> m >> s)) return false;
    ra = h + m / 60 + s / 3600;
    const size_t sign = row.find_first_of("+-", 11);
    if (sign == std::string::npos) return false;
    std::istringstream d(row.substr(sign + 1));
    double deg, min, sec;
    if (!(d >> deg >> min >> sec)) return false;
    dec = (row[sign] == '-' ? -1 : 1) * (deg + min / 60 + sec / 3600);
    return true;
  }
  return false;
}

// Apparent right ascension (hours) and declination (degrees) from swetest
// at 0h TT of a date; body is swetest's planet option.
bool SwetestPosition(const std::string& date, const std::string& body, const std::string& ephemerisDir,
                     double& ra, double& dec) {
  const std::string cmd = "swetest -b" + date + " -t0 " + body + " -fad -head -edir" + ephemerisDir + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char line[256] = "";
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  if (!got || std::sscanf(line, "%lf %lf", &ra, &dec) != 2) return false;
  ra /= 15;  // swetest gives the right ascension in degrees
  return true;
}

// Angular distance in arcseconds.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double d2r = M_PI / 180;
  const double a = (ra1 - ra2) * 15 * d2r;
  const double c = std::sin(dec1 * d2r) * std::sin(dec2 * d2r) +
                   std::cos(dec1 * d2r) * std::cos(dec2 * d2r) * std::cos(a);
  const double s = std::hypot(std::cos(dec2 * d2r) * std::sin(a),
                              std::cos(dec1 * d2r) * std::sin(dec2 * d2r) -
                                  std::sin(dec1 * d2r) * std::cos(dec2 * d2r) * std::cos(a));
  return std::atan2(s, c) / d2r * 3600;
}

// Spacebar: the run goes on to the epoch shown as date; the position of the
// body's row there.
::testing::AssertionResult NextEpochPosition(TerminalSession& s, const std::string& date,
                                             const std::string& name, double& ra, double& dec) {
  s.Type(" ");
  if (!s.WaitFor(date, 120) || !s.WaitFor("Spacebar for Next Step", 60))
    return ::testing::AssertionFailure() << "no table of " << date;
  if (!RowPosition(s.Screen(), name, ra, dec))
    return ::testing::AssertionFailure() << "no row of " << name << "\n" << s.Screen();
  return ::testing::AssertionSuccess();
}

class LibraryRunE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
    if (!std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/ASTEREL2.BIN"))
      GTEST_SKIP() << "the libraries are not built";
  }
};

TEST_F(LibraryRunE2e, CeresAndErosFromTheLibraryAYearOn) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("Enter Asteroid Name, Number, Range or .LST FileName (0 to end): "));
  s.Type("1");
  s.Press("Enter");
  s.Type("Eros");
  s.Press("Enter");
  s.Type("Nowhere");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Asteroid Nowhere not in Library"));
  s.Type("0");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("365");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  EXPECT_NE(s.Screen().find("2022/08/09"), std::string::npos) << s.Screen();  // the library's epoch
  const std::string final = s.ReadFile("FINAL.QVX");
  EXPECT_NE(final.find("Ceres"), std::string::npos) << final;
  EXPECT_NE(final.find("Eros"), std::string::npos) << final;

  double ra = 0, dec = 0;
  ASSERT_TRUE(NextEpochPosition(s, "2023/08/09", "Ceres", ra, dec));
  EXPECT_NE(s.Screen().find("\nEros "), std::string::npos) << s.Screen();
  if (!HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  double sra = 0, sdec = 0;
  ASSERT_TRUE(SwetestPosition("9.8.2023", "-pF", kEphemerisDir, sra, sdec));
  EXPECT_LT(Separation(ra, dec, sra, sdec), 1.0) << ra << " " << dec << " / " << sra << " " << sdec;
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit());
}

TEST_F(LibraryRunE2e, HalleyFromTheCometLibraryMeetsTheMpcOrbitOf2026) {
  // The MPC's elements of 1P at their epoch, 2026 November 3.0 TT.
  std::ifstream sample(std::string(SUITE_SHARED_DATA) + "/mpc-elements-sample.txt");
  std::string halley;
  for (std::string l; std::getline(sample, l);)
    if (l.rfind("0001P", 0) == 0) halley = l;
  if (halley.empty()) GTEST_SKIP() << "no MPC sample in " << SUITE_SHARED_DATA;

  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("@");
  ASSERT_TRUE(s.WaitFor(" Comet ? "));
  EXPECT_NE(s.Screen().find("1P        Halley"), std::string::npos) << s.Screen();
  s.Type("halley");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  // From the comet's epoch (1994 February 17) to 2026 November 3.
  s.Type("11947");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  EXPECT_NE(s.Screen().find("1994/02/17"), std::string::npos) << s.Screen();
  double ra = 0, dec = 0;
  ASSERT_TRUE(NextEpochPosition(s, "2026/11/03", "1P", ra, dec));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit());
  if (!HaveSwetest()) GTEST_SKIP() << "swetest is not installed";

  // swetest's body of given elements: the MPC orbit at its own epoch, so no
  // propagation enters its side.
  const double q = std::stod(halley.substr(30, 9)), e = std::stod(halley.substr(41, 8));
  const double w = std::stod(halley.substr(51, 8)), node = std::stod(halley.substr(61, 8));
  const double incl = std::stod(halley.substr(71, 8));
  // Perihelion: year, month and day with its fraction in columns 15-29.
  int y = std::stoi(halley.substr(14, 4)), mo = std::stoi(halley.substr(19, 2));
  const double day = std::stod(halley.substr(22, 7));
  if (mo <= 2) y -= 1, mo += 12;
  const double tp = std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (mo + 1)) + day + 2 - y / 100 +
                    y / 400 - 1524.5;
  const double epoch = 2461347.5;
  const double a = q / (1 - e);
  const double n = 0.01720209895 / std::pow(a, 1.5) * 180 / M_PI;
  const double M = std::fmod(n * (epoch - tp) + 3600, 360.0);
  const std::string dir = s.Folder() + "/ephe";
  std::filesystem::create_directories(dir);
  for (const auto& f : std::filesystem::directory_iterator(kEphemerisDir))
    if (f.path().filename() != "seorbel.txt") std::filesystem::create_symlink(f.path(), dir + "/" + f.path().filename().string());
  char elements[256];
  std::snprintf(elements, sizeof elements, "%.1f, J2000, %.10f, %.12f, %.12f, %.4f, %.4f, %.4f, Halley\n", epoch,
                M, a, e, w, node, incl);
  std::ofstream(dir + "/seorbel.txt") << elements;
  double sra = 0, sdec = 0;
  ASSERT_TRUE(SwetestPosition("3.11.2026", "-pz -xz1", dir, sra, sdec));
  // Two orbit solutions 33 years apart (JPL's of 1994 without the comet's
  // non-gravitational forces, the MPC's of 2026): a few arcseconds.
  EXPECT_LT(Separation(ra, dec, sra, sdec), 5.0) << ra << " " << dec << " / " << sra << " " << sdec;
}

TEST_F(LibraryRunE2e, BodiesAddedDuringTheRunJoinItAtItsEpoch) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("(0 to end): "));
  for (const char* entry : {"1", "433", "0"}) {
    s.Type(entry);
    s.Press("Enter");
  }
  ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
  s.Type("365");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));

  // Key @: 1P/Halley, read at its own epoch (1994), then the run jumps back.
  s.Type("@");
  ASSERT_TRUE(s.WaitFor(" Comet ? ", 10));
  s.Type("1P");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  std::string screen = s.Screen();
  EXPECT_NE(screen.find("2022/08/09"), std::string::npos) << screen;  // back at the run's epoch
  EXPECT_NE(screen.find("\n1P "), std::string::npos) << screen;

  // Key *: (4) Vesta, at the library's epoch.
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("(0 to end): "));
  s.Type("4");
  s.Press("Enter");
  s.Type("0");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Vesta", 120));
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  screen = s.Screen();
  EXPECT_NE(screen.find("2022/08/09"), std::string::npos) << screen;
  for (const char* name : {"Ceres", "Eros", "1P", "Vesta"})
    EXPECT_NE(screen.find(std::string("\n") + name + " "), std::string::npos) << name << "\n" << screen;

  // A year on, Ceres agrees with swetest.
  double ra = 0, dec = 0;
  ASSERT_TRUE(NextEpochPosition(s, "2023/08/09", "Ceres", ra, dec));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  const std::string final = s.ReadFile("FINAL.QVX");
  for (const char* name : {"Ceres", "Eros", "1P", "Vesta"})
    EXPECT_NE(final.find(name), std::string::npos) << name << "\n" << final;
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit());
  if (!HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  double sra = 0, sdec = 0;
  ASSERT_TRUE(SwetestPosition("9.8.2023", "-pF", kEphemerisDir, sra, sdec));
  EXPECT_LT(Separation(ra, dec, sra, sdec), 1.0) << ra << " " << dec << " / " << sra << " " << sdec;
}

// The rows of the planets in the listing (name and coordinates).
std::vector<std::string> PlanetRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);)
    for (const char* name : {"MERCURY ", "VENUS ", "EARTH ", "MARS ", "JUPITER ", "SATURN ",
                             "URANUS ", "NEPTUNE ", "PLUTO ", "MOON "})
      if (row.rfind(name, 0) == 0) rows.push_back(row.substr(0, 75));
  return rows;
}

// Apophis added during a run of the DE405 set (key *): the planets move as
// in the same run without it (all nine decimals of an AU of the listing);
// the / list shows its row whole; a name at the search's body question is
// the body it names (one no body has is refused with where the numbers
// are); with the adaptive step the search finds the approach of 2029 April
// 13 at 21:46 TT and 38,550 km; in steps of 3 days the passage is told
// when the integration gets there, and the approach it lists is said in
// words not to be resolved, with what resolves it.
TEST_F(LibraryRunE2e, ApophisAddedDuringTheRunLeavesThePlanetsAndIsSearched) {
  TerminalSession s({e2e::Arven130Program()}, e2e::Arven130Options());
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(e2e::ReachStartMenu(s));
  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2022.0809", "Spacebar for Next Step"));
  if (s.Screen().find("DE406M") == std::string::npos) GTEST_SKIP() << "no DE405 set built";
  s.Type("O");
  s.Type("H");
  ASSERT_TRUE(s.WaitFor("Heliocentric Orthogonal"));
  auto jumpTo = [&](const std::string& date, const std::string& shown) {
    s.Type("J");
    EXPECT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
    s.Type(date);
    s.Press("Enter");
    EXPECT_TRUE(s.WaitFor(shown, 60) && s.WaitFor("Spacebar for Next Step", 30)) << s.Screen();
    EXPECT_TRUE(e2e::WaitForSettledScreen(s));
  };
  jumpTo("2029,4,13", "2029/04/13");
  const std::vector<std::string> alone = PlanetRows(s.Screen());
  ASSERT_EQ(alone.size(), 10u) << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));

  ASSERT_TRUE(e2e::StartModelRun(s, "7", "2022.0809", "Spacebar for Next Step"));
  s.Type("*");
  ASSERT_TRUE(s.WaitFor("(0 to end): "));
  s.Type("99942");
  s.Press("Enter");
  s.Type("0");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Apophis ", 60) && s.WaitFor("Spacebar for Next Step", 30));
  s.Type("/");
  ASSERT_TRUE(s.WaitFor("Key   Planet   Status"));
  const size_t at = s.Screen().find(" E    Apophis   Show");
  ASSERT_NE(at, std::string::npos) << s.Screen();
  EXPECT_EQ(s.Screen().substr(at, 24), " E    Apophis   Show    ") << s.Screen();
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  jumpTo("2029,4,13", "2029/04/13");
  EXPECT_EQ(PlanetRows(s.Screen()), alone);

  // The adaptive step through the encounter.
  s.Type("V");
  ASSERT_TRUE(s.WaitFor(" V   Adap.Stepsize  On"));
  s.Type("Y");
  ASSERT_TRUE(s.WaitFor(" C = Custom Coord."));
  s.Type("S");
  ASSERT_TRUE(s.WaitFor("-1=All,#-#=Range"));
  s.Type("Apofis/3");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("No body is named")) << s.Screen();
  EXPECT_TRUE(s.WaitFor("list of key /"));
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("-1=All,#-#=Range"));
  s.Type("Apophis/3");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("(0=Cancel)"));
  s.Type("50000");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Input Final Date"));
  s.Type("2029.0501");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output", 120));
  std::string record;
  std::istringstream mindist(s.ReadFile("MINDIST.DAT"));
  for (std::string l; std::getline(mindist, l);)
    if (l.find("Apophis   EARTH") != std::string::npos) record = l;
  int hh = 0, mm = 0, ss = 0;
  double jd2000 = 0, gm = 0;
  ASSERT_EQ(std::sscanf(record.c_str(), " 99942 -3 2029/04/13 %d:%d:%d %lf %lf", &hh, &mm, &ss,
                        &jd2000, &gm),
            5)
      << record;
  EXPECT_NEAR(hh * 60 + mm + ss / 60.0, 21 * 60 + 46, 1) << record;
  EXPECT_NEAR(gm, 0.038550, 0.001) << record;
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));

  // Back before the encounter (still adaptive), and the search in steps of
  // 3 days: its approach is told not to be resolved.
  jumpTo("2029,4,13", "2029/04/13");
  s.Type("V");
  ASSERT_TRUE(s.WaitFor(" V   Adap.Stepsize  Off"));
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step"));
  std::filesystem::remove(s.Folder() + "/MINDIST.DAT");  // no warning of earlier results
  // The search's integration tells the passage when it gets there.
  ASSERT_TRUE(e2e::SearchUpTo(s, "S", "14/3", "50000", "2029.0501", "Close encounter not resolved"));
  EXPECT_TRUE(s.WaitFor("each further X halves it).")) << s.Screen();
  EXPECT_NE(s.Screen().find("(99942) Apophis passed EARTH on 2029/04/13 near 21:4"), std::string::npos)
      << s.Screen();
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output", 60)) << s.Screen();
  EXPECT_NE(s.Screen().find("* Not resolved: 1 minimum marked *"), std::string::npos) << s.Screen();
  EXPECT_NE(s.Screen().find("adaptive step (key V"), std::string::npos) << s.Screen();
  const std::string warning = s.ReadFile("WARNING.DAT");
  EXPECT_NE(warning.find("9994*"), std::string::npos) << warning;
  EXPECT_NE(warning.find("Not resolved"), std::string::npos) << warning;
  s.Type("x");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 30));
  e2e::QuitFromRunScreen(s);
}

}  // namespace
