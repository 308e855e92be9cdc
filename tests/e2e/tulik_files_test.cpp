// The fit program's run menu and files in a real terminal, on a fit that
// converges in a few cycles: eight synthetic places of a main-belt body over
// 111 days (geocentric astrometric, the main program's engine with point
// masses), one of them cut out, fitted from the true start. The date prompt
// of G says why it refuses a date and Esc goes back to the menu; X, S, K, D
// and B say what they wrote or changed, and the files hold it; on a full
// disk (a file-size limit of 0) every file that cannot be written is named
// on the screen and keeps its old content, and no temporary is left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/fit_home.h"
#include "tests/e2e/terminal_session.h"
#include "tests/e2e/tulik_fit_road.h"

namespace {

using e2e::RunMenuCommand;
using e2e::Showing;
using e2e::TerminalSession;
using e2e::Within;

// Line 5 is cut out ("-").
const char* const kPositions =
    "0 Synthetic observations of TESTBODY\n"
    "0\n"
    "2 in the format hh.mmsssss dd.mmssss\n"
    "2451545.500000 1.47481100 -2.2713100 0.5\n"
    "-2451545.542500 1.47500200 -2.2657500 0.5\n"
    "2451582.500000 2.27100200 2.1633800 0.5\n"
    "2451582.542500 2.27133900 2.1655500 0.5\n"
    "2451619.500000 3.22343500 7.2427700 0.5\n"
    "2451619.542500 3.22385400 7.2447400 0.5\n"
    "2451656.500000 4.26567700 11.2748600 0.5\n"
    "2451656.542500 4.27014100 11.2801800 0.5\n"
    "0\n"
    "0 0\n";

// The body's true heliocentric state at the first place (Gm, km/s).
const char* const kStart =
    "2451545.5\n"
    " 0  0  0  0 TESTBODY\n"
    "2.197354879186283e+02 2.584041277737940e+02 4.556361965295750e+01\n"
    "-1.454718948954174e+01 1.423962399446250e+01 2.510829905367385e+00\n"
    " 0 0 0 1.5\n";

// A home whose working folder holds the places and the start, and whose
// options take the start from the file and the places as astrometric.
struct QuickFit {
  e2e::FitHome home;
  QuickFit() {
    std::ofstream(home.Work() + "/TEST.POS") << kPositions;
    std::ofstream(home.Work() + "/STARTING.DAT") << kStart;
    std::string config = Read(home.Config());
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\n-1            Auto Starting\n",
                                                                        "\n 0            Auto Starting\n"},
                                   {"\n 0            Astrometric\n", "\n-1            Astrometric\n"}}) {
      const size_t at = config.find(from);
      if (at != std::string::npos) config.replace(at, from.size(), to);
    }
    std::ofstream(home.Config()) << config;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Work(const std::string& name) const { return Read(home.Work() + "/" + name); }
};

std::string SkipReason() {
  if (!TerminalSession::Available()) return "tmux is not installed";
  if (!std::filesystem::exists(std::string(SUITE_HOME) + "/BIN/PL431SN.BIN"))
    return "no shipped planetary files in " + std::string(SUITE_HOME);
  return "";
}

// From the title screen to the options with TEST.POS chosen.
void ReachOptionsWithTestPositions(TerminalSession& s) {
  ASSERT_TRUE(s.Started());
  ASSERT_TRUE(s.WaitFor("Press any key to continue"));
  s.Press("Space");
  ASSERT_NO_FATAL_FAILURE(e2e::ChoosePositions(s, "TEST"));
}

// The first five lines of a text.
std::string FiveLines(const std::string& text) {
  size_t at = 0;
  for (int k = 0; k < 5 && at != std::string::npos; ++k) at = text.find('\n', at + (k > 0));
  return at == std::string::npos ? text : text.substr(0, at + 1);
}

// B or D of the run menu: the new file's name and one threshold for both
// coordinates; what the command says, then the options with the new file.
void CutOrRestore(TerminalSession& s, const std::string& key, const std::string& name,
                  const std::string& threshold, const std::string& said) {
  ASSERT_TRUE(RunMenuCommand(s, key, Showing(s, "New .POS Filename ?")));
  for (const std::string& answer : {name, threshold, threshold}) {
    s.Type(answer);
    s.Press("Enter");
  }
  ASSERT_TRUE(s.WaitFor(said)) << s.Screen();
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Positions Filename    " + name + ".POS"));
}

TEST(TulikFiles, TheDatePromptOfGSaysWhyAndEscGoesBack) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  QuickFit fit;
  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(fit.home.Work()));
  ASSERT_NO_FATAL_FAILURE(ReachOptionsWithTestPositions(s));
  const e2e::FitFigures f = e2e::RunFit(s);
  EXPECT_EQ(f.used, 7);

  ASSERT_TRUE(RunMenuCommand(s, "G", Showing(s, "Input Date (YYYY.MMDD)")));
  const struct {
    const char* typed;
    const char* said;
  } refused[] = {
      {"abc", "\"abc\" is no date: type YYYY.MMDD, or J"},
      {"", "Type a date, or press Esc to go back."},
      {"2000.0231", "No such date: the month runs from 1 to"},
      {"J9999999", "The date lies more than 2000000 days"},
  };
  for (const auto& r : refused) {
    s.Type(r.typed);
    s.Press("Enter");
    EXPECT_TRUE(s.WaitFor(r.said)) << r.typed;
    EXPECT_NE(s.Screen().find("Input Date (YYYY.MMDD)"), std::string::npos);
  }
  // Esc: the menu of the fit again, without the prompt.
  s.Press("Escape");
  EXPECT_TRUE(Within(5, [&s] {
    const std::string screen = s.Screen();
    return screen.find("Input Date") == std::string::npos && screen.find("Q    Quit") != std::string::npos;
  })) << s.Screen();
  // A date taken: the report at the date.
  ASSERT_TRUE(RunMenuCommand(s, "G", Showing(s, "Input Date (YYYY.MMDD)")));
  s.Type("2000.0604");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Repeat GoTo", 30));
  EXPECT_NE(s.Screen().find("2000/ 6/ 4  JD=2451699.5000000"), std::string::npos) << s.Screen();
  ASSERT_TRUE(RunMenuCommand(s, "M", Showing(s, e2e::kFitOptionsShown)));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
}

TEST(TulikFiles, RunMenuCommandsSayWhatTheyWrote) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  QuickFit fit;
  TerminalSession s({std::string(SUITE_HOME) + "/tulik"}, e2e::FitSessionOptions(fit.home.Work()));
  ASSERT_NO_FATAL_FAILURE(ReachOptionsWithTestPositions(s));
  e2e::RunFit(s);
  const std::string start0 = fit.Work("START0.DAT");
  ASSERT_FALSE(start0.empty());

  ASSERT_TRUE(RunMenuCommand(s, "X", Showing(s, "TESTX.QVX written: the fitted start")));
  EXPECT_EQ(fit.Work("TESTX.QVX"), FiveLines(start0));
  ASSERT_TRUE(RunMenuCommand(s, "K", Showing(s, "No of Samples ?")));
  s.Type("3");
  s.Press("Enter");
  s.Type("0");
  s.Press("Enter");
  ASSERT_TRUE(s.WaitFor("Clones.QVX, DChi2.LOG written: the")) << s.Screen();
  EXPECT_TRUE(s.WaitFor("nominal orbit and 3 clones."));
  std::istringstream clones(fit.Work("Clones.QVX"));
  int lines = 0;
  for (std::string l; std::getline(clones, l);) ++lines;
  EXPECT_EQ(lines, 1 + 4 * 4);
  ASSERT_TRUE(RunMenuCommand(s, "S", Showing(s, "STARTING.DAT written: the next fit")));
  EXPECT_EQ(fit.Work("STARTING.DAT"), FiveLines(start0));

  // D brings the observation cut out back; the fit of the new file then
  // uses all eight. B with a threshold no residual stays under cuts all.
  ASSERT_NO_FATAL_FAILURE(
      CutOrRestore(s, "D", "BACK", "100", "BACK.POS written: 1 observation restored, 0 of 8 left out"));
  EXPECT_EQ(fit.Work("BACK.POS").find("\n-"), std::string::npos);
  const e2e::FitFigures all = e2e::RunFit(s);
  EXPECT_EQ(all.used, 8);
  ASSERT_NO_FATAL_FAILURE(
      CutOrRestore(s, "B", "CUT", "0.00001", "CUT.POS written: 8 observations cut, 8 of 8 left out"));
  std::istringstream cut(fit.Work("CUT.POS"));
  int marked = 0;
  for (std::string l; std::getline(cut, l);) marked += !l.empty() && l[0] == '-';
  EXPECT_EQ(marked, 8);
  s.Press("Escape");
  ASSERT_TRUE(s.WaitForExit());
}

// A disk with no room left: each file the fit cannot write is named on the
// screen (the option change, the body sets, the residuals, the covariances,
// the start files, the log and the export), once in a run however many
// cycles fail to write it, the old files stay as they were, and no
// temporary is left behind.
TEST(TulikFiles, AFullDiskIsToldFileByFileAndKeepsTheOldFiles) {
  if (const std::string why = SkipReason(); !why.empty()) GTEST_SKIP() << why;
  QuickFit fit;
  const char* const kOld[] = {"LAST0.QVF", "LAST0.QVX",  "START0.DAT",   "STARTEL0.DAT", "RESID.DAT",
                              "CALCD.DAT", "CovMat.DAT", "CovarExt.dat", "ORBIT.LOG",    "TESTX.QVX"};
  for (const char* name : kOld) std::ofstream(fit.home.Work() + "/" + name) << "old " << name << "\n";
  const std::string config = QuickFit::Read(fit.home.Config());
  TerminalSession s({"/bin/sh", "-c", "ulimit -f 0; exec \"$0\"", std::string(SUITE_HOME) + "/tulik"},
                    e2e::FitSessionOptions(fit.home.Work()));
  ASSERT_NO_FATAL_FAILURE(ReachOptionsWithTestPositions(s));
  s.Type("H");  // an option changed: Italian help pages
  ASSERT_TRUE(s.WaitFor(" H  Help  Ital"));
  s.Press("Enter");

  // Every notice is answered as it comes, until the report.
  std::string told;
  int boxes = 0;
  ASSERT_TRUE(Within(120, [&] {
    const std::string screen = s.Screen();
    if (screen.find("File not written") != std::string::npos) {
      told += screen;
      ++boxes;
      s.Press("Space");
      usleep(150000);
      return false;
    }
    return screen.find("Best Cycle:") != std::string::npos;
  })) << s.Screen();
  // The option change, the run's start, the files of its first two cycles
  // (the covariances come with the second) and its report's start files:
  // the later cycles fail again without a box.
  const int cycles = std::stoi(s.Screen().substr(s.Screen().find("Itr:") + 4, 4));
  EXPECT_GE(cycles, 4);
  EXPECT_EQ(boxes, 5) << told;
  ASSERT_TRUE(RunMenuCommand(s, "X", [&] {
    const std::string screen = s.Screen();
    if (screen.find("File not written") == std::string::npos) return false;
    told += screen;
    return true;
  }));
  s.Press("Space");
  ASSERT_TRUE(Within(5, [&s] { return s.Screen().find("File not written") == std::string::npos; }));
  for (const char* name : {"TULIK.CFG", "LIB0.QVF", "LAST0.QVF", "LAST0.QVX", "RESID.DAT", "CALCD.DAT",
                           "CovMat.DAT", "CovarExt.dat", "ORBIT.LOG", "START0.DAT", "STARTEL0.DAT",
                           "BESTPOS.QVX", "TESTX.QVX"})
    EXPECT_NE(told.find(name), std::string::npos) << name << " is not told";
  EXPECT_NE(told.find("cannot be written (File too large)"), std::string::npos) << told;
  // Q: the log of the last call, told in the run already, is not told
  // again before the program ends.
  s.Type("Q");
  ASSERT_TRUE(s.WaitForExit(5)) << s.Screen();

  for (const char* name : kOld) EXPECT_EQ(fit.Work(name), std::string("old ") + name + "\n") << name;
  EXPECT_EQ(QuickFit::Read(fit.home.Config()), config);
  for (const std::string& name : s.Files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  EXPECT_FALSE(s.FileExists("BESTPOS.QVX"));
}

}  // namespace
