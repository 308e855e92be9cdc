/*
 * Turns a run's pass reports into a text-mode progress bar, figures and a stop request. The
 * callback from ProgressOnScreen holds the state: pass 0 resets it, and later passes first store a
 * reported step reduction, then go to ProgressTick. That call returns early unless a tick is due,
 * so drawing and key reading cost little on fast passes. Its true result travels back through the
 * callback as the wish to stop.
 */
#include "core/progress_display.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "common/number_text.h"
#include "platform/system_services.h"

// Ties follow the current rounding mode, by default to even: 2.5 gives 2 and 3.5 gives 4. The
// result must fit 32 bits.
int32_t RoundCount(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

double ProgressDisplay::Now() const { return Clock ? Clock() : platform::MonotonicSeconds(); }

namespace {

// Clears the bar row and shows the adaptive-step note.
void DrawDisplayStart(ProgressDisplay& d) {
  platform::Console* console = d.Console;
  const int m = d.Margin;
  console->Color(12, 0);
  console->PrintAt(15, m + 14, std::string(54, ' '));
  if (d.Adaptive) {
    console->Color(14, 1);
    console->PrintAt(21, m + 29, "Adaptive Stepsize On");
  }
}

}  // namespace

void StartProgressDisplay(ProgressDisplay& d, platform::Console* console, int32_t steps,
                          double nominalStep, bool adaptive, bool pairSearch) {
  d.Hidden = false;
  d.DrawFrame = nullptr;
  d.Console = console;
  // Centres the 81 columns: a 121-column view gives a margin of 20.
  d.Margin = console ? (console->ViewColumns() - 81) / 2 : 0;
  // At least 1, because ProgressTick divides by it.
  d.Steps = std::max(steps, 1);
  // The added 1 keeps the modulus in ProgressTick above zero; 550 steps give a tick every 11
  // passes.
  d.TickInterval = RoundCount(static_cast<double>(steps) / 55) + 1;
  d.NominalStep = nominalStep;
  d.Adaptive = adaptive;
  d.PairSearch = pairSearch;
  d.LastTick = d.LastSpeed = d.LastIndicator = d.Now();
  d.SpeedCounter = 1;
  d.CellsDrawn = d.PercentShown = 0;
  d.IndicatorShown = d.ReductionReported = false;
  if (console) DrawDisplayStart(d);
}

void StartDelayedProgressDisplay(ProgressDisplay& d, platform::Console* console, int32_t steps,
                                 double nominalStep, bool adaptive, double delay,
                                 std::function<void()> drawFrame) {
  // The null console makes this set the state without drawing; the real one is stored just after.
  StartProgressDisplay(d, nullptr, steps, nominalStep, adaptive, false);
  d.Console = console;
  d.Margin = console ? (console->ViewColumns() - 81) / 2 : 0;
  d.Hidden = true;
  d.ShowAt = d.LastTick + delay;
  d.DrawFrame = std::move(drawFrame);
}

bool ProgressTick(ProgressDisplay& d, int32_t j, int64_t pairCount, int64_t eventCount) {
  platform::Console* c = d.Console;
  if (!c) return false;
  double now = d.Now();
  if (d.Hidden) {
    if (now < d.ShowAt) return false;
    // The run has taken long enough to be shown: the frame, then a tick now.
    d.Hidden = false;
    if (d.DrawFrame) d.DrawFrame();
    // Measured again because drawing the frame may have changed the view's width.
    d.Margin = (c->ViewColumns() - 81) / 2;
    DrawDisplayStart(d);
    // Two seconds back satisfies the one-second test below, so this pass ticks whatever its
    // number.
    d.LastTick = now - 2;
  }
  const int m = d.Margin;

  if (d.Adaptive && now - d.LastIndicator > 0.25) {
    c->Color(14, 1);
    if (d.IndicatorShown) c->PrintAt(24, m + 33, std::string(47, ' '));
    if (d.ReductionReported && d.ReducedStep > 0) {
      // One star per halving of the step: 1 day reduced to 0.125 gives log2(8), 3 stars.
      const int stars = RoundCount(std::log2(d.NominalStep / d.ReducedStep));
      std::string name = d.WorstBodyName.substr(0, 9);
      name.resize(9, ' ');
      c->PrintAt(24, m + 33, std::string(std::max(stars, 0), '*') + "  " + name +
                                 std::string(10, ' '));
    }
    c->Color(12, 0);
    d.LastIndicator = now;
    // Remembers that the row was written, so the next update wipes it even if no new reduction has
    // come in.
    d.IndicatorShown = d.ReductionReported;
    d.ReductionReported = false;
  }

  if (!(now - d.LastTick > 1 || j % d.TickInterval == 0)) return false;
  platform::Pause(0);
  // Pass j has j - 1 steps behind it: at pass 51 of 100 the bar has 27 of its 54 cells.
  const int cells = RoundCount(static_cast<double>(j - 1) / d.Steps * 54);
  const int pct = RoundCount(100.0 * j / d.Steps);
  d.LastTick = now;
  if (cells > d.CellsDrawn) {
    c->Color(12, -1);
    c->PrintAt(15, m + 14, std::string(static_cast<size_t>(cells), '\xB2'));
    d.CellsDrawn = cells;
  }
  if (pct > d.PercentShown) {
    c->Color(14, 1);
    c->PrintAt(15, m + 69, FormatUsing("##", pct) + "%");
    d.PercentShown = pct;
  }
  c->Color(12, 0);
  const double y = d.NominalStep * (j - 1) / 365.25;
  const double whole = std::floor(y);
  // The decimals count days, not a fraction of the year: 2.5 years becomes 2.182625, read as 2
  // years and 182.6 days.
  c->PrintAt(13, m + 20, FormatPicture(whole + 0.36525 * (y - whole), "* * * * .000"));
  if (now - d.LastSpeed > 2 && j > d.SpeedCounter) {
    // Averages only the passes since the last speed update: 1461 one-day steps in 4 seconds make 1
    // year per second.
    double yps = (j - d.SpeedCounter) * d.NominalStep / (now - d.LastSpeed) / 365.25;
    double spy = yps > 0 ? 1 / yps : 99999.999;
    d.LastSpeed = now;
    d.SpeedCounter = j;
    yps = std::min(yps, 999999.999);
    spy = std::min(spy, 99999.999);
    c->PrintAt(13, m + 39, FormatPicture(yps, "* * 0.000"));
    c->PrintAt(13, m + 54, FormatPicture(spy, "* * 0.000"));
    if (d.PairSearch) {
      c->PrintAt(20, m + 32, FormatUsing("########", static_cast<double>(pairCount)));
      c->PrintAt(20, m + 47, FormatUsing("######", static_cast<double>(eventCount)));
    }
  }

  c->ShowCursor(false);
  // Only Esc is taken: other keys typed meanwhile wait for the run. The
  // answer to the prompt is a key typed after that Esc, not one typed
  // before it.
  if (!c->TakeKey("\x1b")) return false;
  c->PrintAt(22, m + 10, " Press Esc again if you want to stop, any other key to continue ");
  const std::string again = c->WaitKeyAfterTaken();
  // F10 arrives as two characters, a NUL and then code 68.
  if (again == "\x1b" || (again.size() == 2 && again[0] == '\0' && again[1] == 68)) return true;
  c->Color(14, 1);
  c->PrintAt(22, m + 10, std::string(65, ' '));
  c->Color(12, 0);
  return false;
}

std::function<bool(const RunProgress&)> ProgressOnScreen(platform::Console* console,
                                                        double (*clock)(), double delay,
                                                        std::function<void()> drawFrame) {
  // Copies of the returned function share this one display, which lives as long as the last of
  // them.
  auto display = std::make_shared<ProgressDisplay>();
  display->Clock = clock;
  return [display, console, delay, drawFrame = std::move(drawFrame)](const RunProgress& p) {
    ProgressDisplay& d = *display;
    if (p.Pass == 0) {
      if (delay < 0)
        StartProgressDisplay(d, console, p.Steps, p.NominalStep, p.Adaptive, p.PairSearch);
      else
        StartDelayedProgressDisplay(d, console, p.Steps, p.NominalStep, p.Adaptive, delay,
                                    drawFrame);
      return false;
    }
    if (p.Reduced) {
      // Stays set until the indicator is next updated, so a reduction on a pass that draws nothing
      // still gets shown.
      d.ReductionReported = true;
      d.ReducedStep = p.ReducedStep;
      d.WorstBodyName = p.WorstBodyName;
    }
    return ProgressTick(d, p.Pass, p.PairCount, p.EventCount);
  };
}
