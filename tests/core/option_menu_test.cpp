// The option menu's keys, clicks and column checked without the run loop:
// each key against the flags it must leave, the click zones of the menu and
// the listing, and the column as drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text_toggles.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"
#include "tests/support/menu_values.h"

namespace {

using platform::mouse::kLeft;
using platform::mouse::kPress;
using platform::mouse::kRight;

// A model-3 set (Sun .. Moon, bodies 0..10) with two minor bodies.
struct Fixture {
  OptionFlags o;
  RunState run;
  BodyTable b;
  MenuValues v;  // the run loop's values, as the main program holds them
  ToggleArgs& a = v.args;
  MenuState s{o, run, b, a};
  Fixture() {
    b.Resize(20);
    b.ArrayBoundCopy = 20;
    b.LastMajorBody = 10;
    b.EarthIndex = 3;
    for (int i = 0; i <= 12; ++i) b.ShownFlag[i] = -1;
    run.DeltaTMode = 0;
  }
  MenuDialog Key(const std::string& k) { return DispatchOptionKey(s, k); }
};

const std::array<std::string, 6> kUnits{"day ", "hr  ", "min ", "sec ", "yrJ ", ""};

TEST(OptionKeys, PrecessionCyclesThroughL76OnlyWithTheAddedTerm) {
  struct Case {
    int32_t added;
    std::vector<const char*> words;  // status after each press, from Off
  };
  const Case cases[] = {{-1, {"On  ", "L76 ", "Off ", "On  "}}, {0, {"On  ", "Off ", "On  "}}};
  for (const Case& c : cases) {
    Fixture f;
    f.o.AddedPrecessionTerm = c.added;
    for (const char* want : c.words) {
      f.o.Nutation = -1;
      f.Key("P");
      const int32_t state = (f.o.PrecessionAlt != 0 && f.o.Precession != 0) ? -2 : f.o.Precession;
      EXPECT_EQ(StatusWord(state), want) << "added term " << c.added;
      // Nutation needs precession: it goes when precession goes.
      EXPECT_EQ(f.o.Nutation, f.o.Precession == 0 ? 0 : -1);
    }
  }
}

TEST(OptionKeys, TopocentricSwitchesDeltaTOnAndTheSecondPressRestoresIt) {
  Fixture f;
  f.Key("T");
  EXPECT_EQ(f.o.Topocentric, -1);
  EXPECT_EQ(f.o.Geocentric, -1);
  EXPECT_EQ(f.b.CentreBody, 3);
  EXPECT_EQ(f.run.DeltaTMode, 1);
  f.Key("T");
  EXPECT_EQ(f.o.Topocentric, 0);
  EXPECT_EQ(f.run.DeltaTMode, 0);

  // A fixed Delta T chosen before is left alone.
  Fixture g;
  g.run.DeltaTMode = 2;
  g.Key("T");
  g.Key("T");
  EXPECT_EQ(g.run.DeltaTMode, 2);

  // A mode chosen with D in between is kept when T goes off.
  Fixture h;
  h.Key("T");
  EXPECT_EQ(h.Key("D"), MenuDialog::kNone);  // D switches the automatic mode off
  EXPECT_EQ(h.run.DeltaTMode, 0);
  ASSERT_EQ(h.Key("D"), MenuDialog::kDeltaTMode);
  h.run.DeltaTMode = 2;  // the dialog's choice
  FinishOptionDialog(h.s, MenuDialog::kDeltaTMode, {true, false});
  h.Key("T");
  EXPECT_EQ(h.run.DeltaTMode, 2);

  // The automatic mode of an earlier T goes at the next entry once the view
  // is no longer topocentric.
  Fixture e;
  e.Key("T");
  e.o.Topocentric = 0;
  OpenOptionMenu(e.s);
  EXPECT_EQ(e.run.DeltaTMode, 0);
}

TEST(OptionKeys, HorizontalViewForcesTopocentricPrecessionAndTheEquator) {
  Fixture f;
  f.o.Orthogonal = -1;
  f.o.ShowVelocity = -1;
  f.o.RefPlaneMode = 2;
  f.o.Ecliptic = f.o.MeanPlane = -1;
  f.o.Planetocentric = -1;
  f.b.CentreBody = 5;
  f.a.GfxRows = 41;
  f.Key("Z");
  EXPECT_EQ(f.o.Horizon, -1);
  EXPECT_EQ(f.o.Topocentric, -1);
  EXPECT_EQ(f.o.Geocentric, -1);
  EXPECT_EQ(f.o.Precession, -1);
  EXPECT_EQ(f.o.Planetocentric, 0);
  EXPECT_EQ(f.o.Orthogonal, 0);
  EXPECT_EQ(f.o.ShowVelocity, 0);
  EXPECT_EQ(f.o.RefPlaneMode, 0);
  EXPECT_EQ(f.o.Ecliptic, 0);
  EXPECT_EQ(f.o.MeanPlane, 0);
  EXPECT_EQ(f.b.CentreBody, 3);
  EXPECT_EQ(f.run.DeltaTMode, 1);
  EXPECT_EQ(f.a.GfxRows, 26);
  // In the horizontal view neither C nor M changes anything.
  f.Key("C");
  EXPECT_EQ(f.b.CentreBody, 3);
  EXPECT_EQ(f.o.Geocentric, -1);
  f.Key("M");
  EXPECT_EQ(f.o.DecimalUnits, 0);
}

TEST(OptionKeys, AdaptiveStepRaisesTheShippedBaseStepAndGivesItBack) {
  struct Case {
    int32_t model, fullNBody, stepOption, minorGeo;
    long double fileStep, want;
  };
  const Case cases[] = {
      {3, 0, 0, 0, 2.875L, 3},     // the shipped step becomes 3 days
      {4, 0, 0, 0, 2.875L, 5},     // 5 days for the models without the Moon
      {5, 0, 0, 0, 2.875L, 5},   {9, 0, 0, 0, 2.875L, 5},
      {3, 0, 1, 0, 2.875L, 2.875L},  // a step chosen on the command line stays
      {3, -1, 0, 0, 2.875L, 2.875L}, {4, -1, 0, 0, 2.875L, 2.875L},
      {3, 0, 0, -1, 2.875L, 2.875L}, {3, 0, 0, 0, 2.5L, 2.875L},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.v.planetaryModel = c.model;
    f.b.FullNBody = c.fullNBody;
    f.run.StepOption = c.stepOption;
    f.o.MinorBodiesGeocentric = c.minorGeo;
    f.run.FileStep = c.fileStep;
    f.run.BaseStep = 2.875L;
    f.Key("V");
    EXPECT_EQ(f.o.AdaptiveStep, -1);
    EXPECT_EQ(f.run.BaseStep, c.want) << "model " << c.model;
    f.Key("V");
    EXPECT_EQ(f.run.BaseStep, 2.875L) << "model " << c.model;
  }
}

TEST(OptionKeys, StatusTextsOfStepScalingAndEquinox) {
  const std::pair<double, const char*> steps[] = {
      {9.949, "9.95 "}, {9.95, "  10 "}, {0.5, ".500 "}, {1, "1.00 "}, {9999, "9999 "}, {0.001, ".001 "}};
  for (const auto& [f, want] : steps) EXPECT_EQ(StepScalingText(f), want) << f;
  EXPECT_EQ(RefEquinoxText(0, 1950), "J2000");
  EXPECT_EQ(RefEquinoxText(-1, 0), " Date ");
  EXPECT_EQ(RefEquinoxText(-1, 1950), " 1950");
  EXPECT_EQ(PlaneWord(1), "Ecl ");
  EXPECT_EQ(StatusWord(3), "Cus ");
  EXPECT_EQ(StatusColor(0), 12);
  EXPECT_EQ(StatusColor(-1), 10);
}

TEST(OptionKeys, FrameAndCorrectionKeysKeepTheirCompanionsConsistent) {
  Fixture f;
  f.Key("A");
  EXPECT_EQ(f.o.LightTime, -1);  // aberration needs light time
  f.Key("L");
  EXPECT_EQ(f.o.Aberration, 0);
  f.a.RefYear = 1950;
  f.Key("N");
  EXPECT_EQ(f.o.Precession, -1);
  EXPECT_EQ(f.a.RefYear, 0);
  EXPECT_EQ(f.Key("R"), MenuDialog::kRefYear);
  f.a.RefYear = 1950;  // the dialog's answer
  FinishOptionDialog(f.s, MenuDialog::kRefYear, {});
  EXPECT_EQ(f.o.Nutation, 0);
  EXPECT_EQ(f.Key("R"), MenuDialog::kNone);  // a second R: equinox of date again
  EXPECT_EQ(f.a.RefYear, 0);

  for (int32_t want : {1, 2, 0, 1}) {
    f.Key("E");
    EXPECT_EQ(f.o.RefPlaneMode, want);
    EXPECT_EQ(f.o.Ecliptic, want > 0 ? -1 : 0);
    EXPECT_EQ(f.o.MeanPlane, want == 2 ? -1 : 0);
  }
  for (int32_t want : {1, 2, 3, 4, 0}) {
    f.Key("U");
    EXPECT_EQ(f.o.TimeUnit, want);
  }
  f.Key("H");
  EXPECT_EQ(f.o.Geocentric, -1);
  EXPECT_EQ(f.b.CentreBody, 3);
  f.o.Topocentric = -1;
  f.Key("H");
  EXPECT_EQ(f.b.CentreBody, 0);
  EXPECT_EQ(f.o.Topocentric, 0);
}

TEST(OptionKeys, PlanetocentricCentreFollowsTheDialog) {
  struct Case {
    int32_t chosen, geocentric, planetocentric, precession;
  };
  // Earth: geocentric; Sun: heliocentric; Mars: planetocentric without precession.
  const Case cases[] = {{3, -1, 0, -1}, {0, 0, 0, -1}, {4, -1, -1, 0}};
  for (const Case& c : cases) {
    Fixture f;
    f.o.Precession = f.o.Nutation = -1;
    f.o.Topocentric = -1;
    ASSERT_EQ(f.Key("C"), MenuDialog::kCenterBody);
    EXPECT_EQ(f.o.Topocentric, 0);
    f.b.CentreBody = c.chosen;
    FinishOptionDialog(f.s, MenuDialog::kCenterBody, {});
    EXPECT_EQ(f.o.Geocentric, c.geocentric) << c.chosen;
    EXPECT_EQ(f.o.Planetocentric, c.planetocentric) << c.chosen;
    EXPECT_EQ(f.o.Precession, c.precession) << c.chosen;
    // C again leaves the planet: heliocentric, with precession and
    // nutation back as they were.
    if (c.planetocentric != 0) {
      EXPECT_EQ(f.Key("C"), MenuDialog::kNone);
      EXPECT_EQ(f.b.CentreBody, 0);
      EXPECT_EQ(f.o.Geocentric, 0);
      EXPECT_EQ(f.o.Precession, -1);
      EXPECT_EQ(f.o.Nutation, -1);
    }
  }
}

TEST(OptionKeys, LeavingAPlanetocentricViewGivesBackTheFrameUnlessTheUserSetIt) {
  // Each way out of the planet's view, from precession on and nutation off.
  for (const char* out : {"C", "H", "T", "Z"}) {
    Fixture f;
    f.o.Precession = -1;
    f.o.Nutation = 0;
    f.Key("C");
    f.b.CentreBody = 5;
    FinishOptionDialog(f.s, MenuDialog::kCenterBody, {});
    ASSERT_EQ(f.o.Precession, 0) << out;
    f.Key(out);
    EXPECT_EQ(f.o.Planetocentric, 0) << out;
    EXPECT_EQ(f.o.Precession, -1) << out;
    EXPECT_EQ(f.o.Nutation, 0) << out;
  }
  // Precession switched on again in the planet's view, then off: the
  // user's last word stands when the view ends.
  Fixture f;
  f.o.Precession = f.o.Nutation = -1;
  f.Key("C");
  f.b.CentreBody = 5;
  FinishOptionDialog(f.s, MenuDialog::kCenterBody, {});
  f.Key("P");
  f.Key("P");
  ASSERT_EQ(f.o.Precession, 0);
  f.Key("C");
  EXPECT_EQ(f.o.Precession, 0);
  EXPECT_EQ(f.o.Nutation, 0);
}

TEST(OptionKeys, SearchesRestartOnlyWhenTheOverwriteIsAccepted) {
  for (bool accepted : {false, true}) {
    Fixture f;
    f.a.BackStep = -1;
    f.o.SearchConjunction = 5;
    ASSERT_EQ(f.Key("Y"), MenuDialog::kSearchType);
    EXPECT_EQ(f.o.SearchConjunction, 0);  // cleared before the dialog
    f.o.SearchCloseApproach = 100;        // the dialog's choice
    FinishOptionDialog(f.s, MenuDialog::kSearchType, {true, accepted});
    if (!accepted) {
      EXPECT_EQ(f.o.SearchCloseApproach, 0);
      EXPECT_EQ(f.o.SearchConjunction, 0);
      EXPECT_EQ(f.o.SearchSkyEvents, 0);
      EXPECT_EQ(f.a.RunRestart, 0);
      EXPECT_EQ(f.a.BackStep, -1);
    } else {
      EXPECT_EQ(f.o.SearchCloseApproach, 100);
      EXPECT_EQ(f.a.RunRestart, -1);
      EXPECT_EQ(f.a.AdvanceEpoch, -1);
      // A backward run starts again forwards.
      EXPECT_EQ(f.a.BackStep, 0);
      EXPECT_EQ(f.a.ReverseRequest, -1);
    }
  }
  // A conjunction search accepted turns Delta T on for its times.
  Fixture g;
  g.Key("Y");
  g.o.SearchSkyEvents = 1;
  FinishOptionDialog(g.s, MenuDialog::kSearchType, {true, true});
  EXPECT_EQ(g.run.DeltaTMode, 1);
  EXPECT_EQ(g.a.RunRestart, -1);
  // The extremum search refused clears its own switches.
  Fixture h;
  h.Key("I");
  h.o.SearchExtremum = h.o.SearchZero = -1;
  FinishOptionDialog(h.s, MenuDialog::kExtremumSearch, {true, false});
  EXPECT_EQ(h.o.SearchExtremum, 0);
  EXPECT_EQ(h.o.SearchZero, 0);
  EXPECT_EQ(h.a.RunRestart, 0);
}

TEST(OptionKeys, RunKeysAndAddedBodies) {
  Fixture f;
  f.Key(" ");
  EXPECT_EQ(f.a.AdvanceEpoch, -1);
  f.Key("\r");
  EXPECT_EQ(f.a.AdvanceEpoch, -1);
  f.Key("B");
  EXPECT_EQ(f.a.BackStep, -1);
  EXPECT_EQ(f.a.ReverseRequest, -1);
  EXPECT_EQ(f.a.AdvanceEpoch, -1);
  f.Key("\x1B");
  EXPECT_EQ(f.run.RestartFlag, -1);
  EXPECT_EQ(f.a.AdvanceEpoch, 0);
  f.o.SearchCloseApproach = 1;
  f.Key("J");
  EXPECT_EQ(f.a.RunRestart, -1);
  EXPECT_EQ(f.o.SearchCloseApproach, 0);
  EXPECT_EQ(f.Key("K"), MenuDialog::kClearScreen);  // no such option

  // The direction keys go on, turning the run round only when they must.
  Fixture d;
  const std::string left{'\0', char(platform::key::kLeft)}, down{'\0', char(platform::key::kDown)};
  d.Key(left);
  EXPECT_EQ(d.a.BackStep, -1);
  EXPECT_EQ(d.a.ReverseRequest, -1);
  EXPECT_EQ(d.a.AdvanceEpoch, -1);
  d.a.ReverseRequest = 0;
  d.Key(left);
  EXPECT_EQ(d.a.ReverseRequest, 0);
  d.Key(down);
  EXPECT_EQ(d.a.BackStep, 0);
  EXPECT_EQ(d.a.ReverseRequest, -1);

  Fixture g;
  ASSERT_EQ(g.Key("@"), MenuDialog::kAddComet);
  FinishOptionDialog(g.s, MenuDialog::kAddComet, {false, false});
  EXPECT_EQ(g.b.BodiesAdded, 0);
  EXPECT_EQ(g.o.CometAdded, 0);
  EXPECT_EQ(g.a.RunRestart, 0);
  ASSERT_EQ(g.Key("*"), MenuDialog::kAddAsteroids);
  FinishOptionDialog(g.s, MenuDialog::kAddAsteroids, {true, false});
  EXPECT_EQ(g.b.BodiesAdded, -1);
  EXPECT_EQ(g.o.KeepAsteroidList, -1);
  EXPECT_EQ(g.a.RunRestart, -1);
}

TEST(OptionKeys, PlanetSwitchesFollowTheLockAndTheMinorBodies) {
  Fixture f;
  f.b.PerturberOff[5] = -1;
  f.v.lastBody = f.b.LastMajorBody;  // no minor bodies: every switch cleared
  OpenOptionMenu(f.s);
  EXPECT_EQ(f.b.PerturberOff[5], 0);

  Fixture g;
  g.b.PerturberOff[5] = -1;
  OpenOptionMenu(g.s);
  EXPECT_EQ(g.b.PerturberOff[5], -1);
  g.o.PlanetPerturbMode = -1;  // unlocked: kept
  ApplyPerturberLock(g.s);
  EXPECT_EQ(g.b.PerturberOff[5], -1);
  g.o.PlanetPerturbMode = 0;  // locked: cleared
  ApplyPerturberLock(g.s);
  EXPECT_EQ(g.b.PerturberOff[5], 0);
}

// The column drawn on a 108 x 36 console, with its row keys.
struct DrawnMenu : Fixture {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  MenuGeometry g;
  DrawnMenu() {
    g.Column = 84;
    g.TextRows = 36;
    FillMajorRowBody(b, 36, g.MajorRowBody);
    DrawOptionMenu(*c, s, g, 108, kUnits);
  }
  int32_t RowOf(char key) const {
    for (size_t r = 0; r < g.RowKey.size(); ++r)
      if (g.RowKey[r] == key) return static_cast<int32_t>(r);
    return -1;
  }
  ClickAction Click(int button, int mx, int my) { return MapMenuClick(s, g, kPress, button, mx, my); }
};

TEST(OptionMenuColumn, DefaultColumnMatchesTheGoldenScreen) {
  DrawnMenu m;
  const char* golden[] = {
      "Key    Action     Status",  " W   Graph.Window   Off ", " O   Orthogonal     Off ",
      " H   Heliocentric   On  ",  " T   Topocentric    Off ", " C   Plan.Centric   Off ",
      " E   Refer. Plane   Equ ",  " Z   Horizontal     Off ", " R   Ref.Equinox  J2000 ",
      " P   Precession     Off ",  " N   Nutation       Off ", " A   Aberration     Off ",
      " L   Light-time     Off ",  " D   Delta-T        Off ", " B   Back-step      Off ",
      " M   Decim. Units   Off ",  " X   Osc.Elements   Off ", " V   Adap.Stepsize  Off ",
      " /   Hide Planets   Off ",  " !   Extra Options      ", " U   Time Unit      day ",
      " S   Step Scaling  1.00 ",  " F   File Output        ", " G   Geogr. Coord.      ",
      " J   Jump to Date       ",  " Y   Cl.Approaches      ", " I   MinMaxZer Dec      ",
      " *   Add Asteroids      ",  " @   Add Comet          ", " #   Save Prefer.       ",
      "Esc  Main Menu       \u2588\u2588\u2588",
  };
  for (int i = 0; i < static_cast<int>(std::size(golden)); ++i)
    EXPECT_EQ(m.c->RowText(4 + i).substr(83), std::string(golden[i]) + " ") << "row " << 4 + i;
  EXPECT_EQ(m.c->RowText(36).substr(0, 54), " Press a Key to select Option, Spacebar for Next Step ");
  // Colours: off in light red, on in light green, the action keys cyan.
  EXPECT_EQ(m.c->CellAt(5, 84).fg, 12);
  EXPECT_EQ(m.c->CellAt(7, 84).fg, 10);
  EXPECT_EQ(m.c->CellAt(24, 84).fg, 11);
  EXPECT_EQ(m.c->CellAt(34, 105).fg, 10);
  EXPECT_EQ(m.c->CellAt(34, 107).fg, 12);
  // The lines of modes not in force are left out.
  EXPECT_EQ(m.RowOf('^'), -1);
  EXPECT_EQ(m.RowOf('%'), -1);
}

TEST(OptionMenuColumn, ClicksOnTheColumnGiveKeysAndHelpPages) {
  DrawnMenu m;
  ClickAction a = m.Click(kLeft, 90, m.RowOf('T'));
  EXPECT_EQ(a.kind, ClickAction::kKey);
  EXPECT_EQ(a.key, "T");
  a = m.Click(kRight, 84, m.RowOf('T'));
  ASSERT_EQ(a.kind, ClickAction::kHelp);
  EXPECT_EQ(HelpPageNumber(kOptionHelpKeys, a.key), 5);
  a = m.Click(kRight, 106, m.RowOf('\x1B'));
  ASSERT_EQ(a.kind, ClickAction::kHelp);
  EXPECT_EQ(HelpPageNumber(kOptionHelpKeys, a.key), 33);
  // Right of the zone (column 107) and a row without a line: nothing.
  EXPECT_EQ(m.Click(kRight, 107, m.RowOf('T')).kind, ClickAction::kNoKey);
  EXPECT_EQ(m.Click(kRight, 90, 35).kind, ClickAction::kNoKey);
  // The prompt row goes on.
  a = m.Click(kLeft, 40, 36);
  EXPECT_EQ(a.kind, ClickAction::kKey);
  EXPECT_EQ(a.key, " ");
  EXPECT_EQ(m.Click(kLeft, 32, 36).kind, ClickAction::kNoKey);
}

TEST(OptionMenuColumn, ClicksOnTheListingToggleBodiesAndHeaders) {
  DrawnMenu m;
  // Name column of minor body 11 (row 16): its number, then the next key.
  ClickAction a = m.Click(kLeft, 3, 16);
  ASSERT_EQ(a.kind, ClickAction::kBodyParameter);
  EXPECT_EQ(a.body, 11);
  EXPECT_EQ(a.row, 16);
  // Right click on a planet's name: its switch (the centre, the Sun, is not
  // listed, so row 6 is Mercury).
  m.Click(kRight, 3, 6);
  EXPECT_EQ(m.b.PerturberOff[1], -1);
  EXPECT_EQ(m.b.PerturberOff[0], 0);
  // Right click in the table: hide body 4, then show it again.
  m.Click(kRight, 30, 9);
  EXPECT_EQ(m.b.ShownFlag[4], 0);
  EXPECT_EQ(m.o.HidePlanets, -1);
  m.Click(kRight, 30, 9);
  EXPECT_EQ(m.o.HidePlanets, 0);
  // Below the last body nothing is switched (and nothing read past the set).
  const int32_t beyond = m.b.ShownFlag[13];
  m.Click(kRight, 30, 5 + 13);
  EXPECT_EQ(m.b.ShownFlag[13], beyond);
  EXPECT_EQ(m.o.HidePlanets, 0);
  // The local-time label of the horizontal view (the distance title of the
  // table: RunStart.TheDistanceTitleSwitchesTheSkyListingToGm).
  m.Click(kLeft, 56, 1);
  EXPECT_EQ(m.o.MeanLocalTime, 0);
  m.o.Horizon = -1;
  m.Click(kLeft, 56, 1);
  EXPECT_EQ(m.o.MeanLocalTime, -1);

  // Without minor bodies a right click on a planet does nothing.
  DrawnMenu n;
  n.v.lastBody = n.b.LastMajorBody;
  n.Click(kRight, 3, 6);
  EXPECT_EQ(n.b.PerturberOff[1], 0);
}

}  // namespace
