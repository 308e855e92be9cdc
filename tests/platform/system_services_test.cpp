/*
 * Checks the clock, time zone, program-starting, folder and environment services, and the console
 * metrics built on the current console. Tests that need a console make a headless one, install it
 * with SetCurrentConsole() and read from its backend what was asked of it. The environment, the
 * working folder and the current console belong to the whole process, so tests put them back for
 * those that follow.
 */
#include "platform/system_services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console_kit.h"
#include "platform/headless_console.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the body with TZ set, restoring it afterwards.
template <class F>
void WithZone(const char* tz, F body) {
  const char* old = std::getenv("TZ");
  // A copy is needed because setenv() may invalidate the text old points to. Afterwards old only
  // tells whether TZ was set at all, since unset and empty are different states.
  const std::string keep = old ? old : "";
  setenv("TZ", tz, 1);
  body();
  if (old) {
    setenv("TZ", keep.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Makes the C library take up the restored zone at once.
  tzset();
}

TEST(SystemServices, TimeZoneRecordFollowsTheSystemZone) {
  struct Case { const char* tz; int bias, daylight; };
  // The bias is the minutes to add to local time to get UTC: Rome, one hour ahead, has -60, and
  // New York, five behind, has 300. The daylight value is the further change in summer, 0 where
  // there is none.
  for (const Case& c : {Case{"UTC", 0, 0}, Case{"Europe/Rome", -60, -60}, Case{"America/New_York", 300, -60},
                        Case{"Asia/Kolkata", -330, 0}, Case{"Australia/Sydney", -600, -60}}) {
    if (!fs::exists(fs::path("/usr/share/zoneinfo") / c.tz)) continue;
    WithZone(c.tz, [&] {
      const TimeZoneRecord r = SystemTimeZone();
      EXPECT_EQ(r.bias, c.bias) << c.tz;
      EXPECT_EQ(r.daylight_bias, c.daylight) << c.tz;
    });
  }
}

TEST(SystemServices, DateTimeAndTimerAgree) {
  const std::string date = LocalDateText(), time = LocalTimeText();
  const double t = SecondsTimer();
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '-');
  EXPECT_EQ(date[5], '-');
  const int month = std::stoi(date.substr(0, 2));
  EXPECT_TRUE(month >= 1 && month <= 12);
  ASSERT_EQ(time.size(), 8u);
  const int secs = std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(3, 2)) * 60 +
                   std::stoi(time.substr(6, 2));
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
  // Same second, unless midnight fell between the two readings.
  if (secs < 86399) {
    EXPECT_NEAR(t, secs, 1.5);
  }
}

TEST(SystemServices, ClocksAndCounterAdvance) {
  const double m0 = MonotonicSeconds();
  const uint64_t c0 = CpuTicks();
  // This relies on earlier tests having cleared the current console; with a headless one installed
  // the pause would only be recorded.
  Pause(20);  // no console: a real pause
  EXPECT_GE(MonotonicSeconds() - m0, 0.019);
  EXPECT_GT(CpuTicks(), c0);
}

TEST(SystemServices, PauseGoesThroughTheConsole) {
  HeadlessBackend* input = nullptr;
  auto c = MakeHeadlessConsole(input);
  SetCurrentConsole(c.get());
  Pause(250);
  Beep();
  EXPECT_EQ(input->SleptMs(), 250);
  EXPECT_EQ(input->Beeps(), 1);
  // The console is destroyed when c goes out of scope, so the plain pointer to it has to be
  // cleared first.
  SetCurrentConsole(nullptr);
}

// Runs each test inside a scratch folder, so relative names such as got.txt land there. TearDown()
// returns to the old folder before deleting this one.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("prog_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    old = CurrentFolder();
    ASSERT_TRUE(ChangeFolder(dir.string()));
  }
  void TearDown() override {
    ChangeFolder(old);
    fs::remove_all(dir);
    SetCurrentConsole(nullptr);
  }
  fs::path dir;
  std::string old;
};

TEST_F(ProgramTest, StartedProgramGetsItsArgumentsAsTheyAreAndIsWaitedFor) {
  HeadlessBackend* input = nullptr;
  auto c = MakeHeadlessConsole(input);
  SetCurrentConsole(c.get());
  // Blanks, quotes and ";" in an argument reach the program unchanged.
  EXPECT_EQ(RunProgram({"/bin/sh", "-c", "printf '%s' \"$1\" > got.txt; exit 3", "sh", "a b;'c' $(x)"}), 3);
  // The word "sh" in the list fills $0, which makes the last argument $1. The shell's own exit
  // code, 3, is what RunProgram() returned.
  EXPECT_EQ(ReadAll(dir / "got.txt"), "a b;'c' $(x)");
  EXPECT_EQ(input->Suspends(), 1);  // the terminal was handed over
  // The result is -1 both for a program that cannot be found and for an empty list.
  EXPECT_EQ(RunProgram({"no-such-program-here"}), -1);
  EXPECT_EQ(RunProgram({}), -1);
}

TEST_F(ProgramTest, EditorComesFromVisualThenEditorAndGetsTheFileAsOneArgument) {
  const fs::path script = dir / "fake editor.sh";
  // Each argument is logged in its own brackets, so a file name split at its blanks would show as
  // several pairs.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> edits.log; done\n";
  fs::permissions(script, fs::perms::owner_all);
  const char* keep_visual = std::getenv("VISUAL");
  const char* keep_editor = std::getenv("EDITOR");
  const std::string kv = keep_visual ? keep_visual : "", ke = keep_editor ? keep_editor : "";

  setenv("VISUAL", ("'" + script.string() + "' --wait").c_str(), 1);
  // The command false exits with a failure, so a result of 0 below shows that VISUAL was
  // preferred.
  setenv("EDITOR", "false", 1);
  EXPECT_EQ(EditFile("QUILMAR4 $(touch pwned).CFG"), 0);
  EXPECT_EQ(ReadAll(dir / "edits.log"), "[--wait][QUILMAR4 $(touch pwned).CFG]");
  // The file name contains a shell substitution; had a shell expanded it, this file would exist.
  EXPECT_FALSE(fs::exists(dir / "pwned"));

  unsetenv("VISUAL");
  setenv("EDITOR", ("'" + script.string() + "'").c_str(), 1);
  // The command comes back as it was set, quotes included; they keep the blank in the script's
  // path from splitting it.
  EXPECT_EQ(EditorCommand(), "'" + script.string() + "'");
  unsetenv("EDITOR");
  EXPECT_EQ(EditorCommand(), "editor");

  if (keep_visual) setenv("VISUAL", kv.c_str(), 1); else unsetenv("VISUAL");
  if (keep_editor) setenv("EDITOR", ke.c_str(), 1); else unsetenv("EDITOR");
}

TEST_F(ProgramTest, FoldersAndEnvironment) {
  fs::create_directories(dir / "USERDATA");
  EXPECT_TRUE(ChangeFolder("USERDATA"));
  EXPECT_EQ(fs::path(CurrentFolder()).filename(), "USERDATA");
  // A failed change must leave the current folder as it was.
  EXPECT_FALSE(ChangeFolder("missing"));
  EXPECT_EQ(fs::path(CurrentFolder()).filename(), "USERDATA");
  setenv("ARVEN12DIR_TEST", "/x", 1);
  EXPECT_EQ(GetEnv("ARVEN12DIR_TEST"), "/x");
  unsetenv("ARVEN12DIR_TEST");
  EXPECT_EQ(GetEnv("ARVEN12DIR_TEST"), "");
}

TEST(ConsoleKit, MetricsFollowTheConsoleAndStateIsKept) {
  HeadlessBackend* input = nullptr;
  auto c = MakeHeadlessConsole(input, 83, 33);
  SetCurrentConsole(c.get());
  // Starts at a value other than 0 to show that the call really writes the status.
  int status = 5;
  InitConsoleTools(0, 0, 0, 3, &status, 0, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ConsoleInfo(4), 83);
  EXPECT_EQ(ConsoleInfo(5), 33);
  c->SetSize(108, 40);
  EXPECT_EQ(ConsoleInfo(4), 108);
  EXPECT_GT(ConsoleMetrics(1), 0);
  EXPECT_GT(ConsoleMetrics(2), ConsoleMetrics(1));
  // The screen the programs fit their console to is the terminal: the rows
  // they work out leave one for the title, as on a windowed console.
  input->SetTerminalSize(120, 40);
  const int cw = ConsoleMetrics(1), ch = ConsoleMetrics(2);
  // These values are in pixels, so dividing by the cell size gives columns or rows: with cells 8
  // pixels wide, 960 / 8 = 120.
  EXPECT_EQ(ConsoleInfo(34) / cw, 120);
  EXPECT_EQ(ConsoleInfo(35) / ch - (ConsoleInfo(25) - ConsoleInfo(15)) / ch, 39);
  EXPECT_EQ(ConsoleInfo(44) / cw, 120);
  EXPECT_EQ(ConsoleInfo(45) / ch, 40);
  EXPECT_NE(ConsoleHasToolbar(), 0);
  ConsoleToolBar(0, 5);
  EXPECT_EQ(ConsoleHasToolbar(), 0);
  ConsoleToolBar(-1, 5);
  EXPECT_NE(ConsoleHasToolbar(), 0);
  ConsoleTitle("ARVEN12.20");
  EXPECT_EQ(c->Title(), "ARVEN12.20");
  EXPECT_EQ(input->LastTitle(), "ARVEN12.20");
  // Major version times ten plus minor: 6.1 gives 61 and passes, 6.2 gives 62 and does not.
  EXPECT_LT(WindowsVersion(1) * 10 + WindowsVersion(2), 62);  // cell sizes taken as they are
  SetCurrentConsole(nullptr);
}

}  // namespace
}  // namespace platform
