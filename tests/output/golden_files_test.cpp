// File-output runs of two epochs in each frame and time-record format,
// checked line by line against files kept in tests/output/golden/. Run with
// SUITE_UPDATE_GOLDEN=1 to write the golden files anew (then review them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "listing_fixture.h"
#include "output/state_vectors.h"

namespace {

namespace fs = std::filesystem;

// One run to check: name is both the label in failure messages and the subfolder of golden/ that
// holds its files, and setup switches options on a fresh fixture, so no case inherits settings
// from the one before.
struct GoldenCase {
  const char* name;
  std::function<void(ListingFixture&)> setup;
};

// Writes two records a day apart, at times 9000.25 and 9001.25, into the same run. newFiles is
// declared outside the loop because it is passed by reference: the second call must get the value
// the first one left, not -1 again.
void RunTwoEpochs(ListingFixture& f) {
  int32_t newFiles = -1;
  for (int day = 0; day < 2; ++day) {
    f.SetStates(day);
    WriteStateVectors(f.ctx, -1, 1.0, f.labels, newFiles, f.n, 9000.25L + day, 0, f.X, f.Y, f.Z,
                      f.D, f.VX, f.VY, f.VZ);
  }
}

// Compares the sets of file names first, so an unexpected extra file fails just as a missing one
// does, then the text of the files found on both sides.
void Compare(const fs::path& produced, const fs::path& golden, const std::string& name) {
  std::set<std::string> want, got;
  for (const auto& e : fs::directory_iterator(golden)) want.insert(e.path().filename().string());
  for (const auto& e : fs::directory_iterator(produced)) got.insert(e.path().filename().string());
  EXPECT_EQ(got, want) << name;
  for (const auto& file : want) {
    if (got.count(file) == 0) continue;
    std::ifstream a(produced / file), b(golden / file);
    std::string la, lb;
    int line = 0;
    while (true) {
      const bool ha = static_cast<bool>(std::getline(a, la));
      const bool hb = static_cast<bool>(std::getline(b, lb));
      ++line;
      if (!ha || !hb) {
        EXPECT_EQ(ha, hb) << name << "/" << file << " differs in length at line " << line;
        break;
      }
      EXPECT_EQ(la, lb) << name << "/" << file << " line " << line;
    }
  }
}

TEST(GoldenFiles, FileOutputRuns) {
  const GoldenCase cases[] = {
      {"orthogonal_date",
       [](ListingFixture& f) {
         f.opt.Orthogonal = -1;
         f.opt.LightTime = -1;
         f.opt.TimeRecordFormat = 0;
       }},
      {"orthogonal_minor_gm_jd",
       [](ListingFixture& f) {
         f.opt.Orthogonal = -1;
         f.opt.MinorUnitsGm = -1;
         f.opt.FileOutputBodies = -1;
         f.opt.TimeRecordFormat = 1;
       }},
      {"equatorial_jd",
       [](ListingFixture& f) {
         f.opt.Geocentric = -1;
         f.run.DeltaTMode = 1;
         f.opt.TimeRecordFormat = 1;
       }},
      {"ecliptic_years",
       [](ListingFixture& f) {
         f.opt.Geocentric = -1;
         f.opt.Ecliptic = -1;
         f.opt.LightTime = f.opt.Aberration = -1;
         f.opt.TimeRecordFormat = 2;
       }},
      {"decimal_gm_centuries",
       [](ListingFixture& f) {
         f.opt.DecimalUnits = f.opt.DistanceInGm = -1;
         f.opt.Precession = -1;
         f.opt.TimeRecordFormat = 3;
       }},
      {"horizon_millennia",
       [](ListingFixture& f) {
         f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
         f.opt.RefractRiseSet = -1;
         f.opt.MeanLocalTime = -1;
         f.run.DeltaTMode = 1;
         f.opt.TimeRecordFormat = 4;
       }},
      {"horizon_date_major",
       [](ListingFixture& f) {
         f.opt.Horizon = f.opt.Geocentric = f.opt.Topocentric = -1;
         f.opt.FileOutputBodies = 1;
         f.opt.TimeRecordFormat = 0;
       }},
  };
  const fs::path root = fs::path(SUITE_SOURCE_DIR) / "tests" / "output" / "golden";
  // Only the presence of the variable counts, so setting it to 0 also rewrites the golden files.
  const bool update = std::getenv("SUITE_UPDATE_GOLDEN") != nullptr;
  for (const auto& c : cases) {
    ListingFixture f;
    f.opt.LogAllowed = -1;
    c.setup(f);
    // Has to follow setup, which decides whether the view is geocentric.
    if (f.opt.Geocentric != 0) f.bodies.CentreBody = f.bodies.EarthIndex;
    f.Fill();
    RunTwoEpochs(f);
    EXPECT_FALSE(OutputFilesFailed(f.out.Files));
    const fs::path golden = root / c.name;
    if (update) {
      // Emptying the folder drops files the run no longer writes, which Compare would report as
      // missing, and copy_file by default refuses to overwrite an existing target.
      fs::remove_all(golden);
      fs::create_directories(golden);
      for (const auto& e : fs::directory_iterator(f.folder))
        fs::copy_file(e.path(), golden / e.path().filename());
      continue;
    }
    // Compare's directory_iterator would throw on a missing folder. A failure here ends the whole
    // test, so later cases do not run.
    ASSERT_TRUE(fs::exists(golden)) << golden;
    Compare(f.folder, golden, c.name);
  }
}

}  // namespace
