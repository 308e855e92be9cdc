/*
 * Runs the program from console start-up to exit. After the tables, defaults and folders are set
 * up once, each turn of the options loop reads the configuration, shows the options screen, saves
 * the choices and prepares the pass. An inner loop loads the observations, prepares the bodies and
 * the start, and hands over to RunFit, whose outcome decides between a reload, the options screen
 * and the end. Errors on the way are shown and lead back to the options.
 */
#include "orbitfit/fit_main.h"

#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "engine/random_numbers.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/fit_console_frame.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_kepler.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/message_lines.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/options_menu.h"
#include "orbitfit/run_preparation.h"
#include "orbitfit/starting_conditions.h"
#include "orbitfit/title_screen.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "services/message_box.h"
#include "services/path_lookup.h"

namespace {

constexpr int32_t kColumns = 83;

// The console is looked up at each call, and without one the beep is silently dropped.
void Beep() {
  if (platform::Console* c = platform::CurrentConsole()) c->Beep();
}

// A message on the lower rows of a frame of its own (never over the options
// screen's lines), answered by any key.
void ShowMessage(FitState& s, platform::Console& c, int32_t colour, const std::string& text) {
  c.Beep();
  DrawFitConsoleFrame(c, 14, 1, s.ConsoleRows);
  c.Color(colour, 1);
  PrintMessageLines(c, s.ConsoleRows - 6, s.ConsoleRows - 2, 4, 77, text);
  c.Color(12, 0);
  c.PrintAt(s.ConsoleRows - 1, 26, " Press any key to continue ... ");
  c.Color(14, 1);
  c.WaitKey();
}

// The observation load of an options pass; false when none could be used.
bool LoadPass(FitState& s, platform::Console& c) {
  // A message does not by itself mean failure: LastObs below 0 does, and otherwise the text is
  // shown as a warning and the pass goes on.
  const std::string message =
      LoadObservations(s.PositionsFileName, ObservationOptionsOf(s), s, [] {
        int32_t flag = 0;
        return UniformRandomExt(flag);
      });
  // The observation table and the integration state each have a RadarPresent, so the loader's
  // value must be copied across by qualified name.
  s.FitIntegrationState::RadarPresent = s.ObservationTable::RadarPresent;
  if (s.LastObs < 0) {
    ShowMessage(s, c, 12, message.empty() ? "No observations in " + s.PositionsFileName : message);
    return false;
  }
  if (!message.empty()) ShowMessage(s, c, 14, message);
  s.SizeRunArrays(s.LastObs);
  s.ResidualShowCount = 18;
  return true;
}

}  // namespace

int FitMain(const std::string& commandLine, int32_t obsCodeColumnsX) {
  // The console is dereferenced at once, so it must exist before this function is called.
  platform::Console& c = *platform::CurrentConsole();
  auto state = std::make_unique<FitState>();
  FitState& s = *state;
  s.ObsCodeColumnsX = obsCodeColumnsX;
  // Declared after the state and therefore destroyed before it; the same pool serves each RunFit
  // call.
  FitSetPool pool;

  // Start-up, once.
  int status = 0;
  platform::InitConsoleTools(0, 0, 0, 3, &status);
  c.Cls();
  s.ConsoleRows = 33;
  c.SetSize(kColumns, s.ConsoleRows);
  platform::ConsoleWindow(3);
  ReadIntegratorTables(s);
  SetStartupDefaults(s);
  // Must come before the clean-up below, which needs CfgFolder.
  static_cast<FitFolders&>(s) = FindFitFolders(commandLine);
  // A run stopped while it replaced files leaves their new content under
  // temporary names: sets cut short among their renames are finished, the
  // rest is dropped (the files themselves are whole).
  RemoveFitTemporaries("");
  RemoveFitTemporaries(ResolvePath(s.CfgFolder));
  SetFitBeepHandler(Beep);
  c.Color(14, 1);
  c.Cls();
  ShowTitle(s, c);
  int32_t seed = -1;
  UniformRandomExt(seed);
  c.ShowCursor(false);
  OptionsMenuServices services;
  services.EditStartingValue = [](FitState& st, platform::Console& con, int32_t row) {
    EditStartingValue(st, con, row);
  };

  // The options loop.
  for (;;) {
    c.Cls();
    // Values left by the previous turn are reset before the configuration is read.
    s.FullReport = 0;
    s.JumpMode = 0;
    s.MenuRequest = 0;
    s.BaseStep = 3;
    if (const std::string unread = ReadFitConfig(s); !unread.empty())
      ShowMessageBox(unread, 0, kFitConfigName);
    // A zero counts as not set and gets the default.
    if (s.NonGravAlpha == 0) s.NonGravAlpha = 0.111262L;
    // The request works once: it switches the automatic starting conditions off and clears itself.
    if (s.ResetAutoStart != 0) {
      s.ResetAutoStart = 0;
      s.AutoStartingCond = 0;
    }
    ToggleOptions(s, c, services);
    if (s.WeightedFitting == 0) s.WeightFactor = 1;
    // Saved before the quit test, so choices made on the screen are written even when the user
    // leaves there.
    WriteFitConfig(s);
    TellFailedWrites(s.FailedWrites);
    if (s.QuitRequested != 0) break;

    SetParameterLabels(s);
    std::string note;
    const std::string error = PrepareOptionsPass(s, note);
    if (!error.empty()) {
      ShowMessage(s, c, 12, error);
      continue;
    }
    if (!note.empty() && s.NObsLines != 0) ShowMessage(s, c, 14, note);
    bool quit = false;
    // A reload repeats the load and the preparation without showing the options screen again.
    for (bool load = true; load;) {
      load = false;
      if (!LoadPass(s, c)) break;
      s.FailureMessage.clear();
      std::string failure = PrepareRunBodies(s, &c);
      if (failure.empty()) failure = PrepareRunStart(s, &c);
      TellFailedWrites(s.FailedWrites);
      if (!failure.empty()) {
        ShowMessage(s, c, 12, failure);
        break;
      }
      switch (RunFit(s, c, pool)) {
        // The break leaves just the switch, so the flag carries the request out of both loops.
        case RunOutcome::kQuit: quit = true; break;
        case RunOutcome::kReloadObservations: load = true; break;
        case RunOutcome::kOptions: break;
      }
    }
    if (quit) break;
  }
  // Leaves the console with a visible cursor and plain colours.
  c.ShowCursor(true);
  c.Color(7, 0);
  c.Cls();
  return 0;
}
