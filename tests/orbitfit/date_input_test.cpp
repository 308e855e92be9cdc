// The date box of the options screen: the epoch of the typed date against
// ERFA's calendar conversion, months and days of 0, fractional days, the
// label, and the abandoned entry.
#include <gtest/gtest.h>

#include <erfa.h>

#include <memory>

#include "orbitfit/date_input.h"
#include "platform/headless_console.h"

namespace {

struct DateBox {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> con = platform::MakeHeadlessConsole(be, 83, 33);
  std::string label = "previous";
  Ext epoch = 123;
  int32_t abandon = 7;
  void Run(const std::string& typed) {
    be->Type(typed);
    InputCalendarDate(*con, 11, label, epoch, abandon);
  }
};

// Days from J2000.0 of a Gregorian date with a day fraction, by ERFA.
double ErfaEpoch(int y, int m, double d) {
  double djm0 = 0, djm = 0;
  EXPECT_EQ(eraCal2jd(y, m, static_cast<int>(d), &djm0, &djm), 0);
  return djm0 + djm + (d - static_cast<int>(d)) - 2451545.0;
}

}  // namespace

TEST(InputCalendarDate, EpochLabelAndAbandon) {
  struct Case {
    const char* typed;
    int y, m;
    double d;
    const char* label;
  };
  const Case cases[] = {
      {"2015\r7\r1\r", 2015, 7, 1, "J2015.6"},
      {"2010\r0\r0\r", 2010, 1, 1, "J2010.0"},  // month and day 0 are 1
      {"2010\r3\r15.5\r", 2010, 3, 15.5, "J2010.2"},
      {"2000\r1\r1.5\r", 2000, 1, 1.5, "J2000.0"},
      {"1950\r12\r31\r", 1950, 12, 31, "J1950.11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DateBox b;
    b.Run(c.typed);
    EXPECT_EQ(b.abandon, 0);
    EXPECT_NEAR(static_cast<double>(b.epoch), ErfaEpoch(c.y, c.m, c.d), 1e-9);
    EXPECT_EQ(b.label, c.label);
    // The box (columns 62 to 75 of rows 11 to 13) is cleared again.
    for (int row = 11; row <= 13; ++row)
      EXPECT_EQ(b.con->RowText(row).substr(61, 14), std::string(14, ' '));
    EXPECT_EQ(b.con->Foreground(), 14);
    EXPECT_EQ(b.con->Background(), 1);
  }
  // A negative year keeps its sign in the label.
  EXPECT_EQ(EquinoxLabel(-500, 1), "J-500.0");
  // An empty or non-numeric year abandons at once: no further prompt reads
  // the next keys, and the epoch and label keep their contents.
  for (const char* typed : {"\r", "abc\r"}) {
    DateBox b;
    b.be->Type(typed);
    b.be->Type("12\r");
    InputCalendarDate(*b.con, 11, b.label, b.epoch, b.abandon);
    EXPECT_EQ(b.abandon, -1);
    EXPECT_EQ(b.epoch, 123);
    EXPECT_EQ(b.label, "previous");
    EXPECT_EQ(b.be->Pending(), 3u);
  }
  // A year, month or day beyond its range, or a month that is no number, is
  // refused with a beep and the range below the box, and asked again.
  DateBox b;
  b.Run("1e999\r-300000\r2015\r13\rnan\r7\r-1\r1\r");
  EXPECT_EQ(b.be->Beeps(), 5);
  EXPECT_EQ(b.be->Pending(), 0u);
  EXPECT_EQ(b.abandon, 0);
  EXPECT_EQ(b.label, "J2015.6");
  EXPECT_NEAR(static_cast<double>(b.epoch), ErfaEpoch(2015, 7, 1), 1e-9);
  EXPECT_EQ(b.con->RowText(14).substr(61, 14), std::string(14, ' '));  // the note gone
}
