#include "output/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listing_fixture.h"
#include "output/state_vectors.h"
#include "tests/support/disk_full.h"

namespace {

TEST(BodyFileStem, SafeUpperCaseEightCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Jupiter  ", "JUPITER"},
      {"  Ceres  ", "CERES"},
      {"C/2020 F3", "C_2020 F"},  // a path separator must not make a folder
      {"P/2010 A2", "P_2010 A"},
      {"a\\b:c*d?e", "A_B_C_D_"},
      {"..hidden", "_.HIDDEN"},
      {"         ", "_"},
      {"", "_"},
      {"Caf\x82 ok", "CAF_ OK"},  // a code-page byte
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(BodyFileStem(name), stem) << name;
}

TEST(CreateBodyFiles, DistinctFilesForSharedStemsAndNoneForHiddenBodies) {
  ListingFixture f;
  OutputFiles& files = f.out.Files;
  ASSERT_TRUE(CreateBodyFiles(files, f.bodies, 0, f.n));
  // "C/2020 F3" and "C/2020 F2" share their first eight characters.
  const int32_t k4 = f.bodies.OutputSelect[4], k5 = f.bodies.OutputSelect[5];
  EXPECT_EQ(files.FileNames[k4], "C_2020 F.OUT");
  EXPECT_EQ(files.FileNames[k5], "C_2020 F_5.OUT");
  EXPECT_TRUE(f.Exists("C_2020 F.OUT"));
  EXPECT_TRUE(f.Exists("C_2020 F_5.OUT"));
  EXPECT_FALSE(f.Exists("HIDDEN.OUT"));
  EXPECT_TRUE(files.FileNames[f.bodies.OutputSelect[6]].empty());

  QueueBodyLine(files, k4, "four");
  QueueBodyLine(files, k5, "five");
  QueueBodyLine(files, f.bodies.OutputSelect[6], "hidden");  // goes nowhere, no failure
  EXPECT_TRUE(FlushOutputFiles(files));
  QueueBodyLine(files, k4, "again");
  EXPECT_TRUE(FlushOutputFiles(files));
  EXPECT_EQ(f.Read("C_2020 F.OUT"), "four\nagain\n");
  EXPECT_EQ(f.Read("C_2020 F_5.OUT"), "five\n");
}

// A file that cannot be created stops the creation there, named with the
// system's words for why; nothing is written after it.
TEST(CreateBodyFiles, FirstFileThatCannotBeCreatedIsNamedAndStopsTheRun) {
  struct Case {
    const char* what;
    const char* blocked;  // a folder in the way of this file ("" none)
    bool missingFolder;
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"folder missing", "", true, "SUN.OUT", "No such file or directory"},
      {"a folder holds the name", "EARTH.OUT", false, "EARTH.OUT", "Is a directory"},
  };
  for (const Case& c : cases) {
    ListingFixture f;
    OutputFiles& files = f.out.Files;
    if (c.missingFolder) files.Folder = (f.folder / "missing" / "deeper").string();
    if (*c.blocked != 0) std::filesystem::create_directory(f.folder / c.blocked);
    EXPECT_FALSE(CreateBodyFiles(files, f.bodies, 0, f.n)) << c.what;
    EXPECT_EQ(files.FailedFile, c.file) << c.what;
    EXPECT_EQ(files.FailedWhy, c.why) << c.what;
    EXPECT_FALSE(f.Exists("MOON.OUT")) << c.what;  // created after the failure
    EXPECT_FALSE(CreateLogFile(files)) << c.what;
    EXPECT_FALSE(f.Exists("OUTPUT.LOG")) << c.what;
    QueueBodyLine(files, 0, "x");
    EXPECT_FALSE(FlushOutputFiles(files)) << c.what;
    EXPECT_EQ(f.Read("SUN.OUT"), "") << c.what;
    EXPECT_EQ(files.FailedFile, c.file) << c.what;  // the first failure stays
  }
}

// A disk that fills during the run: the first append that does not fit
// names its file and why, every file keeps whole lines only, and nothing
// more is written afterwards. A new run starts afresh.
TEST(FlushOutputFiles, FullDiskStopsTheRunWithWholeLines) {
  ListingFixture f;
  f.opt.Orthogonal = -1;
  f.opt.LogAllowed = -1;
  std::vector<std::string> names{"OUTPUT.LOG", "EARTH.OUT", "MARS.OUT", "C_2020 F.OUT"};
  std::vector<std::string> atFailure;
  int32_t newFiles = -1;
  {
    DiskFull full(2500);
    for (int epoch = 0; epoch < 40; ++epoch) {
      f.SetStates(epoch);
      const bool failedBefore = OutputFilesFailed(f.out.Files);
      WriteStateVectors(f.ctx, -1, 1, f.labels, newFiles, f.n, 100.0L + epoch, 0, f.X, f.Y, f.Z,
                        f.D, f.VX, f.VY, f.VZ);
      if (!failedBefore && OutputFilesFailed(f.out.Files))
        for (const std::string& name : names) atFailure.push_back(f.Read(name));
    }
  }
  EXPECT_EQ(f.out.Files.FailedFile, "OUTPUT.LOG");  // the largest file fills first
  EXPECT_EQ(f.out.Files.FailedWhy, "File too large");
  ASSERT_EQ(atFailure.size(), names.size());
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string text = f.Read(names[k]);
    EXPECT_EQ(text, atFailure[k]) << names[k] << ": written after the failure";
    ASSERT_FALSE(text.empty()) << names[k];
    EXPECT_EQ(text.back(), '\n') << names[k] << ": cut in mid-line";
  }
  // The body files got their records of the epochs before the failure,
  // every record line of one length.
  const auto mars = Lines(f.Read("MARS.OUT"));
  ASSERT_GT(mars.size(), 5u);
  for (size_t k = 5; k < mars.size(); ++k) EXPECT_EQ(mars[k].size(), mars[4].size()) << k;

  // A new run creates its files again.
  newFiles = -1;
  WriteStateVectors(f.ctx, -1, 1, f.labels, newFiles, f.n, 200.0L, 0, f.X, f.Y, f.Z, f.D, f.VX,
                    f.VY, f.VZ);
  EXPECT_FALSE(OutputFilesFailed(f.out.Files));
  EXPECT_EQ(Lines(f.Read("MARS.OUT")).size(), 5u);
}

int OpenDescriptors() {
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++count;
  }
  return count;
}

// Thousands of bodies: every epoch appends to each file, yet no file stays
// open between the calls.
TEST(CreateBodyFiles, ManyBodiesHoldNoFilesOpen) {
  ListingFixture f;
  const int32_t n = 3000;
  f.bodies.Resize(n + 5);
  for (int32_t i = 0; i <= n; ++i) {
    f.bodies.BodyName[i] = "Body" + std::to_string(i);
    f.bodies.HiddenFlag[i] = -1;
  }
  std::vector<double> X(n + 3), Y(n + 3), Z(n + 3), V(n + 3, 0.0), D(n + 3);
  for (int32_t i = 0; i <= n + 2; ++i) {
    X[i] = 100 + i;
    Y[i] = 10;
    Z[i] = 1;
    D[i] = X[i];
  }
  f.opt.Orthogonal = -1;
  f.opt.LogAllowed = -1;
  const int before = OpenDescriptors();
  int32_t newFiles = -1;
  for (int epoch = 0; epoch < 2; ++epoch) {
    WriteStateVectors(f.ctx, -1, 1, f.labels, newFiles, n, 100.0L * epoch, 0, X, Y, Z, D, V, V,
                      V);
    EXPECT_EQ(OpenDescriptors(), before);
  }
  EXPECT_FALSE(OutputFilesFailed(f.out.Files));
  // The listing stops at body 2039; the centre (the Sun) has no row.
  EXPECT_EQ(Lines(f.Read("BODY2000.OUT")).size(), 4u + 2u);
  EXPECT_FALSE(f.Exists("BODY2040.OUT"));
  EXPECT_EQ(Lines(f.Read("OUTPUT.LOG")).size(), 2u + 2 * (3u + 2039u));
}

}  // namespace
