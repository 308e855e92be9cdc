// The main program driven through a real terminal as a new user would: the
// title screen, the star prompt, the start menu, a date or a body-set file,
// the tabulation step, two advances with Spacebar, Esc back to the menu and
// Esc to quit. The end-of-run file "FINAL.QVF" is checked against the
// planetary theory the sets are made from (swetest, to its nine decimals).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/e2e/terminal_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TerminalSession;

const std::string kProgram = std::string(SUITE_HOME) + "/arven130";
constexpr double kAuGm = 149.5978707;
const char* kEphemerisDir = "/usr/share/libswe/ephe";
const char* kModes =
    "tmux display-message -p '#{mouse_standard_flag}#{mouse_sgr_flag}#{alternate_on}' > modes.txt";

// Model 3's bodies as the table names them; the Earth, the centre of the
// shipped configuration's geocentric output, has no row of its own.
const std::vector<std::string> kModel3Bodies = {"SUN",     "MERCURY", "VENUS", "EARTH",
                                                "MARS",    "JUPITER", "SATURN", "URANUS",
                                                "NEPTUNE", "PLUTO",   "MOON"};

bool Listed(const std::string& name) { return name != "EARTH"; }

class Arven130Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
    if (std::system(("test -x " + kProgram).c_str()) != 0) GTEST_SKIP() << "arven130 not built";
  }
  static SessionOptions Options() {
    SessionOptions o;
    o.columns = 110;
    o.rows = 40;
    // The adaptive step stays off (the shipped configuration), so nothing
    // depends on the processor's speed.
    o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"SUITE_NO_WINDOW", "1"}};
    o.after = std::string("stty -a > stty.txt; ") + kModes;
    return o;
  }

  // Title screen, star prompt, then the start menu.
  static void ToStartMenu(TerminalSession& s) {
    ASSERT_TRUE(s.WaitFor("Press a key to continue ... "));
    ASSERT_TRUE(s.WaitFor("High Precision Ephemerides by Numerical Integration"));
    s.Type("x");
    ASSERT_TRUE(s.WaitFor("Enter Max Magnitude of Stars ("));
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Select Option"));
    ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  }

  // From the title screen: key M of the start menu with the body-set file
  // `name` of the working folder, a one-day step, up to the first table.
  static void StartBodySetRun(TerminalSession& s, const std::string& name) {
    ToStartMenu(s);
    s.Type("m");
    ASSERT_TRUE(s.WaitFor(" Data File Name ? "));
    s.Type(name);
    s.Press("Enter");
    TypeTabStep(s, "1");
    ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  }

  static void TypeTabStep(TerminalSession& s, const std::string& step) {
    ASSERT_TRUE(s.WaitFor("Input Tab. Step (dd.hhmmss)"));
    s.Type(step);
    s.Press("Enter");
  }

  // Julian Date of the epoch on the screen (the header's "JD:" field).
  static double TableJD(const std::string& screen) {
    const size_t p = screen.find("JD:");
    return p == std::string::npos ? 0 : std::atof(screen.c_str() + p + 3);
  }

  static std::string JDText(double jd) {
    char b[32];
    std::snprintf(b, sizeof b, "%.7f", jd);
    return b;
  }

  // Rows of the body table on the screen, by body name: a name in capitals
  // followed by numbers.
  static std::map<std::string, std::string> TableRows(const std::string& screen) {
    std::map<std::string, std::string> rows;
    std::istringstream in(screen);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream w(line);
      std::string name;
      double a = 0, b = 0;
      if (!(w >> name >> a >> b)) continue;
      if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos) continue;
      rows[name] = line;
    }
    return rows;
  }

  // Space, then the table of the next epoch (one day later or earlier).
  static std::string Advance(TerminalSession& s, double& jd, double days) {
    s.Type(" ");
    jd += days;
    EXPECT_TRUE(s.WaitFor(JDText(jd), 60));
    EXPECT_TRUE(s.WaitFor("Spacebar for Next Step"));
    return s.Screen();
  }

  static void QuitFromRun(TerminalSession& s) {
    s.Press("Escape");
    ASSERT_TRUE(s.WaitFor("Select Option"));
    ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit(30));
    EXPECT_EQ(s.ExitStatus(), 0);
    EXPECT_EQ(s.ReadFile("stty.txt").find("-icanon"), std::string::npos);
    EXPECT_EQ(s.ReadFile("modes.txt"), "000\n");  // mouse reports off, normal screen
  }
};

// FINAL.QVF: epoch and, per body name, the heliocentric position (Gm).
struct FinalState {
  double jd = 0;
  std::map<std::string, std::array<double, 3>> pos;
};

FinalState ReadFinal(const std::string& text) {
  FinalState f;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  f.jd = std::atof(line.c_str());
  std::getline(in, line);  // step and the Sun
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream w(line);
    double a, b, c;
    std::string rest;
    if (!(w >> a >> b >> c)) break;
    std::getline(w, rest);
    const size_t p = rest.find_last_not_of(' ');
    const size_t q = rest.find_last_of(' ', p);
    const std::string name = rest.substr(q + 1, p - q);
    std::string xyz;
    std::getline(in, xyz);
    std::istringstream px(xyz);
    std::array<double, 3> r{};
    px >> r[0] >> r[1] >> r[2];
    f.pos[name] = r;
    std::getline(in, line);  // velocity
  }
  return f;
}

// Heliocentric position (AU, J2000 equator) of a planet letter from swetest.
bool SweTest(const std::string& planet, double jd, double xyz[3]) {
  std::ostringstream cmd;
  cmd.precision(10);
  cmd << std::fixed << "swetest -bj" << jd << " -p" << planet
      << " -hel -fx -true -j2000 -icrs -head -edir" << kEphemerisDir << " 2>/dev/null";
  FILE* p = popen(cmd.str().c_str(), "r");
  if (!p) return false;
  char line[512] = "";
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  pclose(p);
  return got && std::sscanf(line, "%lf %lf %lf", &xyz[0], &xyz[1], &xyz[2]) == 3;
}

// Earth and Mars of FINAL.QVF against swetest at the file's epoch; returns
// the largest difference in AU.
double CompareWithSwetest(const FinalState& f) {
  double worst = 0;
  for (const auto& [name, letter] : {std::pair<std::string, std::string>{"EARTH", "C"}, {"MARS", "4"}}) {
    double xyz[3];
    EXPECT_TRUE(SweTest(letter, f.jd, xyz)) << name;
    const auto it = f.pos.find(name);
    EXPECT_TRUE(it != f.pos.end()) << name;
    if (it == f.pos.end()) continue;
    for (int i = 0; i < 3; ++i) worst = std::max(worst, std::fabs(it->second[i] / kAuGm - xyz[i]));
  }
  return worst;
}

bool HaveSwetest() { return std::system("swetest -h >/dev/null 2>&1") == 0; }

TEST_F(Arven130Test, Model3OnARecordTwoDailyTablesAndTheFinalStates) {
  TerminalSession s({kProgram}, Options());
  ASSERT_TRUE(s.Started());
  ToStartMenu(s);
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
  s.Type("2021.0212/L");
  s.Press("Enter");
  TypeTabStep(s, "1");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  std::string screen = s.Screen();
  double jd = TableJD(screen);
  EXPECT_EQ(jd, 2459257.5);  // the record of 2021 February 12
  EXPECT_NE(screen.find("DE431S"), std::string::npos);  // the status header names the model

  const std::string first = Advance(s, jd, 1);
  const std::string second = Advance(s, jd, 1);
  for (const std::string* table : {&first, &second}) {
    const auto rows = TableRows(*table);
    for (const auto& name : kModel3Bodies)
      if (Listed(name)) {
        EXPECT_EQ(rows.count(name), 1u) << name << "\n" << *table;
      }
  }
  EXPECT_NE(TableRows(first)["MARS"], TableRows(second)["MARS"]);
  QuitFromRun(s);

  const FinalState f = ReadFinal(s.ReadFile("FINAL.QVF"));
  EXPECT_EQ(f.jd, 2459259.5);  // the last date shown
  EXPECT_EQ(f.pos.size(), kModel3Bodies.size() - 1);
  if (!HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  // Two days from a record of the set, whose states are fitted to the
  // ephemeris files over an arc and keep within the files' own ripple of a
  // few milliarcseconds (the Earth's 6 mas are 3e-8 AU); the first run gave
  // 1.2e-8 AU.
  EXPECT_LT(CompareWithSwetest(f), 3e-8);
}

TEST_F(Arven130Test, DateFarFromARecordIsReachedByAJumpOfMoreThanAYear) {
  TerminalSession s({kProgram}, Options());
  ToStartMenu(s);
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2019.1021");  // 480 days before the record of 2021 February 12
  s.Press("Enter");
  TypeTabStep(s, "1");
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 120));
  double jd = TableJD(s.Screen());
  EXPECT_EQ(jd, 2458777.5);
  Advance(s, jd, 1);
  QuitFromRun(s);
  const FinalState f = ReadFinal(s.ReadFile("FINAL.QVF"));
  // The file's epoch is the run's TDB, within 1.7 ms (2e-8 days) of the TT
  // typed.
  EXPECT_NEAR(f.jd, 2458778.5, 3e-8);  // 2e-8 and the file's last digit
  if (!HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  // 481 days of integration by the suite's model 3 (no asteroids; the
  // theory's Earth-Moon dynamics are richer): the first run gave Mars 2e-8
  // AU (3 km) and the Earth 5e-7 AU (80 km); recorded with a margin.
  EXPECT_LT(CompareWithSwetest(f), 1e-6);
}

TEST_F(Arven130Test, BodySetFileFromTheWorkingFolder) {
  TerminalSession s({kProgram}, Options());
  // Ceres as orbital elements (negative epoch: an element set).
  std::ofstream(s.Folder() + "/CERES.QVX")
      << "-2460000.5\n"
         " .000939  .00047  3.34  0  CERES\n"
         " .0785  10.587  73.42\n"
         " 80.255  2.7658  291.4  0  0\n"
         " 0  0  0  1\n";
  ASSERT_NO_FATAL_FAILURE(StartBodySetRun(s, "CERES.QVX"));
  double jd = TableJD(s.Screen());
  EXPECT_EQ(jd, 2460000.5);  // the set's epoch
  EXPECT_NE(s.Screen().find("CERES"), std::string::npos);
  const std::string next = Advance(s, jd, 1);
  const auto rows = TableRows(next);
  for (const auto& name : kModel3Bodies)
    if (Listed(name)) {
      EXPECT_EQ(rows.count(name), 1u) << name;
    }
  EXPECT_EQ(rows.count("CERES"), 1u) << next;
  QuitFromRun(s);
  const FinalState f = ReadFinal(s.ReadFile("FINAL.QVF"));
  EXPECT_EQ(f.jd, 2460001.5);
  EXPECT_EQ(f.pos.count("CERES"), 1u);
  EXPECT_TRUE(s.FileExists("FINAL.QVX"));
}

// A body set that holds one body twice, the first copy among the major
// bodies (end mark -1) and both without mass: after a step the copies are
// still one body, listed alike in numbers, not in "NaN" and the integer
// that a NaN turns into.
TEST_F(Arven130Test, BodySetWithOneBodyTwiceListsBothCopiesAlike) {
  TerminalSession s({kProgram}, Options());
  std::ofstream(s.Folder() + "/TWICE.QVX") << " 2460000.5\n"
                                              " 0  .00047  3.34  0  ROCKA\n"
                                              " 300  200  10\n"
                                              " -10  15  0.5\n"
                                              " 0 0 0 0\n"
                                              " 0  .00047  3.34  0  ROCKB\n"
                                              " 300  200  10\n"
                                              " -10  15  0.5\n"
                                              " 0 0 0 0\n"
                                              " -1\n";
  ASSERT_NO_FATAL_FAILURE(StartBodySetRun(s, "TWICE.QVX"));
  double jd = TableJD(s.Screen());
  for (int step = 0; step < 2; ++step) {
    const std::string screen = Advance(s, jd, 1);
    const auto rows = TableRows(screen);
    ASSERT_EQ(rows.count("ROCKA"), 1u) << screen;
    ASSERT_EQ(rows.count("ROCKB"), 1u) << screen;
    // The rows differ only in the name and in the option column beside them.
    EXPECT_EQ(rows.at("ROCKA").substr(5, 70), rows.at("ROCKB").substr(5, 70)) << screen;
    EXPECT_EQ(screen.find("NaN"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("2147483648"), std::string::npos) << screen;
  }
  QuitFromRun(s);
  const std::string final = s.ReadFile("FINAL.QVF");
  EXPECT_EQ(final.find("NaN"), std::string::npos) << final;
  EXPECT_EQ(final.find("nan"), std::string::npos) << final;
}

TEST_F(Arven130Test, DateOutsideTheYearsIsAskedAgainAndArrowsStepBothWays) {
  TerminalSession s({kProgram}, Options());
  ToStartMenu(s);
  s.Type("3");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("9999.0101");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("  Allowed Range is  "));
  ASSERT_TRUE(s.WaitFor("  Press a key to continue  "));
  s.Type(" ");
  ASSERT_TRUE(s.WaitFor("Input Date (YYYY,MM,DD or YYYY.MMDD)"));
  s.Type("2000.0101/L");
  s.Press("Enter");
  TypeTabStep(s, "");  // Enter: one day
  ASSERT_TRUE(s.WaitFor("Spacebar for Next Step", 60));
  // The direction keys step back and forward by the tabulation step.
  double jd = TableJD(s.Screen());
  s.Press("Left");
  ASSERT_TRUE(s.WaitFor(JDText(jd - 1)));
  s.Press("Left");
  ASSERT_TRUE(s.WaitFor(JDText(jd - 2)));
  s.Press("Right");
  ASSERT_TRUE(s.WaitFor(JDText(jd - 1)));
  QuitFromRun(s);
  EXPECT_EQ(ReadFinal(s.ReadFile("FINAL.QVF")).jd, jd - 1);
}

}  // namespace

namespace {

TEST_F(Arven130Test, RightClickOnAStartMenuLineShowsItsHelpPageInTheChosenLanguage) {
  TerminalSession s({kProgram}, Options());
  ToStartMenu(s);
  s.Click(40, 23, 2);  // "X.     Extra Options"
  ASSERT_TRUE(s.WaitFor("Help message"));
  ASSERT_TRUE(s.WaitFor("Extra Options."));
  EXPECT_NE(s.Screen().find("Opens the integration options"), std::string::npos);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Select Option"));
  // H switches the pages to Italian: the same line, then the language line
  // itself, whose page shows the console's accented letters.
  s.Type("h");
  ASSERT_TRUE(s.WaitFor("Italiano"));
  s.Click(40, 23, 2);
  ASSERT_TRUE(s.WaitFor("Opzioni aggiuntive.")) << s.Screen();
  EXPECT_NE(s.Screen().find("Apre le opzioni di integrazione"), std::string::npos);
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Select Option"));
  s.Click(40, 24, 2);  // "H.     HELP Language", right button: its page, no change
  ASSERT_TRUE(s.WaitFor("Lingua dell'aiuto.")) << s.Screen();
  EXPECT_NE(s.Screen().find("lingua in uso è indicata accanto alla riga"), std::string::npos)
      << s.Screen();
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Italiano"));
  s.Type("h");
  s.Type("h");
  ASSERT_TRUE(s.WaitFor(" English "));
  EXPECT_EQ(s.Screen().find("Help message"), std::string::npos);
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit(30));
  EXPECT_EQ(s.ExitStatus(), 0);
}

}  // namespace
