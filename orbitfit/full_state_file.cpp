#include "orbitfit/full_state_file.h"

#include <algorithm>
#include <cctype>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "common/name_field.h"

namespace {

// The first nine characters of a name, trimmed and in upper case.
std::string Key9(const std::string& name) {
  return UpperCase(TrimBlanks(name.substr(0, std::min<size_t>(9, name.size()))));
}

}  // namespace

std::string ReadFullState(FitDynamics& d, const std::string& path, Ext& epoch, Ext& span,
                          int16_t& last) {
  FreeFormatReader in = FreeFormatReader::FromFile(path);
  if (!in.IsOpen() || in.AtEnd()) return "Starting file " + path + " is missing or empty";
  d.CurrentEpoch = in.ReadNumber() - 2451545.5L;
  span = epoch - d.CurrentEpoch;
  epoch = d.CurrentEpoch;
  in.ReadNumber();  // the step of the run that wrote the file

  d.MoonIndex = 0;
  d.EarthIndex = 0;
  int32_t i = -1;
  while (!in.AtEnd()) {
    const Ext mass = in.ReadNumber();
    if (mass < 0) break;  // the end mark: minus the number of bodies after the Sun
    if (in.AtEnd()) break;  // blank lines after the last body
    if (i + 1 > d.BodyBound - 1)
      return "Starting file " + path + " holds more bodies than a fit can take (" +
             std::to_string(d.BodyBound - 1) + ")";
    ++i;
    d.BodyMass[i] = mass;
    in.ReadNumber();  // radius
    in.ReadNumber();  // third number
    d.SolarAttractionCorrection[i] = in.ReadNumber();
    const std::string name = in.ReadText();
    d.BodyName[i] = Name9(name);
    const std::string key = Key9(name);
    if (key == "EARTH") d.EarthIndex = i;
    if (key == "MOON") d.MoonIndex = i;
    if (in.AtEnd()) break;  // a body without a state
    d.PosX[i] = in.ReadNumber();
    d.PosY[i] = in.ReadNumber();
    d.PosZ[i] = in.ReadNumber();
    d.VelX[i] = in.ReadNumber();
    d.VelY[i] = in.ReadNumber();
    d.VelZ[i] = in.ReadNumber();
  }
  last = static_cast<int16_t>(i);
  if (d.EarthIndex == 0 || d.MoonIndex == 0) return "Earth or Moon missing in Starting File! ";
  return {};
}
