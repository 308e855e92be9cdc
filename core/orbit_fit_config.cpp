#include "core/orbit_fit_config.h"

#include "core/file_text.h"
#include "core/path_lookup.h"
#include "core/start_up.h"

void ResetOrbitFitParams(ModelTables& m) {
  m.OrbitFitParams = {2.808f, 2.15f, 1.0f, 5.093f, 4.6142f};
  m.NonGravAlpha = 0.111262;
}

bool LeadingNumberOfLine(const std::string& line, Ext& value) {
  const size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  const size_t e = line.find_first_of(" \t,", b);
  bool ok = false;
  const Ext v = NumberValue(line.substr(b, e == std::string::npos ? std::string::npos : e - b), &ok);
  if (ok) value = v;
  return ok;
}

namespace {
bool LeadingNumber(const std::string& line, double& value) {
  Ext v = 0;
  if (!LeadingNumberOfLine(line, v)) return false;
  value = static_cast<double>(v);
  return true;
}
}  // namespace

bool ReadOrbitFitConfig(ModelTables& m, const std::string& cfg_folder) {
  const std::string path = cfg_folder + "TULIK.CFG";
  if (!FileExists(path)) return true;
  FileTextReader in;
  if (!in.Open(ResolvePath(path))) return true;
  bool ok = true;
  for (int line = 1; line <= 36 && ok; ++line) {
    const std::string text = in.ReadLine();
    if (in.PastEnd()) {
      ok = false;
    } else if (line >= 28 && line <= 32) {
      ok = LeadingNumber(text, m.OrbitFitParams[static_cast<size_t>(line - 28)]);
    } else if (line == 36) {
      ok = LeadingNumber(text, m.NonGravAlpha);
    }
  }
  if (!ok && m.NonGravAlpha == 0) m.NonGravAlpha = 0.111262;
  return ok;
}
