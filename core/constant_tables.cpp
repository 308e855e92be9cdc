/*
 * Fills the tables, constants and option defaults that the rest of the program reads.
 * SetConstantTables derives the mathematical constants from one value of Pi and computes the
 * colour and text tables; two further functions set the model's constants and the integration
 * options. SetViewSpans must come after SetConstantTables, because it takes Pi from the table and
 * replaces FieldSpan, and after the Orthogonal option has its final value.
 */
#include "core/constant_tables.h"

#include "engine/physical_constants.h"

#include <algorithm>
#include <cmath>

int32_t Rgb(int32_t red, int32_t green, int32_t blue) {
  // Without the limits a component would spill into the next one: red 300 would read as red 44 and
  // green 1.
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  return red + 256 * green + 65536 * blue;
}

namespace {
// Base colours of the star classes 0..8 (class 9 stays black).
constexpr int kStarBase[9][3] = {{130, 255, 255}, {105, 190, 255}, {115, 200, 255},
                                 {125, 210, 240}, {135, 220, 220}, {190, 225, 200},
                                 {210, 205, 175}, {240, 200, 150}, {255, 190, 130}};
// Indexed by code / 10; codes below 10 are written as "00" without a look here.
constexpr char kClassLetters[] = "0OBAFGKM0";

int32_t RoundHalfEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
}  // namespace

void SetConstantTables(ConstantTables& c) {
  // The long double argument keeps the full precision of Ext; the constants below build on this
  // one.
  c.Pi = 4 * std::atan(1.0L);
  c.DegPerRad = 180 / c.Pi;
  c.HalfPi = c.Pi / 2;
  c.FieldSpan = static_cast<double>(c.HalfPi);
  c.TwoPi = 2 * c.Pi;

  c.EarthRotation = kEarthRotation;
  c.ScaleFactor = 1;
  c.FrameIntervalDefault = 30;
  c.FrameInterval = 30;
  c.FrameIntervalNoMoon = 60;

  // The ratio 0.9 is the single-precision value, as the tables always used.
  const double ratio = static_cast<double>(0.9f);
  for (int cls = 0; cls < 10; ++cls) {
    for (int step = -128; step <= 127; ++step) {
      int32_t rgb = 0;
      if (cls < 9) {
        // Steps up to 0 show the base colour, each later one is 0.9 times as bright: red 130
        // becomes 117 at step 1.
        const double f = step < 0 ? 1.0 : std::pow(ratio, step);
        rgb = Rgb(RoundHalfEven(kStarBase[cls][0] * f), RoundHalfEven(kStarBase[cls][1] * f),
                  RoundHalfEven(kStarBase[cls][2] * f));
      }
      c.StarClassColors[static_cast<size_t>(cls)][static_cast<size_t>(step + 128)] = rgb;
    }
  }
  for (int step = -128; step <= 127; ++step) {
    // The single-precision ratio shows in the rounding: at step 1, 255 * f falls just below 229.5
    // and gives 229, where a double 0.9 would give 230.
    const double f = step < 0 ? 1.0 : std::pow(ratio, step);
    c.HighlightColors[static_cast<size_t>(step + 128)] =
        step < 0 ? Rgb(255, 0, 225) : Rgb(RoundHalfEven(255 * f), 0, RoundHalfEven(225 * f));
  }
  // The cube is stored from bright to dark: i = j = k = 2 lands in entry 0 as (254, 254, 254), all
  // zero in entry 26 as black.
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 2; ++j)
      for (int k = 0; k <= 2; ++k)
        c.ColorCube[static_cast<size_t>(26 - (9 * i + 3 * j + k))] = Rgb(127 * i, 127 * j, 127 * k);
  c.ColorCube[27] = 0;

  for (int code = 0; code < 80; ++code) {
    // Code 23 gives letter 2 and digit 3, "B3"; code 57 gives "G7".
    c.SpectralCodes[static_cast<size_t>(code)] =
        code < 10 ? std::string("00")
                  : std::string(1, kClassLetters[code / 10]) + static_cast<char>('0' + code % 10);
  }
  c.SpectralCodes[80] = "  ";

  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (size_t d = 0; d < 7; ++d) c.DayNames[d] = days[d];

  c.SubstepSequence = {1, 2, 3, 4, 5, 6, 8, 10, 12, 0, 0, 0};
  // Units per day, matched by index with the labels below: 2 days are 48 hr or 2880 min. The last
  // entry has no unit.
  c.TimeUnits = {1, 24, 1440, 86400, 1 / 365.25, 0};
  c.TimeUnitLabels = {"day ", "hr  ", "min ", "sec ", "yrJ ", ""};
}

void SetPhysicalConstants(ModelTables& m) {
  m.GravConstant = kGravConstant;
  m.LightSpeed = kLightSpeed;
  m.KmsPerGmDay = kKmsPerGmDay;
  m.EarthEccSq = kEarthEccSq;
  m.EarthRadius = kEarthRadius;
  m.ForceConstants = {-3.3031434e-07, -1.64307e-12, 1.67146e-15};
}

void SetIntegrationDefaults(OptionFlags& o, RunState& run, double seconds_now) {
  o.MoonTidalAccel = 0;
  o.PlanetPerturbMode = 0;
  o.MinorBodyPerturb = 0;
  o.CollisionTrapOn = 0;
  o.PrecessionAlt = 0;
  o.AddedPrecessionTerm = 0;
  o.SolarMassLoss = 0;
  o.IntegOrder = 0;
  // The one switch of this group that starts on (-1).
  o.Relativity = -1;
  o.PointMassOnly = 0;
  o.SkipRotations = 0;
  o.LibraryChoice = 0;
  o.PlanetaryModel = 0;
  run.CheckpointTimer = seconds_now;
}

void SetViewSpans(ConstantTables& c, OptionFlags& o, int32_t& gfx_rows) {
  if (o.Orthogonal) {
    o.Horizon = 0;
    c.ViewSpanX = 1000;
    c.ViewSpanY = 800;
    gfx_rows = 41;
  } else {
    c.ViewSpanX = static_cast<double>(c.Pi);
    c.ViewSpanY = static_cast<double>(c.HalfPi);
    gfx_rows = 26;
  }
  // FieldSpan follows the vertical span: 800 in the orthogonal view, otherwise half of Pi.
  c.FieldSpan = c.ViewSpanY;
}
