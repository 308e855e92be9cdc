// The main program's road on a headless console: the start-menu loop's date
// checks, the run set-up and the output passes of a model-3 run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "engine/time_scales.h"
#include "platform/headless_console.h"
#include "services/message_box.h"
#include "tests/core/main_road.h"
#include "tests/support/disk_full.h"

namespace {

TEST(MainRoad, DateOutsideTheSetsYearsShowsTheRangeAndAsksAgain) {
  // A year beyond the files, also one typed as a number too large for any
  // date, is refused for the years the files serve.
  for (const char* typed : {"9999.0101", "1e400", "-1e400", "99999999999.0101"}) {
    Road r;
    r.be->Type("3");
    r.be->Type(std::string(typed) + "\r");
    EXPECT_THROW(StartMenuPass(*r.m), platform::InputScriptExhausted);  // waits for a key
    EXPECT_NE(r.c->RowText(1).find("  Allowed Range is  "), std::string::npos) << typed << "\n"
                                                                               << r.c->ScreenText();
    EXPECT_NE(r.c->RowText(1).find(" to "), std::string::npos);
    EXPECT_NE(r.c->RowText(2).find("  Press a key to continue  "), std::string::npos);
    EXPECT_EQ(r.be->Beeps(), 1);
  }
  // A key, and a date inside the years is taken; a Julian Day is not tested.
  Road r;
  r.be->Type("3");
  r.be->Type("9999.0101\r 2001.0203\r1\r");
  ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  // 2001 Feb 3.0 TT (the run's time is TDB)
  EXPECT_NEAR(static_cast<double>(TdbToTt(r.m->StartEpoch + r.m->JumpSpan + 0.5L)) - 0.5, 398, 1e-9);
  EXPECT_EQ(r.be->Beeps(), 1);
  r.be->Type("3J9999999.5\r1\r");
  ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  EXPECT_NEAR(r.m->StartEpoch + r.m->JumpSpan, 9999999.5 - 2451545.5, 1e-6);
}

// Enter at the date prompt takes the current date and time, the
// computer's UT clock: the run starts at its TT, UT + Delta T (the
// automatic law, the output being TT), not at the UT read as TT.
TEST(MainRoad, EnterAtTheDatePromptStartsAtTheClocksTt) {
  const char* zone = std::getenv("TZ");
  const std::string saved = zone != nullptr ? zone : "";
  setenv("TZ", "UTC", 1);  // the clock's zone is read at start-up
  tzset();
  {
    Road r;
    const double before = static_cast<double>(std::time(nullptr));
    r.StartModel3("");
    const double after = static_cast<double>(std::time(nullptr));
    RunState automatic;
    automatic.DeltaTMode = 1;
    const double tt = static_cast<double>(TdbToTt(r.m->T));
    const double utc = before / 86400 + 2440587.5 - 2451545;  // days from J2000.0
    // The clock is read in whole seconds, Delta T comes within a second or
    // two of UTC's TT - UTC.
    EXPECT_NEAR((tt - utc - DeltaT(automatic, tt)) * 86400, 0, 1.0 + (after - before)) << tt;
    EXPECT_GT((tt - utc) * 86400, 64);
  }
  if (zone != nullptr)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(MainRoad, MissingPlanetarySetGivesAMessageNotADatePrompt) {
  Road r;
  TempFolder empty;
  r.m->Folders.BinFolder = empty.Path() + "/";
  r.be->Type("3");
  EXPECT_THROW(StartMenuPass(*r.m), platform::InputScriptExhausted);  // waits for a key
  const std::string screen = r.c->ScreenText();
  EXPECT_NE(screen.find("PL431SN.BIN"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Input Date"), std::string::npos);
  EXPECT_EQ(r.m->PlanetaryModel, 0);  // scanned again at the next choice
}

TEST(MainRoad, RecordDateWithLibraryFlagStartsWithoutAJump) {
  Road r;
  r.StartModel3("2020.0101/L");
  EXPECT_EQ(r.m->JumpSpan, 0);
  EXPECT_EQ(r.m->LastBody, 10);
  // The start is the record's own date, 0h TT.
  const double frac = static_cast<double>(r.m->T) + 0.5 - std::floor(static_cast<double>(r.m->T) + 0.5);
  EXPECT_EQ(frac, 0);
  EXPECT_TRUE(std::filesystem::exists("FINAL.QVF"));
  EXPECT_TRUE(std::filesystem::exists("ENERMOM.LOG"));
}

TEST(MainRoad, RedrawOnlyPassGivesIdenticalTables) {
  Road r;
  r.StartModel3("2020.0101/L");
  AdvanceOneEpoch(*r.m);
  struct Case {
    int32_t ecliptic, precession, nutation, aberration, geocentric;
  };
  for (const Case k : {Case{0, 0, 0, 0, 0}, Case{-1, -1, -1, -1, -1}, Case{0, -1, 0, 0, -1}}) {
    OptionFlags& o = r.m->Options;
    o.Ecliptic = k.ecliptic;
    o.Precession = k.precession;
    o.Nutation = k.nutation;
    o.Aberration = o.LightTime = k.aberration;
    o.Geocentric = k.geocentric;
    for (int32_t meanPlane : {0, -1}) {
      o.MeanPlane = k.ecliptic != 0 ? meanPlane : 0;
      PrepareOutputFrame(*r.m);
      const auto first = r.Table();
      PrepareOutputFrame(*r.m);
      EXPECT_EQ(r.Table(), first) << k.ecliptic << k.precession << k.aberration << meanPlane;
    }
  }
}

TEST(MainRoad, ToggledOptionsBetweenAdvancesLeaveTheIntegrationUnchanged) {
  std::string plain, toggled;
  for (bool toggle : {false, true}) {
    Road r;
    r.StartModel3("2020.0101/L");
    for (int pass = 0; pass < 3; ++pass) {
      if (toggle) {
        OptionFlags& o = r.m->Options;
        o.Ecliptic = pass % 2 ? -1 : 0;
        o.MeanPlane = pass == 1 ? -1 : 0;
        o.Precession = o.Nutation = pass == 1 ? 0 : -1;
        o.Aberration = o.LightTime = pass == 2 ? 0 : -1;
        o.Geocentric = pass == 0 ? 0 : -1;
        r.m->RefYear = pass == 2 ? 1950 : 0;
        r.m->RefEquinoxJD = pass == 2 ? -18262.5 : 0;
      }
      PrepareOutputFrame(*r.m);
      AdvanceOneEpoch(*r.m);
    }
    std::string message;
    ASSERT_TRUE(WriteEndOfRunFiles(*r.m, message)) << message;
    (toggle ? toggled : plain) = r.folder.Read("FINAL.QVF");
  }
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(toggled, plain);
}

TEST(MainRoad, AdvanceForwardAndBackReturnsToTheSameStates) {
  Road r;
  r.StartModel3("2020.0101/L", "0.12");  // half a day: one step shorter than the base step
  const Ext t0 = r.m->T;
  AdvanceOneEpoch(*r.m);
  EXPECT_NEAR(static_cast<double>(r.m->T - t0), 0.5, 1e-15);
  PrepareOutputFrame(*r.m);
  const double earthX = r.m->Bodies.OutPosX[3];
  AdvanceOneEpoch(*r.m);
  // Reverse and come back one epoch.
  r.m->Run.StepDirection = -r.m->Run.StepDirection;
  for (int32_t i = 0; i <= r.m->LastBody; ++i) {
    r.m->Bodies.VelX[i] = -r.m->Bodies.VelX[i];
    r.m->Bodies.VelY[i] = -r.m->Bodies.VelY[i];
    r.m->Bodies.VelZ[i] = -r.m->Bodies.VelZ[i];
  }
  r.m->TabSign = -1;
  AdvanceOneEpoch(*r.m);
  EXPECT_NEAR(static_cast<double>(r.m->T - t0), 0.5, 1e-15);
  PrepareOutputFrame(*r.m);
  EXPECT_NEAR(r.m->Bodies.OutPosX[3], earthX, 1e-9);  // Gm: a metre
}

}  // namespace

// A file-output run started at a record: records is the span in tabulation
// steps.
void StartFileOutput(Road& r, int32_t records) {
  r.m->FileOutput = -1;
  r.m->FileOutputStart = -1;
  r.m->FileRecords = records;
  r.m->FileSpan = r.m->Run.TabStep * records;
  r.m->OutputOrigin = static_cast<double>(r.m->T);
  r.m->Options.LogAllowed = -1;         // the common log
  r.m->Bodies.HiddenFlag[4] = -1;       // and a file for Mars
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(MainRoad, FileOutputRunWritesItsRecordsThenTheRunGoesOnAtTheEpochReached) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  StartFileOutput(r, 3);
  // The run ends with the text screen waiting for a key.
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0 + 3);
  EXPECT_EQ(r.m->FileOutput, 0);
  EXPECT_EQ(r.m->Run.StepDirection, 1);
  EXPECT_NE(r.c->ScreenText().find("Spacebar for Next Step"), std::string::npos);
  // One record per epoch from the start: t0, t0 + 1, t0 + 2 (the epoch that
  // ends the span is shown on the screen, not written).
  const auto mars = Lines(r.folder.Read("MARS.OUT"));
  ASSERT_EQ(mars.size(), 3u + 3u) << r.folder.Read("MARS.OUT");
  const auto log = r.folder.Read("OUTPUT.LOG");
  size_t dates = 0;
  for (const auto& l : Lines(log)) dates += l.rfind("Date:", 0) == 0;
  EXPECT_EQ(dates, 3u) << log;
}

TEST(MainRoad, EscTwiceStopsAFileOutputRunCleanly) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  StartFileOutput(r, 100);
  r.be->Type("\x1B\x1B");  // stop at the first progress refresh
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0 + 1);
  EXPECT_EQ(r.m->FileOutput, 0);
  EXPECT_EQ(Lines(r.folder.Read("MARS.OUT")).size(), 3u + 1u);
  EXPECT_NE(r.c->ScreenText().find("Spacebar for Next Step"), std::string::npos);
}

// A file-output run whose files cannot be written whole (a file-size limit
// that the records pass): the first file that fails is told with its
// cause, the run stops writing at once with every file holding whole
// records only, and the listing goes on on the screen.
TEST(MainRoad, FileOutputThatCannotBeWrittenStopsSayingWhichFileAndWhy) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  StartFileOutput(r, 100);
  std::vector<std::string> told;
  SetMessageBoxPresenter([&told](const std::string& text, int32_t, const std::string& title) {
    told.push_back(title + ": " + text);
    return 1;
  });
  {
    DiskFull full(3000);
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  }
  SetMessageBoxPresenter(nullptr);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.front().rfind("File output stopped: OUTPUT.LOG cannot be written (File too large)",
                                0),
            0u)
      << told.front();
  EXPECT_EQ(r.m->FileOutput, 0);
  EXPECT_LT(static_cast<double>(r.m->T), t0 + 10);
  EXPECT_NE(r.c->ScreenText().find("Spacebar for Next Step"), std::string::npos);
  for (const char* name : {"OUTPUT.LOG", "MARS.OUT"}) {
    const std::string text = r.folder.Read(name);
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.back(), '\n') << name << " is cut in a line";
  }
  const auto mars = Lines(r.folder.Read("MARS.OUT"));
  ASSERT_GE(mars.size(), 4u);
  for (size_t k = 4; k < mars.size(); ++k) EXPECT_EQ(mars[k].size(), mars[3].size()) << k;
}

TEST(MainRoad, FullStateFileOfARunContinuesItWhereItEnded) {
  Road r;
  r.StartModel3("2020.0101/L");
  AdvanceOneEpoch(*r.m);
  AdvanceOneEpoch(*r.m);
  std::string message;
  ASSERT_TRUE(WriteEndOfRunFiles(*r.m, message)) << message;
  PrepareOutputFrame(*r.m);
  const Ext t = r.m->T;
  const double marsX = r.m->Bodies.OutPosX[4], moonY = r.m->Bodies.OutPosY[10];

  r.be->Type("F");
  r.be->Type("FINAL.QVF\r");
  r.be->Type("1\r");
  ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  EXPECT_EQ(r.m->Bodies.FullNBody, -1);
  EXPECT_EQ(r.m->LastBody, 10);
  RunSetup(*r.m);
  EXPECT_EQ(r.m->T, t);
  PrepareOutputFrame(*r.m);
  // The file's 18 significant digits carry the state over to well below a metre.
  EXPECT_NEAR(r.m->Bodies.OutPosX[4], marsX, 1e-9);
  EXPECT_NEAR(r.m->Bodies.OutPosY[10], moonY, 1e-9);
}

TEST(MainRoad, EarthSatelliteSetRunsInModel10WithAStepFromItsOrbits) {
  struct Case {
    const char* velocity;  // km/s
    double baseStep;
  } cases[] = {{"0 0 0", 1.0 / 1024},  // no motion: the smallest step
               // a circular orbit of 42164 km about the Earth: 23000 q^1.5 days
               // (q in AU) = 0.10883 day, down to 222/2048 day
               {"0 3.0747 0", 222.0 / 2048}};
  for (const Case& k : cases) {
    Road r("100");  // below the capacity of 500 that a satellite set runs with
    r.folder.Write("SAT.QVX", std::string("92451545.5\n"
                                          " 0  .000001  10  0  GEOSAT\n"
                                          " .042164  0  0\n ") +
                                  k.velocity + "\n 0  0  0  0\n");
    r.be->Type("M");
    r.be->Type("SAT.QVX\r");
    r.be->Type("0.01\r");
    ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
    EXPECT_EQ(r.m->PlanetaryModel, 10);
    EXPECT_EQ(r.m->Options.MinorBodiesGeocentric, -1);
    RunSetup(*r.m);
    EXPECT_EQ(r.m->Bodies.BodyName[r.m->LastBody].substr(0, 6), "GEOSAT");
    EXPECT_NEAR(static_cast<double>(r.m->Run.BaseStep), k.baseStep, 1e-15) << k.velocity;
    EXPECT_EQ(r.m->Run.FrameInterval, 0.5);
    // Satellites are listed in Gm, like the Moon.
    PrepareOutputFrame(*r.m);
    const std::string screen = r.Table().back();
    const size_t sat = screen.find("GEOSAT ");
    ASSERT_NE(sat, std::string::npos) << screen;
    EXPECT_NE(screen.substr(sat, 108).find(" 0.04216400Gm "), std::string::npos) << screen;

    // The next body set, of the Sun's neighbourhood, is listed in AU again.
    r.folder.Write("NEAR.QVX", "2451545.5\n 0  .000001  10  0  NEAR\n 150  0  0\n 0  30  0\n"
                               " 0  0  0  0\n");
    r.be->Type("MNEAR.QVX\r1\r");
    ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
    RunSetup(*r.m);
    PrepareOutputFrame(*r.m);
    const std::string next = r.Table().back();
    const size_t row = next.find("NEAR ");
    ASSERT_NE(row, std::string::npos) << next;
    EXPECT_EQ(next.substr(row, 108).find("Gm"), std::string::npos) << next.substr(row, 108);
  }
}

TEST(MainRoad, AdvanceInUtKeepsTheClockTimeWhileDeltaTChanges) {
  struct Case {
    const char* what;
    std::string start;
    int32_t mode;
    double b, c;  // custom law: Delta T = B t + C t^2 seconds, t in years
  };
  for (const Case& k : {Case{"automatic, 0.3 s a year around 1900", "1900.0101/L", 1, 0, 0},
                        Case{"custom, Delta T 161 days changing 0.2 s a day", "1621.0701/L", 3,
                             1000, 100}}) {
    Road r;
    r.StartModel3(k.start);
    RunState& run = r.m->Run;
    run.DeltaTMode = k.mode;
    run.DeltaTCoefA = 0;
    run.DeltaTCoefB = k.b;
    run.DeltaTCoefC = k.c;
    // UT of the run's time (TDB): TDB - (TDB - TT) - Delta T at TT.
    auto ut = [&] { return TtToUt(run, static_cast<double>(TdbToTt(r.m->T))); };
    const double u0 = ut();
    for (int i = 1; i <= 3; ++i) {
      AdvanceOneEpoch(*r.m);
      EXPECT_NEAR((ut() - u0 - i) * 86400, 0, 1e-6) << k.what << " " << i;  // seconds
    }
  }
}

TEST(MainRoad, MeanPlaneOutputHasTheTotalAngularMomentumAlongItsPole) {
  Road r;
  r.StartModel3("2020.0101/L");
  AdvanceOneEpoch(*r.m);
  OptionFlags& o = r.m->Options;
  o.Aberration = o.LightTime = 0;
  o.Geocentric = 0;
  o.Ecliptic = -1;
  o.MeanPlane = -1;
  for (int32_t precession : {0, -1}) {
    // (The pole is found in the mean ecliptic: nutation stays off here.)
    o.Precession = precession;
    o.Nutation = 0;
    PrepareOutputFrame(*r.m);
    const BodyTable& b = r.m->Bodies;
    double L[3] = {0, 0, 0};
    for (int32_t i = 0; i <= 10; ++i) {  // the Sun, the planets and the Moon
      const double m = static_cast<double>(b.BodyMass[i]);
      L[0] += m * (b.OutPosY[i] * b.OutVelZ[i] - b.OutPosZ[i] * b.OutVelY[i]);
      L[1] += m * (b.OutPosZ[i] * b.OutVelX[i] - b.OutPosX[i] * b.OutVelZ[i]);
      L[2] += m * (b.OutPosX[i] * b.OutVelY[i] - b.OutPosY[i] * b.OutVelX[i]);
    }
    EXPECT_GT(L[2], 0);
    EXPECT_LT(std::hypot(L[0], L[1]) / L[2], 1e-12) << precession;
  }
  // Without the mean plane the pole is 1.6 degrees from the ecliptic's.
  o.MeanPlane = 0;
  PrepareOutputFrame(*r.m);
  const BodyTable& b = r.m->Bodies;
  double Lx = 0, Lz = 0;
  for (int32_t i = 0; i <= 10; ++i) {
    const double m = static_cast<double>(b.BodyMass[i]);
    Lx += m * (b.OutPosY[i] * b.OutVelZ[i] - b.OutPosZ[i] * b.OutVelY[i]);
    Lz += m * (b.OutPosX[i] * b.OutVelY[i] - b.OutPosY[i] * b.OutVelX[i]);
  }
  EXPECT_GT(std::fabs(Lx / Lz), 0.01);
}
