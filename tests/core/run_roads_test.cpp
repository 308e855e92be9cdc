// Every road to a run gives the same run, whatever was run before it: the
// planetary model, its files and its constants, the integration order and
// the body indices are those of the road taken, not those a run before it
// left; and the minor bodies of a body-set file join the run only at their
// own epoch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/output_frame.h"
#include "core/run_jump.h"
#include "core/run_setup.h"
#include "core/start_menu_loop.h"
#include "core/text_toggles.h"
#include "tests/core/main_road.h"

namespace {

// A minor body of 2080 January 1 (beyond the years that the DE406 models
// accept), one of 2022 August 9, and an Earth satellite of 2000 January 1.
const char kLate[] = "2480764.5\n0 0.001 10 0 LATEROCK\n 300 0 0\n 0 21 0\n 0 0 0 0\n";
const char kNear[] = "2459800.5\n0 0.001 10 0 NEARROCK\n 300 0 0\n 0 21 0\n 0 0 0 0\n";
const char kSatellite[] = "92451545.5\n 0  .000001  10  0  GEOSAT\n .042164  0  0\n 0 3.0747 0\n"
                          " 0  0  0  0\n";

// The run a road ends in: the header's lines, the model and the output
// tables of every body (hexadecimal, to the last bit).
struct Outcome {
  int32_t model = 0;
  std::string header;
  std::vector<std::string> rows;
};

// One run on the way: the keys of the start menu up to the run, and keys
// typed in the run's option menu (ending with Esc or Spacebar).
struct Leg {
  std::string start, menu;
  Leg(const char* s) : start(s) {}  // a run without menu keys, written as its keys
  Leg(std::string s, std::string k = "") : start(std::move(s)), menu(std::move(k)) {}
};

void Drive(Road& r, const Leg& leg) {
  r.be->Type(leg.start);
  EXPECT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun) << leg.start;
  RunSetup(*r.m);
  for (const char key : leg.menu) {  // the option menu takes a key a call
    r.be->Type(std::string(1, key));
    TextToggles(*r.m);
  }
}

// Runs the roads before, then the road itself, then jumps to the date typed
// at J. The working folder holds the files of the roads: FULL.QVF (the
// full N-body file given), STEP1.QVF (the same with a step of 1 day),
// NOEARTH.QVF (the same without a body named as the Earth) and the minor
// bodies above.
Outcome Follow(Road& r, const std::string& fullFile, const std::vector<Leg>& before,
               const Leg& road, const std::string& jumpTo) {
  r.folder.Write("FULL.QVF", fullFile);
  const size_t stepAt = fullFile.find('\n') + 1;
  r.folder.Write("STEP1.QVF", fullFile.substr(0, stepAt) + " 1 " +
                                  fullFile.substr(fullFile.find_first_of(" \n", stepAt + 1)));
  std::string noEarth = fullFile;
  noEarth.replace(noEarth.find("EARTH"), 5, "TERRA");
  r.folder.Write("NOEARTH.QVF", noEarth);
  r.folder.Write("LATE.QVX", kLate);
  r.folder.Write("NEAR.QVX", kNear);
  r.folder.Write("SAT.QVX", kSatellite);
  for (const Leg& leg : before) Drive(r, leg);
  Drive(r, road);
  r.m->Integration.Console = nullptr;  // no progress display
  r.be->Type(jumpTo + "\r");
  JumpToDate(*r.m);
  PrepareOutputFrame(*r.m);
  Outcome o;
  o.model = r.m->PlanetaryModel;
  o.rows = r.Table();
  const std::string screen = o.rows.back();
  o.rows.pop_back();
  // The status header: the first three rows of the screen.
  size_t end = 0;
  for (int k = 0; k < 3 && end != std::string::npos; ++k) end = screen.find('\n', end + 1);
  o.header = screen.substr(0, end);
  return o;
}

// Follow in a fresh program; a road that stops to wait for a key fails the
// case with the screen it shows.
Outcome Travel(const std::string& fullFile, const std::vector<Leg>& before, const Leg& road,
               const std::string& jumpTo) {
  Road r;
  try {
    return Follow(r, fullFile, before, road, jumpTo);
  } catch (const platform::InputScriptExhausted&) {
    ADD_FAILURE() << "waits for a key:\n" << r.c->ScreenText();
    return {};
  }
}

// The full N-body file of a model-7 run of 2022 August 9.
std::string ModelSevenFile() {
  Road r;
  r.be->Type("72022.0809\r1\r");
  EXPECT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
  RunSetup(*r.m);
  return r.folder.Read("FINAL.QVF");
}

// A road taken after the roads before it and after the reference roads
// ends in the same run: its model, the header that names it, every body to
// the last bit.
struct RoadCase {
  const char* what;
  std::vector<Leg> before, reference;  // the roads run first
  Leg road;
  std::string jumpTo;
  int32_t model;      // the run's model
  const char* named;  // in the header
};

void ExpectTheSameRuns(const std::vector<RoadCase>& cases) {
  const std::string full = ModelSevenFile();
  ASSERT_FALSE(full.empty());
  for (const RoadCase& k : cases) {
    SCOPED_TRACE(k.what);
    const Outcome after = Travel(full, k.before, k.road, k.jumpTo);
    const Outcome reference = Travel(full, k.reference, k.road, k.jumpTo);
    EXPECT_EQ(after.model, k.model);
    EXPECT_EQ(reference.model, k.model);
    EXPECT_NE(after.header.find(k.named), std::string::npos) << after.header;
    EXPECT_EQ(after.header, reference.header);
    EXPECT_EQ(after.rows.size(), reference.rows.size());
    for (size_t i = 0; i < after.rows.size() && i < reference.rows.size(); ++i)
      EXPECT_EQ(after.rows[i], reference.rows[i]) << "body " << i;
  }
}

const Leg kModel7 = "72022.0809\r1\r", kModel2 = "22022.0809\r1\r", kModel3 = "32022.0809\r1\r";

// A model's files and its own constants go together (and the header names
// that model): a model taken on the way, by a full N-body file, by a body
// set beyond the model's years or by satellites, loads its constants.
TEST(RunRoads, EveryRunHasItsModelsOwnConstants) {
  ExpectTheSameRuns({
      {"F after model 7, F in a fresh program", {kModel7}, {}, "FFULL.QVF\r1\r", "2023.0101", 3,
       "DE431S"},
      {"model 2 after that F, model 2 in a fresh program", {kModel7, "FFULL.QVF\r1\r"}, {},
       kModel2, "2023.0101", 2, "DE431M"},
      {"M of 2080 after model 7 and after model 2", {kModel7}, {kModel2}, "MLATE.QVX\r1\r",
       "2080.0201", 2, "DE431M"},
      {"satellites after model 7, satellites in a fresh program", {kModel7}, {},
       "MSAT.QVX\r0.01\r", "J2451545.6", 10, "PLXSH"},
  });
}

// Minor bodies join the planets of the model chosen last in the menu, not
// of the model that the run before them fell back to.
TEST(RunRoads, MinorBodiesJoinThePlanetsOfTheModelChosenLast) {
  ExpectTheSameRuns({
      {"M after model 7 and satellites, M after model 7", {kModel7, "MSAT.QVX\r0.01\r"},
       {kModel7}, "MNEAR.QVX\r1\r", "2023.0101", 7, "DE406M"},
      {"M after model 7 and M of 2080, M after model 7", {kModel7, "MLATE.QVX\r1\r"}, {kModel7},
       "MNEAR.QVX\r1\r", "2023.0101", 7, "DE406M"},
  });
}

// What a run sets for itself ends with it: the order 18 of models 4, 5 and
// 9, the view from the Sun of a full N-body file without an Earth, and the
// base step that key V goes back to.
TEST(RunRoads, WhatARunSetsForItselfEndsWithIt) {
  ExpectTheSameRuns({
      {"model 3 after model 4, model 3 in a fresh program", {"42022.0809\r1\r"}, {}, kModel3,
       "2023.0101", 3, "DE431S"},
      {"model 3 after a full N-body file without an Earth, model 3 in a fresh program",
       {"FNOEARTH.QVF\r1\r"}, {}, kModel3, "2023.0101", 3, "Geocentric"},
      {"a run from a full N-body file of step 1 day whose adaptive step is switched off, after a "
       "model-3 run and after such a run that switched it on",
       {{"32022.0809\r1\r", "V\x1b"}}, {{"FSTEP1.QVF\r1\r", "V\x1b"}}, {"FSTEP1.QVF\r1\r", "V "},
       "2023.0101", 3, "DE431S"},
  });
}

// A body set far from the planetary files whose epoch the jump does not
// reach: stopped with Esc twice on the way to JD 12345678.5 (the year
// 29089), or too long to be made in the steps of 1/64 day that the command
// line's XXXXXXXX asks for (JD 89999999.5). The set's bodies are not placed
// at the date the run is at (their file's state is of another date); the
// user is told, the run goes on there with the planets, and no end-of-run
// file holds the bodies.
TEST(RunRoads, ABodySetWhoseEpochTheJumpDidNotReachAddsNothing) {
  struct Case {
    const char* commandLine;
    double epoch;  // Julian Date of the set
    bool stop;     // Esc twice during the jump
    const char* told;
  };
  const Case cases[] = {
      {"100", 12345678.5, true, "The jump to the epoch of FAR.QVX was stopped before it got there."},
      {"XXXXXXXX", 89999999.5, false, "The epoch of FAR.QVX lies farther than a jump can go."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.told);
    Road r(k.commandLine);
    r.folder.Write("FAR.QVX", std::to_string(k.epoch) +
                                  "\n0 0.001 10 0 FARROCK\n 300 0 0\n 0 13.5 0\n 0 0 0 0\n");
    std::string told;
    r.AnswerScreenShowing("No bodies were added", told);
    r.be->Type("MFAR.QVX\r1\r");
    ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
    const int32_t planets = r.m->LastBody;
    ASSERT_EQ(r.m->AddedCount, 1);
    // A clock that runs a second a reading: the stop keys are read at once.
    static double seconds = 0;
    r.m->Integration.Clock = [] { return ++seconds; };
    if (k.stop) {
      r.be->Key("\x1b");
      r.be->Key("\x1b");
    }
    RunSetup(*r.m);
    EXPECT_LT(static_cast<double>(r.m->T), k.epoch - 2451545 - 1000);
    EXPECT_NE(told.find(k.told), std::string::npos) << told;
    EXPECT_EQ(r.m->LastBody, planets);
    for (const char* file : {"FINAL.QVX", "FINAL.QVF", "FINAL.QVE"})
      EXPECT_EQ(r.folder.Read(file).find("FARROCK"), std::string::npos) << file;
  }
}

}  // namespace
