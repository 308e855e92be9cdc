#include "core/config_file.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "common/file_contents.h"
#include "common/number_text.h"
#include "services/file_text.h"
#include "services/labelled_settings.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {
constexpr char kConfigName[] = "ARVEN.CFG";
constexpr char kRadiusFactorKey[] = "Graphic radius factor";

// The 18 switches of the file, in line order (lines 2 to 19), with their keys.
struct ConfigRow {
  int32_t OptionFlags::*member;
  const char* key;
};
constexpr ConfigRow kRows[] = {
    {&OptionFlags::Geocentric, "Geocentric"},
    {&OptionFlags::Precession, "Precession"},
    {&OptionFlags::Ecliptic, "Ecliptic"},
    {&OptionFlags::LightTime, "Light-Time"},
    {&OptionFlags::Aberration, "Aberration"},
    {&OptionFlags::Orthogonal, "Orthogonal"},
    {&OptionFlags::DecimalUnits, "Decimal_Units"},
    {&OptionFlags::RefractRiseSet, "Refract_RiseSet"},
    {&OptionFlags::LimbRiseSet, "Limb_RiseSet"},
    {&OptionFlags::Nutation, "Nutation"},
    {&OptionFlags::Horizon, "Horizon"},
    {&OptionFlags::PolarView, "Polar_View"},
    {&OptionFlags::HelpLanguage, "Help_Language"},
    {&OptionFlags::AdaptiveStep, "Adapt.Stepsize"},
    {&OptionFlags::DateInImages, "Date in Images"},
    {&OptionFlags::NonGravModel, "Yarkovsky n.G."},
    {&OptionFlags::Windows10, "Windows 10"},
    {&OptionFlags::Topocentric, "Topocentric"},
};

// A value and its key: the value text with its trailing blank, blanks to the
// next multiple of 14 columns (a full 14 when it already ends on one), the key.
std::string ValueLine(const std::string& value, const char* key) {
  std::string line = value + " ";
  line += std::string(14 - line.size() % 14, ' ');
  return line + key + "\n";
}
}  // namespace

void SetOptionDefaults(OptionFlags& o) {
  o.Geocentric = -1;
  o.Precession = -1;
  o.Ecliptic = 0;
  o.LightTime = -1;
  o.Aberration = -1;
  o.Orthogonal = 0;
  o.DecimalUnits = 0;
  o.RefractRiseSet = -1;
  o.LimbRiseSet = -1;
  o.Nutation = -1;
  o.Horizon = 0;
  o.PolarView = 0;
  o.HelpLanguage = 0;
  o.AdaptiveStep = 0;
  o.DateInImages = 0;
  o.NonGravModel = 0;
  o.Windows10 = 0;
  o.Topocentric = 0;
  o.GraphicRadiusFactor = 1;
  o.DeltaTModeDefault = 0;
  o.EmbaryElements = 0;
  o.ExtendedPrecision = 0;
}

std::string ReadConfig(OptionFlags& options, const std::string& cfg_folder) {
  std::string text, refusal;
  if (!ReadFileContents(ResolvePath(cfg_folder + kConfigName), text, kSettingsFile, &refusal))
    return refusal.empty() ? "" : refusal + ". The options keep their defaults.";
  // Each value is taken from the line that carries its label, wherever it
  // stands: a line lost, run into another or spoilt moves no other option.
  std::vector<LabelledSetting> found;
  for (const ConfigRow& row : kRows) found.push_back({row.key});
  found.push_back({kRadiusFactorKey});
  std::vector<int32_t> stray;
  ReadLabelledSettings(text, found, stray);
  for (size_t k = 0; k < found.size(); ++k) {
    LabelledSetting& set = found[k];
    if (set.state != LabelledSetting::State::kRead) continue;
    // A switch takes a whole 32-bit number (rounded, halves to even), the
    // radius factor a 64-bit real: anything beyond is no value of theirs.
    const Ext v = set.value;
    if (k < std::size(kRows)) {
      if (!(std::fabs(v) <= 2147483647.0L)) {
        set.state = LabelledSetting::State::kUnreadable;
        continue;
      }
      options.*kRows[k].member = RoundToInt32(v);
    } else if (std::fabs(v) <= std::numeric_limits<double>::max()) {
      options.GraphicRadiusFactor = static_cast<double>(v);
    } else {
      set.state = LabelledSetting::State::kUnreadable;
    }
  }
  if (options.HelpLanguage < 0 || options.HelpLanguage > 5) options.HelpLanguage = 0;
  return LabelledSettingsFault(kConfigName, found, stray,
                               "Those options keep their defaults; # in the option column writes " +
                                   std::string(kConfigName) + " anew with the options as they are.");
}

bool WriteConfig(const OptionFlags& options, const std::string& cfg_folder, std::string* why) {
  std::string text = "Value     Toggle\n";
  for (const ConfigRow& row : kRows) text += ValueLine(GeneralNumber(options.*row.member), row.key);
  text += ValueLine(GeneralNumber(options.GraphicRadiusFactor), kRadiusFactorKey);
  return WriteFileSafely(ResolvePath(cfg_folder + kConfigName), text, why);
}
