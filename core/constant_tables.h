// The main program's constant tables: mathematical, physical and Earth
// constants, colour tables, spectral codes, day names and time units, the
// integration option defaults and the view spans. Filled once at start-up and
// handed by reference to the engine, the output and the menus.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/extended.h"
#include "engine/run_tables.h"

struct ConstantTables {
  // Mathematical constants (80-bit) and the graphic field.
  Ext Pi = 0, DegPerRad = 0, HalfPi = 0, TwoPi = 0;
  double FieldSpan = 0;

  // The Earth's rotation and other constants of the output (the physical
  // constants the engine reads are set in ModelTables by SetPhysicalConstants).
  double EarthRotation = 0;    // radians per day
  double ScaleFactor = 1;
  double FrameIntervalDefault = 30, FrameInterval = 30, FrameIntervalNoMoon = 60;  // days
  double ModelRatioDivisor = 0.040700012;
  double GeocentricStepLimit = 23000, GeocentricStepFactor = 1.0 / 128;

  // Colour tables, RGB = red + 256 green + 65536 blue.
  std::array<int32_t, 28> ColorCube{};
  // Star colours by class 0..9 and step -128..127 (column step + 128).
  std::array<std::array<int32_t, 256>, 10> StarClassColors{};
  std::array<int32_t, 256> HighlightColors{};  // step -128..127 at step + 128

  std::array<std::string, 81> SpectralCodes;  // "00", "O0".."M9"; entry 80 blank
  std::array<std::string, 8> DayNames;        // "Sun".."Sat"
  std::array<double, 6> TimeUnits{};         // per day
  std::array<std::string, 6> TimeUnitLabels;
  std::array<std::string, 6> TitleLines;     // lines 1..4 of "TITLE.123"
  std::array<double, 12> SubstepSequence{};  // entries 0..8 used

  double ViewSpanX = 0, ViewSpanY = 0;
};

// An RGB value from components, each limited to 0..255 first.
int32_t Rgb(int32_t red, int32_t green, int32_t blue);

// Fills the constants and the fixed tables.
void SetConstantTables(ConstantTables& c);

// The physical and Earth constants: GravConstant (Gm^3 / (10^24 kg day^2)),
// LightSpeed (Gm per day), KmsPerGmDay, EarthEccSq, EarthRadius (Gm) and the
// three force constants.
void SetPhysicalConstants(ModelTables& model);

// Integration option defaults and the checkpoint timer (seconds timer now).
void SetIntegrationDefaults(OptionFlags& options, RunState& run, double seconds_now);

// View spans from Orthogonal (read from the configuration): the orthogonal
// view turns Horizon off and uses 41 graphic rows. gfx_rows is set.
void SetViewSpans(ConstantTables& c, OptionFlags& options, int32_t& gfx_rows);
