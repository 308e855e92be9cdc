// The minor bodies of a body-set file join the run only at their own epoch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/main_road.h"

namespace {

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
    r.c->SetInputPump([&](std::vector<platform::InputEvent>& out) {
      if (told.empty() && r.c->ScreenText().find("No bodies were added") != std::string::npos) {
        told = r.c->ScreenText();
        out.push_back(platform::InputEvent::Key("x"));
      }
    });
    r.be->Type("MFAR.QVX\r1\r");
    ASSERT_EQ(StartMenuPass(*r.m), StartMenuOutcome::kRun);
    const int32_t planets = r.m->LastBody;
    ASSERT_EQ(r.m->AddedCount, 1);
    // A clock that runs a second a reading: the stop keys are read at once.
    static double seconds = 0;
    r.m->Integration.Progress.Clock = [] { return ++seconds; };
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
