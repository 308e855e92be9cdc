// The search set-up dialogs: the rules that turn typed answers into search
// switches (tables of cases), the two menus on a headless console, the
// overwrite warning, and keys Y and I of the option menu.
#include "core/search_dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/constant_tables.h"
#include "core/main_program.h"
#include "core/star_library.h"
#include "core/text_toggles.h"
#include "platform/console_input.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/support/temp_folder.h"

namespace {

const std::vector<std::string> kNames{"Sun      ", "Mercury  ", "Venus    ", "Earth    ",
                                      "Mars     ", "Jupiter  ", "Saturn   ", "Uranus   ",
                                      "Neptune  ", "Pluto    ", "Moon     "};

TEST(SearchBodySelection, TypedAnswers) {
  const struct {
    const char* answer;
    bool spatial;
    int32_t first, second, rangeOn, rangeFirst, rangeLast, originAsBody;
    bool narrow;
  } cases[] = {
      {"-1", false, -1, -1, 0, 0, 10, 0, false},
      {"0", false, 0, -1, 0, 0, 10, 0, false},
      {"5/0", false, 5, 0, 0, 0, 10, 0, false},
      {"5/7", false, 5, 7, 0, 0, 10, 0, false},
      {"5/5", false, 5, -1, 0, 0, 10, 0, false},     // a body against itself
      {"5/99", false, 5, -1, 0, 0, 10, 0, false},    // no such second body
      {"3-1", false, -1, -1, -1, 1, 3, 0, true},     // reversed range
      {"-4", false, -1, -1, -1, 0, 4, 0, true},      // range 0..4
      {"2-40", false, -1, -1, -1, 2, 10, 0, true},    // held to N
      {"0-40", false, -1, -1, 0, 0, 10, 0, true},     // every body: no range
      {"jup", false, 5, -1, 0, 0, 10, 0, false},
      {"sat/0", false, 6, 0, 0, 0, 10, 0, false},    // a name against a number
      {"3/jup", false, 3, 5, 0, 0, 10, 0, false},    // a number against a name
      {"ear/moo", false, 3, 10, 0, 0, 10, 0, false},
      {"12", true, 11, -1, 0, 0, 10, -1, false},     // origin as body N + 1
      {"12", false, -1, -1, 0, 0, 10, 0, false},
  };
  for (const auto& k : cases) {
    OptionFlags o;
    SearchSelection s{o, 10, 10, &kNames, {}};
    s.Spatial = k.spatial;
    ApplyBodySelection(s, k.answer);
    EXPECT_EQ(o.SearchFirstBody, k.first) << k.answer;
    EXPECT_EQ(o.SearchSecondBody, k.second) << k.answer;
    EXPECT_EQ(o.SearchRangeOn, k.rangeOn) << k.answer;
    EXPECT_EQ(o.SearchRangeFirst, k.rangeFirst) << k.answer;
    EXPECT_EQ(o.SearchRangeLast, k.rangeLast) << k.answer;
    EXPECT_EQ(o.OriginAsBody, k.originAsBody) << k.answer;
    EXPECT_EQ(s.NarrowRange, k.narrow) << k.answer;
  }
}

TEST(SearchBodySelection, TextThatIsNoBodyIsRefusedAndSetsNothing) {
  // Text where a number is asked is a name or refused: never read as 0, the
  // Sun (as "Apophis/3" once searched the Sun against the Earth).
  for (const char* answer : {"Apophis/3", "XYZ", "ne", "3/Apophis", "5/x", "3x", "a-b"}) {
    OptionFlags o;
    o.SearchFirstBody = 7;
    o.SearchSecondBody = 8;
    SearchSelection s{o, 10, 10, &kNames, {}};
    const std::string refusal = ApplyBodySelection(s, answer);
    EXPECT_FALSE(refusal.empty()) << answer;
    EXPECT_EQ(o.SearchFirstBody, 7) << answer;
    EXPECT_EQ(o.SearchSecondBody, 8) << answer;
  }
  OptionFlags o;
  SearchSelection s{o, 10, 10, &kNames, {}};
  EXPECT_EQ(ApplyBodySelection(s, "Apophis/3"), "No body is named APOPHIS");
  // A name with a dash is a name, not a range.
  std::vector<std::string> names = kNames;
  names.push_back("Hale-Bopp");
  OptionFlags p;
  SearchSelection t{p, 11, 10, &names, {}};
  EXPECT_EQ(ApplyBodySelection(t, "hale-b/3"), "");
  EXPECT_EQ(p.SearchFirstBody, 11);
  EXPECT_EQ(p.SearchSecondBody, 3);
  EXPECT_EQ(p.SearchRangeOn, 0);
  // The words say where the numbers are, in lines of the box's width.
  const std::vector<std::string> lines = NoSuchBodyLines("No body is named APOPHIS", 19);
  std::string all;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 19u) << l;
    all += l + " ";
  }
  EXPECT_NE(all.find("list of key /"), std::string::npos) << all;
}

TEST(SearchBodySelection, StarsAndLongitude) {
  const std::vector<int32_t> catalogue{0, 1001, 32349, 32349};
  OptionFlags o;
  o.SearchSkyEvents = -1;
  SearchSelection s{o, 10, 10, &kNames, catalogue};
  ApplyBodySelection(s, "5/32349");
  EXPECT_EQ(o.SingleStar, -1);
  EXPECT_EQ(o.SingleStarIndex, 2);  // the first star of that number
  EXPECT_EQ(o.SearchFirstBody, 5);
  EXPECT_EQ(o.SearchSecondBody, -1);
  OptionFlags p;
  p.SearchSkyEvents = -1;
  SearchSelection t{p, 10, 10, &kNames, catalogue};
  ApplyBodySelection(t, "5/777");  // no such star: all stars
  EXPECT_EQ(p.SingleStar, 0);
  OptionFlags q;
  SearchSelection u{q, 10, 10, &kNames, {}};
  ApplyBodySelection(u, "4/c");
  EXPECT_EQ(q.LongitudeConjunction, -1);
  EXPECT_EQ(q.SearchFirstBody, 4);
  EXPECT_EQ(q.SearchSecondBody, -1);
}

TEST(SearchLimits, DefaultDistance) {
  EXPECT_EQ(DefaultMaxDistance(9000, -1, false), 5000);  // 5 million km
  EXPECT_EQ(DefaultMaxDistance(9000, -1, true), 50000);  // a range of ten bodies
  EXPECT_EQ(DefaultMaxDistance(8191, -1, false), 15000);
  EXPECT_EQ(DefaultMaxDistance(2024, -1, false), 15000);
  EXPECT_EQ(DefaultMaxDistance(600, -1, false), 30000);
  EXPECT_EQ(DefaultMaxDistance(129, -1, false), 60000);
  EXPECT_EQ(DefaultMaxDistance(128, -1, false), 999999999);
  EXPECT_EQ(DefaultMaxDistance(9000, 3, false), 999999999);
}

TEST(SearchLimits, DistanceAnswers) {
  const struct {
    const char* answer;
    int32_t n, first;
    int64_t dmax;
    int32_t expected, farthest;
  } cases[] = {
      {"1234.6", 100, -1, 999999999, 1235, 0},
      {"-300", 100, -1, 999999999, 300, 0},
      {"99999", 9000, -1, 5000, 5000, 0},
      {"", 100, -1, 999999999, 0, 0},
      {"0", 100, -1, 999999999, 0, 0},
      {"/a", 10, -1, 999999999, 999999999, -1},
      {"/A", 100, -1, 999999999, 0, 0},   // all of 100 bodies: no farthest search
      {"/A", 100, 4, 999999999, 999999999, -1},
      {"5000000000", 10, -1, 9999999990, 999999999, 0},  // a narrow range keeps to 32 bits
  };
  for (const auto& k : cases) {
    OptionFlags o;
    o.SearchFirstBody = k.first;
    ApplyDistanceAnswer(o, k.answer, k.dmax, k.n);
    EXPECT_EQ(o.SearchCloseApproach, k.expected) << k.answer;
    EXPECT_EQ(o.FarthestDistance, k.farthest) << k.answer;
  }
}

TEST(SearchLimits, DefaultAngle) {
  const struct {
    int32_t n, first, second;
    bool star;
    double expected;
  } cases[] = {
      {10, 3, -1, false, 90},     {31, 3, -1, false, 90},    {16, -1, -1, false, 60},
      {32, -1, -1, false, 45},    {32, -1, 4, false, 75},    {40, 3, -1, false, 45},
      {64, -1, -1, false, 20},    {255, -1, -1, false, 8},   {1000, -1, -1, false, 4},
      {2000, -1, -1, false, 2},   {4000, -1, -1, false, 1},  {8000, -1, -1, false, 0.75},
      {30000, -1, -1, false, 0.4}, {40000, -1, -1, false, 0.2},
      {10, 3, -1, true, 30},      {1000, -1, -1, true, 8},
  };
  for (const auto& k : cases)
    EXPECT_EQ(DefaultMaxAngle(k.n, k.first, k.second, k.star), k.expected) << k.n;
}

TEST(SearchLimits, AngleAnswers) {
  struct Expect {
    int32_t conj, sky, multiple, count, lon, opp, quad, elong;
  };
  const struct {
    const char* answer;
    char key;
    int32_t first, sky;
    Expect e;
  } cases[] = {
      {"2.5", 'A', -1, 0, {2500, 0, 0, 0, 0, 0, 0, 0}},
      {"99", 'A', -1, 0, {45000, 0, 0, 0, 0, 0, 0, 0}},
      {"-99", 'A', -1, 0, {-45000, 0, 0, 0, 0, 0, 0, 0}},
      {"/O", 'A', 3, 0, {180000, 0, 0, 0, -1, -1, 0, 0}},   // body 3 against all
      {"/O", 'A', -1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},         // all bodies: no oppositions
      {"/q", 'M', 10, 0, {90000, 0, 0, 0, -1, 0, -1, 0}},
      {"1/E", 'E', 10, 0, {180000, 0, 0, 0, 0, 0, 0, -1}},
      {"1/c", 'A', -1, 0, {1000, 0, 0, 0, -1, 0, 0, 0}},
      {"3/M4", 'A', -1, 0, {3000, 0, -1, 2, 0, 0, 0, 0}},
      {"3/M", 'A', -1, 0, {3000, 0, -1, 1, 0, 0, 0, 0}},
      {"0.5", '*', -1, -1, {0, 500, 0, 0, 0, 0, 0, 0}},     // occultation limit
      // Angles too large for the switch are held to the limit.
      {"2147484", 'A', -1, 0, {45000, 0, 0, 0, 0, 0, 0, 0}},
      {"-3000000000", 'A', -1, 0, {-45000, 0, 0, 0, 0, 0, 0, 0}},
      {"9999999999999999999999999999999999999999", '*', -1, -1, {0, 45000, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& k : cases) {
    OptionFlags o;
    o.SearchFirstBody = k.first;
    o.SearchSkyEvents = k.sky;
    ApplyAngleAnswer(o, k.answer, 45, k.key);
    const Expect got{o.SearchConjunction, o.SearchSkyEvents, o.MultipleConjunction,
                     o.MultipleCount, o.LongitudeConjunction, o.OppositionSearch,
                     o.QuadratureSearch, o.ElongationSearch};
    EXPECT_EQ(got.conj, k.e.conj) << k.answer;
    EXPECT_EQ(got.sky, k.e.sky) << k.answer;
    EXPECT_EQ(got.multiple, k.e.multiple) << k.answer;
    EXPECT_EQ(got.count, k.e.count) << k.answer;
    EXPECT_EQ(got.lon, k.e.lon) << k.answer;
    EXPECT_EQ(got.opp, k.e.opp) << k.answer;
    EXPECT_EQ(got.quad, k.e.quad) << k.answer;
    EXPECT_EQ(got.elong, k.e.elong) << k.answer;
  }
  for (const auto& [answer, window] : std::vector<std::pair<std::string, double>>{
           {"", 15}, {"0", 15}, {"2", 5}, {"60", 45}, {"20", 20}})
    EXPECT_EQ(GeoWindowAnswer(answer), window) << answer;
}

struct Screen {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  OptionFlags o;
  std::string hlp = std::string(SUITE_HOME) + "/HLP/";
  std::array<double, 3> custom{1, 0, 0};
  // Runs the search-type menu for n bodies (the Moon is body 10), with the
  // word shown when no star is loaded.
  void SearchType(int32_t n, const std::vector<std::string>& noStars = {}) {
    SearchSelection s{o, n, 10, &kNames, {}};
    InputSearchType(*c, s, {hlp, 0, &custom, noStars});
  }
};

TEST(SearchTypeDialog, SpatialSearch) {
  Screen d;
  // The menu lines and the distance prompt as they were shown.
  std::vector<std::string> seen;
  d.c->SetInputPump([&](std::vector<platform::InputEvent>&) {
    const std::string row = d.c->RowText(22);
    if (seen.empty() || seen.back() != row) seen.push_back(row);
  });
  d.be->Type("s-1\r250\r");
  d.SearchType(200);
  EXPECT_EQ(d.o.SearchCloseApproach, 250);
  EXPECT_EQ(d.o.SearchFirstBody, -1);
  EXPECT_EQ(d.o.SearchConjunction, 0);
  bool menu = false, limit = false;
  for (const auto& r : seen) {
    menu |= r.find(" M = Moon-Planets") != std::string::npos;
    limit |= r.find("1-  60000 (0=Cancel)") != std::string::npos;
  }
  EXPECT_TRUE(menu);
  EXPECT_TRUE(limit);
  EXPECT_FALSE(d.c->CursorVisible());
  EXPECT_EQ(d.be->MouseReporting(), 0);
}

TEST(SearchTypeDialog, ANameThatIsNoBodyIsAskedAgain) {
  Screen d;
  std::string shown;  // the box while the refusal waits for its key
  d.c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    if (shown.empty() && d.c->ScreenText().find("Press a key") != std::string::npos) {
      shown = d.c->ScreenText();
      out.push_back(platform::InputEvent::Key("x"));
    }
  });
  d.be->Type("sApophis/3\r");
  d.be->Type("5/3\r50000\r");
  d.SearchType(10);
  EXPECT_NE(shown.find("No body is named"), std::string::npos) << shown;
  EXPECT_NE(shown.find("list of key /"), std::string::npos) << shown;
  EXPECT_EQ(d.be->Beeps(), 1);
  EXPECT_EQ(d.o.SearchFirstBody, 5);
  EXPECT_EQ(d.o.SearchSecondBody, 3);
  EXPECT_EQ(d.o.SearchCloseApproach, 50000);
  // Nothing of the refusal is left in the box once the answer is taken.
  EXPECT_EQ(d.be->Pending(), 0u);
}

TEST(SearchTypeDialog, MoonKeysAndClicks) {
  // Below the Moon's number the Moon keys are ignored; a click on a line
  // stands for its key.
  Screen d;
  d.be->Type("m");
  d.be->Click(80, 21);  // " A = Angular "
  d.be->Type("3\r/o\r");
  d.SearchType(8);
  EXPECT_EQ(d.o.MoonEvents, 0);
  EXPECT_EQ(d.o.SearchFirstBody, 3);
  EXPECT_EQ(d.o.OppositionSearch, -1);
  EXPECT_EQ(d.o.SearchConjunction, 180000);

  Screen e;
  e.be->Type("e10\r");
  e.SearchType(10);
  EXPECT_EQ(e.o.MoonEvents, -1);
  EXPECT_EQ(e.o.MoonSunEvents, -1);
  EXPECT_EQ(e.o.SearchFirstBody, 10);
  EXPECT_EQ(e.o.SearchSecondBody, 0);
  EXPECT_EQ(e.o.SearchConjunction, 10000);
}

TEST(SearchTypeDialog, OccultationsWithWindow) {
  Screen d;
  d.o.Topocentric = -1;
  d.be->Type("x1.5\r2\r");
  d.SearchType(10);
  EXPECT_EQ(d.o.SearchSkyEvents, 1500);
  EXPECT_EQ(d.o.SearchConjunction, 0);
  EXPECT_EQ(d.o.SearchSecondBody, -1);
  EXPECT_EQ(d.o.GeoWindow, 5);
}

// The custom point: its position, then the body question in the same box,
// with nothing of the position's prompts left beside it.
TEST(SearchTypeDialog, CustomPointThenTheBodyQuestion) {
  Screen d;
  d.be->Type("c90\r0\r");
  EXPECT_THROW(d.SearchType(10), platform::InputScriptExhausted);
  EXPECT_NEAR(d.custom[1], 1, 1e-15);
  EXPECT_EQ(d.o.CustomPoint, -1);
  const std::string row22 = d.c->RowText(22);
  EXPECT_EQ(row22.substr(76, 20), "-1=All,#-#=Range    ") << row22;
}

TEST(SearchTypeDialog, RightClickShowsTheLinesHelpPageAndKeepsWaiting) {
  std::vector<std::string> boxes;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string&) {
    boxes.push_back(text);
    return 0;
  });
  Screen d;
  d.be->Click(80, 25, platform::mouse::kRight);  // " X = Moon-Stars"
  d.be->Click(80, 20, platform::mouse::kRight);  // " S = Spatial "
  d.be->Key("\x1B");
  d.SearchType(10);
  SetMessageBoxPresenter({});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind("Moon-Stars", 0), 0u) << boxes[0];
  EXPECT_EQ(boxes[1].rfind("Spatial search", 0), 0u) << boxes[1];
  EXPECT_EQ(d.o.SearchCloseApproach, 0);
  EXPECT_EQ(d.o.SearchSkyEvents, 0);
}

TEST(SearchTypeDialog, EscapeSetsNoSearch) {
  Screen d;
  d.o.SearchFirstBody = 4;
  d.o.OppositionSearch = -1;
  d.be->Key("\x1B");
  d.SearchType(10);
  EXPECT_EQ(d.o.SearchFirstBody, -1);
  EXPECT_EQ(d.o.OppositionSearch, 0);
  EXPECT_EQ(d.o.SearchCloseApproach, 0);
  EXPECT_EQ(d.o.SearchConjunction, 0);
}

TEST(SearchTypeDialog, StarSearchesWithoutStarsSayWhyAndSetNone) {
  for (const bool present : {false, true}) {
    for (const char* key : {"*", "x"}) {
      Screen d;
      std::string shown;  // the box when it waits, then a key read it away
      d.c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
        if (shown.empty() && d.c->ScreenText().find("Press a key") != std::string::npos) {
          shown = d.c->ScreenText();
          out.push_back(platform::InputEvent::Key("1"));
        }
      });
      d.be->Type(key);
      d.SearchType(10, NoStarsLines(present));
      EXPECT_EQ(d.o.SearchSkyEvents, 0) << key;
      EXPECT_EQ(d.o.SearchChosen, 0) << key;
      EXPECT_NE(shown.find("No stars loaded:"), std::string::npos) << key;
      EXPECT_EQ(shown.find("STARS3D.BIN is") != std::string::npos, !present) << shown;
      EXPECT_EQ(shown.find("scripts/setup.sh") != std::string::npos, !present) << shown;
      EXPECT_EQ(d.be->Pending(), 0u);
    }
  }
  // The other searches do not need the stars.
  Screen d;
  d.be->Type("a-1\r2\r");
  d.SearchType(10, NoStarsLines(false));
  EXPECT_EQ(d.o.SearchConjunction, 2000);
}

TEST(ExtremumDialog, KeysAndBody) {
  const struct {
    const char* keys;
    int32_t extremum, zero, longitude, first;
  } cases[] = {{"mmars\r", -1, 0, 0, 4},
               {"0-1\r", -1, -1, 0, -1},
               {"s99\r", -1, 0, -1, -1},
               {"\x1B", 0, 0, 0, -1}};
  for (const auto& k : cases) {
    Screen d;
    d.be->Type(k.keys);
    InputExtremumSearch(*d.c, d.o, 10, &kNames);
    EXPECT_EQ(d.o.SearchExtremum, k.extremum) << k.keys;
    EXPECT_EQ(d.o.SearchZero, k.zero) << k.keys;
    EXPECT_EQ(d.o.SearchLongitude, k.longitude) << k.keys;
    EXPECT_EQ(d.o.SearchFirstBody, k.first) << k.keys;
  }
  Screen d;
  d.be->Click(80, 23);  // " S = Stationary"
  d.be->Type("2\r");
  InputExtremumSearch(*d.c, d.o, 10, &kNames);
  EXPECT_EQ(d.o.SearchLongitude, -1);
  EXPECT_EQ(d.o.SearchFirstBody, 2);
  // A name no body has is told and asked again, not taken as the Sun.
  Screen e;
  std::string shown;
  e.c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
    if (shown.empty() && e.c->ScreenText().find("Press a key") != std::string::npos) {
      shown = e.c->ScreenText();
      for (const char* k : {"x", "j", "u", "p", "\r"}) out.push_back(platform::InputEvent::Key(k));
    }
  });
  e.be->Type("mApophis\r");
  InputExtremumSearch(*e.c, e.o, 10, &kNames);
  EXPECT_NE(shown.find("No body is named"), std::string::npos) << shown;
  EXPECT_EQ(e.o.SearchFirstBody, 5);
}

TEST(OverwriteWarning, AsksOnlyWhenResultsExist) {
  TempFolder dir;
  Screen d;
  EXPECT_FALSE(ResultFilesExist(dir.Path()));
  EXPECT_EQ(ConfirmOverwrite(*d.c, 36, dir.Path()), 0);  // no key needed
  dir.Write("MAXMILONG.DAT", "");  // not of the pattern
  dir.Write("MAXMIXYZ.TXT", "");
  EXPECT_FALSE(ResultFilesExist(dir.Path()));
  dir.Write("maxmilat.dat", "");
  EXPECT_TRUE(ResultFilesExist(dir.Path()));
  d.be->Type("qn");
  EXPECT_EQ(ConfirmOverwrite(*d.c, 36, dir.Path()), -1);
  EXPECT_NE(d.c->ScreenText().find("Existing datafiles will be overwritten"), std::string::npos);
  d.be->Type("y");
  EXPECT_EQ(ConfirmOverwrite(*d.c, 36, dir.Path()), 0);
  TempFolder other;
  other.Write("MINDIST.DAT", "");
  d.be->Type("N");
  EXPECT_EQ(ConfirmOverwrite(*d.c, 36, other.Path()), -1);
}

}  // namespace
