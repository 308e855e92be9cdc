// Files a run cannot write, in a real terminal: under a file-size limit and
// then in a folder that cannot be written, key F (file output) and key Y (a
// search) each say which file could not be written and why, no file is left
// cut in a line, and the events found stay on the results page. In the same
// run, a key typed ahead of Esc during a jump does not swallow the stop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace {

namespace fs = std::filesystem;
using e2e::TerminalSession;

// Notices of files that cannot be written come up at set-ups of the run
// too (the end-of-run files, the energy log): each is answered until the
// screen shows `text`.
::testing::AssertionResult AnswerNoticesUntil(TerminalSession& s, const std::string& text,
                                              double seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
  while (std::chrono::steady_clock::now() < end) {
    const std::string screen = s.Screen();
    if (screen.find(text) != std::string::npos) return ::testing::AssertionSuccess();
    if (screen.find("cannot be written") != std::string::npos) s.Press("Space");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return ::testing::AssertionFailure() << "no \"" << text << "\"\n" << s.Screen();
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Every file of the folder that holds anything ends with a whole line.
void ExpectWholeLines(const TerminalSession& s) {
  for (const std::string& name : s.Files()) {
    const std::string text = s.ReadFile(name);
    if (!text.empty()) {
      EXPECT_EQ(text.back(), '\n') << name << " is cut in a line";
    }
  }
}

// F on the run screen: every body, 1000 records, dates; true once the
// notice of the file that stopped it is up.
::testing::AssertionResult StartFileOutput(TerminalSession& s) {
  s.Type("F");
  if (!s.WaitFor("O.K.?  (Y, N, M or S) ")) return ::testing::AssertionFailure() << "no set-up";
  s.Type("y");
  if (!s.WaitFor("Enter number of records [default = 100] ")) return ::testing::AssertionFailure();
  s.Type("1000");
  s.Press("Enter");
  if (!s.WaitFor("Do you want Time to be recorded as:")) return ::testing::AssertionFailure();
  s.Type("d");
  if (!s.WaitFor("File output stopped", 60)) return ::testing::AssertionFailure() << "nothing told";
  return ::testing::AssertionSuccess();
}

TEST(UnwrittenFilesE2e, FileOutputAndSearchSayWhichFileAndWhyAndKeepTheirRecordsWhole) {
  if (!TerminalSession::Available()) GTEST_SKIP() << "tmux is not installed";
  if (!e2e::Arven130Built()) GTEST_SKIP() << "arven130 not built";
  // A folder the program cannot write must bind it: run as root, it runs
  // as the user nobody.
  const bool root = ::geteuid() == 0;
  const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
  if (root) {
    std::vector<std::string> probe = asNobody;
    probe.insert(probe.end(), {"test", "-r", std::string(SUITE_HOME) + "/BIN/PRECDATN.BIN"});
    int status = -1;
    e2e::RunCapture(probe, &status);
    if (status != 0) GTEST_SKIP() << "setpriv cannot run the program as nobody from " << SUITE_HOME;
  }
  const fs::path folder =
      fs::temp_directory_path() / ("unwritten_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  if (root && ::chown(folder.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "no chown";

  e2e::SessionOptions options = e2e::Arven130Options();
  options.folder = folder.string();
  // Files of at most 4 blocks (2048 bytes): the program itself takes a
  // write beyond as failed, and is not ended by the limit's signal.
  std::string command = "ulimit -f 4; exec ";
  if (root)
    for (const std::string& a : asNobody) command += a + " ";
  command += "\"$0\"";
  {
    TerminalSession s({"/bin/sh", "-c", command, e2e::Arven130Program()}, options);
    ASSERT_TRUE(s.Started());
    ASSERT_TRUE(e2e::ReachStartMenu(s));
    // The run screen comes after the notices of the end-of-run files, which
    // do not fit: the road ends at the first of them.
    ASSERT_TRUE(e2e::StartModelRun(s, "3", "2023.1001/L", "cannot be written"));
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));

    // The file-size limit: the log, the largest file, is the first that
    // cannot take an epoch's records.
    ASSERT_TRUE(StartFileOutput(s));
    EXPECT_NE(s.Screen().find("OUTPUT.LOG cannot be written (File too large)"), std::string::npos)
        << s.Screen();
    s.Press("Space");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));
    ExpectWholeLines(s);
    const auto mars = LinesOf(s.ReadFile("MARS.OUT"));
    ASSERT_GE(mars.size(), 4u) << s.ReadFile("MARS.OUT");
    for (size_t k = 4; k < mars.size(); ++k) EXPECT_EQ(mars[k].size(), mars[3].size()) << k;

    // The path of the first eclipse does not fit: told, and no later path
    // is begun; the event files and the results page hold both eclipses.
    ASSERT_TRUE(e2e::SearchUpTo(s, "E", "", "1", "2024.0415", "Event files not written"));
    EXPECT_NE(s.Screen().find("SuMo00091.OCC cannot be written (File too large)"), std::string::npos)
        << s.Screen();
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output"));
    EXPECT_NE(s.Screen().find("2023/10/14 18:0"), std::string::npos) << s.Screen();
    EXPECT_NE(s.Screen().find("2024/04/08 18:18:"), std::string::npos) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(s.WaitFor("Display Paths (Y or N) ?"));  // the part of the path written
    s.Type("n");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));
    EXPECT_EQ(LinesOf(s.ReadFile("MINDIST.DAT")).size(), 4u) << s.ReadFile("MINDIST.DAT");
    EXPECT_FALSE(s.FileExists("SuMo00092.OCC"));
    ExpectWholeLines(s);

    // The folder that cannot be written: the first file is named, and the
    // search's events are listed though no event file exists.
    for (const std::string& name : s.Files()) fs::remove(folder / name);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    ASSERT_TRUE(StartFileOutput(s));
    EXPECT_NE(s.Screen().find("SUN.OUT cannot be written (Permission denied)"), std::string::npos)
        << s.Screen();
    s.Press("Space");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));
    ASSERT_TRUE(e2e::SearchUpTo(s, "E", "", "1", "2024.1005", "Event files not written"));
    // (The notice wraps its words at blanks.)
    for (const char* words : {"MINDIST.DAT, ", "cannot be written", "(Permission denied)"})
      EXPECT_NE(s.Screen().find(words), std::string::npos) << s.Screen();
    s.Press("Space");
    ASSERT_TRUE(s.WaitFor("Press a key to continue, Esc to terminate output"));
    EXPECT_NE(s.Screen().find("2024/10/02 18:"), std::string::npos) << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));
    EXPECT_TRUE(s.Files().empty());

    // A jump of centuries: Q typed while it runs, then Esc brings the stop
    // prompt, which stays for its answer; Esc stops the jump.
    s.Type("J");
    ASSERT_TRUE(s.WaitFor("(press ENTER to get to current date & time)"));
    s.Type("2390.0101");
    s.Press("Enter");
    ASSERT_TRUE(s.WaitFor("Jumping to Epoch", 30));
    s.Type("Q");
    s.Press("Escape");
    ASSERT_TRUE(s.WaitFor("Press Esc again if you want to stop", 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_NE(s.Screen().find("Press Esc again if you want to stop"), std::string::npos)
        << "the typed-ahead key answered the prompt\n" << s.Screen();
    s.Press("Escape");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Spacebar for Next Step"));
    EXPECT_EQ(s.Screen().find("TT:   2390/01/01"), std::string::npos) << "the jump went on";

    s.Press("Escape");
    ASSERT_TRUE(AnswerNoticesUntil(s, "Esc.   Quit"));
    s.Press("Escape");
    ASSERT_TRUE(s.WaitForExit(30));
  }
  fs::permissions(folder, fs::perms::owner_all);
  fs::remove_all(folder);
}

}  // namespace
