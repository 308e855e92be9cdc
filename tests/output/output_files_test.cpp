#include "output/output_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "listing_fixture.h"
#include "output/state_vectors.h"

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

TEST(CreateBodyFiles, FailureIsReported) {
  ListingFixture f;
  f.out.Files.Folder = (f.folder / "missing" / "deeper").string();
  EXPECT_FALSE(CreateBodyFiles(f.out.Files, f.bodies, 0, f.n));
  EXPECT_GT(f.out.Files.WriteFailures, 0);
  QueueBodyLine(f.out.Files, 0, "x");
  EXPECT_FALSE(FlushOutputFiles(f.out.Files));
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
  EXPECT_EQ(f.out.Files.WriteFailures, 0);
  // The listing stops at body 2039; the centre (the Sun) has no row.
  EXPECT_EQ(Lines(f.Read("BODY2000.OUT")).size(), 4u + 2u);
  EXPECT_FALSE(f.Exists("BODY2040.OUT"));
  EXPECT_EQ(Lines(f.Read("OUTPUT.LOG")).size(), 2u + 2 * (3u + 2039u));
}

}  // namespace
