// Typed answers of the start-menu loop: dates in their several forms and the
// tabulation step in dd.hhmmss.

#include <gtest/gtest.h>

#include <sstream>

#include "core/input_dialogs.h"
#include "platform/headless_console.h"

namespace {

TEST(InputDialogs, DateAnswersInEveryForm) {
  struct Case {
    const char* typed;
    int32_t year, month;
    double day, jd;
    int32_t library, julian;
  } cases[] = {
      {"2021.0212", 2021, 2, 12, 0, 0, 0},
      {"2021.02125", 2021, 2, 12.5, 0, 0, 0},     // a fraction of the day after mmdd
      {"1999,7", 1999, 7, 1, 0, 0, 0},            // year and month: day 1
      {"1999,7,20.25", 1999, 7, 20.25, 0, 0, 0},
      {"2020.0101/L", 2020, 1, 1, 0, -1, 0},
      {"2020.0101/l", 2020, 1, 1, 0, -1, 0},
      {"-44.0315", -44, 3, 15, 0, 0, 0},          // a negative year keeps its month and day
      {"2000", 2000, 1, 1, 0, 0, 0},              // month and day 0 become 1
      {"D0", 2000, 1, 1.5, 2451545, 0, -1},
      {"j2451545.5", 2000, 1, 2, 2451545.5, 0, -1},
      {"C1", 2100, 1, 1.5, 2451545 + 36525, 0, -1},
      // J2000 is 1999 December 19.5 of the Julian calendar, used before 1582.
      {"M-1/L", 999, 12, 19.5, 2451545 - 365250, -1, -1},
  };
  for (const Case& k : cases) {
    const DateAnswer d = ParseDateAnswer(k.typed, "1990.0505", 0.25);
    EXPECT_EQ(d.Year, k.year) << k.typed;
    EXPECT_EQ(d.Month, k.month) << k.typed;
    EXPECT_NEAR(d.Day, k.day, 1e-9) << k.typed;
    EXPECT_EQ(d.LibraryFlag, k.library) << k.typed;
    EXPECT_EQ(d.FileTimeFormat, k.julian) << k.typed;
    if (k.julian) {
      EXPECT_EQ(d.JulianDate, k.jd) << k.typed;
    }
  }
  // An empty answer is today with the current UT as the day's fraction.
  const DateAnswer today = ParseDateAnswer("", "1990.0505", 0.25);
  EXPECT_EQ(today.Year, 1990);
  EXPECT_EQ(today.Month, 5);
  EXPECT_NEAR(today.Day, 5.25, 1e-9);
}

TEST(InputDialogs, TabStepIsReadAsDaysHoursMinutesSeconds) {
  const std::pair<const char*, double> cases[] = {
      {"0.13", 13.0 / 24},                     // 13 hours
      {"1.003", 1 + 30.0 / 1440},              // 1 day 0 hours 30 minutes
      {"2.010203", 2 + 1.0 / 24 + 2.0 / 1440 + 3.0 / 86400},
      {"-1", -1},                              // backward: the caller takes the sign
      {"", 0},                                 // empty: the caller uses one day
      {"abc", 0}};
  for (const auto& [typed, days] : cases) EXPECT_NEAR(ParseTabStep(typed), days, 1e-12) << typed;
}

TEST(InputDialogs, StepsTooLargeForANumberAreAskedAgainAsTextIs) {
  for (const char* typed : {"one", "inf", "1e309", "-1e400"}) {
    platform::HeadlessBackend* be = nullptr;
    auto c = platform::MakeHeadlessConsole(be, 81, 27);
    be->Type(std::string(typed) + "\r0.12\r");
    EXPECT_NEAR(InputTabStep(*c, 81), 0.5, 1e-12) << typed;
    EXPECT_EQ(be->Beeps(), 1) << typed;
  }
}

// A refusal of a short answer leaves nothing of the longer refusal before it.
TEST(InputDialogs, RefusalLeavesNothingOfALongerOneBefore) {
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 81, 27);
  be->Type("abcdefghijklmno\rxyz\r");
  EXPECT_THROW(InputTabStep(*c, 81), platform::InputScriptExhausted);
  const std::string row = c->RowText(16);
  const std::string note = "\"xyz\" is not a step: days.hhmmss, Esc leaves";
  const size_t at = row.find(note);
  ASSERT_NE(at, std::string::npos) << row;
  EXPECT_EQ(row.find_first_not_of(' ', at + note.size()), std::string::npos) << row;
}

// A refusal that names a long limit is broken at blanks within the start
// screen's frame (columns up to 80), on a terminal wider than the frame
// too, and a long answer refused leaves nothing of itself on its row.
TEST(InputDialogs, RefusalStaysInsideTheFrame) {
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 110, 40);
  be->Type("1e300\rabcdefghijklmnopqrst\r");
  std::vector<std::string> seen;  // rows 14 to 17 at each key looked for
  c->SetInputPump([&](std::vector<platform::InputEvent>&) {
    std::string rows;
    for (int r = 14; r <= 17; ++r) rows += c->RowText(r) + "\n";
    if (seen.empty() || seen.back() != rows) seen.push_back(rows);
  });
  EXPECT_THROW(InputTabStep(*c, 81, nullptr, 214748364800000.0), platform::InputScriptExhausted);
  bool tooLong = false, notAStep = false;
  for (const std::string& rows : seen) {
    std::istringstream in(rows);
    for (std::string row; std::getline(in, row);)
      EXPECT_EQ(row.find_first_not_of(' ', 80), std::string::npos) << row;
    tooLong |= rows.find("\"1e300\" is too long: at most 214748364800000 d, Esc") != std::string::npos;
    notAStep |= rows.find("\"abcdefghijkl\" is not a step") != std::string::npos &&
                rows.find("mnopqrst") == std::string::npos;
  }
  EXPECT_TRUE(tooLong);
  EXPECT_TRUE(notAStep);
}

TEST(InputDialogs, WaitingClickTakesTheDefaultStepAndTypedKeysAreKept) {
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 81, 27);
  be->Click(10, 10);
  EXPECT_EQ(InputTabStep(*c, 81), 1);
  be->Type("0.12\r");  // typed before the prompt was drawn: nothing is lost
  EXPECT_NEAR(InputTabStep(*c, 81), 0.5, 1e-12);
  EXPECT_NE(c->RowText(13).find("Input Tab. Step (dd.hhmmss) "), std::string::npos);
}

}  // namespace
