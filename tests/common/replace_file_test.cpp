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

// A program stopped among the renames of a set leaves the set's record
// beside the temporaries still to be renamed: the set is finished, so that
// its files never stay half old and half new. A record cut short (stopped
// while it was written) means the renames had not begun: the temporaries
// go and the old files stay. A record never leads out of its folder.
TEST_F(ReplaceFile, ASetStoppedAmongItsRenamesIsFinished) {
  const fs::path a = dir_ / "LAST0.QVF", b = dir_ / "LAST0.QVX", c = dir_ / "Clones.QVX";
  ASSERT_TRUE(ReplaceFilesTogether({{a.string(), "old a"}, {b.string(), "old b"}, {c.string(), "old c"}}));
  EXPECT_FALSE(fs::exists(a.string() + ".tmpset"));
  // Stopped after the first rename: a is new, b and c wait as temporaries.
  std::ofstream(a) << "new a";
  std::ofstream(b.string() + ".tmp") << "new b";
  std::ofstream(c.string() + ".tmp") << "new c";
  std::ofstream(a.string() + ".tmpset") << "LAST0.QVF\nLAST0.QVX\nClones.QVX\nend\n";
  EXPECT_EQ(CompleteInterruptedSets(dir_.string()), 1);
  EXPECT_EQ(Contents(a), "new a");
  EXPECT_EQ(Contents(b), "new b");
  EXPECT_EQ(Contents(c), "new c");
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

  // Stopped while the record was written: nothing is renamed.
  std::ofstream(b.string() + ".tmp") << "newer b";
  std::ofstream(b.string() + ".tmpset") << "LAST0.QVX\nLAST0.Q";
  EXPECT_EQ(CompleteInterruptedSets(dir_.string()), 0);
  EXPECT_EQ(Contents(b), "new b");
  EXPECT_FALSE(fs::exists(b.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(b.string() + ".tmpset"));

  // A record naming a file elsewhere moves nothing there.
  fs::create_directories(dir_ / "sub");
  std::ofstream(dir_ / "x.tmp") << "outside";
  std::ofstream(dir_ / "sub" / "A.DAT.tmpset") << "../x\nend\n";
  CompleteInterruptedSets((dir_ / "sub").string());
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_TRUE(fs::exists(dir_ / "x.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "sub" / "A.DAT.tmpset"));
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
