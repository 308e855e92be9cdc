// The small input dialogs on a headless console: typed answers, the default
// that a click takes, and the conversions of dates, steps and angles, the
// calendar ones against ERFA.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "core/input_dialogs.h"
#include "core/small_dialogs.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "tests/support/typing_screen.h"

namespace {

using platform::HeadlessBackend;

constexpr double kPi = 3.14159265358979323846;

using Screen = TypingScreen;

// Julian Date of a calendar date (day with fraction) by ERFA.
double ErfaJD(int y, int m, double d) {
  double djm0 = 0, djm = 0;
  EXPECT_EQ(eraCal2jd(y, m, static_cast<int>(std::floor(d)), &djm0, &djm), 0);
  return djm0 + djm + (d - std::floor(d));
}

TEST(DateAnswer, CalendarFormsReadTheTypedDigits) {
  struct Case {
    const char* text;
    int year, month;
    double day;
  };
  const Case cases[] = {
      {"2024.1216", 2024, 12, 16},   {"2024.12165", 2024, 12, 16.5}, {"1999.0101", 1999, 1, 1},
      {"2024,3", 2024, 3, 1},        {"2024,3,7.25", 2024, 3, 7.25}, {"2024,0", 2024, 1, 1},
      {"-500.0315", -500, 3, 15},    {"2024", 2024, 1, 1},           {"2024.1216/l", 2024, 12, 16},
  };
  for (const Case& c : cases) {
    const DateAnswer d = ParseDateAnswer(c.text, "2000.0101", 0);
    EXPECT_EQ(d.Year, c.year) << c.text;
    EXPECT_EQ(d.Month, c.month) << c.text;
    EXPECT_EQ(d.Day, c.day) << c.text;  // exactly: parsed from the digits
    EXPECT_EQ(d.FileTimeFormat, 0) << c.text;
  }
  EXPECT_EQ(ParseDateAnswer("2024.1216/L", "", 0).LibraryFlag, -1);
  EXPECT_EQ(ParseDateAnswer("2024.1216", "", 0).LibraryFlag, 0);
  // The empty answer: today's date with the current UT as the day fraction.
  const DateAnswer today = ParseDateAnswer("", "2026.1217", 0.25);
  EXPECT_EQ(today.Year, 2026);
  EXPECT_EQ(today.Month, 12);
  EXPECT_DOUBLE_EQ(today.Day, 17.25);
}

TEST(DateAnswer, JulianFormsAgreeWithErfa) {
  struct Case {
    const char* text;
    double jd;
  };
  const Case cases[] = {{"D0", 2451545},           {"d-0.5", 2451544.5},     {"J2460295.75", 2460295.75},
                        {"C1", 2451545 + 36525},   {"M-1", 2451545 - 365250}, {"c0.245", 2451545 + 0.245 * 36525},
                        {"J2460295.75/L", 2460295.75}};
  for (const Case& c : cases) {
    const DateAnswer d = ParseDateAnswer(c.text, "", 0);
    EXPECT_NEAR(d.JulianDate, c.jd, 1e-9) << c.text;
    EXPECT_EQ(d.FileTimeFormat, -1) << c.text;
    // The calendar date given back names the same instant (Gregorian dates;
    // M-1 lies in the Julian calendar).
    if (d.Year > 1582) {
      EXPECT_NEAR(ErfaJD(d.Year, d.Month, d.Day), c.jd, 1e-8) << c.text;
    }
  }
  // The calendar answers give the Julian Date ERFA gives.
  const DateAnswer d = ParseDateAnswer("2024.1216", "", 0);
  double y = d.Year, m = d.Month, day = d.Day;
  EXPECT_NEAR(JulianDay(y, m, day) + 2451545, ErfaJD(2024, 12, 16), 1e-9);
}

// Dates that do not exist are marked, whatever the calendar of their year;
// years beyond 32 bits, and numbers beyond a 64-bit real, are held at the
// range's end as dates (the planetary files' years then refuse them).
TEST(DateAnswer, MonthsAndDaysOutsideTheCalendarAreNotValid) {
  struct Case {
    const char* text;
    bool valid;
    int32_t year;
  } cases[] = {{"2024.1216", true, 2024},         {"2024.1340", false, 2024},
               {"2024,13,1", false, 2024},        {"2024,2,30", false, 2024},
               {"2024.0229", true, 2024},         {"2023.0229", false, 2023},
               {"1500.0229", true, 1500},         {"1700.0229", false, 1700},
               {"2024.0431", false, 2024},        {"2024.1231.75", true, 2024},
               {"99999999999.0101", true, INT32_MAX}, {"-99999999999,1,1", true, INT32_MIN},
               {"1e400", true, INT32_MAX},        {"-1e400", true, INT32_MIN},
               {"1e400,1,1", true, INT32_MAX}};
  for (const Case& c : cases) {
    const DateAnswer d = ParseDateAnswer(c.text, "2000.0101", 0);
    EXPECT_EQ(d.Year, c.year) << c.text;
    EXPECT_EQ(d.Valid, c.valid) << c.text;
  }
}

TEST(DateAnswer, TypedOnTheConsoleAndAClickTakesTheCurrentDate) {
  Screen s;
  s.Answer("2024.1216");
  DateAnswer d = InputDate(*s.c, 108, false, 0);
  EXPECT_EQ(d.Month, 12);
  EXPECT_EQ(d.Day, 16);
  EXPECT_NE(s.c->ScreenText().find("Input Date (YYYY,MM,DD or YYYY.MMDD)"), std::string::npos);
  s.be->Click(10, 10);
  d = InputDate(*s.c, 108, false, 0);
  EXPECT_GE(d.Year, 2024);
}

TEST(TabStep, DdHhMmSsGivesDays) {
  const std::pair<const char*, double> cases[] = {
      {"0.13", 13.0 / 24}, {"1.003", 1 + 30.0 / 1440}, {"0.000001", 1.0 / 86400},
      {"2.1230", 2 + 12.0 / 24 + 30.0 / 1440}, {"", 0}, {"abc", 0}};
  for (const auto& [text, days] : cases) EXPECT_NEAR(ParseTabStep(text), days, 1e-12) << text;
  Screen s;
  s.Answer("0.13");
  EXPECT_NEAR(InputTabStep(*s.c, 108), 13.0 / 24, 1e-12);
  s.be->Click(60, 14);  // a click takes the default step of one day
  EXPECT_EQ(InputTabStep(*s.c, 108), 1);
  // A step longer than the run can advance in one go is refused at the
  // prompt, with the longest step taken, and asked again.
  for (const char* tooLong : {"1e308", "-1e308", "1000.5"}) {
    Screen t;
    t.Answer(tooLong);
    t.Answer("-0.12");
    std::string note;  // row 16 while the second answer is typed
    t.c->SetInputPump([&](std::vector<platform::InputEvent>&) {
      if (note.empty() && t.c->RowText(16).find("too long") != std::string::npos)
        note = t.c->RowText(16);
    });
    EXPECT_NEAR(InputTabStep(*t.c, 108, nullptr, 1000), -0.5, 1e-12) << tooLong;
    EXPECT_EQ(t.be->Beeps(), 1) << tooLong;
    EXPECT_NE(note.find(std::string("\"") + tooLong + "\" is too long: at most 1000 d"),
              std::string::npos)
        << note;
  }
}

TEST(ScaleFactor, ClampsAndTakesOneForZeroOrAClick) {
  const std::pair<double, double> cases[] = {{0, 1}, {0.0001, 0.001}, {20000, 9999}, {2.5, 2.5},
                                             {-3, 0.001}};
  for (const auto& [v, want] : cases) EXPECT_EQ(ScaleFactorFromAnswer(v), want) << v;
  Screen s;
  double f = 7;
  s.Answer("20000");
  InputScaleFactor(*s.c, 84, 0, f);
  EXPECT_EQ(f, 9999);
  EXPECT_NE(s.c->RowText(19).find("(Range = .001-9999)"), std::string::npos);
  s.be->Click(90, 21);
  InputScaleFactor(*s.c, 84, 0, f);
  EXPECT_EQ(f, 1);
}

TEST(CenterBody, BodyFixedPointOrBarycentreAndNothingOutsideTheSet) {
  BodyTable b;
  b.Resize(20);
  OptionFlags o;
  ModelTables model;
  const double au = static_cast<double>(model.AuInGm);
  Screen s;

  s.Answer("4.4");
  InputCenterBody(*s.c, b, o, model, 12, "CERE");
  EXPECT_EQ(b.CentreBody, 4);

  // A number past the set (or below -1) keeps the centre.
  for (const char* bad : {"13", "99999", "-2"}) {
    s.Answer(bad);
    InputCenterBody(*s.c, b, o, model, 12, "CERE");
    EXPECT_EQ(b.CentreBody, 4) << bad;
  }

  s.Answer("-1");
  s.Answer("0");
  s.Answer("");
  s.Answer("0");
  InputCenterBody(*s.c, b, o, model, 12, "CERE");
  EXPECT_EQ(b.CentreBody, 13);
  EXPECT_EQ(b.BodyName[13], "Baryc");
  EXPECT_EQ(o.CentreIsBarycentre, -1);
  EXPECT_EQ(static_cast<double>(b.PosX[13]), 1e-8);
  EXPECT_EQ(static_cast<double>(b.PosY[13]), 1e-8);
  EXPECT_EQ(b.PosZ[13], 0);

  // A fixed point typed in ecliptic coordinates is stored on the equator.
  o.Ecliptic = -1;
  s.Answer("-1");
  s.Answer("1");
  s.Answer("0");
  s.Answer("1");
  InputCenterBody(*s.c, b, o, model, 12, "CERE");
  EXPECT_EQ(b.BodyName[13], "Fixed");
  EXPECT_EQ(o.CentreIsBarycentre, 0);
  EXPECT_NEAR(static_cast<double>(b.PosX[13]), au, 1e-12);
  const double ce = std::cos(84381.406 / 206264.806247), se = std::sin(84381.406 / 206264.806247);
  EXPECT_NEAR(static_cast<double>(b.PosY[13]), se * au, 1e-6);
  EXPECT_NEAR(static_cast<double>(b.PosZ[13]), ce * au, 1e-6);
}

TEST(FieldDialog, HalfTheTypedFieldAndNeverZero) {
  OptionFlags o;
  ModelTables model;
  Screen s;
  double field = -1;
  s.Answer("10");
  InputField(*s.c, o, model, 0.3, 60, field);
  EXPECT_NEAR(field, 5 * kPi / 180, 1e-15);
  EXPECT_NE(s.c->RowText(20).find("Default = 34.4"), std::string::npos);  // 2 * 0.3 rad
  for (const char* empty : {"", "0", "-4"}) {
    s.Answer(empty);
    InputField(*s.c, o, model, 0.3, 60, field);
    EXPECT_EQ(field, 0.3) << empty;
  }
  s.be->Click(62, 21);
  InputField(*s.c, o, model, 0.3, 60, field);
  EXPECT_EQ(field, 0.3);
  o.Orthogonal = -1;
  s.Answer("2");
  InputField(*s.c, o, model, 0.3, 60, field);
  EXPECT_NEAR(field, static_cast<double>(model.AuInGm), 1e-12);
}

TEST(SkyPosition, SexagesimalDigitsAreExact) {
  double D, M, S;
  struct Case {
    const char* text;
    double D, M, S;
  };
  const Case cases[] = {{"12.3045", 12, 30, 45}, {"-5.0712", -5, -7, -12}, {"-0.3", 0, -30, 0},
                        {"359.595999", 359, 59, 59.99},  {"7", 7, 0, 0},     {"1.5e1", 15, 0, 0}};
  for (const Case& c : cases) {
    SplitSexagesimal(c.text, D, M, S);
    EXPECT_EQ(D, c.D) << c.text;
    EXPECT_EQ(M, c.M) << c.text;
    EXPECT_NEAR(S, c.S, 1e-12) << c.text;
  }
  double ra = 0, dec = 0;
  std::string label;
  SkyPositionFromAnswers("12.3045", "-5.0712", 0, ra, dec, label);
  EXPECT_NEAR(ra, (12 + 30.0 / 60 + 45.0 / 3600) * kPi / 12, 1e-15);
  EXPECT_NEAR(dec, -(5 + 7.0 / 60 + 12.0 / 3600) * kPi / 180, 1e-15);
  EXPECT_EQ(label, "12.5h -5\xF8");

  Screen s;
  OptionFlags o;
  o.Ecliptic = -1;
  s.Answer("120.45");
  s.Answer("45");
  InputSkyPosition(*s.c, o, 3, 60, ra, dec, label);
  EXPECT_NEAR(ra, 120.75 * kPi / 180, 1e-15);
  EXPECT_NEAR(dec, kPi / 4, 1e-15);
  EXPECT_EQ(label, "121\xF8  45\xF8");
}

// A position typed that is no number ("nan", "1e999") or no place of the
// sky is refused where it is typed, with a beep and a note of the values
// taken, and asked again: no NaN reaches the searches or the view.
TEST(SmallDialogs, PositionsThatAreNoNumberOrOffTheSkyAreAskedAgain) {
  OptionFlags o;
  ModelTables model;
  const double au = static_cast<double>(model.AuInGm);
  const char* bad[] = {"1e999", "-1e999", "nan", "abc"};
  // The custom point of the occultation search.
  {
    Screen s;
    for (const char* b : bad) s.Answer(b);
    s.Answer("400");
    s.Answer("90");
    for (const char* b : bad) s.Answer(b);
    s.Answer("-95");
    s.Answer("0");
    double x = 0, y = 0, z = 0;
    InputCustomCoordinates(*s.c, o, 10, x, y, z);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 1, 1e-15);
    EXPECT_NEAR(z, 0, 1e-15);
    EXPECT_EQ(s.be->Beeps(), 10);
  }
  // The sky position of the graphic view: hours of right ascension, or
  // degrees of longitude, and degrees of latitude.
  for (int32_t ecliptic : {0, -1}) {
    Screen s;
    o.Ecliptic = ecliptic;
    for (const char* b : bad) s.Answer(b);
    s.Answer(ecliptic != 0 ? "360.01" : "24.01");
    s.Answer("6");
    s.Answer("90.0001");
    s.Answer("-1e999");
    s.Answer("-45");
    double first = 0, second = 0;
    std::string label;
    InputSkyPosition(*s.c, o, 3, 60, first, second, label);
    EXPECT_NEAR(first, ecliptic != 0 ? 6 * kPi / 180 : 6 * kPi / 12, 1e-15) << ecliptic;
    EXPECT_NEAR(second, -kPi / 4, 1e-15);
    EXPECT_EQ(s.be->Beeps(), 7) << ecliptic;
  }
  o.Ecliptic = 0;
  // The fixed centre point, in AU.
  {
    Screen s;
    BodyTable b;
    b.Resize(20);
    s.Answer("-1");
    for (const char* t : bad) s.Answer(t);
    s.Answer("2e6");
    s.Answer("1");
    s.Answer("nan");
    s.Answer("2");
    s.Answer("1e999");
    s.Answer("3");
    InputCenterBody(*s.c, b, o, model, 12, "CERE");
    EXPECT_EQ(b.CentreBody, 13);
    EXPECT_NEAR(static_cast<double>(b.PosX[13]), au, 1e-12);
    EXPECT_NEAR(static_cast<double>(b.PosY[13]), 2 * au, 1e-12);
    EXPECT_NEAR(static_cast<double>(b.PosZ[13]), 3 * au, 1e-12);
    EXPECT_EQ(s.be->Beeps(), 7);
  }
  // The field of the graphic view, in degrees or AU.
  for (int32_t orthogonal : {0, -1}) {
    Screen s;
    o.Orthogonal = orthogonal;
    for (const char* t : bad) s.Answer(t);
    s.Answer(orthogonal != 0 ? "2e6" : "361");
    s.Answer("10");
    double field = 0;
    InputField(*s.c, o, model, 0.3, 60, field);
    EXPECT_NEAR(field, orthogonal != 0 ? 5 * au : 5 * kPi / 180, 1e-12) << orthogonal;
    EXPECT_EQ(s.be->Beeps(), 5) << orthogonal;
  }
}

TEST(RefYear, DecimalYearsGiveTheirEquinoxEpoch) {
  double year = 0, jd = 0;
  RefYearFromAnswer(2000, year, jd);
  EXPECT_EQ(year, 2000);
  EXPECT_NEAR(jd, 0, 1e-12);  // 2000.0 is J2000.0 in the run's count
  RefYearFromAnswer(1950.5, year, jd);
  EXPECT_EQ(year, 1950);
  EXPECT_NEAR(jd + 2451545 - 0.5, ErfaJD(1950, 1, 1) + 0.5 * 365.25, 1e-9);
  // A negative decimal year lies inside its year, between the two ends.
  double j0, j1, jm;
  RefYearFromAnswer(-101, year, j0);
  RefYearFromAnswer(-100, year, j1);
  RefYearFromAnswer(-100.5, year, jm);
  EXPECT_EQ(year, -101);
  EXPECT_GT(jm, j0);
  EXPECT_LT(jm, j1);

  Screen s;
  s.Answer("1950.5");
  InputRefYear(*s.c, year, jd);
  EXPECT_EQ(year, 1950);
  // A year that is no number (its equinox, and every place of date, was
  // NaN) or beyond the long-term precession is asked again.
  for (const char* t : {"1e999", "-1e999", "nan", "200001", "-2.1e5"}) s.Answer(t);
  s.Answer("-1e3");
  InputRefYear(*s.c, year, jd);
  EXPECT_EQ(year, -1000);
  EXPECT_TRUE(std::isfinite(jd));
  EXPECT_EQ(s.be->Beeps(), 5);
}

TEST(SmallDialogs, RowsBodyNumberWarningAndCustomPoint) {
  int32_t rows = 0;
  for (const auto& [n, want] : {std::pair{0, 36}, {27, 36}, {28, 36}, {100, 108}, {5000, 2048}}) {
    SetConsoleRows(n, 2048, rows);
    EXPECT_EQ(rows, want) << n;
  }

  BodyTable b;
  b.Resize(20);
  b.LastMajorBody = 10;
  b.BodyNumber[12] = 433;
  b.BodyName[13] = "1P";  // the library comet the label names
  b.ExcludeFlag[13] = -1;
  b.BodyName[14] = "C_2020 F3";  // another comet, from a body-set file
  b.ExcludeFlag[14] = -1;
  Screen s;
  std::string key = "x";
  InputBodyParameter(*s.c, b, 10, 15, key);  // a major body: at once, nothing read
  EXPECT_EQ(key, "");
  s.be->Type("Z");
  InputBodyParameter(*s.c, b, 12, 17, key);
  EXPECT_EQ(key, "Z");
  EXPECT_EQ(s.c->RowText(17).substr(0, 9), "   433   ");
  // A comet shows the label of the library comet when it is that comet,
  // else its own name.
  for (const auto& [k, row, shown] : {std::tuple{13, 18, "Halley     "}, {14, 19, "C_2020 F3  "}}) {
    s.be->Type(" ");
    InputBodyParameter(*s.c, b, k, row, key, "Halley", "1P");
    EXPECT_EQ(s.c->RowText(row).substr(0, 11), shown) << k;
  }

  s.be->Type("k");
  WarnTooManyBodies(*s.c);
  EXPECT_EQ(s.c->RowText(3).find("WARNING"), std::string::npos);

  OptionFlags o;
  double x, y, z;
  s.Answer("90");
  s.Answer("0");
  InputCustomCoordinates(*s.c, o, 10, x, y, z);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  EXPECT_NEAR(z, 0, 1e-15);
  s.Answer("0");
  s.Answer("90");
  InputCustomCoordinates(*s.c, o, 10, x, y, z);
  EXPECT_NEAR(z, 1, 1e-15);

  // The oriented body: the nearest whole number; one beyond the 32-bit
  // range (or none) is a defined number the callers refuse.
  const struct {
    const char* answer;
    int32_t chosen;
  } bodies[] = {{"5.6", 6}, {"4D85", INT32_MAX}, {"-1e300", INT32_MIN}, {"x", 0}};
  for (const auto& k : bodies) {
    int32_t chosen = 7;
    s.Answer(k.answer);
    InputOrientedBody(*s.c, 12, 40, chosen, "CERE", 0);
    EXPECT_EQ(chosen, k.chosen) << k.answer;
  }
}

}  // namespace
