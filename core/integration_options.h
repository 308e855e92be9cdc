// The integration options panel: fourteen switches of the force model, the
// step driver and the run, each on one line with a coloured status word.
// The start menu opens it with X (the Moon's tidal acceleration editable),
// the text option menu with ! (that value shown only). A key toggles or
// cycles its switch, A and I ask for a value; Esc, ! or X returns.
//
// The pure parts (status words, key effects, the cut-off distance) are
// separate from the console loop so that they can be checked alone.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"

namespace platform {
class Console;
}

// Help key string of the panel (help menu 5): its keys in line order, Esc.
inline const std::string kIntegrationHelpKeys = std::string("ABCDEFGHIJLY^<") + '\x1B';
constexpr int32_t kIntegrationHelpMenu = 5;

// What the panel works on besides its arguments.
struct IntegrationOptionsState {
  platform::Console& Console;
  OptionFlags& Options;      // the switches, EjectionCutoff, AdaptiveStep, HelpLanguage
  Ext AuInGm = 149.5978707L;  // Gm per AU of the chosen model
  std::string HlpFolder;     // ends in "/"
  std::string LogFolder;     // "" for the working folder: the collision logs
};

// One line of the panel: the label as shown, the status word and its colour
// (the Esc line has no status word and is drawn in colour 14).
struct IntegrationLine {
  std::string Label, Status;
  int32_t Color = 14;
};

// Number of lines of the panel, the Esc line included.
constexpr int32_t kIntegrationLineCount = 15;

// Given the options, the value of option A (arcseconds per century squared,
// 0 the model's default) and a line 1..15; returns that line.
IntegrationLine IntegrationOptionLine(const OptionFlags& o, double moonTidal, int32_t line);

// Applies a key of a switch (B, C, D, E, F, G, H, J, L, Y, ^, <; upper case)
// to the options. Returns false, changing nothing, for any other key (A and I
// need a typed value and are handled by the panel).
bool ToggleIntegrationOption(OptionFlags& o, char key);

// The largest ejection cut-off the panel takes, in AU (some 16 light
// years: past the nearest stars).
inline constexpr double kMostCutoffAu = 1e6;

// Given the distance typed in AU (0..kMostCutoffAu; 0 for an empty answer)
// and the model's Gm per AU; returns the ejection cut-off in Gm: AuInGm x
// distance, or 9.9e99 (no cut) when that is 1e-6 Gm or less.
double EjectionCutoffOfDistance(double au, Ext auInGm);

// Given the typed Moon tidal acceleration; returns its absolute value (an
// empty answer gives 0, the model's default).
double MoonTidalFromAnswer(const std::string& answer);

// Shows the panel with line A at topRow and its left edge at leftColumn and
// runs it until Esc, ! or X. moonTidal is option A's value, changed by key A
// only when editLocked is 0. Switching the collision trap on asks for the
// cut-off distance, turns the adaptive step on and creates the two collision
// logs afresh in LogFolder.
void IntegrationOptions(IntegrationOptionsState& s, double& moonTidal, int32_t editLocked,
                        int32_t topRow, int32_t leftColumn);
