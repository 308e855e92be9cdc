/*
 * Checks how a command line is split into step option, capacity and folder, how the home folder is
 * found, how the data folder prefixes follow from it, and how file lookup treats case and
 * separators. The folder tests work on the process's current folder and on ARVEN12DIR, so each
 * step builds on the files and folders made before it.
 */
#include "services/home_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/home_variable.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(CommandLineTest, StepOptionCapacityAndFolder) {
  // A run of one to eight X's in either case gives its length as the step; nine X's leave it 0. A
  // number sets the capacity from 15 up, so 14 and -500 keep 16200. Text after the number is
  // ignored: "17.5abc" gives 18.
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
  // The preset "x" shows that the result is overwritten even when the variable is unset.
  folder = "x";
  FindHomeFolder(folder);
  EXPECT_EQ(folder, "/");

  // With this marker in the current folder the variable is ignored and the home folder is empty,
  // which leaves the prefixes relative.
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
  // The call itself changes the current folder to UserData, hence the "../" in front of BIN.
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

TEST(FileExistsTest, FilesFoldersAndCase) {
  TempFolder dir;
  dir.Write("CFG/ARVEN.CFG", "x");
  EXPECT_EQ(FileExists(dir / "CFG/ARVEN.CFG"), -1);
  EXPECT_EQ(FileExists(dir / "cfg/arven.cfg"), -1);
  EXPECT_EQ(FileExists(dir / "CFG\\ARVEN.CFG"), -1);
  // A folder counts as existing too; -1 means found and 0 not found.
  EXPECT_EQ(FileExists(dir / "CFG"), -1);
  EXPECT_EQ(FileExists(dir / "CFG/NONE.CFG"), 0);
  EXPECT_EQ(FileExists(""), 0);
}

}  // namespace
