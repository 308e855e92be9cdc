// The progress display of the jump to the start epoch and of a long advance:
// a bar, the percentage, the integration time covered, its speed, the
// searches' candidate and event counts, an indicator of adaptive step
// reductions, and the Esc key that stops the run, drawn from what the run
// reports. The screen frame with its labels is drawn by the caller; this
// writes only the values into it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/integrate.h"
#include "platform/console.h"

struct ProgressDisplay {
  platform::Console* Console = nullptr;
  int32_t Margin = 0;        // left margin of the 81-column display
  int32_t Steps = 1;         // nominal steps of the run
  int32_t TickInterval = 1;  // a tick every this many passes at least
  double NominalStep = 0;    // days
  bool Adaptive = false;
  bool PairSearch = false;
  // Clock readings (seconds) of the last tick, speed update and indicator update.
  double LastTick = 0, LastSpeed = 0, LastIndicator = 0;
  int32_t SpeedCounter = 1;
  int32_t CellsDrawn = 0, PercentShown = 0;
  bool IndicatorShown = false;
  // Reported by the run since the last indicator update.
  bool ReductionReported = false;
  double ReducedStep = 0;
  std::string WorstBodyName;
  // Clock of the run and its display (seconds); tests put their own here.
  double (*Clock)() = nullptr;
  // A display started hidden (a long advance of the run) appears, with the
  // frame drawn by DrawFrame, once the clock has reached ShowAt.
  bool Hidden = false;
  double ShowAt = 0;
  std::function<void()> DrawFrame;

  double Now() const;
};

// Prepares the display for a run of `steps` nominal steps of nominalStep
// days: margin, tick interval, timers; clears the bar row and shows the
// adaptive-step note.
void StartProgressDisplay(ProgressDisplay& d, platform::Console* console, int32_t steps,
                          double nominalStep, bool adaptive, bool pairSearch);

// As StartProgressDisplay, but nothing is shown, and no key is read, until
// `delay` seconds have passed: then drawFrame draws the screen frame and
// labels and the display goes on as a started one. A run shorter than the
// delay leaves the screen and the typed keys as they were.
void StartDelayedProgressDisplay(ProgressDisplay& d, platform::Console* console, int32_t steps,
                                 double nominalStep, bool adaptive, double delay,
                                 std::function<void()> drawFrame);

// The display at the top of pass j: indicator, bar, percentage, time and
// speed, counts; then the Esc test. Returns true when the user confirmed a
// stop (Esc, then Esc or F10).
bool ProgressTick(ProgressDisplay& d, int32_t j, int64_t pairCount, int64_t eventCount);

// The display of a run's reports (IntegrationRun::ReportProgress) on the
// console, read by `clock` (null: the monotonic clock): the report of pass 0
// starts it, from then on with a negative delay, else hidden until the run
// has taken `delay` seconds and drawFrame has drawn the frame; each pass
// ticks it, and a stop confirmed there stops the run.
std::function<bool(const RunProgress&)> ProgressOnScreen(platform::Console* console,
                                                        double (*clock)(), double delay,
                                                        std::function<void()> drawFrame);

// Rounds half to even as the display's counters do.
int32_t RoundCount(double x);
