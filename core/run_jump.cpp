// The run loop's jump to a date: the target from the user (a calendar date
// or a Julian Day in TT, or in UT when the output is, turned into the run's
// TDB), from the epoch of bodies waiting to be added, or back to the date
// the user left for them; the span rounded to whole steps when a search
// runs on the way; then the run set-up again, which integrates to the
// target.
#include <cmath>

#include "core/console_frame.h"
#include "core/input_dialogs.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_setup.h"
#include "core/small_dialogs.h"
#include "engine/time_scales.h"
#include "platform/console.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

namespace {

// The first number of a body-set file (its Julian Date); false when the
// file cannot be read.
bool FileEpoch(const std::string& name, double& julianDate) {
  FileTextReader r;
  if (!r.Open(ResolvePath(name))) return false;
  const Ext jd = r.ReadNumber();
  if (r.PastEnd() || r.Malformed() || !std::isfinite(static_cast<double>(jd))) return false;
  julianDate = static_cast<double>(jd);
  return true;
}

void SetTargetDate(MainProgram& m) {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, thousandths = 0;
  std::string dateText, timeText, shortText;
  JulianToCalendar(m.Options, m.Site, static_cast<Ext>(m.JumpTarget) + 0.5L, year, month, day,
                   hour, minute, second, dateText, timeText, thousandths, shortText);
  m.TargetYear = year;
  m.TargetMonth = month;
  m.TargetDay = day + hour / 24.0 + minute / 1440.0 + second / 86400.0;
}

// The typed target: the date prompt on a framed (or cleared) console. A
// date the calendar does not have, a UT the run's Delta T law gives no
// single TT, or a date farther than a jump can go or beyond the dates the
// suite shows, is asked again after a message. False when Esc left the
// prompt.
bool AskJumpTarget(MainProgram& m) {
  platform::Console& c = m.Con;
  for (;;) {
    c.Color(14, 1);
    if (m.Values.TextRows < 50 && m.Options.GraphicWindow == 0)
      DrawConsoleFrame(c, 14, 1, m.Values.TextRows, m.Values.TextWidth);
    else
      c.Cls();
    const DateAnswer d = InputDate(c, m.Values.TextWidth, m.Options.SearchChosen != 0,
                                   m.Run.TimeZone);
    if (d.Escaped) return false;
    std::string refused = DateRefusal(d);
    double target = 0;
    if (refused.empty() && !RunTimeOfAnswer(m.Run, d, m.Run.DeltaTMode != 0, target))
      refused = "The run's Delta T law gives this UT no single TT (its rate reaches a day per "
                "day): choose another law with D in the option column";
    if (refused.empty() && !StepCountFits(std::fabs(target - static_cast<double>(m.T)),
                                          static_cast<double>(m.Run.BaseStep)))
      refused = "The date lies farther from the run's epoch than a jump can go";
    if (refused.empty() && !RunTimeShown(m.Run, target))
      refused = "The date lies beyond " + ShownDatesWords();
    if (refused.empty()) {
      m.FileTimeFormat = d.FileTimeFormat;
      m.TargetYear = d.Year;
      m.TargetMonth = d.Month;
      m.TargetDay = d.Day;
      m.JumpTarget = target;
      return true;
    }
    c.Beep();
    c.Color(14, 1);
    c.Cls();
    PrintWrapped(c, "  " + refused);
    c.PrintLine("  Press a key to continue  ");
    c.FlushInput();
    c.WaitKey();
  }
}

}  // namespace

bool RunTimeOfAnswer(const RunState& run, const DateAnswer& d, bool typedInUt, double& t) {
  double typed;
  if (d.FileTimeFormat == 0) {
    double y = d.Year, mo = d.Month, day = d.Day;
    typed = JulianDay(y, mo, day);
  } else {
    typed = d.JulianDate - 2451545.0;
  }
  // A date beyond those the suite shows (or no number) is left as typed,
  // for the caller to refuse for its distance or its date.
  if (!JulianDateShown(typed + 2451545)) {
    t = typed;
    return true;
  }
  // The computer's clock (the current date and time, an empty answer) is
  // UT whatever the output's time scale; Delta T is then the automatic one
  // unless a fixed or custom law was chosen.
  Ext tdb = TtToTdb(typed);
  if ((typedInUt || d.Text.empty()) && !UtToTdb(run, typed, tdb)) return false;
  t = static_cast<double>(tdb);
  return true;
}

double WholeStepSpan(double span, double step) {
  if (!(step > 0) || !std::isfinite(span)) return span;
  // A span within a tenth of a second of whole steps is whole steps: the
  // run's TDB of two dates typed in TT lies milliseconds from their TT.
  const double whole = std::nearbyint(span / step) * step;
  if (std::fabs(span - whole) <= kWholeStepSlack) return whole;
  const double q = std::trunc(span / step) * step;
  return q + (q > 0 ? step : (q < 0 ? -step : 0.0));
}

void JumpFromTarget(MainProgram& m) {
  RunState& run = m.Run;
  BodyTable& b = m.Bodies;
  // The set-up takes the stored velocities as running forward; a run that
  // was left going backward is turned round first (its direction after the
  // jump follows BackStep again).
  if (run.StepDirection < 0) {
    run.StepDirection = 1;
    for (int32_t i = 0; i <= m.LastBody; ++i) {
      b.VelX[i] = -b.VelX[i];
      b.VelY[i] = -b.VelY[i];
      b.VelZ[i] = -b.VelZ[i];
    }
  }
  m.JumpSpan = m.JumpTarget - static_cast<double>(m.T);
  run.PreviousStep = run.Step;
  run.Step = run.BaseStep;
  StepClass(m.Ctx, m.Options.MinorBodiesGeocentric, run.StepOption, m.RunExtrapolationLevel);
  PrepareGravityFactors(m.Ctx, m.LastBody, b.VelX.data(), b.VelY.data(), b.VelZ.data());
  run.PreviousStep = 1;
  if (m.Options.SearchChosen != 0) {
    m.Options.SearchChosen = 0;
    m.JumpSpan = WholeStepSpan(m.JumpSpan, static_cast<double>(run.Step));
  }
  m.ReJump = -1;
  RunSetup(m);
}

void JumpToDate(MainProgram& m) {
  m.RunRestart = 0;
  if (m.Bodies.BodiesAdded != 0) {
    // To the epoch of the bodies waiting in the working file.
    const std::string file = m.Options.CometAdded != 0 ? "COMET.TMP" : "DAT.TMP";
    double jd = 0;
    if (FileEpoch(file, jd)) {
      m.JumpTarget = jd - 2451545;
      KeepRunningBodies(m);
    } else {
      // Nothing can be added: the run stays where it is.
      m.Bodies.BodiesAdded = 0;
      m.Options.CometAdded = 0;
      m.JumpTarget = static_cast<double>(m.T);
    }
    SetTargetDate(m);
  } else if (m.JumpBack != 0) {
    m.JumpTarget = m.ReturnEpoch;
    SetTargetDate(m);
  } else if (!AskJumpTarget(m)) {
    // Esc at the prompt: no jump, and no search waiting for a final date;
    // the run is set up again where it stands.
    m.Options.SearchChosen = 0;
    m.Options.SearchCloseApproach = m.Options.SearchConjunction = 0;
    m.Options.SearchSkyEvents = m.Options.SearchExtremum = 0;
    m.JumpTarget = static_cast<double>(m.T);
    SetTargetDate(m);
  }
  JumpFromTarget(m);
}

void JumpToCurrentEpoch(MainProgram& m) {
  m.RunRestart = 0;
  m.JumpTarget = static_cast<double>(m.T);
  JumpFromTarget(m);
}
