#include "core/progress_display.h"

#include <gtest/gtest.h>

#include "platform/headless_console.h"
#include "tests/engine/run_fixture.h"

namespace {

TEST(ProgressDisplayTest, OneStepRunShowsFullPercentAndEmptyBar) {
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 81, 27);
  ProgressDisplay d;
  d.Clock = ClockZero;
  StartProgressDisplay(d, console.get(), 1, 1, false, false);
  EXPECT_EQ(d.TickInterval, 1);
  EXPECT_FALSE(ProgressTick(d, 1, 0, 0));
  EXPECT_EQ(d.CellsDrawn, 0);
  EXPECT_NE(console->RowText(15).find("100%"), std::string::npos);

  ProgressDisplay e;
  e.Clock = ClockZero;
  StartProgressDisplay(e, console.get(), 110, 1, true, true);
  EXPECT_EQ(e.TickInterval, 3);
  EXPECT_NE(console->RowText(21).find("Adaptive Stepsize On"), std::string::npos);
  backend->Type("q");  // a key other than Esc is discarded
  EXPECT_FALSE(ProgressTick(e, 3, 17, 2));
  EXPECT_EQ(backend->Pending(), 0u);
}

double clockNow = 0;
double SteppingClock() { return clockNow; }

TEST(ProgressDisplayTest, TimeSpeedAndCounts) {
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 81, 27);
  ProgressDisplay d;
  clockNow = 100;
  d.Clock = SteppingClock;
  StartProgressDisplay(d, console.get(), 1000, 36.525, false, true);
  // Pass 501 after 2.5 s: 500 steps of 36.525 days = 50 years.
  clockNow = 102.5;
  EXPECT_FALSE(ProgressTick(d, 501, 1234, 56));
  EXPECT_EQ(d.CellsDrawn, 27);
  const std::string row13 = console->RowText(13);
  EXPECT_NE(row13.find("50.000"), std::string::npos) << row13;   // years and days / 1000
  EXPECT_NE(row13.find("20.000"), std::string::npos) << row13;   // years per second
  EXPECT_NE(row13.find("0.050"), std::string::npos) << row13;    // seconds per year
  EXPECT_EQ(console->RowText(20).substr(31, 8), "    1234");
  EXPECT_EQ(console->RowText(20).substr(46, 6), "    56");
  for (int col = 14; col < 14 + 27; ++col) EXPECT_EQ(console->CellAt(15, col).ch, 0xB2) << col;
  EXPECT_EQ(console->CellAt(15, 14 + 27).ch, ' ');
  EXPECT_EQ(console->CellAt(15, 69).ch, '5');
  EXPECT_EQ(console->CellAt(15, 70).ch, '0');
  EXPECT_EQ(console->CellAt(15, 71).ch, '%');
}

// A long advance: nothing is drawn and no typed key is taken before the
// delay; then the frame comes once, the display ticks at once, and Esc twice
// stops the run.
TEST(ProgressDisplayTest, DelayedDisplayAppearsAfterItsDelayAndStopsOnEsc) {
  platform::HeadlessBackend* backend = nullptr;
  auto console = platform::MakeHeadlessConsole(backend, 81, 27);
  ProgressDisplay d;
  clockNow = 100;
  d.Clock = SteppingClock;
  int frames = 0;
  StartDelayedProgressDisplay(d, console.get(), 1000, 365.25, false, 1.0, [&] {
    ++frames;
    console->PrintAt(16, 25, "Advancing");
  });
  backend->Type("\x1b");
  clockNow = 100.9;
  EXPECT_FALSE(ProgressTick(d, 2, 0, 0));
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(backend->Pending(), 1u) << "a key was read before the display showed";
  EXPECT_EQ(console->RowText(13).find_first_not_of(' '), std::string::npos);
  backend->Type("\x1b");
  clockNow = 101.1;
  EXPECT_TRUE(ProgressTick(d, 3, 0, 0));
  EXPECT_EQ(frames, 1);
  EXPECT_NE(console->RowText(16).find("Advancing"), std::string::npos);
  EXPECT_NE(console->RowText(13).find("2.000"), std::string::npos) << console->RowText(13);
  EXPECT_NE(console->RowText(22).find("Press Esc again"), std::string::npos);
}

// Keys typed ahead of Esc answer nothing: the stop prompt takes the key
// typed after the Esc, and the keys before it wait for the run's next
// screen in their order.
TEST(ProgressDisplayTest, KeyTypedAheadOfEscIsNeitherTheAnswerNorLost) {
  struct Case {
    const char* typed;  // in order; Esc is \x1b
    bool stops;
    const char* left;   // keys left waiting, in order
  };
  for (const Case& k : {Case{"Q\x1b\x1b", true, "Q"}, Case{"Qx\x1b\x1b", true, "Qx"},
                        Case{"Q\x1bz", false, "Q"}, Case{"\x1b\x1b", true, ""}}) {
    platform::HeadlessBackend* backend = nullptr;
    auto console = platform::MakeHeadlessConsole(backend, 81, 27);
    ProgressDisplay d;
    d.Clock = ClockZero;
    StartProgressDisplay(d, console.get(), 10, 1, false, false);
    for (const char* c = k.typed; *c != 0; ++c) backend->Key(std::string(1, *c));
    // Passes tick on; each takes the keys that came in since the last.
    bool stopped = false;
    for (int32_t j = 1; j <= 4 && !stopped; ++j) stopped = ProgressTick(d, j, 0, 0);
    EXPECT_EQ(stopped, k.stops) << k.typed;
    std::string left;
    for (std::string key; !(key = console->InKey()).empty();) left += key;
    EXPECT_EQ(left, k.left) << k.typed;
  }
}

// The display handed to a jump: Esc, Esc stops it at the last whole step;
// Esc and another key let it go on. Ticks come every 3 passes (110 / 55 + 1):
// the stop is read at pass 3, the last tick of a whole run is at pass 108.
TEST(ProgressDisplayTest, JumpEscEscStopsAtTheLastCompleteStepEscAndAnotherKeyGoOn) {
  const struct {
    const char* second;  // the key after Esc
    Ext end;             // where the jump of 110.5 days ends
    bool prompt;         // "Press Esc again ..." shown
    const char* percent;
  } cases[] = {{"\x1b", 2, true, " 3%"}, {"x", 110.5L, false, "98%"}};
  for (const auto& k : cases) {
    platform::HeadlessBackend* backend = nullptr;
    auto console = platform::MakeHeadlessConsole(backend, 81, 27);
    RunFixture f;
    f.Start(1);
    f.run.EpochJump = -1;
    f.irun.Console = console.get();
    f.irun.ReportProgress = ProgressOnScreen(console.get(), ClockZero, -1, nullptr);
    backend->Key("\x1b");
    backend->Key(k.second);
    EXPECT_EQ(f.Integrate(110, 0.5), k.end) << k.percent;
    if (k.prompt) {
      EXPECT_EQ(f.lastRemainder, 0);
      EXPECT_NE(console->RowText(22).find("Press Esc again if you want to stop"), std::string::npos);
    } else {
      EXPECT_EQ(console->RowText(22).find("Press Esc"), std::string::npos) << console->RowText(22);
    }
    EXPECT_NE(console->RowText(15).find(k.percent), std::string::npos) << console->RowText(15);
  }
}

}  // namespace
