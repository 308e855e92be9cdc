// The status line under the graphic window and the location row beside it.
#include "output/graphic_status_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time_scales.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct StatusLineFixture {
  GraphicState g;
  OptionFlags opt;
  RunState run;
  ObserverSite site;
  TextScreen screen{120, 40};
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  int32_t textRows = 40;

  StatusLineFixture() {
    g.GfxCols = 80;
    g.GfxRows = 20;
    run.DeltaTMode = 0;
  }
  // Stars shown: the drawing position 2 has magnitude code 40 (12.0), and
  // `count` stars are drawn.
  void ShowStars(int32_t count) {
    g.Sky.StarMagCode = codes;
    g.FirstStarIndex = 2;
    g.ShownStarCount = count;
    opt.StarsShown = -1;
  }
  std::vector<int16_t> codes{0, 31, 40};
  // The status line as written, for an epoch and the calendar texts of it.
  std::string Line(Ext time = 0, int32_t thousandths = 0) {
    GraphicStatusLine(screen, g, opt, run, site, time, " TT", "   2000/01/01", "12:00:00",
                      thousandths, labels, textRows, 149.5978707L);
    return screen.Text(g.GfxRows + 1, 1, 120);
  }
};

TEST(GraphicStatusLine, WritesTheClockStepAndFieldUnderThePicture) {
  StatusLineFixture f;
  f.g.FieldHalfHeight = 30 / (180 / kPi);  // a sky view 60 degrees high
  const std::string line = f.Line(0, 994);
  EXPECT_EQ(line.substr(0, 61),
            " TT:   2000/01/01-12:00:00.99 Sat Step:   1.00 d  V:   60.00\xF8");
  EXPECT_EQ(line.find_last_not_of(' '), 60u) << "blanks to the end of the area";
  EXPECT_EQ(f.screen.At(21, 1).bg, 4);
  EXPECT_EQ(f.screen.At(21, 8).fg, 14);   // the date
  EXPECT_EQ(f.screen.At(21, 31).fg, 11);  // the weekday
  EXPECT_EQ(f.screen.At(21, 80).bg, 4);
  EXPECT_EQ(f.screen.At(21, 81).bg, 0) << "nothing beyond the area";
}

// A date the calendar does not show: its words and the dashes of no time
// are set apart by a blank.
TEST(GraphicStatusLine, ADateOutOfRangeIsSetApartFromItsTime) {
  StatusLineFixture f;
  f.g.FieldHalfHeight = 30 / (180 / kPi);
  GraphicStatusLine(f.screen, f.g, f.opt, f.run, f.site, 1e9, " TT", " out of range", "--:--:--",
                    0, f.labels, f.textRows, 149.5978707L);
  EXPECT_EQ(f.screen.Text(f.g.GfxRows + 1, 1, 32), " TT: out of range --:--:--.00   ");
}

TEST(GraphicStatusLine, StepAndFieldMasksFollowTheirSize) {
  struct Case {
    double scaling, tabStep;
    int32_t orthogonal;
    double halfHeight;
    std::string step, field;
  };
  const double oneDegree = 0.5 / (180 / kPi);
  const Case cases[] = {
      {0.5, 1, 0, kPi / 2, "0.50000 d  ", "  180.00\xF8"},
      {1, 10, 0, kPi / 2, "  10.00 d  ", "  180.00\xF8"},
      {1, 1, 0, oneDegree, "   1.00 d  ", " 1.00000\xF8"},     // exactly 1: the fine mask
      {1, 1, -1, 30, "   1.00 d  ", "   60.00 Gm"},
      {1, 1, -1, 30.5, "   1.00 d  ", " 0.40776 AU"},           // 61 Gm in AU
  };
  for (const Case& c : cases) {
    StatusLineFixture f;
    f.run.StepScaling = c.scaling;
    f.run.TabStep = c.tabStep;
    f.opt.Orthogonal = c.orthogonal;
    f.g.FieldHalfHeight = c.halfHeight;
    const std::string line = f.Line();
    EXPECT_EQ(line.substr(39, c.step.size()), c.step) << c.scaling * c.tabStep;
    EXPECT_EQ(line.substr(52, c.field.size()), c.field) << c.halfHeight;
  }
}

TEST(GraphicStatusLine, WeekdayComesFromTheJulianDateAlsoBeforeItsEpoch) {
  EXPECT_EQ(WeekdayIndex(2451545.0), 6);  // 2000 January 1, a Saturday
  EXPECT_EQ(WeekdayIndex(2451545.4), 6);
  EXPECT_EQ(WeekdayIndex(2451545.5), 0);  // the next day begins at midnight
  for (double jd : {-1e7, -12345.6, -0.5, 0.0, 2.5e6}) {
    const int32_t w = WeekdayIndex(jd);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
    EXPECT_EQ(WeekdayIndex(jd + 7), w);
    EXPECT_EQ(WeekdayIndex(jd + 1), (w + 1) % 7);
  }
  // A date beyond the calendar has no weekday (and indexes no table).
  for (double jd : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e20, 1.0000001e8}) {
    EXPECT_EQ(WeekdayIndex(jd), -1) << jd;
    EXPECT_EQ(WeekdayName(jd), "   ") << jd;
  }
  EXPECT_EQ(WeekdayName(2451545.0), "Sat");
}

// Every second of a day has the day's weekday, also in its last minutes
// (where the weekday used to come from a sum of 7e13 days in a double,
// rounded to 1/128 day), and the weekday turns where the calendar text of
// the same instant turns to the next date (also with its carry of the last
// 5 ms of a day).
TEST(GraphicStatusLine, WeekdayIsTheDatesForEverySecondOfTheDay) {
  struct Day {
    double year, month, day;
    const char* name;
  };
  const Day days[] = {{2024, 9, 30, "Mon"},  {2000, 1, 1, "Sat"},    {1582, 10, 15, "Fri"},
                      {1582, 10, 4, "Thu"},  {-4712, 1, 1, "Mon"},   {-4713, 12, 25, "Mon"}};
  OptionFlags opt;
  ObserverSite site;
  for (const Day& d : days) {
    double y = d.year, m = d.month, day = d.day;
    const double midnight = JulianDay(y, m, day) + 2451545;  // Julian Date at 0h
    std::string date, next, time, shortText;
    int32_t parts[7], ms;
    auto dateOf = [&](double jd, std::string& text) {
      JulianToCalendar(opt, site, jd - 2451545 + 0.5L, parts[0], parts[1], parts[2], parts[3],
                       parts[4], parts[5], text, time, ms, shortText);
    };
    dateOf(midnight, date);
    dateOf(midnight + 1, next);
    int wrong = 0;
    for (int s = 0; s < 86400; ++s)
      if (WeekdayName(midnight + s / 86400.0) != d.name) ++wrong;
    EXPECT_EQ(wrong, 0) << date;
    // Around midnight in steps of a millisecond, against the date shown.
    const std::string nextName = WeekdayName(midnight + 1.5);
    EXPECT_NE(nextName, d.name);
    for (int k = -20; k <= 20; ++k) {
      const double jd = midnight + 1 + k * 0.001 / 86400;
      std::string shown;
      dateOf(jd, shown);
      ASSERT_TRUE(shown == date || shown == next) << shown;
      EXPECT_EQ(WeekdayName(jd), shown == date ? d.name : nextName) << shown << " " << time << " " << ms;
    }
  }
}

TEST(GraphicStatusLine, StarsAddTheLimitAndTheCountInEveryView) {
  StatusLineFixture f;
  f.ShowStars(1234);
  f.opt.Orthogonal = -1;
  f.g.FieldHalfHeight = 10;
  EXPECT_EQ(f.Line().substr(63, 15), " *m12.0:   1234");
}

// The area of a sky map at 108 x 36 is 73 columns wide: the line with the
// stars (76 columns in its masks) loses its masks' blanks and keeps every
// value (1959 stars: the count was cut, its last digits run into the menu); narrower still, it loses the weekday, the hundredths and the step,
// and what is left is cut at the area's edge. Nothing is written beyond it.
TEST(GraphicStatusLine, ALineWiderThanTheAreaIsFittedIntoIt) {
  struct Case {
    int32_t columns;
    std::string line;
  };
  const Case cases[] = {
      {76, " TT:   2000/01/01-12:00:00.00 Sat Step:   1.00 d  V:  180.00\xF8 *m12.0:   1959"},
      {75, " TT:2000/01/01-12:00:00.00 Sat Step:1.00 d V:180.00\xF8 *m12.0:1959"},
      {63, " TT:2000/01/01-12:00:00.00 Step:1.00 d V:180.00\xF8 *m12.0:1959"},
      {59, " TT:2000/01/01-12:00:00 Step:1.00 d V:180.00\xF8 *m12.0:1959"},
      {56, " TT:2000/01/01-12:00:00 V:180.00\xF8 *m12.0:1959"},
      {40, " TT:2000/01/01-12:00:00 V:180.00\xF8 *m12.0"},
  };
  for (const Case& c : cases) {
    StatusLineFixture f;
    f.ShowStars(1959);
    f.g.FieldHalfHeight = kPi / 2;
    f.g.GfxCols = c.columns;
    f.screen.Locate(f.g.GfxRows + 1, c.columns + 1);
    f.screen.Print("|");
    std::string line = f.Line();
    EXPECT_EQ(line.substr(0, static_cast<size_t>(c.columns) + 1),
              c.line + std::string(static_cast<size_t>(c.columns) - c.line.size(), ' ') + "|")
        << c.columns;
    EXPECT_EQ(f.screen.At(f.g.GfxRows + 2, 1).ch, ' ') << "nothing on the next row";
  }
}

TEST(GraphicStatusLine, LocationRowShowsTheSiteOrIsCleared) {
  StatusLineFixture f;
  f.opt.Topocentric = -1;
  f.site.SiteLatitude = 0;
  f.site.SiteLongitude = 0;
  f.Line();
  EXPECT_EQ(f.screen.Text(38, 81, 104), " Loc:   0.00\xF8N   0.00\xF8" "E ");
  f.site.SiteLatitude = -45.5 / (180 / kPi);
  f.site.SiteLongitude = -120.25 / (180 / kPi);
  f.Line();
  EXPECT_EQ(f.screen.Text(38, 81, 104), " Loc:  45.50\xF8S 120.25\xF8W ");
  // Off: the row above it is cleared in yellow on blue, the row itself left
  // to the menu.
  f.opt.Topocentric = 0;
  f.screen.Locate(37, 81);
  f.screen.Print("xxxxxxxxxxxxxxxxxxxxxxxxxx");
  f.Line();
  EXPECT_EQ(f.screen.Text(37, 81, 106), std::string(23, ' ') + "xxx");
  EXPECT_EQ(f.screen.At(37, 81).bg, 1);
  EXPECT_EQ(f.screen.Text(38, 81, 104).substr(0, 6), " Loc: ");
  EXPECT_EQ(f.screen.Foreground(), 14);
  EXPECT_EQ(f.screen.Background(), 1);
}

}  // namespace
