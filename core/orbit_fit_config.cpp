/*
 * Supplies the constants of the non-gravitational law, first as built-in defaults and then as
 * overlaid from a labelled settings file. The reader sets no defaults of its own, so
 * ResetOrbitFitParams has to run before ReadOrbitFitConfig. Values are matched by position in
 * kNonGravLawLines: the first five fill OrbitFitParams, the one after them NonGravAlpha.
 */
#include "core/orbit_fit_config.h"

#include "services/file_text.h"
#include "services/home_folder.h"
#include "services/labelled_settings.h"
#include "services/nongrav_law_lines.h"
#include "services/path_lookup.h"

void ResetOrbitFitParams(ModelTables& m) {
  m.OrbitFitParams = {2.808f, 2.15f, 1.0f, 5.093f, 4.6142f};
  m.NonGravAlpha = 0.111262;
}

namespace {

using State = LabelledSetting::State;

}  // namespace

bool ReadOrbitFitConfig(ModelTables& m, const std::string& cfg_folder, std::string* fault) {
  if (fault) fault->clear();
  const std::string path = cfg_folder + "TULIK.CFG";
  if (!FileExists(path)) return true;
  FileTextReader file;
  std::string refusal;
  if (!file.Open(ResolvePath(path), kSettingsFile, &refusal)) {
    if (fault && !refusal.empty())
      *fault = refusal + ". The non-gravitational constants keep their defaults.";
    // A failed open without a stated refusal counts as success, like a missing file.
    return refusal.empty();
  }
  std::string text;
  while (!file.AtEnd()) text += file.ReadLine() + "\n";
  std::vector<LabelledSetting> law;
  for (const NonGravLawLine& line : kNonGravLawLines) law.push_back({line.label, line.least, line.most});
  std::vector<int32_t> stray;  // the fit program's own lines
  ReadLabelledSettings(text, law, stray);
  for (size_t i = 0; i < law.size(); ++i) {
    // Readable constants are stored even when others are faulty, so a false result can still have
    // changed some.
    if (law[i].state != State::kRead) continue;
    // The main program keeps the constants in 64 bits (the ranges lie
    // well within them).
    (i < 5 ? m.OrbitFitParams[i] : m.NonGravAlpha) = static_cast<double>(law[i].value);
  }
  if (m.NonGravAlpha == 0) m.NonGravAlpha = 0.111262;
  const std::string told = LabelledSettingsFault("TULIK.CFG", law, {},
                                                 "Each constant named keeps its default value.");
  if (fault) *fault = told;
  return told.empty();
}
