/*
 * Runs the case-insensitive file lookup against a real folder tree, and checks the turning of
 * backslash folder paths into slashes. The fixture builds the tree afresh before each lookup test
 * and removes it afterwards.
 */
#include "common/file_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileNames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::path(::testing::TempDir()) / ("file_names_test." + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Bin");
    // both.dat and BOTH.DAT are two files only where the file system tells case apart.
    for (const char* f : {"PLCOL.DAT", "Bin/asterel2.Bin", "both.dat", "BOTH.DAT"}) std::ofstream(dir_ / f) << "x";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string D() const { return dir_.string(); }
  fs::path dir_;
};

TEST_F(FileNames, FindsEntriesWithoutRegardToCase) {
  EXPECT_EQ(FindFileNoCase(D(), "plcol.dat"), D() + "/PLCOL.DAT");
  EXPECT_EQ(FindFileNoCase(D() + "/", "PLCOL.DAT"), D() + "/PLCOL.DAT");
  EXPECT_EQ(FindFileNoCase(D(), "BIN\\ASTEREL2.BIN"), D() + "/Bin/asterel2.Bin");
  EXPECT_EQ(FindFileNoCase(D() + "/BIN/", "ASTEREL2.BIN"), D() + "/BIN/ASTEREL2.BIN");  // folder as given
  // An exact match wins over another spelling.
  EXPECT_EQ(FindFileNoCase(D(), "BOTH.DAT"), D() + "/BOTH.DAT");
  EXPECT_EQ(FindFileNoCase(D(), "both.dat"), D() + "/both.dat");
  // Missing entries stay as spelled (so a new file is written that way).
  EXPECT_EQ(FindFileNoCase(D(), "FINAL.QVX"), D() + "/FINAL.QVX");
  // NOPE matches no folder, so the rest of the path stays as spelled too.
  EXPECT_EQ(FindFileNoCase(D(), "NOPE/plcol.dat"), D() + "/NOPE/plcol.dat");
  // The folder is still corrected to Bin though the file in it is missing.
  EXPECT_EQ(FindFileNoCase(D(), "bin/NOPE.BIN"), D() + "/Bin/NOPE.BIN");
}

TEST(FolderPath, BackslashesBecomeSlashes) {
  EXPECT_EQ(FolderPath("BIN\\"), "BIN/");
  EXPECT_EQ(FolderPath("..\\USERDATA\\ASC\\"), "../USERDATA/ASC/");
  EXPECT_EQ(FolderPath(""), "");
}

}  // namespace
