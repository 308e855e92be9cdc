// The start menu "Select Option": the planetary models, the body-set files,
// the asteroid and comet libraries, a reload of the stars and the end of the
// program, with the asteroid library and the help language cycled in place
// and a help page for every line on a right click.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/run_tables.h"

namespace platform {
class Console;
}

// What the start menu reads and changes besides its arguments.
struct StartMenuState {
  platform::Console& Console;
  OptionFlags& Options;             // HelpLanguage, and the switches reset on entry
  BodyTable& Bodies;                // PerturberOff
  const std::array<std::string, 6>& TitleLines;
  int32_t TextRows = 27, StartWidth = 81;
  std::string HlpFolder;            // ends in "/"
  long double AuInGm = 149.5978707L;  // Gm per AU: the collision cut-off of Extra Options
};

// Choices the menu returns besides the models 1..9.
constexpr int32_t kChoiceReloadStars = 0, kChoiceMinorBodiesFile = 10,
                  kChoiceFullNBodyFile = 11, kChoiceAsteroidLibrary = 12,
                  kChoiceCometLibrary = 13, kChoiceQuit = 99;

// The 9-character label of an asteroid library choice -1..3.
std::string LibraryLabel(int32_t libraryChoice);
// The 9-character label of a help language 0..2 (others: English).
std::string LanguageLabel(int32_t helpLanguage);

// Shows the menu and waits for a choice. On entry it clears PerturberOff
// 0..32, MoonTidalAccel, SolarMassLoss, PointMassOnly, SkipRotations and the
// Moon tidal value. X opens the integration options (the Moon tidal value
// editable) and shows the menu again. Returns in choice 1..9, 0, 10..13 or 99; libraryChoice
// (-1..3) is cycled by a click on its label.
void StartupMenu(StartMenuState& s, int32_t& choice, int32_t& libraryChoice, double& moonTidal);
