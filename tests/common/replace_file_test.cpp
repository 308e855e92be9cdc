#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tests/support/disk_full.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("replace_file_test." + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(ReplaceFile, WritesTheWholeContentAndLeavesNoTemporaryFile) {
  const fs::path file = dir_ / "STATE.BIN";
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
  for (const std::string& content : {std::string("first"), big, std::string()}) {
    ASSERT_TRUE(ReplaceFileAtomically(file.string(), content));
    EXPECT_EQ(Contents(file), content);
    EXPECT_FALSE(fs::exists(dir_ / "STATE.BIN.tmp"));
  }
}

TEST_F(ReplaceFile, AFailedReplacementKeepsTheOldFile) {
  // The temporary file cannot be created: nothing happens.
  EXPECT_FALSE(ReplaceFileAtomically((dir_ / "NOPE" / "A.TXT").string(), "x"));
  EXPECT_FALSE(fs::exists(dir_ / "NOPE"));

  // The rename fails (the name is a folder that is not empty): the folder
  // stays and the temporary file is removed.
  fs::create_directories(dir_ / "OLD");
  std::ofstream(dir_ / "OLD" / "KEEP") << "kept";
  EXPECT_FALSE(ReplaceFileAtomically((dir_ / "OLD").string(), "new"));
  EXPECT_EQ(Contents(dir_ / "OLD" / "KEEP"), "kept");
  EXPECT_FALSE(fs::exists(dir_ / "OLD.tmp"));
}

TEST_F(ReplaceFile, AFullDiskKeepsTheOldFileAndSaysWhy) {
  const fs::path file = dir_ / "FINAL.QVF";
  ASSERT_TRUE(ReplaceFileAtomically(file.string(), "old content\n"));
  std::string why;
  {
    DiskFull full;
    EXPECT_FALSE(ReplaceFileAtomically(file.string(), "new content\n", &why));
  }
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Contents(file), "old content\n");
  EXPECT_FALSE(fs::exists(dir_ / "FINAL.QVF.tmp"));
}

// A pair of files is replaced only as a pair: when the second cannot be
// written the first keeps its old content too.
TEST_F(ReplaceFile, FilesReplacedTogetherOrNotAtAll) {
  const std::string bin = (dir_ / "FINSTAT.BIN").string(), qvf = (dir_ / "FINSTAT.QVF").string();
  ASSERT_TRUE(ReplaceFilesTogether({{bin, "old binary"}, {qvf, "old text"}}));
  std::string failed, why;
  {
    DiskFull full(12);  // room for the binary, not for the text
    EXPECT_FALSE(ReplaceFilesTogether({{bin, "new binary"}, {qvf, "new longer text"}}, &failed, &why));
  }
  EXPECT_EQ(failed, qvf);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(Contents(bin), "old binary");
  EXPECT_EQ(Contents(qvf), "old text");
  EXPECT_FALSE(fs::exists(bin + ".tmp"));
  EXPECT_FALSE(fs::exists(qvf + ".tmp"));
  ASSERT_TRUE(ReplaceFilesTogether({{bin, "new binary"}, {qvf, "new text"}}));
  EXPECT_EQ(Contents(bin), "new binary");
  EXPECT_EQ(Contents(qvf), "new text");
}

// Only the temporaries of the suite's own upper-case names are removed.
TEST_F(ReplaceFile, StaleTemporariesOfTheSuitesFilesAreRemoved) {
  const std::pair<const char*, bool> cases[] = {
      {"FINAL.QVF.tmp", true},  {"ARVEN.CFG.tmp", true}, {"FINAL001.QVF.tmp", true},
      {"DAT.TMP", false},       {"FINAL.QVF", false},    {"notes.txt.tmp", false},
      {"SCRATCH.tmp", false},   {"FINAL.QVF.TMP", false}};
  for (const auto& [name, stale] : cases) std::ofstream(dir_ / name) << "x";
  EXPECT_EQ(RemoveStaleTemporaries(dir_.string()), 3);
  for (const auto& [name, stale] : cases) EXPECT_EQ(fs::exists(dir_ / name), !stale) << name;
}

}  // namespace
