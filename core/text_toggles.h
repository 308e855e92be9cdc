// The text option menu: the column of one-key options at the right edge of
// the console that the run loop opens after every output epoch of a text
// run. It shows each option with its status, waits for one key or click,
// applies it to the option flags and the run loop's values (option_keys.h,
// which can be checked without a console), opens the dialog that belongs to
// the key, and returns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/option_keys.h"

namespace platform {
class Console;
}
struct MainProgram;

// Draws the menu column at g.Column from row 4 down, filling g.RowKey, and
// the prompt line on row g.TextRows. timeUnitLabels are the labels of the
// time units.
void DrawOptionMenu(platform::Console& c, MenuState& s, MenuGeometry& g, int32_t textWidth,
                    const std::array<std::string, 6>& timeUnitLabels);

// Dialogs of the menu that other parts of the program supply. An empty one
// is not available yet: its key says so on the prompt row and changes
// nothing.
struct OptionMenuDialogs {
  std::function<DialogOutcome(MainProgram&)> DeltaTMode, ObserverSite, SearchType,
      ExtremumSearch, IntegrationOptions, HideShowBodies, AddAsteroids, AddComet, GraphicWindow,
      RotateSkyGrid, FileOutputSetup;
};

// The menu of the run loop: draws, waits for a key or click, applies it and
// opens its dialog; on return AdvanceEpoch, RestartFlag, RunRestart,
// ReverseRequest and the option flags hold the result.
void TextToggles(MainProgram& m, const OptionMenuDialogs& dialogs = {});
