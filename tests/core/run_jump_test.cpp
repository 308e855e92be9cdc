// The run loop's jump to a date on a headless console: the typed target
// (calendar date, Julian Day, UT), the direction after a jump from a
// backward run, added bodies read at their epoch and the return to the
// user's date, the whole-step span of a search jump, and the search
// headings.
#include <gtest/gtest.h>

#include <erfa.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "core/input_dialogs.h"
#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/search_heading.h"
#include "engine/time_scales.h"
#include "tests/core/main_road.h"

namespace {

double Days(double y, double mo, double d) { return JulianDay(y, mo, d); }

// TT - UTC of a date from ERFA's leap-second table, days.
double TtMinusUtc(int y, int mo, int d) {
  double dat = 0;
  eraDat(y, mo, d, 0.0, &dat);
  return (dat + 32.184) / 86400;
}

// TT of the run's time (TDB), TDB - TT from ERFA's full series.
double TtOf(Ext T) {
  const double t = static_cast<double>(T);
  return t - eraDtdb(2451545.0, t, 0.5, 0, 0, 0) / 86400;
}

TEST(RunJump, KeyJLandsTheNextTableAtTheTypedInstant) {
  struct Case {
    std::string start, typed;
    int32_t deltaTMode;  // 1 automatic, 3 custom: the date is typed in UT
    double b, c;         // the custom law's coefficients B and C (A = 0)
    double want;         // TT, days from J2000.0
    double tolerance;    // days
    std::string header;  // the epoch line of the next table
  };
  // The custom law's TT of 1621 July 22.0 UT: the root near the UT of
  // tt - (1000 y + 100 y^2) / 86400 = ut (y = tt / 365.25), free of
  // cancellation; Delta T is 161 days there.
  const double ut1621 = Days(1621, 7, 22);
  const double p = 100 / (86400 * 365.25 * 365.25), q = 1000 / (86400 * 365.25) - 1;
  const double tt1621 = 2 * ut1621 / (-q + std::sqrt(q * q - 4 * p * ut1621));
  const std::vector<Case> cases{
      {"2020.0101/L", "2020.0301", 0, 0, 0, Days(2020, 3, 1), 1e-9, "TT:   2020/03/01: 00:00:00"},
      {"2020.0101/L", "J2458950.25", 0, 0, 0, 2458950.25 - 2451545, 1e-9,
       "TT:   2020/04/10: 18:00:00"},
      // UT1 and UTC differ by less than a second, the automatic Delta T
      // from the observed one by about another.
      {"2020.0101/L", "2020.0301", 1, 0, 0, Days(2020, 3, 1) + TtMinusUtc(2020, 3, 1),
       2.0 / 86400, "UT:   2020/03/01: 00:00:00"},
      {"1621.0701/L", "1621.0722", 3, 1000, 100, tt1621, 1e-8, "UT:   1621/07/22: 00:00:00"},
  };
  for (const Case& k : cases) {
    Road r;
    r.StartModel3(k.start);
    r.m->Run.DeltaTMode = k.deltaTMode;
    r.m->Run.DeltaTCoefA = 0;
    r.m->Run.DeltaTCoefB = k.b;
    r.m->Run.DeltaTCoefC = k.c;
    r.be->Type("J");
    r.be->Type(k.typed + "\r");
    // The jump, then the next pass waits at its menu.
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
    EXPECT_NEAR(TtOf(r.m->T), k.want, k.tolerance) << k.typed;
    EXPECT_NE(r.c->ScreenText().find(k.header), std::string::npos) << k.typed << "\n"
                                                                  << r.c->ScreenText();
  }
}

// A date the calendar does not have, or one farther than a jump can go, is
// asked again after a message; the run then jumps to the next date typed.
TEST(RunJump, DatesThatCannotBeJumpedToAreAskedAgain) {
  Road r;
  r.StartModel3("2020.0101/L");
  r.be->Type("J");
  r.be->Type("2020.1340\r ");        // month 13: the message, a key
  r.be->Type("J1e13\r ");            // millions of years away: the message, a key
  r.be->Type("2020.0301\r");
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(r.be->Beeps(), 2);
  EXPECT_NEAR(TtOf(r.m->T), Days(2020, 3, 1), 1e-9);
}

// A Julian Day millions of years away and a year too large for any number
// are refused for the distance, not for their calendar, also when typed in
// UT (not for a Delta T law).
TEST(RunJump, DatesTooFarAreRefusedForTheDistance) {
  for (const char* typed : {"J1e13", "1e400", "-1e300"}) {
    for (int32_t deltaTMode : {0, 3}) {
      Road r;
      r.StartModel3("2020.0101/L");
      r.m->Run.DeltaTMode = deltaTMode;
      r.m->Run.DeltaTCoefA = r.m->Run.DeltaTCoefB = 0;
      r.m->Run.DeltaTCoefC = 100;
      r.be->Type("J" + std::string(typed) + "\r");
      EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);  // waits for a key
      EXPECT_NE(
          r.c->ScreenText().find("The date lies farther from the run's epoch than a jump can go"),
          std::string::npos)
          << typed << " " << deltaTMode << "\n"
          << r.c->ScreenText();
    }
  }
}

TEST(RunJump, JumpReachesTheStateOfAnAdvanceOverTheSameSpan) {
  Road jumped, advanced;
  jumped.StartModel3("2020.0101/L");
  advanced.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(advanced.m->T);
  // The Julian Day typed is TT.
  advanced.m->Run.TabStep = static_cast<double>(TtToTdb(t0 + 57.25)) - t0;
  AdvanceOneEpoch(*advanced.m);
  char typed[64];
  std::snprintf(typed, sizeof typed, "J%.2f\r", 2451545 + t0 + 57.25);
  jumped.be->Type(typed);
  JumpToDate(*jumped.m);
  ASSERT_EQ(static_cast<double>(jumped.m->T), static_cast<double>(advanced.m->T));
  PrepareOutputFrame(*jumped.m);
  PrepareOutputFrame(*advanced.m);
  for (int32_t i : {3, 5, 10})
    EXPECT_NEAR(jumped.m->Bodies.OutPosX[i], advanced.m->Bodies.OutPosX[i], 1e-9) << i;
}

// A clock of the run: every reading is 10 ms of integration, and the path
// map takes a thousand seconds of the user's time.
double gReadings = 0, gPathMap = 0;
double RunClock() { return 0.01 * ++gReadings + gPathMap; }

// The jump line tells the span the jump ran and the seconds its integration
// took, without the user's time at the stop prompt, in the listing of the
// events or in the path map; a second drawing of the epoch shows the same.
TEST(RunJump, JumpLineTellsTheSpanRunAndTheIntegrationTime) {
  struct Case {
    const char* what;
    std::string keys;  // from the run screen at the start
    bool stopped;      // stopped short of the target
  };
  const Case cases[] = {
      {"J far back, stopped with Esc Esc", "J-99999\r\x1b\x1b", true},
      // A key for the listing's page (Esc would be taken by the progress
      // display, as typed ahead), then yes to the path map.
      {"eclipse search with its listing and path map", "YE1\r2024.0415\r y", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Road r;
    r.StartModel3("2024.0401/L");
    r.be->Type("2024.0401\r");  // from the record before, to the date
    JumpToDate(*r.m);
    const double t0 = static_cast<double>(r.m->T);
    gReadings = gPathMap = 0;
    r.m->Integration.Clock = RunClock;
    r.m->Integration.StartPathMap = [] {
      gPathMap += 1000;
      return true;
    };
    r.be->Type(k.keys);
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);  // the next pass waits

    const double run = std::fabs(static_cast<double>(r.m->T) - t0);
    EXPECT_EQ(r.m->JumpSpan, run);
    if (k.stopped) {
      EXPECT_GT(run, 0);
      EXPECT_LT(run, 10000) << "the jump was not stopped";
    } else {
      EXPECT_EQ(run, 15) << r.c->ScreenText();  // to April 16, whole steps of 3 days
      EXPECT_EQ(gPathMap, 1000) << "no path map";
    }
    // The integration took some readings of the clock; the path map is left out.
    EXPECT_GT(r.m->ShownSeconds, 0);
    EXPECT_LT(r.m->ShownSeconds, 1000);
    const std::string first = r.Table().back();
    char line[64];
    std::snprintf(line, sizeof line, " %.0f d jumped in", run);
    EXPECT_NE(first.find(line), std::string::npos) << first;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(r.Table().back(), first);
  }
}

// J in a backward run: the jump is made with the stored velocities turned
// forward, and the run goes on forward from the target.
TEST(RunJump, JumpFromABackwardRunGoesOnForward) {
  Road back, forward;
  back.StartModel3("2020.0101/L", "-1");
  forward.StartModel3("2020.0101/L", "1");
  back.m->TabSign = -1;
  AdvanceOneEpoch(*back.m);  // one day backward first
  for (Road* r : {&back, &forward}) {
    r->be->Type("J");
    r->be->Type("2020.0301\r");
    EXPECT_THROW(RunLoop(*r->m), platform::InputScriptExhausted);
  }
  EXPECT_EQ(back.m->BackStep, 0);
  EXPECT_EQ(back.m->Run.StepDirection, 1);
  ASSERT_EQ(back.m->T, forward.m->T);
  EXPECT_NEAR(TtOf(back.m->T), Days(2020, 3, 1), 1e-9);
  for (Road* r : {&back, &forward}) {
    r->m->TabSign = r->m->BackStep != 0 ? -1 : 1;
    AdvanceOneEpoch(*r->m);
    PrepareOutputFrame(*r->m);
  }
  EXPECT_EQ(back.m->T, forward.m->T);
  for (int32_t i : {3, 4, 10})
    EXPECT_NEAR(back.m->Bodies.OutPosX[i], forward.m->Bodies.OutPosX[i], 1e-8) << i;
}

// Bodies chosen in mid-run: the run jumps to their file's epoch, reads them
// there, and the next pass returns to the date the user left.
TEST(RunJump, AddedBodiesAreReadAtTheirEpochAndTheRunReturns) {
  Road r;
  r.StartModel3("2020.0101/L");
  r.m->Integration.Console = nullptr;  // no progress display
  const double t0 = static_cast<double>(r.m->T);
  const int32_t n0 = r.m->LastBody;
  // A massless body on a circular orbit of 300 Gm (heliocentric, J2000, km/s).
  const double v = std::sqrt(static_cast<double>(r.m->Model.GravConstant) * 1989100 / 300) /
                   0.0864;
  char text[256];
  std::snprintf(text, sizeof text, "%.6f\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 %.12f 0\n 0 0 0 0\n",
                2451545 + t0 - 30, v);
  r.folder.Write("DAT.TMP", text);
  // What the option menu leaves after bodies were chosen.
  r.m->Bodies.BodiesAdded = -1;
  r.m->ReturnEpoch = t0;
  JumpToDate(*r.m);
  EXPECT_NEAR(static_cast<double>(r.m->T), t0 - 30, 1e-9);
  ASSERT_EQ(r.m->LastBody, n0 + 1);
  EXPECT_EQ(r.m->Bodies.BodyName[n0 + 1].substr(0, 8), "TESTROCK");

  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0);
  EXPECT_EQ(r.m->LastBody, n0 + 1);
  EXPECT_EQ(r.m->Bodies.BodiesAdded, 0);
  // 30 days on its orbit, pulled by the Sun: still 300 Gm from it, moved on
  // by 30 days' worth of arc (the planets perturb it only slightly).
  PrepareOutputFrame(*r.m);
  const BodyTable& b = r.m->Bodies;
  const double x = b.PosX[n0 + 1] - b.PosX[0], y = b.PosY[n0 + 1] - b.PosY[0],
               z = b.PosZ[n0 + 1] - b.PosZ[0];
  const double dist = std::sqrt(x * x + y * y + z * z);
  EXPECT_NEAR(dist, 300, 0.5);
  const double arc = 30 * v * 0.0864 / 300;  // radians
  EXPECT_NEAR(std::acos(static_cast<double>(b.PosX[n0 + 1] - b.PosX[0]) / dist), arc, 0.01);
}

// The trip to added bodies and back, as the run loop makes it (an output
// pass at their epoch, then the jump back), puts the running bodies' whole
// state back: every member of the step, frame and model records and every
// per-body table of bodies 0..n, compared whole with the state left. Only
// the counters of the program's own work go on.
TEST(RunJump, TheTripToAddedBodiesPutsTheWholeRunningStateBack) {
  Road r;
  r.StartModel3("2020.0101/L");
  MainProgram& m = *r.m;
  m.Integration.Console = nullptr;
  const int32_t n0 = m.LastBody;
  const RunningState before = TakeRunningState(m, n0);
  r.folder.Write("DAT.TMP", std::to_string(2451545 + static_cast<double>(m.T) - 40) +
                                "\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n");
  m.Bodies.BodiesAdded = -1;
  m.ReturnEpoch = static_cast<double>(m.T);
  JumpToDate(m);
  ASSERT_EQ(m.LastBody, n0 + 1);
  PrepareOutputFrame(m);
  m.Bodies.BodiesAdded = 0;
  m.JumpBack = -1;
  JumpToDate(m);
  ASSERT_EQ(m.LastBody, n0 + 1);
  RunningState after = TakeRunningState(m, n0);
  EXPECT_GT(after.Run.StepCounter, before.Run.StepCounter);
  after.Run.StepCounter = before.Run.StepCounter;
  after.Run.CheckpointTimer = before.Run.CheckpointTimer;
  after.Run.CheckpointCount = before.Run.CheckpointCount;
  EXPECT_EQ(after.T, before.T);
  EXPECT_EQ(after.Level, before.Level);
  EXPECT_TRUE(after.Run == before.Run);
  EXPECT_TRUE(after.Frame == before.Frame);
  EXPECT_TRUE(after.Held == before.Held);
  EXPECT_TRUE(after.Model == before.Model);
  int table = 0;  // in the order of BodyTable::ForEachRowTable
  BodyTable::ForEachRowTable([&](auto t) {
    EXPECT_TRUE(after.Bodies.*t == before.Bodies.*t) << "per-body table " << table;
    ++table;
  });
  EXPECT_TRUE(after == before);
}

// A body added from a file 400 days before the run's date comes back with
// the run (turned into the frame and step of the state kept there) where a
// run that added it at its own date and went on to the same date has it.
TEST(RunJump, ABodyAddedFromAnEarlierFileArrivesWhereItWouldHaveGone) {
  const std::string body = "2459400.5\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n";
  std::array<double, 6> state[2];
  for (int k = 0; k < 2; ++k) {
    Road r;
    r.StartModel3(k == 0 ? "2021.0705" : "2022.0809");  // the file's date, or 400 days on
    r.m->Integration.Console = nullptr;
    r.folder.Write("DAT.TMP", body);
    r.m->Bodies.BodiesAdded = -1;
    r.m->ReturnEpoch = static_cast<double>(r.m->T);
    JumpToDate(*r.m);
    if (k == 0) r.be->Type("J2022.0809\r");
    EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
    ASSERT_EQ(r.m->LastBody, 11);
    ASSERT_NEAR(TtOf(r.m->T), Days(2022, 8, 9), 1e-9);
    PrepareOutputFrame(*r.m);
    const BodyTable& b = r.m->Bodies;
    // The output velocities are per step of the last step taken.
    const double kms = static_cast<double>(r.m->Model.KmsPerGmDay * r.m->Run.StepDirection *
                                           r.m->Run.Step);
    state[k] = {b.OutPosX[11],       b.OutPosY[11],       b.OutPosZ[11],
                b.OutVelX[11] / kms, b.OutVelY[11] / kms, b.OutVelZ[11] / kms};
  }
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(state[0][c], state[1][c], 1e-7) << c;  // Gm
  for (int c = 3; c < 6; ++c) EXPECT_NEAR(state[0][c], state[1][c], 1e-9) << c;  // km/s
}

// Esc twice on the way to the epoch of bodies to be added: they are not
// placed at the date reached (their file's state is of another date); the
// user is told, and the run comes back exactly as it was.
TEST(RunJump, AJumpToAddedBodiesStoppedOnTheWayAddsNothing) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  const int32_t n0 = r.m->LastBody;
  const std::vector<Ext> x0(r.m->Bodies.PosX.begin(), r.m->Bodies.PosX.begin() + n0 + 1);
  const std::vector<Ext> v0(r.m->Bodies.VelY.begin(), r.m->Bodies.VelY.begin() + n0 + 1);
  r.folder.Write("DAT.TMP", std::to_string(2451545 + t0 - 300) +
                                "\n0 0.001 10 0 TESTROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n");
  std::string told;
  r.AnswerScreenShowing("No bodies were added", told);
  r.be->Key("\x1b");
  r.be->Key("\x1b");
  r.m->Bodies.BodiesAdded = -1;
  r.m->ReturnEpoch = t0;
  JumpToDate(*r.m);
  EXPECT_LT(static_cast<double>(r.m->T), t0);
  EXPECT_GT(static_cast<double>(r.m->T), t0 - 300);
  EXPECT_NE(told.find("was stopped before it got there"), std::string::npos) << told;
  EXPECT_EQ(r.m->LastBody, n0);
  // Back at the user's date, as the run was left.
  EXPECT_THROW(RunLoop(*r.m), platform::InputScriptExhausted);
  EXPECT_EQ(static_cast<double>(r.m->T), t0);
  EXPECT_EQ(r.m->LastBody, n0);
  for (int32_t i = 0; i <= n0; ++i) {
    EXPECT_EQ(r.m->Bodies.PosX[i], x0[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(r.m->Bodies.VelY[i], v0[static_cast<size_t>(i)]) << i;
  }
}

TEST(RunJump, UnreadableAddedBodyFileLeavesTheRunWhereItWas) {
  Road r;
  r.StartModel3("2020.0101/L");
  const double t0 = static_cast<double>(r.m->T);
  r.m->Bodies.BodiesAdded = -1;
  JumpToDate(*r.m);  // no DAT.TMP in the working folder
  EXPECT_EQ(static_cast<double>(r.m->T), t0);
  EXPECT_EQ(r.m->Bodies.BodiesAdded, 0);
  EXPECT_EQ(r.m->LastBody, 10);
}

TEST(RunJump, SearchSpanIsWidenedToWholeSteps) {
  struct Case {
    double span, step, want;
  };
  // A span milliseconds past whole steps (the TDB of two whole TT days) is
  // those steps; a tenth of a second past them widens it.
  for (const Case& k : {Case{14, 3, 15}, Case{-14, 3, -15}, Case{12, 3, 12}, Case{1.2, 3, 0},
                        Case{-1.2, 3, 0}, Case{0, 3, 0}, Case{138 + 2e-8, 3, 138},
                        Case{-138 - 2e-8, 3, -138}, Case{138 - 2e-8, 3, 138},
                        Case{138 + 1e-4, 3, 141}})
    EXPECT_EQ(WholeStepSpan(k.span, k.step), k.want) << k.span;
}

// The run's time (TDB) of a date answer: a date typed in TT, or in UT with
// the output in UT, and the computer's clock, which is UT in every mode.
TEST(RunJump, DateAnswersBecomeTheRunsTdb) {
  auto answer = [](int32_t y, int32_t mo, double d, const char* text) {
    DateAnswer a;
    a.Year = y;
    a.Month = mo;
    a.Day = d;
    a.Text = text;
    return a;
  };
  // TDB - TT against ERFA's full series (seconds).
  auto tdbMinusTt = [](double tt) { return eraDtdb(2451545.0, tt, 0.5, 0, 0, 0); };
  RunState run;
  run.DeltaTMode = 0;
  double t = 0;
  ASSERT_TRUE(RunTimeOfAnswer(run, answer(1900, 1, 1, "1900.0101"), false, t));
  EXPECT_NEAR((t - Days(1900, 1, 1)) * 86400, tdbMinusTt(Days(1900, 1, 1)), 2e-5);
  EXPECT_NE(t, Days(1900, 1, 1));

  // Typed in UT: Delta T taken at the TT found, to well below a millisecond.
  struct Law {
    const char* what;
    int32_t mode;
    double a, b, c;
    int32_t y, mo;
    double d;
  };
  for (const Law& k : {Law{"automatic 1900", 1, 0, 0, 0, 1900, 1, 1},
                       Law{"automatic -2000", 1, 0, 0, 0, -2000, 3, 1},
                       Law{"fixed", 2, 69.2, 0, 0, 2024, 4, 1},
                       // Delta T of 161 days, changing by 0.2 s a day: two
                       // rounds of the old iteration left 78 s.
                       Law{"custom A=0 B=1000 C=100", 3, 0, 1000, 100, 1621, 7, 22}}) {
    run.DeltaTMode = k.mode;
    run.DeltaTCoefA = k.a;
    run.DeltaTCoefB = k.b;
    run.DeltaTCoefC = k.c;
    ASSERT_TRUE(RunTimeOfAnswer(run, answer(k.y, k.mo, k.d, "typed"), true, t)) << k.what;
    const double ut = Days(k.y, k.mo, k.d);
    const double tt = t - tdbMinusTt(t) / 86400;
    EXPECT_NEAR((tt - DeltaT(run, tt) - ut) * 86400, 0, 1e-4) << k.what;
    if (k.mode == 3) {
      // The root of tt - (B y + C y^2) / 86400 = ut, y = tt / 365.25, near
      // ut: p tt^2 + q tt + ut = 0 in its form free of cancellation.
      const double p = k.c / (86400 * 365.25 * 365.25), q = k.b / (86400 * 365.25) - 1;
      const double root = 2 * ut / (-q + std::sqrt(q * q - 4 * p * ut));
      EXPECT_NEAR((tt - root) * 86400, 0, 1e-3) << k.what;
    }
  }
  // A law whose rate passes a day per day gives a UT no single TT.
  run.DeltaTMode = 3;
  run.DeltaTCoefA = 0;
  run.DeltaTCoefB = 4e7;
  run.DeltaTCoefC = 0;
  EXPECT_FALSE(RunTimeOfAnswer(run, answer(2024, 1, 1, "2024.0101"), true, t));

  // The current date and time (Enter) is the computer's UT clock: TT is
  // ahead of it by Delta T also while the output is TT (the automatic
  // Delta T, 73 s for 2025).
  for (int32_t mode : {0, 1}) {
    run.DeltaTMode = mode;
    ASSERT_TRUE(RunTimeOfAnswer(run, answer(2025, 6, 1.5, ""), false, t));
    EXPECT_NEAR((t - Days(2025, 6, 1.5)) * 86400, 73.3, 0.5) << mode;
  }
}

// The progress heading sets the date off from its words by a blank, for a
// year of more digits than its field too.
TEST(RunJump, ProgressHeadingKeepsABlankBeforeTheDate) {
  platform::HeadlessBackend* be = nullptr;
  auto c = platform::MakeHeadlessConsole(be, 81, 27);
  DrawProgressHeading(*c, 0, "Jumping to Epoch", 7304.5);  // 2020 January 1
  EXPECT_NE(c->RowText(16).find("Jumping to Epoch  2020/01/01 ..."), std::string::npos)
      << c->RowText(16);
  // A target a moment before or after midnight names the day that begins
  // there: a typed TT date lies a millisecond off in TDB.
  const struct {
    double target;
    const char* date;
  } nearMidnight[] = {{Days(2600, 1, 1) - 2e-8, "2600/01/01"},
                      {Days(2600, 1, 1) + 2e-8, "2600/01/01"},
                      {Days(2020, 2, 29) - 1e-9, "2020/02/29"},
                      {Days(2020, 3, 1.25), "2020/03/01"}};
  for (const auto& n : nearMidnight) {
    DrawProgressHeading(*c, 0, "Jumping to Epoch", n.target);
    EXPECT_NE(c->RowText(16).find(std::string("Jumping to Epoch  ") + n.date), std::string::npos)
        << n.date << ": " << c->RowText(16);
  }
  int32_t year = 0, month = 0;
  double day = 0;
  JulianToDate(2451545.0 + 6.44e9, year, month, day);
  DrawProgressHeading(*c, 0, "Advancing to Epoch", 6.44e9);
  EXPECT_NE(c->RowText(16).find("Advancing to Epoch " + std::to_string(year) + "/"),
            std::string::npos)
      << c->RowText(16);
}

TEST(SearchHeading, TellsWhatIsLookedForAndTheLimit) {
  BodyTable b;
  b.Resize(12);
  b.BodyName[5] = "JUPITER  ";
  b.BodyName[6] = "SATURN   ";
  b.BodyName[10] = "MOON     ";
  struct Case {
    const char* what;
    void (*set)(OptionFlags&);
    std::vector<std::string> rows;  // rows 17-20 from column M + 25 (row 20: "checks:")
  };
  const std::vector<Case> cases{
      {"approaches of all bodies",
       [](OptionFlags& o) { o.SearchCloseApproach = 500; o.SearchFirstBody = -1; },
       {"Looking for Close Approaches", "between all the    10 bodies",
        "within distance <  500000 km", "checks:"}},
      {"Moon-Sun eclipses",
       [](OptionFlags& o) {
         o.SearchConjunction = 1000;
         o.MoonEvents = o.MoonSunEvents = -1;
         o.SearchFirstBody = 10;
         o.SearchSecondBody = 0;
       },
       {"Looking for Close Angul. Conj.", "between MOON      &   Sun",
        "within distance <    3971\"", "checks:"}},
      {"conjunctions of a chosen pair in longitude",
       [](OptionFlags& o) {
         o.SearchConjunction = 2000;
         o.LongitudeConjunction = o.Ecliptic = -1;
         o.SearchFirstBody = 5;
         o.SearchSecondBody = 6;
       },
       {"Looking for Close Longit.Conj.", "between JUPITER   & SATURN   ",
        "within distance <    7200\"", "checks:"}},
      {"occultations of stars by the Moon",
       [](OptionFlags& o) {
         o.SearchSkyEvents = 500;
         o.MoonEvents = -1;
         o.SearchFirstBody = 10;
         o.SearchSecondBody = -1;
       },
       {"Looking for Close Angul. Conj.", "between Stars & MOON     ",
        "within distance <    2171\"", "checks:"}},
  };
  for (const Case& k : cases) {
    OptionFlags o;
    k.set(o);
    const auto lines = SearchHeading(o, b, 10, 3);
    ASSERT_EQ(lines.size(), 5u) << k.what;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i].Row, 17 + static_cast<int32_t>(i)) << k.what;
      EXPECT_EQ(lines[i].Column, 28) << k.what;
      EXPECT_EQ(lines[i].Text, k.rows[i]) << k.what;
    }
    EXPECT_EQ(lines[4].Text, "found:");
    EXPECT_EQ(lines[4].Column, 44);
  }
  OptionFlags z;
  z.SearchExtremum = z.SearchZero = z.Ecliptic = -1;
  const auto zero = SearchHeading(z, b, 10, 3);
  ASSERT_EQ(zero.size(), 1u);
  EXPECT_EQ(zero[0].Row, 18);
  EXPECT_EQ(zero[0].Column, 28);
  EXPECT_EQ(zero[0].Text, "Looking for Zero Latitudes ");
  z.SearchZero = z.Ecliptic = 0;
  z.SearchLongitude = -1;
  EXPECT_EQ(SearchHeading(z, b, 10, 3)[0].Text, "Looking for Max. and Min. Right Ascens. ");
  EXPECT_TRUE(SearchHeading(OptionFlags{}, b, 10, 3).empty());
}

}  // namespace
