/*
 * Checks how the start-up code sizes the body tables, picks its folders and works out the time
 * zone. Table sizes are tested directly through CreateBodyTables and again through StartUp, which
 * takes one command-line text, either a capacity or a folder. The tests change process-wide state,
 * namely the working folder and environment variables, so the time-zone test puts TZ back when it
 * ends.
 */
#include "core/command_line_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/console.h"
#include "platform/headless_console.h"
#include "tests/support/home_variable.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(CommandLineTest, CapacitySetsTableBounds) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(bodies, values, 20000, message));
  EXPECT_EQ(values.ArrayBound, 20002);
  EXPECT_EQ(values.ArrayBoundCopy, 20000);
  EXPECT_EQ(bodies.Capacity, 20000);
  EXPECT_EQ(bodies.ArrayBoundCopy, 20000);
  // Arrays run from index 0 to ArrayBound inclusive, hence 20002 + 1 = 20003 elements.
  EXPECT_EQ(bodies.PosX.size(), 20003u);
  EXPECT_EQ(bodies.RadiusFlag.size(), 20003u);
}

TEST(CommandLineTest, CapacityTooLargeIsRefusedWithMessage) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(bodies, values, 100, message));
  // The argument is 64-bit; INT32_MAX plus the two extra slots would no longer fit in 32 bits.
  for (int64_t huge : {int64_t{2000000000}, int64_t{INT32_MAX}}) {
    // Cleared on each pass so that the text of the previous refusal cannot satisfy the search
    // below.
    message.clear();
    EXPECT_FALSE(CreateBodyTables(bodies, values, huge, message));
    EXPECT_NE(message.find("too large"), std::string::npos) << message;
    EXPECT_EQ(bodies.PosX.size(), 103u);  // the old tables stay
    EXPECT_EQ(values.Capacity, 100);
  }
  // Through the whole start-up: a refused capacity stops it with the message.
  TempFolder dir;
  std::filesystem::current_path(dir.Path());
  DataFolders folders;
  EXPECT_FALSE(StartUp("99999999999", std::time(nullptr), values, folders, bodies, message));
  EXPECT_FALSE(message.empty());
}

TEST(CommandLineTest, GeocentricCapacityIsRestored) {
  BodyTable bodies;
  StartupValues values;
  std::string message;
  ASSERT_TRUE(CreateBodyTables(bodies, values, 2000, message));
  bodies.Capacity = 500;
  // Only the table is passed in, so the 2000 has to come from what it still holds besides the
  // overwritten Capacity.
  RestoreCapacity(bodies);
  EXPECT_EQ(bodies.Capacity, 2000);
}

TEST_F(HomeFolderTest, StartUpChangesToCommandLineFolder) {
  TempFolder dir;
  std::filesystem::create_directories(dir / "work");
  std::filesystem::current_path(dir.Path());
  setenv("ARVEN12DIR", dir.Path().c_str(), 1);
  dir.Write("BIN/STARS3D.BIN", std::string(2599, 'a'));
  dir.Write("BIN/STNAMS3D.BIN", std::string(33, 'a'));
  StartupValues values;
  DataFolders folders;
  BodyTable bodies;
  std::string message;
  ASSERT_TRUE(StartUp(dir / "work", std::time(nullptr), values, folders, bodies, message));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "work"));
  // The prefix follows ARVEN12DIR, not the work folder that has just become the current one.
  EXPECT_EQ(folders.DataPrefix, dir.Path() + "/");
  EXPECT_EQ(values.StarCapacity, 109);  // 2599 div 26 + 10
  EXPECT_EQ(values.StarNameCount, 2);
  EXPECT_EQ(values.StarDesigCount, 0);  // missing file counts as length 0
  // A folder on the command line gives no capacity, so the default of 16200 applies, with 16200 +
  // 3 elements per array.
  EXPECT_EQ(values.Capacity, 16200);
  EXPECT_EQ(bodies.PosX.size(), 16203u);
}

// Time zone under a pinned TZ, with the summer-time shift in months 4 to 10.
TEST(TimeZoneTest, PinnedZones) {
  const char* old = std::getenv("TZ");
  // Copied because the setenv calls below may invalidate the pointer from getenv; afterwards old
  // only tells whether TZ was set.
  const std::string saved = old ? old : "";
  struct Case {
    const char* zone;
    int year, month, day;
    double hours;
  } cases[] = {
      {"UTC", 2024, 7, 1, 0},
      {"Europe/Rome", 2024, 1, 15, 1},
      {"Europe/Rome", 2024, 3, 31, 1},   // summer time already, but March adds none
      {"Europe/Rome", 2024, 4, 1, 2},
      {"Europe/Rome", 2024, 10, 30, 2},  // standard time already, October adds it
      {"Europe/Rome", 2024, 11, 2, 1},
      {"America/New_York", 2024, 7, 4, -4},
      {"America/New_York", 2024, 12, 25, -5},
      {"Asia/Kolkata", 2024, 6, 1, 5.5},
      {"Asia/Tokyo", 2024, 6, 1, 9},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    tzset();
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = 12;
    // A negative value lets mktime decide from the zone's rules whether summer time holds on that
    // date.
    t.tm_isdst = -1;
    // New York in July gives -5 + 1 = -4, while Kolkata in June stays at 5.5, as a zone without
    // summer time gets no shift.
    EXPECT_DOUBLE_EQ(ComputeTimeZone(std::mktime(&t)), c.hours) << c.zone << " " << c.month;
  }
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
