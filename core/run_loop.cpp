// The run loop: one pass per output epoch. Each pass prepares and shows the
// epoch with its status header, opens the option menu beside it (Spacebar
// goes on, Esc goes back to the start menu, other keys change options and
// show the epoch again) and advances all bodies to the next output epoch, or
// jumps to another date through the run set-up when a menu asked for it
// (RunRestart: key J, a search confirmed with Y or I, bodies added). A
// file-output run writes one record per pass with a progress line instead,
// until its span is covered, Esc is pressed twice or a file cannot be
// written (which is told).
#include <cmath>
#include <cstdio>

#include "core/file_dialogs.h"
#include "core/graphic_frame.h"
#include "core/integration_options_dialog.h"
#include "core/library_choices.h"
#include "core/output_frame.h"
#include "core/run_advance.h"
#include "core/run_jump.h"
#include "core/run_loop.h"
#include "core/run_setup.h"
#include "core/search_dialogs.h"
#include "core/site_dialogs.h"
#include "core/text_toggles.h"
#include "output/console_view.h"
#include "output/output_files.h"
#include "output/state_vectors.h"
#include "output/status_header.h"
#include "platform/console.h"
#include "platform/system_services.h"
#include "services/failed_write.h"

namespace {

void NegateVelocities(MainProgram& m) {
  BodyTable& b = m.Bodies;
  for (int32_t i = 0; i <= m.LastBody; ++i) {
    b.VelX[i] = -b.VelX[i];
    b.VelY[i] = -b.VelY[i];
    b.VelZ[i] = -b.VelZ[i];
  }
}

// The progress line of a file-output run and its stop key (Esc twice).
void FileOutputProgress(MainProgram& m) {
  platform::Console& c = m.Con;
  const int M = (c.ViewColumns() - 81) / 2;
  const double now = platform::SecondsTimer();
  const double f = std::fabs(static_cast<double>(m.T) - m.OutputOrigin) / m.FileSpan;
  const int32_t bar = static_cast<int32_t>(std::nearbyint(f * 54));
  const int32_t pct = static_cast<int32_t>(std::nearbyint(f * 100));
  if (!(bar > m.ProgressBar || std::fabs(now - m.ProgressShown) > 1)) return;
  m.ProgressShown = now;
  if (bar > m.ProgressBar) {
    c.Color(12);
    c.PrintAt(23, M + 14, std::string(static_cast<size_t>(std::min(bar, 54)), '\xB2'));
    m.ProgressBar = bar;
  }
  if (pct > m.ProgressPercent) {
    if (m.Options.AdaptiveStep != 0) {
      c.Color(14);
      c.PrintAt(28, M + 28, "Adaptive Stepsize On");
    }
    m.ProgressPercent = m.ProgressPercent < 0 ? m.ProgressPercent + 1 : pct;
    c.Color(14);
    char text[16];
    std::snprintf(text, sizeof text, "%3d%%", std::min(pct, 999));
    c.PrintAt(23, M + 69, text);
    const double e = std::fabs(m.ProgressClock - now);
    if (e < 40000 && m.ProgressPercent > -7 && f > m.ProgressFraction) {
      double minutes = (1 - f) * e / (f - m.ProgressFraction) / 60;
      const double h = std::floor(minutes / 60);
      minutes -= 60 * h;
      char left[64];
      if (h == 0)
        std::snprintf(left, sizeof left, "Time left:%6.0f h %4.1f m", h, minutes);
      else
        std::snprintf(left, sizeof left, "Time left:%6.0f h %3.0f m", h, minutes);
      c.PrintAt(25, M + 27, left);
      if (e > 3600) {
        m.ProgressClock = now;
        m.ProgressFraction = f;
      }
    } else {
      m.ProgressClock = now;
      m.ProgressFraction = f;
    }
  }
  const std::string k = c.InKey();
  if (k == "\x1B") {
    c.PrintAt(25, M + 10, " Press Esc again if you want to stop, any other key to continue ");
    c.FlushInput();
    const std::string again = c.WaitKey();
    if (again == "\x1B") {
      m.FileSpan = std::fabs(static_cast<double>(m.T) - m.OutputOrigin);
    } else {
      c.Color(14, 1);
      c.PrintAt(25, M + 10, std::string(66, ' '));
    }
  }
  c.ShowCursor(false);
}

// The end of a file-output run (its span covered, stopped by the user, or a
// file that could not be written): the progress state is reset and the run
// goes on forward at the epoch reached, on the text screen.
void EndFileOutput(MainProgram& m) {
  platform::Console& c = m.Con;
  RunState& run = m.Run;
  FlushOutputFiles(m.Output.Files);  // the files hold nothing open between epochs
  c.Color(14, 1);
  c.Cls();
  m.ProgressBar = 0;
  m.ProgressPercent = -10;
  m.ProgressShown = 99999;
  m.ProgressClock = platform::SecondsTimer();
  m.FileRecords = 9999999;
  m.FileSpan = m.TabInterval * m.FileRecords;
  m.OutputOrigin = static_cast<double>(m.T);
  if (m.FileOutput != 0) {
    m.FileOutput = 0;
    if (run.StepDirection == -1) {
      run.StepDirection = 1;
      m.BackStep = 0;
      m.TabSign = 1;
      NegateVelocities(m);
    }
    JumpToCurrentEpoch(m);
  }
}

}  // namespace

void ShowEpoch(MainProgram& m) {
  platform::Console& c = m.Con;
  BodyTable& b = m.Bodies;
  ConsoleView view(c);
  OutputContext ctx{b, m.Options, m.Run, m.Site, m.Frame, m.Model, m.Output,
                    m.FileOutput != 0 ? nullptr : &view};
  const std::span<const std::string> labels(m.Constants.TimeUnitLabels.data(),
                                            m.Constants.TimeUnitLabels.size());
  WriteStateVectors(ctx, m.FileOutput, m.ShownSpan, labels, m.FileOutputStart, m.LastBody, m.T,
                    m.ShownSeconds, b.OutPosX, b.OutPosY, b.OutPosZ, m.ObserverDist,
                    b.OutVelX, b.OutVelY, b.OutVelZ);
  if (m.FileOutput == 0)
    ShowStatusHeader(view, m.Options, b, m.Site, m.Output.Header, m.PlanetaryModel,
                     m.Options.Orthogonal, m.Options.Ecliptic, m.Options.Precession,
                     m.Options.Aberration, m.Options.LightTime, m.BodyFileShown, m.RefYear,
                     m.BodyFileName);
}

void RunLoop(MainProgram& m) {
  platform::Console& c = m.Con;
  BodyTable& b = m.Bodies;
  RunState& run = m.Run;
  bool advancing = true;
  OptionMenuDialogs dialogs;
  dialogs.IntegrationOptions = IntegrationOptionsDialog;
  AddSiteDialogs(m, dialogs);
  AddSearchDialogs(m, dialogs);
  AddFileDialogs(m, dialogs);
  AddLibraryDialogs(m, dialogs);
  AddGraphicDialogs(dialogs);
  for (;;) {
    if (advancing) {
      m.AdvanceEpoch = -1;
      run.EpochJump = 0;
    }
    PrepareOutputFrame(m);
    // The same body distances serve the listing's true-distance column.
    for (int32_t i = 0; i <= m.LastBody && i < static_cast<int32_t>(b.TrueDistance.size()); ++i)
      b.TrueDistance[i] = m.ObserverDist[i];
    const bool fileRun = m.FileOutput != 0;
    if (b.BodiesAdded != 0) {
      // The bodies added at the last jump are in: back to the date the user
      // left for them, with nothing shown at their epoch.
      b.BodiesAdded = 0;
      m.JumpBack = -1;
      m.RunRestart = -1;
      m.AdvanceEpoch = -1;
    } else {
      if (m.Options.GraphicWindow != 0 && !fileRun && m.Options.OscElements == 0) {
        // The graphic window and its menu draw over the console as it is.
        GraphicPass(m);
      } else {
        if (fileRun) {
          // The records go to the files; the screen keeps the run's progress
          // line, on a screen cleared once, when the run begins.
          c.SelectBuffers(1, 1);
          if (m.FileOutputStart != 0) {
            c.Color(14, 1);
            c.Cls();
          }
        } else {
          c.SelectBuffers(2, 1);
          c.Color(14, 1);
          c.Cls();
        }
        if (m.Options.OscElements != 0) {
          // The elements screen lists the epoch and reads its own keys.
          ElementsScreen(m, dialogs);
        } else {
          ShowEpoch(m);
          if (!fileRun) TextToggles(m, dialogs);
        }
      }
      if (!fileRun) {
        run.CheckpointTimer = b.FullNBody != 0 ? 999999 : platform::SecondsTimer();
        // Bodies chosen in the menu: the run comes back here after adding them.
        if (b.BodiesAdded != 0) m.ReturnEpoch = static_cast<double>(m.T);
      }
    }
    if (run.RestartFlag != 0) {
      // The run ends here: its end-of-run files hold the epoch reached.
      std::string message;
      WriteEndOfRunFiles(m, message);
      c.CopyBuffer(1, 2);
      return;
    }
    if (fileRun && OutputFilesFailed(m.Output.Files)) {
      // A file that cannot be written ends the file output at once, with
      // word of which file and why; the listing goes on on the screen.
      ReportFailedWrite(m.Output.Files.FailedFile, m.Output.Files.FailedWhy, "File output stopped",
                        "The file output stops at this epoch; no file holds a part of a record.");
      EndFileOutput(m);
      advancing = true;
      continue;
    }
    m.ShownSpan = m.ShownSeconds = 0;
    // A file-output pass reads no keys: it always advances (the redraw that
    // follows the key starting the run writes the epoch shown first).
    if (m.AdvanceEpoch == 0 && !fileRun) {
      advancing = false;
      continue;
    }
    advancing = true;
    if (m.ReverseRequest != 0) {
      run.StepDirection = -run.StepDirection;
      NegateVelocities(m);
      m.ReverseRequest = 0;
    }
    m.TabSign = m.BackStep != 0 ? -1 : 1;
    if (m.RunRestart != 0) {
      // A jump to another date: the run set-up runs again and the loop goes
      // on at the epoch it reached.
      JumpToDate(m);
      continue;
    }
    // The listing shows the span really advanced (less than the step when
    // the user stopped a long advance with Esc).
    const Ext before = m.T;
    m.Integration.Seconds = 0;  // an advance refused integrates nothing
    AdvanceOneEpoch(m, m.FileOutput == 0 && m.Options.GraphicWindow == 0);
    m.ShownSpan = std::fabs(static_cast<double>(m.T - before));
    m.ShownSeconds = m.Integration.Seconds;
    if (m.FileOutput != 0)
      FileOutputProgress(m);
    else
      m.OutputOrigin = static_cast<double>(m.T);

    if (std::fabs(static_cast<double>(m.T) - m.OutputOrigin) >= m.FileSpan) EndFileOutput(m);
  }
}
