// The run's advance by nominal steps: the run loop's advance to the next
// output epoch, and the step count, the integration of whole steps and the
// progress heading that the jump of the run set-up uses as well.
#include <cmath>

#include <cstdio>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "core/progress_display.h"
#include "core/run_advance.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "services/message_box.h"

namespace {

// One call of the run counts its nominal steps in 32 bits.
constexpr double kMostSteps = 2147483647.0;

// Tells the user why the run cannot advance; the run stays at its epoch (a
// file-output run ends there).
void RefuseAdvance(MainProgram& m, const std::string& why, const char* title) {
  ShowMessageBox(why, 0, title);
  m.TabInterval = 0;
  if (m.FileOutput != 0) m.FileSpan = 0;
}

}  // namespace

std::string ShownDatesWords() {
  return "the dates the suite can show (Julian Dates from " +
         TrimBlanks(GeneralNumber(kFirstShownJulianDate, 15)) + " to " +
         TrimBlanks(GeneralNumber(kLastShownJulianDate, 15)) + ")";
}

bool StepCountFits(double span, double base) {
  return base > 0 && span >= 0 && span / base < kMostSteps;
}

double LongestAdvance(double base) {
  if (!(base > 0)) return 0;
  // Their product itself may give exactly the limit: the next spans down.
  double most = base * kMostSteps;
  for (int k = 0; k < 4 && !StepCountFits(most, base); ++k) most = std::nextafter(most, 0.0);
  return most;
}

void DrawProgressHeading(platform::Console& c, int32_t margin, const std::string& words,
                         double target) {
  // The date of the midnight nearest the target: a target a moment before
  // midnight (a typed TT date is a millisecond off in TDB) names the day that
  // begins there, not a day 32 of the month that ends.
  int32_t year = 0, month = 0;
  double day = 0;
  JulianToDate(std::nearbyint(target + 2451545.0 - 0.5) + 0.5, year, month, day);
  char date[48];
  std::snprintf(date, sizeof date, "%6d/%02d/%02d", year, month,
                static_cast<int>(std::nearbyint(day)));
  const int M = margin;
  c.Color(14);
  // A year of more than five digits fills the date's field: a blank still
  // sets it off from the words.
  c.PrintAt(16, M + 25, words + (date[0] == ' ' ? "" : " ") + date + " ...");
  c.PrintAt(13, M + 15, std::string(46, ' '));
  c.PrintAt(13, M + 15, "y.d:");
  c.PrintAt(13, M + 34, "y/s:");
  c.PrintAt(13, M + 49, "s/y:");
  c.Refresh();
}

void IntegrateSteps(MainProgram& m, int32_t& level, int32_t steps, double& remainder, int32_t& n,
                    Ext& T, std::function<void()> advanceFrame) {
  BodyTable& b = m.Bodies;
  IntegrationRun& r = m.Integration;
  r.TextRows = m.Values.TextRows;
  if (m.Run.EpochJump != 0)
    r.ReportProgress = ProgressOnScreen(r.Console, r.Clock, -1, nullptr);
  else if (advanceFrame && r.Console)
    r.ReportProgress =
        ProgressOnScreen(r.Console, r.Clock, kAdvanceDisplayDelay, std::move(advanceFrame));
  Integrate(r, level, m.PlanetaryModel, steps, remainder, n, T, m.RefEquinoxJD, m.RefYear, b.PosX,
            b.PosY, b.PosZ, b.VelX, b.VelY, b.VelZ, m.WorkA, m.WorkB, m.WorkC,
            m.SavedLastMajorBody);
  r.ReportProgress = nullptr;
}

double TabulationInterval(const MainProgram& m) {
  const auto& perDay = m.Constants.TimeUnits;
  const size_t u = static_cast<size_t>(m.Options.TimeUnit);
  const double unit = u < perDay.size() && perDay[u] != 0 ? perDay[u] : 1;
  return m.Run.StepScaling * m.Run.TabStep / unit;
}

void AdvanceOneEpoch(MainProgram& m, bool showProgress) {
  RunState& run = m.Run;
  BodyTable& b = m.Bodies;
  m.TabInterval = TabulationInterval(m);
  if (run.DeltaTMode != 0) {
    // A whole step in UT: the same clock time one step later. (A Delta T
    // law that gives that UT no single TT leaves the step in TT.)
    const double ut = static_cast<double>(TdbToUt(run, m.T));
    Ext next = 0;
    if (UtToTdb(run, ut + m.TabSign * m.TabInterval, next))
      m.TabInterval = std::fabs(static_cast<double>(next - m.T));
  }
  const double base = static_cast<double>(run.BaseStep);
  if (!StepCountFits(m.TabInterval, base)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "A tabulation step of %.6g days is more than one advance of the run can take "
                  "(at most %.6g days). The run stays at this epoch: choose a shorter step.",
                  m.TabInterval, base * kMostSteps);
    RefuseAdvance(m, text, "Tabulation step");
    return;
  }
  const Ext next = m.T + run.StepDirection * static_cast<Ext>(m.TabInterval);
  // The run stops short of the edge rather than step past it: its
  // end-of-run files hold dates the suite reads back, its listings dates
  // they can show. (An epoch whose UT lies beyond them, Delta T switched on
  // near the edge, may still step anywhere its own date stays within.)
  if (!JulianDateShown(static_cast<double>(2451545 + next)) ||
      (!RunTimeShown(run, next) && RunTimeShown(run, m.T))) {
    RefuseAdvance(m,
                  "The next epoch lies beyond " + ShownDatesWords() +
                      ". The run stays at this epoch.",
                  "End of the dates");
    return;
  }
  int32_t steps = static_cast<int32_t>(std::floor(m.TabInterval / base));
  double remainder = m.TabInterval - base * steps;
  run.PreviousStep = run.Step;
  run.Step = run.BaseStep;
  if (steps == 0) {
    run.Step = remainder;
    remainder = 0;
    steps = 1;
  }
  StepClass(m.Ctx, m.Options.MinorBodiesGeocentric, run.StepOption, m.RunExtrapolationLevel);
  PrepareGravityFactors(m.Ctx, m.LastBody, b.VelX.data(), b.VelY.data(), b.VelZ.data());
  std::function<void()> advanceFrame;
  if (showProgress) {
    // A long advance gets the jump's screen: the old table goes, and the
    // heading names the epoch the advance is going to.
    const double target = static_cast<double>(m.T) + run.StepDirection * m.TabInterval;
    advanceFrame = [&m, target] {
      platform::Console& c = m.Con;
      c.SelectBuffers(1, 1);
      c.Color(14, 1);
      c.Cls();
      DrawProgressHeading(c, (c.ViewColumns() - 81) / 2, "Advancing to Epoch", target);
    };
  }
  IntegrateSteps(m, m.RunExtrapolationLevel, steps, remainder, m.LastBody, m.T,
                 std::move(advanceFrame));
}
