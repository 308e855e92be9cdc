/*
 * Checks the steps of the start-up one by one and then joined in StartUp: the command line is
 * parsed, the home and data folders are found, and the body tables are sized for the capacity.
 * File lookup, time zone and message boxes are tested beside them. Much of this works on state of
 * the whole process (working folder, ARVEN12DIR, TZ, message presenter, current console), so the
 * tests set what they depend on themselves, and the variables, presenter and console are put back
 * afterwards.
 */
#include "core/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/message_box.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "temp_folder.h"

namespace {

// One to eight X in either case give the step option by their count; a ninth X or another letter
// gives 0. A number is read from the start of the text, so "17.5abc" counts as 17.5 and rounds to
// 18. Below 15 it is dropped for the default 16200: 14 is refused, 15 is kept.
TEST(CommandLineTest, StepOptionCapacityAndFolder) {
  struct Case {
    const char* line;
    int32_t step, capacity;
    const char* folder;
  } cases[] = {
      {"", 0, 16200, ""},
      {"X", 1, 16200, ""},
      {"x", 1, 16200, ""},
      {"  xXxXxXxX  ", 8, 16200, ""},
      {"XXXXXXXXX", 0, 16200, ""},
      {"XY", 0, 16200, ""},
      {"20000", 0, 20000, ""},
      {"14", 0, 16200, ""},
      {"15", 0, 15, ""},
      {"  16.5", 0, 16, ""},  // halves to even
      {"17.5abc", 0, 18, ""},
      {"1E3", 0, 1000, ""},
      {"-500", 0, 16200, ""},
      {"/data/UserData", 0, 16200, "/data/UserData"},
      {"D:\\DATA\\USERDATA", 0, 16200, "D:\\DATA\\USERDATA"},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.line);
    EXPECT_EQ(cl.StepOption, c.step) << c.line;
    EXPECT_EQ(cl.Capacity, c.capacity) << c.line;
    EXPECT_EQ(cl.Folder, c.folder) << c.line;
  }
}

TEST(CommandLineTest, CapacitySetsTableBounds) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(bodies, values, 20000, message));
  // Slots run from 0 to capacity + 2, so for 20000 the highest index is 20002 and each table has
  // 20003 entries.
  EXPECT_EQ(values.ArrayBound, 20002);
  EXPECT_EQ(values.ArrayBoundCopy, 20000);
  EXPECT_EQ(bodies.Capacity, 20000);
  EXPECT_EQ(bodies.ArrayBoundCopy, 20000);
  EXPECT_EQ(bodies.PosX.size(), 20003u);
  EXPECT_EQ(bodies.RadiusFlag.size(), 20003u);
}

TEST(CommandLineTest, CapacityTooLargeIsRefusedWithMessage) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  // Good tables for 100 bodies come first, so that the refusals below have something they could
  // damage.
  ASSERT_TRUE(CreateBodyTables(bodies, values, 100, message));
  // Capacities are passed as int64_t because adding the extra slots to INT32_MAX would no longer
  // fit in 32 bits.
  for (int64_t huge : {int64_t{2000000000}, int64_t{INT32_MAX}}) {
    message.clear();
    EXPECT_FALSE(CreateBodyTables(bodies, values, huge, message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(bodies.PosX.size(), 103u);  // the old tables stay
    EXPECT_EQ(values.Capacity, 100);
  }
  // Through the whole start-up: a refused capacity stops it with the message.
  TempFolder dir;
  std::filesystem::current_path(dir.Path());
  DataFolders folders;
  EXPECT_FALSE(StartUp("99999999999", std::time(nullptr), values, folders, bodies, message));
  EXPECT_FALSE(message.empty());
}

TEST(CommandLineTest, GeocentricCapacityIsRestored) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(bodies, values, 2000, message));
  // Only the working capacity is lowered. RestoreCapacity gets nothing but the table, so 2000 has
  // to come from what the table itself still holds.
  bodies.Capacity = 500;
  RestoreCapacity(bodies);
  EXPECT_EQ(bodies.Capacity, 2000);
}

// Keeps ARVEN12DIR as it was around each test, since the tests set and unset it for the whole
// process.
class HomeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("ARVEN12DIR");
    had_ = old != nullptr;
    // Copied at once: the pointer from getenv may no longer be valid after the test calls setenv.
    if (had_) old_ = old;
  }
  void TearDown() override {
    if (had_)
      setenv("ARVEN12DIR", old_.c_str(), 1);
    else
      unsetenv("ARVEN12DIR");
  }
  // Tells a variable that was not set from one set to an empty text, so that TearDown unsets only
  // the former.
  bool had_ = false;
  std::string old_;
};

TEST_F(HomeFolderTest, MarkerFileEnvironmentAndUserData) {
  TempFolder dir;
  std::filesystem::current_path(dir.Path());

  std::string folder;
  // The folder ends in one "/", however the variable ends.
  for (const char* home : {"/opt/suite", "/opt/suite/", "\\opt\\suite\\"}) {
    setenv("ARVEN12DIR", home, 1);
    FindHomeFolder(folder);
    EXPECT_EQ(folder, "/opt/suite/") << home;
  }
  unsetenv("ARVEN12DIR");
  // A leftover value shows that FindHomeFolder overwrites the text: without the variable the
  // result is "/", not "x".
  folder = "x";
  FindHomeFolder(folder);
  EXPECT_EQ(folder, "/");

  // With this marker file in the working folder the variable is ignored and the home folder is the
  // empty prefix, which makes the data folders relative, as in "CFG/".
  dir.Write("arven130", "");
  folder = "";
  setenv("ARVEN12DIR", "/opt/suite", 1);
  FindHomeFolder(folder);
  EXPECT_EQ(folder, "");
  DataFolders f = ResolveDataFolders("");
  EXPECT_EQ(f.DataPrefix, "");
  EXPECT_EQ(f.CfgFolder, "CFG/");

  // A USERDATA folder beside the program: the program works inside it.
  std::filesystem::create_directory(dir / "UserData");
  // This call also changes the working folder to UserData, so the home folder is now one level up
  // and the prefix becomes "../".
  f = ResolveDataFolders("");
  EXPECT_EQ(f.DataPrefix, "../");
  EXPECT_EQ(f.BinFolder, "../BIN/");
  EXPECT_EQ(std::filesystem::current_path().filename(), "UserData");

  // Started inside a folder whose name ends in userdata (any case).
  std::filesystem::create_directory(dir / "myuserdata");
  std::filesystem::current_path(dir / "myuserdata");
  f = ResolveDataFolders("");
  EXPECT_EQ(f.DataPrefix, "../");
  EXPECT_EQ(f.HlpFolder, "../HLP/");
  // A command-line folder ending in USERDATA decides without the home folder.
  std::filesystem::current_path(dir.Path());
  f = ResolveDataFolders("/somewhere/USERDATA");
  EXPECT_EQ(f.DataPrefix, "../");
}

// The two folders stay apart: the program works in the folder from the command line, while the
// data prefix still comes from ARVEN12DIR.
TEST_F(HomeFolderTest, StartUpChangesToCommandLineFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "work");
  std::filesystem::current_path(dir.Path());
  setenv("ARVEN12DIR", dir.Path().c_str(), 1);
  // 2599 is one byte short of 100 records of 26, so the division must round down: 99 + 10 = 109,
  // where 2600 bytes would give 110.
  dir.Write("BIN/STARS3D.BIN", std::string(2599, 'a'));
  dir.Write("BIN/STNAMS3D.BIN", std::string(33, 'a'));
  StartupValues values;
  DataFolders folders;
  BodyTable bodies;
  std::string message;
  ASSERT_TRUE(StartUp(dir / "work", std::time(nullptr), values, folders, bodies, message));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "work"));
  EXPECT_EQ(folders.DataPrefix, dir.Path() + "/");
  EXPECT_EQ(values.StarCapacity, 109);  // 2599 div 26 + 10
  EXPECT_EQ(values.StarNameCount, 2);
  EXPECT_EQ(values.StarDesigCount, 0);  // missing file counts as length 0
  EXPECT_EQ(values.Capacity, 16200);
  EXPECT_EQ(bodies.PosX.size(), 16203u);
}

// The answer is -1 for found and 0 for not found. Case is ignored, a backslash separates folders
// like "/", and a folder counts as found.
TEST(FileExistsTest, FilesFoldersAndCase) {
  TempFolder dir;
  dir.Write("CFG/ARVEN.CFG", "x");
  EXPECT_EQ(FileExists(dir / "CFG/ARVEN.CFG"), -1);
  EXPECT_EQ(FileExists(dir / "cfg/arven.cfg"), -1);
  EXPECT_EQ(FileExists(dir / "CFG\\ARVEN.CFG"), -1);
  EXPECT_EQ(FileExists(dir / "CFG"), -1);
  EXPECT_EQ(FileExists(dir / "CFG/NONE.CFG"), 0);
  EXPECT_EQ(FileExists(""), 0);
}

// Time zone under a pinned TZ, with the summer-time shift in months 4 to 10.
TEST(TimeZoneTest, PinnedZones) {
  // The text is copied before the loop, as setenv may invalidate the pointer; afterwards the
  // pointer is only tested for null.
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  struct Case {
    const char* zone;
    int year, month, day;
    double hours;
  } cases[] = {
      {"UTC", 2024, 7, 1, 0},
      {"Europe/Rome", 2024, 1, 15, 1},
      {"Europe/Rome", 2024, 3, 31, 1},   // summer time already, but March adds none
      {"Europe/Rome", 2024, 4, 1, 2},
      {"Europe/Rome", 2024, 10, 30, 2},  // standard time already, October adds it
      {"Europe/Rome", 2024, 11, 2, 1},
      {"America/New_York", 2024, 7, 4, -4},
      {"America/New_York", 2024, 12, 25, -5},
      {"Asia/Kolkata", 2024, 6, 1, 5.5},
      {"Asia/Tokyo", 2024, 6, 1, 9},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so April 2024 is stored as 124 and 3.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = 12;
    // -1 lets mktime work out from the zone's rules whether summer time holds at that noon.
    t.tm_isdst = -1;
    EXPECT_DOUBLE_EQ(ComputeTimeZone(std::mktime(&t)), c.hours) << c.zone << " " << c.month;
  }
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // The C library takes up the restored TZ here, so later tests do not run in the last zone of the
  // table.
  tzset();
}

TEST(MessageBoxTest, PresenterReceivesTextAndReturnsAnswer) {
  std::string seen;
  SetMessageBoxPresenter([&](const std::string& text, int32_t style, const std::string& title) {
    seen = title + "|" + text + "|" + std::to_string(style);
    return 7;
  });
  EXPECT_EQ(ShowMessageBox("Page", 0, "Help message"), 7);
  EXPECT_EQ(seen, "Help message|Page|0");
  // The presenter refers to the local variable seen, so it has to be removed before this test
  // returns.
  SetMessageBoxPresenter(nullptr);
}

TEST(MessageBoxTest, DefaultShowsTheConsoleBoxAndReturnsItsAnswer) {
  platform::HeadlessBackend* input = nullptr;
  auto console = platform::MakeHeadlessConsole(input, 81, 27);
  platform::SetCurrentConsole(console.get());
  const std::string before = console->ScreenText();
  // The key is queued before the box opens, because the call returns only once it has an answer: y
  // gives 6, n gives 7.
  input->Type("y");
  EXPECT_EQ(ShowMessageBox("Delete the file?", 4, "Question"), 6);
  input->Type("n");
  EXPECT_EQ(ShowMessageBox("Delete the file?", 4, "Question"), 7);
  // Closing a box must put back the text it covered.
  EXPECT_EQ(console->ScreenText(), before);
  // The current console is a plain pointer to an object that dies with this test, so it is cleared
  // first.
  platform::SetCurrentConsole(nullptr);
}

}  // namespace
