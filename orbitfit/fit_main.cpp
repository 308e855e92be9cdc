#include "orbitfit/fit_main.h"

#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "engine/random_numbers.h"
#include "orbitfit/fit_console_frame.h"
#include "orbitfit/fit_cycle.h"
#include "orbitfit/fit_hooks.h"
#include "orbitfit/fit_kepler.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_set_pool.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/observation_file_selection.h"
#include "orbitfit/observation_loader.h"
#include "orbitfit/run_preparation.h"
#include "orbitfit/title_screen.h"
#include "platform/console.h"
#include "platform/console_kit.h"

namespace {

constexpr int32_t kColumns = 83;

void Beep() {
  if (platform::Console* c = platform::CurrentConsole()) c->Beep();
}

// A message on the frame's lower rows, answered by any key.
void ShowMessage(FitState& s, platform::Console& c, int32_t colour, const std::string& text) {
  c.Beep();
  c.Color(colour, 1);
  c.PrintAt(s.ConsoleRows - 6, 4, std::string(78, ' '));
  c.PrintAt(s.ConsoleRows - 6, 4, text.substr(0, 77));
  c.Color(12, 0);
  c.PrintAt(s.ConsoleRows - 1, 26, " Press any key to continue ... ");
  c.Color(14, 1);
  c.WaitKey();
}

// The observation files of the options: an MPC or AstDyS import, or a
// positions file, chosen with the file dialog from the F line's place. An
// import sets the options such data need.
void ChooseObservations(FitState& s, platform::Console& c, const std::string& extension,
                        std::string& note) {
  ObservationOptions opt = ObservationOptionsOf(s);
  SelectionSettings settings;
  settings.Import.CfgFolder = s.CfgFolder;
  settings.Import.Columns = s.ObsCodeColumnsX != 0 ? StationColumns::kShipped : StationColumns::kPublished;
  settings.Import.UniversalTime = s.UniversalTime;
  settings.DiscardPoorObs = s.DiscardPoorObs;
  settings.CatalogBiasCorrection = s.CatalogBiasCorrection;
  std::array<std::string, 3> header;
  int32_t cancel = 0;
  std::string name = s.PositionsFileName;
  SelectObservationFile(c, extension, 28, 26, name, header, cancel, opt, settings);
  if (cancel != 0) return;
  s.PositionsFileName = name;
  s.DiscardPoorObs = settings.DiscardPoorObs;
  s.EquatorialCoords = opt.EquatorialCoords;
  s.AstrometricCoords = opt.AstrometricCoords;
  s.TopocentricCoords = opt.TopocentricCoords;
  s.AngularOnly = opt.AngularOnly;
  s.GeocentricCoords = opt.GeocentricCoords;
  s.OrthogonalCoords = opt.OrthogonalCoords;
  s.EarthSatellite = opt.EarthSatellite;
  s.ApparentCoords = opt.ApparentCoords;
  s.RefEquinox = opt.RefEquinox;
  if (settings.Report.InputFound) {
    s.RelativisticPerturb = -1;
    const ImportReport& r = settings.Report;
    note = "Imported " + std::to_string(r.Optical + r.Satellite + r.Roving + r.Radar) +
           " observations into " + s.PositionsFileName;
    if (!r.Messages.empty()) note += "; " + r.Messages.front();
  }
}

// The program's first options screen: the frame, the title, the planetary
// set, the positions file and the keys that choose it; Enter accepts, Esc
// ends the program.
void OptionsScreen(FitState& s, platform::Console& c) {
  std::string note;
  for (;;) {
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
    if (!note.empty()) {
      c.Color(10, 1);
      c.PrintAt(12, 12, note.substr(0, 68));
    }
    c.Color(15, 1);
    c.PrintAt(26, 26, "I     Import MPC format     ");
    c.PrintAt(27, 26, "$     Import AstDys file    ");
    c.PrintAt(28, 26, "F     Positions Filename    ");
    c.Color(10, 1);
    c.PrintAt(s.ConsoleRows - 4, 12, "Enter  Accept the options");
    c.PrintAt(s.ConsoleRows - 3, 12, "Esc    End of program");
    c.Color(14, 1);
    std::string k = c.WaitKey();
    if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (k == "\x1b") {
      s.QuitRequested = -1;
      return;
    }
    if (k == "\r") return;
    note.clear();
    if (k == "I") ChooseObservations(s, c, ".MPC", note);
    if (k == "$") ChooseObservations(s, c, ".RWO", note);
    if (k == "F") ChooseObservations(s, c, ".POS", note);
    c.DisableMouse();
  }
}

// The observation load of an options pass; false when none could be used.
bool LoadPass(FitState& s, platform::Console& c) {
  const std::string message =
      LoadObservations(s.PositionsFileName, ObservationOptionsOf(s), s, [] {
        int32_t flag = 0;
        return UniformRandomExt(flag);
      });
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
  platform::Console& c = *platform::CurrentConsole();
  auto state = std::make_unique<FitState>();
  FitState& s = *state;
  s.ObsCodeColumnsX = obsCodeColumnsX;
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
  static_cast<FitFolders&>(s) = FindFitFolders(commandLine);
  SetFitBeepHandler(Beep);
  c.Color(14, 1);
  c.Cls();
  ShowTitle(s, c);
  int32_t seed = -1;
  UniformRandomExt(seed);
  c.ShowCursor(false);
  FitProgramHooks& hooks = ProgramHooks();

  // The options loop.
  for (;;) {
    c.Cls();
    s.FullReport = 0;
    s.JumpMode = 0;
    s.MenuRequest = 0;
    s.BaseStep = 3;
    if (hooks.ReadFitConfig) hooks.ReadFitConfig(s);
    if (s.NonGravAlpha == 0) s.NonGravAlpha = 0.111262L;
    if (s.ResetAutoStart != 0) {
      s.ResetAutoStart = 0;
      s.AutoStartingCond = 0;
    }
    if (hooks.ToggleOptions)
      hooks.ToggleOptions(s, c);
    else
      OptionsScreen(s, c);
    if (s.WeightedFitting == 0) s.WeightFactor = 1;
    if (hooks.WriteFitConfig) hooks.WriteFitConfig(s);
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
    for (bool load = true; load;) {
      load = false;
      if (!LoadPass(s, c)) break;
      s.FailureMessage.clear();
      std::string failure = PrepareRunBodies(s, &c);
      if (failure.empty()) failure = PrepareRunStart(s, &c);
      if (!failure.empty()) {
        ShowMessage(s, c, 12, failure);
        break;
      }
      switch (RunFit(s, c, pool)) {
        case RunOutcome::kQuit: quit = true; break;
        case RunOutcome::kReloadObservations: load = true; break;
        case RunOutcome::kOptions: break;
      }
    }
    if (quit) break;
  }
  c.ShowCursor(true);
  c.Color(7, 0);
  c.Cls();
  return 0;
}
