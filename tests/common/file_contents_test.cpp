#include "common/file_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(FileContents, ReadsEveryByteAndRefusesWhatIsNoFile) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("file_contents_test." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "FOLDER");

  // NUL, CR, LF and a ^Z kept as they are, past the 64 KiB read chunk.
  std::string bytes = std::string("A\0B\r\n\x1a", 6);
  bytes += std::string(70000, '\xff') + "end";
  std::ofstream(dir / "DATA.BIN", std::ios::binary) << bytes;
  std::ofstream(dir / "EMPTY.DAT", std::ios::binary);

  std::string got = "stale";
  ASSERT_TRUE(ReadFileContents((dir / "DATA.BIN").string(), got));
  EXPECT_EQ(got, bytes);
  ASSERT_TRUE(ReadFileContents((dir / "EMPTY.DAT").string(), got));
  EXPECT_EQ(got, "");

  for (const char* name : {"MISSING.DAT", "FOLDER"}) {
    got = "stale";
    EXPECT_FALSE(ReadFileContents((dir / name).string(), got)) << name;
    EXPECT_EQ(got, "") << name;
  }
  fs::remove_all(dir);
}

}  // namespace
