#include "orbitfit/fit_main.h"

#include <memory>
#include <string>

#include "orbitfit/fit_console_frame.h"
#include "orbitfit/fit_kepler.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "engine/random_numbers.h"
#include "platform/console.h"
#include "platform/console_kit.h"

namespace {

constexpr int32_t kColumns = 83;

void Beep() {
  if (platform::Console* c = platform::CurrentConsole()) c->Beep();
}

// The options screen as far as it is built: the frame, the program's title,
// the planetary set in use and the keys that work. Enter accepts, Esc ends
// the program.
void OptionsScreen(FitState& s, platform::Console& c) {
  DrawFitConsoleFrame(c, 14, 1, s.ConsoleRows);
  c.Color(11, 1);
  c.PrintAt(3, 22, "TULIK  -  Orbit Determination of a Minor Body");
  c.Color(15, 1);
  c.PrintAt(5, 12, "Least-squares fit of an orbit to its observations over a full");
  c.PrintAt(6, 12, "numerical integration of the N-body system.");
  c.Color(14, 1);
  c.PrintAt(9, 12, "Planetary set:  " + std::to_string(s.MinorPlanetSet) +
                       (s.EarthSatellite != 0 ? "  (Earth satellite)" : ""));
  c.PrintAt(10, 12, "Positions file: " + s.PositionsFileName);
  c.Color(10, 1);
  c.PrintAt(s.ConsoleRows - 4, 12, "Enter  Accept the options");
  c.PrintAt(s.ConsoleRows - 3, 12, "Esc    End of program");
  c.Color(14, 1);
  for (;;) {
    const std::string k = c.WaitKey();
    if (k == "\x1b") {
      s.QuitRequested = -1;
      return;
    }
    if (k == "\r") return;
  }
}

// A message on the options frame, answered by any key.
void ShowMessage(platform::Console& c, int32_t row, int32_t colour, const std::string& text) {
  c.Color(colour, 1);
  c.PrintAt(row, 4, text.substr(0, 77));
  c.Color(14, 1);
}

// The summary of an options pass while the fit itself is not there yet.
void PassSummary(FitState& s, platform::Console& c, const std::string& note) {
  DrawFitConsoleFrame(c, 14, 1, s.ConsoleRows);
  c.Color(11, 1);
  c.PrintAt(3, 22, "TULIK  -  Orbit Determination of a Minor Body");
  c.Color(15, 1);
  c.PrintAt(6, 6, "Planetary file " + s.EphemerisFileName + ": " + std::to_string(s.EphemerisCount) +
                      " records, years " + std::to_string(static_cast<long>(s.EphemerisFirstYear)) +
                      " to " + std::to_string(static_cast<long>(s.EphemerisLastYear)));
  c.PrintAt(7, 6, "Positions file " + s.PositionsFileName + ": " + std::to_string(s.NObsLines) + " lines");
  if (!note.empty()) ShowMessage(c, 9, 12, note);
  ShowMessage(c, 12, 14, "The fit run is not available in this version.");
  c.Color(12, 0);
  c.PrintAt(s.ConsoleRows - 1, 26, " Press any key to continue ... ");
  c.Color(14, 1);
  c.WaitKey();
}

}  // namespace

int FitMain(const std::string& commandLine, int32_t obsCodeColumnsX) {
  platform::Console& c = *platform::CurrentConsole();
  auto state = std::make_unique<FitState>();
  FitState& s = *state;
  s.ObsCodeColumnsX = obsCodeColumnsX;

  // Start-up, once.
  int status = 0;
  platform::InitConsoleTools(0, 0, 0, 3, &status);
  c.Cls();
  s.ConsoleRows = 33;
  c.SetSize(kColumns, s.ConsoleRows);
  platform::ConsoleWindow(3);
  ReadIntegratorTables(s);
  SetStartupDefaults(s);
  static_cast<FitFolders&>(s) = FindFitFolders(commandLine);
  SetFitBeepHandler(Beep);
  c.Color(14, 1);
  c.Cls();
  int32_t seed = -1;
  UniformRandomExt(seed);
  c.ShowCursor(false);

  // The options loop.
  for (;;) {
    c.Cls();
    s.JumpMode = 0;
    s.MenuRequest = 0;
    s.BaseStep = 3;
    if (s.NonGravAlpha == 0) s.NonGravAlpha = 0.111262L;
    if (s.ResetAutoStart != 0) {
      s.ResetAutoStart = 0;
      s.AutoStartingCond = 0;
    }
    OptionsScreen(s, c);
    if (s.WeightedFitting == 0) s.WeightFactor = 1;
    if (s.QuitRequested != 0) break;

    std::string note;
    const std::string error = PrepareOptionsPass(s, note);
    if (!error.empty()) {
      c.Beep();
      ShowMessage(c, s.ConsoleRows - 6, 12, error);
      c.WaitKey();
      continue;
    }
    s.SizeRunArrays(s.LastObs);
    s.ResidualShowCount = 18;
    PassSummary(s, c, note);
  }
  c.ShowCursor(true);
  c.Color(7, 0);
  c.Cls();
  return 0;
}
