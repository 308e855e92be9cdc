// Every key of the graphic menu, in the order of its key string, typed into
// the menu as a user would (with the answers of the dialogs it opens), and
// what it must have changed; then the cycles of the keys that step through
// modes, the Delta T that T and Z switch on and back, and the bounds of the
// overlap dialog.
#include "output/graphic_menu_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/output/menu_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A row is one scenario: setup prepares the fixture after the test's common defaults, typed is
// queued as keyboard input, and check reads the state once the menu has run. The lambdas receive
// the fixture as an argument, so the shared table holds no state of a run.
struct KeyRow {
  char key;
  std::function<void(MenuFixture&)> setup;
  // Characters after the first answer the dialogs the key opens, with \r ending an entry:
  // "A3\r2\r" gives 3 frames wanted and a separation of 2.
  std::string typed;  // what the user types, the key first
  std::function<void(MenuFixture&)> check;
};

// The widest sky view: half-sizes of pi/2 and pi radians span 180 by 360 degrees. The width is
// twice the height, the proportion that key V is expected to keep.
void Sky(MenuFixture& f) {
  f.opt.Orthogonal = 0;
  f.g.FieldHalfHeight = f.g.ReferenceField = kPi / 2;
  f.g.FieldHalfWidth = kPi;
  f.g.ViewAxis = {1, 0, 0};
}

// Here the half-sizes are distances and ViewAxis is the centre of the view, not a direction, so
// the origin is a valid value. 1333 is 800 times 5/3, rounded down.
void Orthogonal(MenuFixture& f) {
  f.opt.Orthogonal = -1;
  f.g.FieldHalfHeight = f.g.ReferenceField = 800;
  f.g.FieldHalfWidth = 1333;
  f.g.ViewAxis = {0, 0, 0};
}

// Starting point for the keys that act on stars and nebulae, which are tried with the stars
// already shown.
void SkyWithStars(MenuFixture& f) {
  Sky(f);
  f.opt.StarsShown = -1;
}

// Built once, on the first call, and shared by reference afterwards. The order of the rows
// matters: the test joins their keys and compares the result with kGraphicKeyList, so a key added
// to the menu needs a row at the same place. Switches use -1 for on and 0 for off.
const std::vector<KeyRow>& KeyTable() {
  static const std::vector<KeyRow> table = {
      {'W', Sky, "W", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.GraphicWindow, 0);
         EXPECT_EQ(f.g.CleanStart, -1);
       }},
      {'O', Sky, "O", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.Orthogonal, -1);
         // The test clears ResetViewAxis before the key is typed, so -1 here can come only from
         // the run.
         EXPECT_EQ(f.opt.ResetViewAxis, -1);
         EXPECT_EQ(f.opt.StarsShown, 0);
         EXPECT_EQ(f.g.FieldHalfHeight, 800);
       }},
      {'P', Sky, "P", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.PolarView, -1);
         EXPECT_EQ(f.g.ViewAxis, (Vec3{0, 0, 1}));
         // The half-height is divided by WindowAspect, so that ratio is height over width. The
         // polar field takes the window's proportions in place of the two to one of the sky map.
         EXPECT_DOUBLE_EQ(f.g.FieldHalfWidth, f.g.FieldHalfHeight / f.g.WindowAspect);
       }},
      {'B', Sky, "B", [](MenuFixture& f) {
         EXPECT_EQ(f.a.backStep, -1);
         EXPECT_EQ(f.a.directionChanged, -1);
         EXPECT_EQ(f.run.RedrawOnly, -1);
       }},
      {'C', Sky, "C", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.ContinuousMotion, -1);
         EXPECT_EQ(f.run.RedrawOnly, -1);
       }},
      {'.', Sky, ".", [](MenuFixture& f) {
         EXPECT_EQ(f.g.Trace, 1);
         EXPECT_EQ(f.g.TraceFrameCount, -1);
       }},
      {'X', [](MenuFixture& f) { f.g.Trace = -2; }, "X",
       [](MenuFixture& f) { EXPECT_EQ(f.g.MarkBodies, -1); }},
      {'/', Sky, "/", [](MenuFixture& f) { EXPECT_EQ(f.dialogs, std::vector<std::string>{"bodies 10 1 92"}); }},
      {'E', [](MenuFixture& f) {
         Sky(f);
         f.g.ViewPanned = -1;
         // A unit vector (0.36 + 0.64 = 1) with both y and z set, so that a turn about the x axis
         // changes both components.
         f.g.ViewAxis = {0, 0.6, 0.8};
       },
       "E", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.Ecliptic, -1);
         EXPECT_EQ(f.opt.StarsRefresh, -1);
         // The panned view keeps its place of the sky: the axis is turned to
         // the ecliptic.
         const double c = f.a.obliquityCos, s = f.a.obliquitySin;
         // A rotation about the x axis by the obliquity. With a cosine of 0.8 and a sine of 0.6,
         // for instance, y would become 0.48 + 0.48 = 0.96 and z would become 0.64 - 0.36 = 0.28,
         // still of length 1.
         EXPECT_NEAR(f.g.ViewAxis[1], c * 0.6 + s * 0.8, 1e-15);
         EXPECT_NEAR(f.g.ViewAxis[2], c * 0.8 - s * 0.6, 1e-15);
       }},
      {'T', [](MenuFixture& f) {
         Sky(f);
         // Delta T must start switched off, because a mode the user chose is left alone by T and
         // the change to 1 would not appear.
         f.run.DeltaTMode = 0;
       },
       "T", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.Topocentric, -1);
         EXPECT_EQ(f.opt.Geocentric, -1);
         EXPECT_EQ(f.bodies.CentreBody, 3);
         EXPECT_EQ(f.run.DeltaTMode, 1);
       }},
      {'Z', [](MenuFixture& f) {
         Sky(f);
         // The ecliptic is switched on first so that the check can see Z switch it off.
         f.opt.Ecliptic = -1;
       },
       "Z", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.Horizon, -1);
         EXPECT_EQ(f.opt.Topocentric, -1);
         EXPECT_EQ(f.opt.Precession, -1);
         EXPECT_EQ(f.opt.Ecliptic, 0);
         EXPECT_EQ(f.opt.ResetViewAxis, -1);
       }},
      {'(', Sky, "(", [](MenuFixture& f) { EXPECT_EQ(f.g.SouthUp, -1); }},
      {'*', Sky, "*", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.StarsShown, -1);
         EXPECT_EQ(f.opt.StarsRefresh, -1) << "the stars brought to date for the redraw";
         EXPECT_EQ(f.run.RedrawOnly, 0) << "the same epoch drawn again, with the stars";
         EXPECT_EQ(f.run.FrameEpoch, 0) << "the run's frame is left as it is";
       }},
      {':', Sky, ":", [](MenuFixture& f) {
         EXPECT_EQ(f.g.ClockLock, -1);
         // Unit 3 is the second in the cycle of key U, so with a scaling of 5 the clock lock steps
         // by five seconds.
         EXPECT_EQ(f.opt.TimeUnit, 3);
         EXPECT_EQ(f.run.StepScaling, 5);
         EXPECT_EQ(f.a.jumpRequest, -1) << "J runs at once";
       }},
      {'M', Orthogonal, "M", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.MeanPlane, -1);
         // Nutation and light time were switched on by the common set-up, so these zeros show that
         // M turns them off.
         EXPECT_EQ(f.opt.Nutation, 0);
         EXPECT_EQ(f.opt.LightTime, 0);
       }},
      {'&', SkyWithStars, "&", [](MenuFixture& f) { EXPECT_EQ(f.g.StarColors, -1); }},
      {'$', SkyWithStars, "$", [](MenuFixture& f) { EXPECT_EQ(f.g.StarNames, -1); }},
      {'"', SkyWithStars, "\"", [](MenuFixture& f) { EXPECT_EQ(f.g.StarDesignations, -1); }},
      {'@', SkyWithStars, "@", [](MenuFixture& f) { EXPECT_EQ(f.g.Nebulae, -1); }},
      {'%', SkyWithStars, "%", [](MenuFixture& f) { EXPECT_EQ(f.g.NebulaNames, -1); }},
      {'\\', Orthogonal, "\\", [](MenuFixture& f) {
         // The 5 is the answer of the InputOrientedBody hook, which key D also receives.
         EXPECT_EQ(f.g.OrbitPlane, 5);
         EXPECT_EQ(f.opt.Aberration, 0);
       }},
      {'D', Orthogonal, "D", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.DirectionalView, -1);
         EXPECT_EQ(f.g.OrientedBody, 5);
       }},
      {'Y', Orthogonal, "Y", [](MenuFixture& f) { EXPECT_EQ(f.g.SwitchYZ, -1); }},
      {'#', Sky, "#", [](MenuFixture& f) { EXPECT_EQ(f.opt.GridMode, 1); }},
      {'L', [](MenuFixture& f) { f.opt.GridMode = 1; }, "L",
       [](MenuFixture& f) { EXPECT_EQ(f.opt.GridLabels, -1); }},
      {'F', Sky, "F", [](MenuFixture& f) { EXPECT_EQ(f.g.FullScreen, -1); }},
      {'R', [](MenuFixture& f) {
         Sky(f);
         f.opt.ResetViewAxis = 0;
         f.g.ViewPanned = -1;
       },
       "R", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.ResetViewAxis, -1);
         EXPECT_EQ(f.g.ViewPanned, 0);
       }},
      {'!', Sky, "!", [](MenuFixture& f) { EXPECT_EQ(f.g.BWMap, -1); }},
      {'N', Sky, "N", [](MenuFixture& f) { EXPECT_EQ(f.g.PlanetNames, 0); }},
      {'0', Sky, "0", [](MenuFixture& f) { EXPECT_EQ(f.g.PlanetSize, 1); }},
      {'G', [](MenuFixture& f) {
         // G needs more than its key: the image folder, a pointer position on the canvas, and the
         // right click that the test queues after the typed text.
         Sky(f);
         f.a.imgFolder = std::string(SUITE_HOME) + "/IMG/";
         platform::Graphics().SimulatePointer(100, 100);
       },
       "G", [](MenuFixture& f) { EXPECT_EQ(f.site.SiteName, "Custom Site"); }},
      {'>', SkyWithStars, ">", [](MenuFixture& f) { EXPECT_EQ(f.g.BrightnessStep, 1); }},
      {'<', SkyWithStars, "<", [](MenuFixture& f) { EXPECT_EQ(f.g.BrightnessStep, -1); }},
      {'+', Sky, "+", [](MenuFixture& f) {
         // One zoom step divides the field by the square root of 2, so the half-height goes from
         // 1.571 to about 1.111 and two steps would halve it.
         EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, kPi / 2 / std::sqrt(2.0));
         EXPECT_EQ(f.g.ZoomSteps, 1);
       }},
      {'-', [](MenuFixture& f) {
         Sky(f);
         // A narrow field leaves room to widen: one step takes 0.1 to about 0.141, far below the
         // pi/2 of the full sky.
         f.g.FieldHalfHeight = 0.1;
         f.g.FieldHalfWidth = 0.2;
       },
       "-", [](MenuFixture& f) { EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, 0.1 * std::sqrt(2.0)); }},
      {'V', Sky, "V", [](MenuFixture& f) {
         // The InputField hook answers with the half-height alone; the half-width of 0.5 has to be
         // derived from it by the menu code.
         EXPECT_DOUBLE_EQ(f.g.FieldHalfHeight, 0.25);
         EXPECT_DOUBLE_EQ(f.g.FieldHalfWidth, 0.5);
       }},
      {'U', Sky, "U", [](MenuFixture& f) { EXPECT_EQ(f.opt.TimeUnit, 1); }},
      {'S', Sky, "S", [](MenuFixture& f) { EXPECT_EQ(f.run.StepScaling, 2.5); }},
      {'J', Sky, "J", [](MenuFixture& f) {
         EXPECT_EQ(f.a.jumpRequest, -1);
         EXPECT_EQ(f.run.RedrawOnly, -1);
       }},
      {'K', [](MenuFixture& f) { f.g.HighlightConstellation = 12; }, "K",
       [](MenuFixture& f) { EXPECT_EQ(f.g.HighlightConstellation, 0); }},
      {'=', Sky, "=body7\rD", [](MenuFixture& f) {
         EXPECT_EQ(f.opt.PickedBodyView, -1);
         EXPECT_EQ(f.g.TrackedBody, 7);
       }},
      {'I', Sky, "I", [](MenuFixture& f) {
         // The path is relative, so the picture is looked for in the directory the test runs in.
         EXPECT_TRUE(std::filesystem::exists("ARVEN000.BMP"));
         EXPECT_EQ(f.g.PictureCount, 1);
       }},
      {'A', Sky, "A3\r2\r", [](MenuFixture& f) {
         EXPECT_EQ(f.g.Recording, -1);
         EXPECT_EQ(f.opt.ContinuousMotion, -1);
         EXPECT_EQ(f.g.FramesWanted, 3);
         EXPECT_EQ(f.g.FrameSeparation, 2);
       }},
      {'Q', [](MenuFixture& f) {
         Orthogonal(f);
         // Two groups far apart on the x axis: bodies 1 to 5 at 1 to 5, and bodies 6 to 10 at 106
         // to 110. Their middles are 3 and 108, which gives the distance of 105 that the check
         // looks for on the screen.
         for (int i = 1; i <= 10; ++i) f.g.DisplayPosX[static_cast<size_t>(i)] = i <= 5 ? i : 100 + i;
       },
       "Q1\r5\r6\r10\rY ", [](MenuFixture& f) {
         EXPECT_NE(f.Screen().find("Dcent = 1.0500E+02"), std::string::npos) << f.Screen();
       }},
      {'H', Sky, "H", [](MenuFixture& f) { EXPECT_EQ(f.dialogs, std::vector<std::string>{"help 45"}); }},
  };
  return table;
}

// The key order is asserted first, since a table out of step with the menu would make the later
// results misleading. Then a new fixture is made for each row, so that switches set by one key
// don't reach the next.
TEST(GraphicKeys, EveryKeyOfTheMenuDoesItsWork) {
  std::string walked;
  for (const KeyRow& r : KeyTable()) walked += r.key;
  ASSERT_EQ(walked, kGraphicKeyList) << "the table walks the menu's key string in order";
  for (const KeyRow& r : KeyTable()) {
    SCOPED_TRACE(std::string("key ") + r.key);
    MenuFixture f;
    f.opt.ResetViewAxis = 0;
    // With all four corrections on, a key that has to switch one of them off makes a visible
    // change.
    f.opt.Precession = f.opt.Nutation = f.opt.Aberration = f.opt.LightTime = -1;
    // The main program's dialogs answer as a user would.
    GraphicMenuHooks& h = f.g.Hooks;
    // The arguments are recorded as text and compared by the row of key /: last body 10, row 1,
    // column 92.
    h.HideShowBodies = [&f](int32_t n, int32_t row, int32_t column) {
      f.dialogs.push_back("bodies " + std::to_string(n) + " " + std::to_string(row) + " " +
                          std::to_string(column));
    };
    // The answer goes back through the reference parameter. The name is checked here because the
    // hook is the only place where the test sees it.
    h.InputOrientedBody = [](int32_t, int32_t, int32_t& chosen, const std::string& name, int32_t) {
      EXPECT_EQ(name, "Body1");
      chosen = 5;
    };
    h.InputField = [](int32_t, double, double& field) { field = 0.25; };
    h.InputScaleFactor = [&f](int32_t) { f.run.StepScaling = 2.5; };
    h.ShowHelp = [&f](int32_t record) { f.dialogs.push_back("help " + std::to_string(record)); };
    // Setup comes after the defaults and hooks so that a row can override them, and before Run,
    // which has to find both the state and the input ready.
    r.setup(f);
    f.input->Type(r.typed);
    if (r.key == 'G') f.input->Click(3, 3, platform::mouse::kRight);
    f.Run();
    r.check(f);
  }
}

// The body list of key / takes the menu's place: when it is asked for,
// no line of the menu is left in the column, to show between or beside
// the list's shorter lines.
TEST(GraphicKeys, TheBodyListFindsTheMenuColumnEmpty) {
  MenuFixture f;
  std::vector<std::string> rows;
  // The screen is copied inside the hook, at the moment the list is asked for; after Run it may
  // show something else.
  f.g.Hooks.HideShowBodies = [&f, &rows](int32_t, int32_t, int32_t column) {
    // Columns count from 1 and substr from 0, so column 92 starts at index 91. A row shorter than
    // that index would make substr throw, so rows must reach the menu column.
    for (int r = 1; r <= f.textRows - 2; ++r) rows.push_back(f.Row(r).substr(static_cast<size_t>(column - 1)));
  };
  f.input->Type("/");
  f.Run();
  // Also proves that the hook ran once: without a call there would be no rows, and the loop below
  // would pass without checking anything.
  ASSERT_EQ(rows.size(), static_cast<size_t>(f.textRows - 2));
  for (size_t k = 0; k < rows.size(); ++k)
    EXPECT_EQ(rows[k].find_first_not_of(' '), std::string::npos) << "row " << k + 1 << ": " << rows[k];
}

// Presses key once more in the menu and returns the state it leaves.
template <class Read>
auto Press(MenuFixture& f, const std::string& key, Read read) {
  // The key is queued before Run, which consumes it. The fixture is not reset, so repeated calls
  // walk through a cycle from wherever the last one stopped.
  f.input->Type(key);
  f.Run();
  return read(f);
}

// Each block keeps one fixture over its presses, because the next mode depends on the present one.
// The expected lists hold the value after each press, so the starting value appears only when the
// cycle comes round.
TEST(GraphicKeys, ModeKeysStepThroughTheirCycles) {
  // Trace: 0, 1, -2, -1, 0, the window cleared at -2, -1 and 0.
  {
    MenuFixture f;
    std::vector<int32_t> seen;
    std::vector<bool> cleared;
    for (int k = 0; k < 4; ++k) {
      // Painted a dark grey before the key, so that a black pixel afterwards means this very press
      // cleared the window. The pixel has to be read after Press.
      platform::Graphics().canvas().Clear(platform::MakeRgb(5, 5, 5));
      seen.push_back(Press(f, ".", [](MenuFixture& m) { return m.g.Trace; }));
      cleared.push_back(platform::Graphics().canvas().Pixel(1, 1) == 0);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, -2, -1, 0}));
    EXPECT_EQ(cleared, (std::vector<bool>{false, true, true, true}));
  }
  // Grid: a geocentric sky view 0, 1, 2, 0; a topocentric equatorial one
  // 0, 1, 2, 3, -1, 0; ecliptic 0, 1, 2, 0; orthogonal views 0, -1, 0.
  struct GridRow {
    int32_t orthogonal, topocentric, ecliptic;
    std::vector<int32_t> cycle;
  };
  const GridRow grids[] = {{0, 0, 0, {1, 2, 0}},
                           {0, -1, 0, {1, 2, 3, -1, 0}},
                           {0, -1, -1, {1, 2, 0}},
                           {-1, 0, 0, {-1, 0}}};
  for (const GridRow& r : grids) {
    MenuFixture f;
    f.opt.Orthogonal = r.orthogonal;
    f.opt.Topocentric = r.topocentric;
    f.opt.Ecliptic = r.ecliptic;
    std::vector<int32_t> seen;
    // The length of the expected cycle sets the number of presses, and the last press must bring
    // the mode back to 0.
    for (size_t k = 0; k < r.cycle.size(); ++k)
      seen.push_back(Press(f, "#", [](MenuFixture& m) { return m.opt.GridMode; }));
    EXPECT_EQ(seen, r.cycle) << r.orthogonal << r.topocentric << r.ecliptic;
  }
  // Planet size: -1, 0, 1, -1.
  {
    MenuFixture f;
    f.g.PlanetSize = -1;
    std::vector<int32_t> seen;
    for (int k = 0; k < 3; ++k) seen.push_back(Press(f, "0", [](MenuFixture& m) { return m.g.PlanetSize; }));
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, -1}));
  }
  // Time unit: day, hour, minute, second, year, day; held while the clock
  // lock is on.
  {
    MenuFixture f;
    std::vector<int32_t> seen;
    for (int k = 0; k < 5; ++k) seen.push_back(Press(f, "U", [](MenuFixture& m) { return m.opt.TimeUnit; }));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 0}));
    // Without the lock, a press at unit 2 would give 3; with it the unit must stay at 2.
    f.g.ClockLock = -1;
    f.opt.TimeUnit = 2;
    EXPECT_EQ(Press(f, "U", [](MenuFixture& m) { return m.opt.TimeUnit; }), 2);
  }
}

TEST(GraphicKeys, TAndZPutBackTheDeltaTTheyTurnedOn) {
  struct Row {
    int32_t deltaT;
    std::string keys;
    // Holds one entry for each character of keys. In "ZZT" the second Z leaves the mode at 1 and
    // drops the memory of the old one, so T has nothing to put back.
    std::vector<int32_t> modes;  // DeltaTMode after each key
  };
  // Delta T off: T turns it to automatic and T off puts it back; Z does the
  // same with T; Z off forgets it, so a later T off keeps it. A Delta T the
  // user chose (fixed, 2) is never touched.
  const Row rows[] = {{0, "TT", {1, 0}},
                      {0, "ZT", {1, 0}},
                      {0, "ZZT", {1, 1, 1}},
                      {2, "TT", {2, 2}},
                      {2, "ZT", {2, 2}}};
  for (const Row& r : rows) {
    MenuFixture f;
    f.run.DeltaTMode = r.deltaT;
    std::vector<int32_t> seen;
    for (char k : r.keys) seen.push_back(Press(f, std::string(1, k), [](MenuFixture& m) { return m.run.DeltaTMode; }));
    EXPECT_EQ(seen, r.modes) << r.deltaT << " " << r.keys;
  }
}

// What remains in the keyboard queue shows where the dialog stopped. After "3\r2\r5\r" the second
// bound is below the first, so the 5 is left unread; in "0\r4\r0\r9\r" the second group may not
// start at body 0, so the 9 is left.
TEST(GraphicKeys, OverlapAsksForTheNextBoundOnlyWhileTheRangesHold) {
  struct Row {
    std::string typed;  // after Q
    std::string unread;  // what the dialog left unread
    bool computed;
  };
  // Bounds within 0..10 in order are needed, the second group from body 1;
  // a bound out of range ends the dialog before the next is asked.
  const Row rows[] = {{"11\r3\r", "3\r", false},        {"-1\r3\r", "3\r", false},
                      {"3\r2\r5\r", "5\r", false},      {"0\r4\r0\r9\r", "9\r", false},
                      {"0\r4\r5\r4\rY", "Y", false},     {"0\r4\r5\r11\rY", "Y", false},
                      {"0\r4\r5\r9\rN", "", false},      {"0\r4\r5\r9\rY ", "", true}};
  for (const Row& r : rows) {
    MenuFixture f;
    f.opt.Orthogonal = -1;
    f.input->Type("Q" + r.typed);
    f.Run();
    // The result line on the screen tells whether the overlap was computed. An N at the last
    // question uses up all the input and still gives no result.
    EXPECT_EQ(f.Screen().find("Dcent =") != std::string::npos, r.computed) << r.typed;
    std::string unread;
    // Drains the queue after Run; an empty string from InKey means that no key is left.
    for (std::string k = f.console->InKey(); !k.empty(); k = f.console->InKey()) unread += k;
    EXPECT_EQ(unread, r.unread) << r.typed;
  }
}

TEST(GraphicKeys, CorrectionSwitchesUnderTheMenuFollowEachOther) {
  struct Row {
    // Counted from 1, hence the - 1 in the click: 1, 7, 12 and 18 land on screen columns 92, 98,
    // 103 and 109.
    int32_t column;  // from the menu column
    int32_t precession, nutation, aberration, lightTime;
  };
  // Precession off takes nutation with it; nutation on brings precession;
  // aberration on brings light time; light time off takes aberration.
  const Row rows[] = {{1, 0, 0, -1, -1}, {7, -1, 0, -1, -1}, {12, -1, -1, 0, -1}, {18, -1, -1, 0, 0}};
  for (const Row& r : rows) {
    MenuFixture f;
    // All four start on, so the first click switches one off and the row shows which others go
    // with it.
    f.opt.Precession = f.opt.Nutation = f.opt.Aberration = f.opt.LightTime = -1;
    f.input->Click(92 + r.column - 1, 44);
    f.Run();
    EXPECT_EQ(f.opt.Precession, r.precession) << r.column;
    EXPECT_EQ(f.opt.Nutation, r.nutation) << r.column;
    EXPECT_EQ(f.opt.Aberration, r.aberration) << r.column;
    EXPECT_EQ(f.opt.LightTime, r.lightTime) << r.column;
    f.input->Click(92 + r.column - 1, 44);
    f.Run();
  }
  MenuFixture f;
  f.opt.Precession = -1;
  // A fixed reference year is set so that the click on nutation, at column 98 as above, has
  // something to clear.
  f.a.referenceYear = 1950;
  f.input->Click(92 + 6, 43);
  f.Run();
  EXPECT_EQ(f.opt.Nutation, -1);
  EXPECT_EQ(f.a.referenceYear, 0) << "nutation belongs to the equinox of date";
}

}  // namespace
