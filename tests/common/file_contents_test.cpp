#include "common/file_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// GCC names the address sanitizer by a macro, clang by a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef SUITE_UNDER_ADDRESS_SANITIZER
#define SUITE_UNDER_ADDRESS_SANITIZER 0
#endif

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

  // No such file: false, and nothing to tell (the caller's defaults stand);
  // a folder: said so.
  const struct {
    const char* name;
    const char* said;
  } refused[] = {{"MISSING.DAT", ""}, {"FOLDER", "FOLDER is a folder, not a file"}};
  for (const auto& r : refused) {
    got = "stale";
    std::string said = "stale";
    EXPECT_FALSE(ReadFileContents((dir / r.name).string(), got, kDataFile, &said)) << r.name;
    EXPECT_EQ(got, "") << r.name;
    EXPECT_EQ(said, r.said);
  }
  fs::remove_all(dir);
}

// A file far larger than its kind holds is refused by its size before a
// byte is read (a sparse file: no disk, and no memory, is taken), and a
// device that gives more than that is cut off there.
TEST(FileContents, AFileBeyondItsKindIsRefusedByItsSize) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("file_contents_size." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "BIG.LST") << "433\n";
  fs::resize_file(dir / "BIG.LST", uint64_t{4} << 30);
  std::string got = "stale", said;
  EXPECT_FALSE(ReadFileContents((dir / "BIG.LST").string(), got, kListFile, &said));
  EXPECT_EQ(got, "");
  EXPECT_EQ(said, "BIG.LST is 4.0 GB, more than an asteroid list holds (at most 64 MB): it is "
                  "not read");
  // Within the limit: read whole.
  fs::resize_file(dir / "BIG.LST", kSettingsFile.most);
  EXPECT_TRUE(ReadFileContents((dir / "BIG.LST").string(), got, kSettingsFile, &said));
  EXPECT_EQ(got.size(), kSettingsFile.most);
  EXPECT_EQ(said, "");
  fs::resize_file(dir / "BIG.LST", kSettingsFile.most + 1);
  EXPECT_FALSE(ReadFileContents((dir / "BIG.LST").string(), got, kSettingsFile, &said));
  EXPECT_EQ(said, "BIG.LST is 1048577 bytes, more than a settings file holds (at most 1 MB): it is "
                  "not read");
  const FileLimit small{"a test file", 100000};
  EXPECT_FALSE(ReadFileContents("/dev/zero", got, small, &said));
  EXPECT_EQ(said, "zero gives more than a test file holds (at most 98 KB): it is not read");
  EXPECT_EQ(got, "");
  fs::remove_all(dir);
}

// Sizes as the refusals give them, and a body set's limit from the
// capacity of the body tables.
TEST(FileContents, SizesAndTheBodySetLimit) {
  const std::pair<uint64_t, const char*> sizes[] = {
      {0, "0 bytes"},          {999, "999 bytes"},  {1000, "1 KB"},
      {(uint64_t{1} << 20) - 1, "1 MB"}, {uint64_t{64} << 20, "64 MB"},
      {uint64_t{1000} << 20, "1.0 GB"}, {uint64_t{4} << 30, "4.0 GB"}};
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(SizeText(bytes), text) << bytes;
  const FileLimit set = BodySetLimit(16200);
  EXPECT_EQ(set.kind, "a body set for the capacity of 16200 bodies");
  EXPECT_EQ(set.most, (uint64_t{64} << 10) + (uint64_t{16203} << 10));
}

// Reading more than the memory can hold is refused in words, never an end
// of the program (in a child process whose address space is limited; the
// sanitizers reserve address space of their own, so not under them).
TEST(FileContents, ReadingMoreThanTheMemoryHoldsIsRefusedInWords) {
#if defined(__SANITIZE_ADDRESS__) || SUITE_UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#else
  const fs::path dir = fs::path(::testing::TempDir()) / ("file_contents_memory." + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "PLANETS.BIN") << "x";
  fs::resize_file(dir / "PLANETS.BIN", uint64_t{900} << 20);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = uint64_t{400} << 20;
    ::setrlimit(RLIMIT_AS, &limit);
    std::string got, said;
    const bool read = ReadFileContents((dir / "PLANETS.BIN").string(), got, kDataFile, &said);
    ::_exit(!read && said == "PLANETS.BIN (900 MB) cannot be read: not enough memory" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fs::remove_all(dir);
#endif
}

}  // namespace
