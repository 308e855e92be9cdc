#include "core/integration_options_dialog.h"

#include "core/integration_options.h"
#include "core/main_program.h"

DialogOutcome IntegrationOptionsDialog(MainProgram& m) {
  // The value shown is the model's, in arcseconds per century squared; the
  // panel cannot change it here and the copy is not kept.
  double moonTidal = m.Options.MoonTidalAccel == 0
                         ? 0
                         : static_cast<double>(5.02967e15L * m.Model.MoonTidalTerm);
  IntegrationOptionsState s{m.Con, m.Options, m.Model.AuInGm, m.Folders.HlpFolder, ""};
  // The option menu's column is TextWidth - 24; the panel sits 5 columns
  // left of it.
  IntegrationOptions(s, moonTidal, -1, 21, m.Values.TextWidth - 24 - 5);
  return {};
}
