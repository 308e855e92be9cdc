#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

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

}  // namespace
