#include "core/config_file.h"

#include <cmath>
#include <limits>
#include <utility>

#include "common/number_text.h"
#include "core/start_up.h"
#include "services/file_text.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {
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
  o.TimeScaleFlag = 0;
  o.EmbaryElements = 0;
  o.ExtendedPrecision = 0;
}

void ReadConfig(OptionFlags& options, const std::string& cfg_folder) {
  const std::string path = cfg_folder + "ARVEN.CFG";
  if (!FileExists(path)) return;
  FileTextReader in;
  if (!in.Open(ResolvePath(path))) return;
  in.ReadLine();  // header
  for (const ConfigRow& row : kRows) {
    const Ext v = in.ReadNumber();
    if (in.PastEnd()) return;  // a short file keeps the remaining defaults
    options.*row.member = RoundToInt32(v);
    in.ReadRestOfLine();
    if (row.member == &OptionFlags::HelpLanguage &&
        (options.HelpLanguage < 0 || options.HelpLanguage > 5))
      options.HelpLanguage = 0;
  }
  // A factor that no 64-bit real can hold (1e999) keeps the default: it
  // would be written back as a text that reads as 0.
  const Ext factor = in.ReadNumber();
  if (!in.PastEnd() && std::fabs(factor) <= std::numeric_limits<double>::max())
    options.GraphicRadiusFactor = static_cast<double>(factor);
}

bool WriteConfig(const OptionFlags& options, const std::string& cfg_folder, std::string* why) {
  std::string text = "Value     Toggle\n";
  for (const ConfigRow& row : kRows) text += ValueLine(GeneralNumber(options.*row.member), row.key);
  text += ValueLine(GeneralNumber(options.GraphicRadiusFactor), "Graphic radius factor");
  return WriteFileSafely(ResolvePath(cfg_folder + "ARVEN.CFG"), text, why);
}
