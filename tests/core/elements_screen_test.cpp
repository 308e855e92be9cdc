// The elements screen: its keys and click areas, and a model-3 run on a
// headless console that the text option menu's X key turns to the screen.
#include "core/elements_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/support/disk_full.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::HeadlessBackend;

struct KeyBench {
  ElementScreenState st;
  OptionFlags o;
  BodyTable b;
  int32_t back = 0, advance = -1, reverse = -1;
  int32_t n = 12;
  KeyBench() {
    b.Resize(20);
    b.LastMajorBody = 11;
  }
  ElementKeyResult Press(const std::string& key) {
    return ApplyElementKey(st, o, b, n, {back, advance, reverse}, key);
  }
};

TEST(ElementKeys, PlaneKeySkipsTheOrbitPlaneWithoutACentreBody) {
  const struct {
    int32_t centre;
    std::vector<int32_t> planes;
  } cases[] = {
      {0, {2, 0, 2, 0}},      // the Sun
      {13, {2, 0, 2, 0}},     // the barycentre (n + 1)
      {5, {2, 1, 0, 2}},      // a planet
  };
  for (const auto& c : cases) {
    KeyBench k;
    k.b.CentreBody = c.centre;
    for (int32_t want : c.planes) {
      EXPECT_EQ(k.Press("Q"), ElementKeyResult::kNone);
      EXPECT_EQ(k.o.ElementPlane, want) << "centre " << c.centre;
    }
    EXPECT_EQ(k.advance, 0);  // the screen is drawn again at the same epoch
    EXPECT_EQ(k.reverse, 0);
  }
}

TEST(ElementKeys, KeysChangeSwitchesAndSayWhetherTheRunAdvances) {
  KeyBench k;
  for (int32_t want : {1, 2, 3, 0}) {
    k.Press("&");
    EXPECT_EQ(k.st.Switches.ElementPairs, want);
  }
  k.Press(" ");
  EXPECT_EQ(k.advance, -1);
  k.Press("\r");
  EXPECT_EQ(k.advance, -1);

  k.Press("B");
  EXPECT_EQ(k.back, -1);
  EXPECT_EQ(k.advance, -1);
  EXPECT_EQ(k.reverse, -1);

  k.Press("E");
  EXPECT_EQ(k.o.EmbaryElements, -1);
  k.b.NoMoonModel = -1;
  k.Press("E");
  EXPECT_EQ(k.o.EmbaryElements, -1);  // no barycentre row without the Moon

  k.Press("D");
  EXPECT_EQ(k.st.Switches.EquinoxOfDate, -1);
  EXPECT_EQ(k.o.Precession, -1);
  k.Press("D");
  EXPECT_EQ(k.st.Switches.EquinoxOfDate, 0);
  EXPECT_EQ(k.o.Precession, -1);  // switching the equinox back keeps precession

  EXPECT_EQ(k.Press("M"), ElementKeyResult::kClearScreen);
  EXPECT_EQ(k.st.SaveElementsOnce, -1);
  EXPECT_EQ(k.Press("F"), ElementKeyResult::kFileOutput);

  for (const std::string key : {"X", "\x1B", "Z"}) {
    k.o.OscElements = -1;
    EXPECT_EQ(k.Press(key), ElementKeyResult::kClearScreen);
    EXPECT_EQ(k.o.OscElements, 0) << key;
    EXPECT_EQ(k.advance, 0);
  }
}

TEST(ElementKeys, ClicksGiveKeysHelpPagesBodyRowsAndPerturbers) {
  const int32_t legend = 20, rows = 27, lastMajor = 11, n = 14;
  const int L = platform::mouse::kLeft, R = platform::mouse::kRight;
  const struct {
    int button, c, r;
    ElementClick::Kind kind;
    const char* key;
    int32_t body;
  } cases[] = {
      {L, 3, legend, ElementClick::kKey, "&", 0},
      {L, 44, legend, ElementClick::kKey, "&", 0},
      {L, 45, legend, ElementClick::kIgnore, "", 0},
      {L, 71, legend, ElementClick::kKey, "B", 0},
      {L, 101, legend, ElementClick::kKey, "E", 0},
      {L, 10, legend + 1, ElementClick::kKey, "Q", 0},
      {L, 60, legend + 1, ElementClick::kKey, "F", 0},
      {L, 10, legend + 2, ElementClick::kKey, "M", 0},
      {L, 60, legend + 2, ElementClick::kKey, "D", 0},
      {L, 5, rows, ElementClick::kKey, " ", 0},
      {L, 79, rows, ElementClick::kKey, "X", 0},
      {R, 60, legend + 2, ElementClick::kHelp, "D", 0},
      {R, 20, rows, ElementClick::kRedraw, " ", 0},
      {R, 90, 2, ElementClick::kRedraw, "", 0},
      {L, 9, 17, ElementClick::kBodyParameter, "", 13},
      {R, 2, 18, ElementClick::kBodyParameter, "", 14},
      {L, 10, 17, ElementClick::kIgnore, "", 0},
      {R, 5, 7, ElementClick::kPerturber, "", 3},
      {L, 5, 7, ElementClick::kIgnore, "", 0},
      {R, 6, 7, ElementClick::kRedraw, "", 0},
  };
  for (const auto& c : cases) {
    const ElementClick k = MapElementClick(legend, rows, lastMajor, n, c.button, c.c, c.r);
    EXPECT_EQ(k.kind, c.kind) << c.c << "," << c.r;
    if (c.kind == ElementClick::kKey || c.kind == ElementClick::kHelp) {
      EXPECT_EQ(k.key, c.key);
    }
    if (c.body != 0) {
      EXPECT_EQ(k.body, c.body);
    }
  }
  // Without minor bodies a planet's row does not switch its perturbation.
  EXPECT_EQ(MapElementClick(legend, rows, lastMajor, lastMajor, R, 5, 7).kind,
            ElementClick::kRedraw);

  BodyTable b;
  b.Resize(20);
  TogglePerturber(b, 3);
  EXPECT_EQ(b.PerturberOff[3], -1);
  TogglePerturber(b, 3);
  EXPECT_EQ(b.PerturberOff[3], 0);
  TogglePerturber(b, 0);
  EXPECT_EQ(b.PerturberOff[0], 0);
}

// A program on a headless console with the built home folder, in a fresh
// working folder.
struct Road {
  TempFolder folder;
  HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 27);
  std::unique_ptr<MainProgram> m = std::make_unique<MainProgram>(*c);

  Road() {
    setenv("ARVEN12DIR", (std::string(SUITE_HOME) + "/").c_str(), 1);
    std::filesystem::current_path(folder.Path());
    std::string message;
    EXPECT_TRUE(StartProgram(*m, "100", message)) << message;
    platform::SetCurrentConsole(c.get());
  }
  ~Road() { platform::SetCurrentConsole(nullptr); }

  void StartModel3(const std::string& date) {
    be->Type("3");
    be->Type(date + "\r");
    be->Type("1\r");
    ASSERT_EQ(StartMenuPass(*m), StartMenuOutcome::kRun);
    RunSetup(*m);
  }
  // The row of the screen that starts with a body name.
  std::string Row(const std::string& name) {
    std::istringstream in(c->ScreenText());
    for (std::string l; std::getline(in, l);)
      if (l.rfind(name, 0) == 0) return l;
    return "";
  }
};

std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> out;
  for (std::string w; in >> w;) out.push_back(std::stod(w));
  return out;
}

TEST(ElementsScreenRun, OptionKeyXShowsTheScreenWhichAdvancesAndWritesTheElementsFile) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  // The option menu's X, then on the elements screen: dump, next epoch,
  // the Earth-Moon barycentre in the Earth's row.
  r.be->Type("X");
  r.be->Type("M");
  r.be->Type(" ");
  r.be->Type("E");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(r.m->Options.OscElements, -1);
  EXPECT_EQ(static_cast<double>(r.m->T), t0 + 1);
  const std::string screen = r.c->ScreenText();
  EXPECT_NE(screen.find(" Ecliptic  Osculating Elements (J2000.0) at JD"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("Press Spacebar for Next Step"), std::string::npos);

  // The barycentre keeps the Earth's mean orbit closely; the Moon is listed
  // about the Earth in thousands of km and days.
  const std::vector<double> emb = Numbers(r.Row("EMbaryc").substr(9));
  ASSERT_GE(emb.size(), 8u) << screen;
  EXPECT_NEAR(emb[0], 0.01671, 0.0002);  // e
  EXPECT_LT(emb[1], 0.01);               // i to the J2000 ecliptic
  EXPECT_NEAR(emb[4], 1.0, 0.0002);      // a
  EXPECT_NEAR(emb[7], 1.0, 0.0003);      // period, years
  const std::vector<double> moon = Numbers(r.Row("MOON").substr(9));
  ASSERT_GE(moon.size(), 8u) << screen;
  EXPECT_NEAR(moon[4], 384.4, 3);
  EXPECT_NEAR(moon[7], 27.3, 0.3);  // days

  // "OSCEL.DAT" holds the table of the screen after M, one line per body.
  std::ifstream in("OSCEL.DAT");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), static_cast<size_t>(r.m->LastBody));
  EXPECT_EQ(lines[2].substr(9, 9), "EARTH    ") << lines[2];
  EXPECT_NEAR(Numbers(lines[2].substr(18))[0], 0.0167, 0.0012);  // the Earth itself
}

// "OSCEL.DAT" that the disk cannot take whole (here 1 KB, a row or two) is
// told and keeps what it held: no table cut in a row passes for a listing.
TEST(ElementsScreenRun, AnElementsFileThatCannotBeWrittenIsToldAndKept) {
  Road r;
  r.StartModel3("2020.0101/L");
  r.folder.Write("OSCEL.DAT", "OLD\n");
  std::vector<std::string> told;
  SetMessageBoxPresenter([&](const std::string& text, int32_t, const std::string& title) {
    told.push_back(title + ": " + text);
    return 0;
  });
  r.be->Type("X");
  r.be->Type("M");
  {
    DiskFull full(1024);
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  }
  SetMessageBoxPresenter(nullptr);
  EXPECT_EQ(r.folder.Read("OSCEL.DAT"), "OLD\n");
  EXPECT_EQ(told, std::vector<std::string>{"Elements not saved: OSCEL.DAT cannot be written (File "
                                           "too large); what was there before is kept"});
  EXPECT_NE(r.c->ScreenText().find("Osculating Elements"), std::string::npos);
}

TEST(ElementsScreenRun, OtherKeyGoesBackToTheListingAndBackStepReverses) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  r.m->Options.OscElements = -1;
  r.be->Type("B");  // back one epoch
  r.be->Type("Z");  // any other key: the ordinary listing
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0 - 1);
  EXPECT_EQ(r.m->BackStep, -1);
  EXPECT_EQ(r.m->Options.OscElements, 0);
  EXPECT_EQ(r.c->ScreenText().find("Osculating Elements"), std::string::npos);
}

}  // namespace

namespace {

TEST(ElementsScreenRun, MeanPlaneElementsDoNotDependOnThePrecessionSwitch) {
  Road r;
  r.StartModel3("2020.0101/L");
  r.m->Options.OscElements = -1;
  r.m->Options.ElementPlane = 2;
  // Jupiter's inclination to the invariable plane is about 0.32 degrees;
  // the J2000 elements take the plane in J2000 axes whether or not the
  // listing's precession is on.
  std::vector<double> incl;
  for (int32_t precession : {0, -1}) {
    r.m->Options.Precession = precession;
    // The run waits on the elements screen (and advances a day on the
    // second call).
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
    std::istringstream in(r.c->ScreenText(1));
    std::string jupiter;
    for (std::string l; std::getline(in, l);)
      if (l.rfind("JUPITER", 0) == 0) jupiter = l;
    const std::vector<double> v = Numbers(jupiter.substr(9));
    ASSERT_GE(v.size(), 2u) << r.c->ScreenText(1);
    incl.push_back(v[1]);
  }
  EXPECT_NEAR(incl[0], 0.32, 0.02);
  EXPECT_NEAR(incl[1], incl[0], 1e-5);
}

}  // namespace

namespace {

TEST(ElementsScreenRun, FileOutputRunWritesOneElementsRecordPerEpochWithoutWaiting) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  r.m->Options.OscElements = -1;
  r.m->Options.TimeRecordFormat = 1;
  r.m->FileOutput = -1;
  r.m->FileOutputStart = -1;
  r.m->FileRecords = 3;
  r.m->FileSpan = r.m->Run.TabStep * 3;
  r.m->OutputOrigin = t0;
  r.m->Bodies.HiddenFlag[4] = -1;  // Mars gets a file
  // The run ends on the elements screen, waiting for a key.
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0 + 3);
  EXPECT_EQ(r.m->FileOutput, 0);
  EXPECT_NE(r.c->ScreenText(1).find("Any Other Key for Normal Ephemeris Output"),
            std::string::npos);

  std::ifstream in("MARS.OUT");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u + 3u);
  EXPECT_EQ(lines[0].substr(0, 40), " Ecliptic  Osculating Elements (J2000.0)");
  for (int k = 0; k < 3; ++k) {
    const std::vector<double> v = Numbers(lines[3 + k]);
    ASSERT_GE(v.size(), 9u) << lines[3 + k];
    EXPECT_NEAR(v[0], 2451545 + t0 + k, 1e-5);
    EXPECT_NEAR(v[1], 0.0934, 0.001);  // e
    EXPECT_NEAR(v[5], 1.5237, 0.001);  // a
  }
}

}  // namespace
