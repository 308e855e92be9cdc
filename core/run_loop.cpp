// The run loop: one pass per output epoch. Each pass prepares and shows the
// table of the epoch with its status header, waits for a key (Spacebar goes
// on, the direction keys go on forward or backward, Esc goes back to the
// start menu) and advances all bodies to the next output epoch.
#include <cmath>

#include "core/program_road.h"
#include "core/state_listing.h"
#include "output/status_header.h"
#include "platform/console.h"
#include "platform/system_services.h"

namespace {

// Keys of the run screen. Sets AdvanceEpoch, BackStep, ReverseRequest and
// RestartFlag as the option menu does for these keys.
void RunKeys(MainProgram& m) {
  platform::Console& c = m.Con;
  c.Color(12, 0);
  c.PrintAt(m.Values.TextRows, 1, " Spacebar for Next Step, \x1B \x1A to step back or forward, Esc for Main Menu ");
  c.Color(14, 1);
  c.ShowCursor(false);
  c.CopyBuffer(c.DrawingBuffer(), 1);
  c.SelectBuffers(1, 1);
  m.Run.RestartFlag = 0;
  m.ReverseRequest = 0;
  for (;;) {
    const std::string k = c.InKey();
    if (k.empty()) {
      c.Idle(10);
      continue;
    }
    m.AdvanceEpoch = 0;
    if (k == " " || k == "\r") {
      m.AdvanceEpoch = -1;
      return;
    }
    if (k == "\x1B") {
      m.Run.RestartFlag = -1;
      return;
    }
    if (platform::IsExtendedKey(k)) {
      const int code = static_cast<unsigned char>(k[1]);
      const bool back = code == platform::key::kLeft || code == platform::key::kUp;
      const bool forward = code == platform::key::kRight || code == platform::key::kDown;
      if (back || forward) {
        if ((m.BackStep != 0) != back) {
          m.BackStep = back ? -1 : 0;
          m.ReverseRequest = -1;
        }
        m.AdvanceEpoch = -1;
        return;
      }
    }
    // Other keys are not taken on this screen.
  }
}

}  // namespace

void RunLoop(MainProgram& m) {
  platform::Console& c = m.Con;
  BodyTable& b = m.Bodies;
  RunState& run = m.Run;
  PlatformTextConsole text(c);
  HeaderTexts header;
  bool advancing = true;
  for (;;) {
    if (advancing) {
      m.AdvanceEpoch = -1;
      run.EpochJump = 0;
    }
    PrepareOutputFrame(m);
    c.SelectBuffers(2, 1);
    c.Color(14, 1);
    c.Cls();
    ListStateVectors(m, text);
    if (m.FileOutput == 0) {
      ShowStatusHeader(text, m.Options, b, m.Site, header, m.PlanetaryModel, m.Options.Orthogonal,
                       m.Options.Ecliptic, m.Options.Precession, m.Options.Aberration,
                       m.Options.LightTime, m.BodyFileShown, m.RefYear, m.BodyFileName);
      RunKeys(m);
      run.CheckpointTimer = b.FullNBody != 0 ? 999999 : platform::SecondsTimer();
    } else {
      c.CopyBuffer(2, 1);
      c.SelectBuffers(1, 1);
    }
    if (run.RestartFlag != 0) {
      // The run ends here: its end-of-run files hold the epoch reached.
      std::string message;
      WriteEndOfRunFiles(m, message);
      c.CopyBuffer(1, 2);
      return;
    }
    m.LastAdvanceClock = platform::SecondsTimer();
    m.ShownSpan = 0;
    if (m.AdvanceEpoch == 0) {
      advancing = false;
      continue;
    }
    advancing = true;
    if (m.ReverseRequest != 0) {
      run.StepDirection = -run.StepDirection;
      for (int32_t i = 0; i <= m.LastBody; ++i) {
        b.VelX[i] = -b.VelX[i];
        b.VelY[i] = -b.VelY[i];
        b.VelZ[i] = -b.VelZ[i];
      }
      m.ReverseRequest = 0;
    }
    m.TabSign = m.BackStep != 0 ? -1 : 1;
    AdvanceOneEpoch(m);
    m.ShownSpan = m.TabInterval;
    m.OutputOrigin = static_cast<double>(m.T);
  }
}
