#include "orbitfit/fit_config.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/number_text.h"
#include "orbitfit/fit_state.h"
#include "services/file_text.h"
#include "services/home_folder.h"
#include "services/labelled_settings.h"
#include "services/nongrav_law_lines.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {

// One line of the file after the header: a 32-bit option, an 80-bit value
// (the weight factor with its own mask) or a comment, with the values the
// option may take.
struct ConfigLine {
  enum Kind { kInt, kExt, kWeight, kComment } kind;
  int32_t FitOptions::*whole = nullptr;
  Ext FitOptions::*real = nullptr;
  const char* text;  // the label, or the comment after its apostrophe
  double least = 0, most = 0;
};

// A flag: -1 on, 0 off.
constexpr ConfigLine Flag(int32_t FitOptions::*m, const char* label) {
  return {ConfigLine::kInt, m, nullptr, label, -1, 0};
}
constexpr ConfigLine Int(int32_t FitOptions::*m, const char* label, double least, double most) {
  return {ConfigLine::kInt, m, nullptr, label, least, most};
}
constexpr ConfigLine Real(Ext FitOptions::*m, const char* label, double least, double most) {
  return {ConfigLine::kExt, nullptr, m, label, least, most};
}
constexpr ConfigLine Law(Ext FitOptions::*m, int i) {
  return Real(m, kNonGravLawLines[i].label, kNonGravLawLines[i].least, kNonGravLawLines[i].most);
}
constexpr ConfigLine Comment(const char* text) { return {ConfigLine::kComment, nullptr, nullptr, text}; }

// Lines 2 to 38 in file order.
const ConfigLine kLines[] = {
    Flag(&FitOptions::OrthogonalCoords, "Orthogonal"),
    Flag(&FitOptions::GeocentricCoords, "Geocentric"),
    Flag(&FitOptions::EquatorialCoords, "Equatorial"),
    Int(&FitOptions::RefEquinox, "Ref. Equinox", -1, 1),  // of date, J2000.0, custom
    Flag(&FitOptions::AstrometricCoords, "Astrometric"),
    Flag(&FitOptions::ApparentCoords, "Apparent"),
    Flag(&FitOptions::TopocentricCoords, "Topocentric"),
    Flag(&FitOptions::AngularOnly, "Angular"),
    Flag(&FitOptions::RelativisticPerturb, "Relat. Perturb."),
    Flag(&FitOptions::AdaptiveStep, "Adaptive Stepsize"),
    Flag(&FitOptions::AutoStartingCond, "Auto Starting"),
    Flag(&FitOptions::UniversalTime, "Universal Time"),
    Flag(&FitOptions::WeightedFitting, "Weighted Fitting"),
    // What the mask "##.##" writes back as it was read.
    {ConfigLine::kWeight, nullptr, &FitOptions::WeightFactor, "Weight Factor", kLeastWeightFactor,
     kMostWeightFactor},
    Real(&FitOptions::StartingDistance, "Start. Dist.", kLeastStartingDistance, kMostStartingDistance),
    Flag(&FitOptions::EarthSatellite, "Satellite"),
    Flag(&FitOptions::CustomFile, "Custom File"),
    Flag(&FitOptions::AddBody, "Add Body"),
    Flag(&FitOptions::FitKeplerElements, "Fit Kepl. Elem."),
    Int(&FitOptions::MinorPlanetSet, "  Minor Pl.", -1, 2),
    Flag(&FitOptions::EarthJ2Perturbation, "Earth J2 Pert."),
    // red + 100 green + 10000 blue, each 0..99.
    Int(&FitOptions::CustomColor, "Custom Color (0=Default)", 0, kMostColourCode),
    // Any whole number of 32 bits; the read keeps it within -3..3.
    Int(&FitOptions::ScaleParamIncrement, "Scale Parameter Increment", -2147483648.0, 2147483647.0),
    Comment(" ... Non Gravitational Constants follow"),
    Comment(" ... for the generalized law "),
    Comment(" ... A*(r/r_o)^{-m} [1 + b (r/r_o)^n]^{-k}"),
    Law(&FitOptions::NonGravLawR0, 0),
    Law(&FitOptions::NonGravLawM, 1),
    Law(&FitOptions::NonGravLawB, 2),
    Law(&FitOptions::NonGravLawN, 3),
    Law(&FitOptions::NonGravLawK, 4),
    Comment("... New parameters in Tulik80 follow"),
    Flag(&FitOptions::CatalogBiasCorrection, "Catalog Bias correction   (AstDys files)"),
    Flag(&FitOptions::DiscardPoorObs, "Discard poor observations (Astdys files)"),
    Law(&FitOptions::NonGravAlpha, 5),
    Int(&FitOptions::HelpLanguage, "Help_Language", 0, 2),  // English, Italian, German
    // Whole sigmas; 0 gives thresholds in arcseconds.
    Int(&FitOptions::DataRemovalThreshold, "Data removal threshold relative to sigmas", 0, 1000),
};

// A value text followed by blanks to the next 14-column boundary, then the
// label: the label starts in column 15 after a text of up to 13 characters,
// in column 29 after one of 14 to 27. A text that fills its columns gets the
// next 14 blanks, so that the value never runs into its label.
std::string ValueLine(const std::string& value, const char* label) {
  std::string line = value;
  line.append(14 - line.size() % 14, ' ');
  return line + label + "\n";
}

// Limits the increment exponent to -3..3 (keeping its sign) and sets the
// scale of the finite-difference increments from it.
void SetIncrementScale(FitOptions& o) {
  if (o.ScaleParamIncrement > 3) o.ScaleParamIncrement = 3;
  if (o.ScaleParamIncrement < -3) o.ScaleParamIncrement = -3;
  o.ParamIncrementScale = std::ldexp(1.0, o.ScaleParamIncrement);
}

}  // namespace

std::string FitConfigText(const FitOptions& o) {
  std::string text = "Value        Toggle\n";
  for (const ConfigLine& l : kLines) {
    switch (l.kind) {
      case ConfigLine::kInt: text += ValueLine(GeneralNumberPrinted(o.*l.whole), l.text); break;
      case ConfigLine::kExt: text += ValueLine(GeneralNumberPrinted(o.*l.real), l.text); break;
      case ConfigLine::kWeight: text += ValueLine(FormatUsing("##.##", o.*l.real), l.text); break;
      case ConfigLine::kComment: text += std::string("'") + l.text + "\n"; break;
    }
  }
  return text;
}

bool WriteFitConfig(FitState& s) {
  std::string why;
  if (WriteFileSafely(ResolvePath(s.CfgFolder + kFitConfigName), FitConfigText(s), &why)) return true;
  s.FailedWrites.push_back({{kFitConfigName}, why});
  return false;
}

std::string ReadFitConfig(FitState& s) {
  const std::string path = s.CfgFolder + kFitConfigName;
  if (!FileExists(path)) return {};
  FileTextReader in;
  std::string text;
  if (in.Open(ResolvePath(path)))
    while (!in.AtEnd()) text += in.ReadLine() + "\n";
  // Each value is taken from the line that carries its label, wherever it
  // stands: a line lost, run into another or spoilt moves no other option.
  std::vector<LabelledSetting> found;
  std::vector<const ConfigLine*> of;
  for (const ConfigLine& l : kLines) {
    if (l.kind == ConfigLine::kComment) continue;
    found.push_back({l.text, l.least, l.most});
    of.push_back(&l);
  }
  std::vector<int32_t> stray;
  ReadLabelledSettings(text, found, stray);
  for (size_t i = 0; i < found.size(); ++i) {
    if (found[i].state != LabelledSetting::State::kRead) continue;
    if (of[i]->kind == ConfigLine::kInt) s.*(of[i]->whole) = RoundToInt32(found[i].value);
    else s.*(of[i]->real) = found[i].value;
  }
  SetIncrementScale(s);
  ApplyFitConfigDependencies(s);
  return LabelledSettingsFault(kFitConfigName, found, stray,
                               "Those options keep the values they had; leaving the options screen "
                               "writes " + std::string(kFitConfigName) + " anew with the values shown.");
}

void ApplyFitConfigDependencies(FitOptions& o) {
  if (o.OrthogonalCoords != 0) o.AngularOnly = 0;
  if (o.GeocentricCoords == 0) o.AstrometricCoords = o.ApparentCoords = o.TopocentricCoords = 0;
  if (o.RefEquinox == 1) o.RefEquinox = -1;
  if (o.AstrometricCoords != 0) o.ApparentCoords = 0;
  if (o.EarthSatellite != 0) {
    o.FixSemiMajorAxis = 0;
    o.GeocentricCoords = -1;
    o.StartingDistance = 5e-05L;  // AU
  }
}
