/*
 * Runs the start-up loaders and setters in a fixed order, each filling its part of the caller's
 * tables.
 */
#include "core/start_up_tables.h"

#include "core/config_file.h"
#include "core/orbit_fit_config.h"
#include "core/shipped_tables.h"

void LoadStartupTables(const DataFolders& folders, StartupValues& values, OptionFlags& options,
                       RunState& run, ModelTables& model, ConstantTables& constants,
                       BodyTable& bodies, double seconds_now) {
  ReadTitleLines(constants, folders.AscFolder);
  // Defaults come first so that the values ReadConfig takes from the file replace them, not the
  // reverse.
  SetOptionDefaults(options);
  ReadConfig(options, folders.CfgFolder);
  SetConstantTables(constants);
  SetPhysicalConstants(model);
  LoadPrecessionTable(model, folders.BinFolder);
  LoadBodyColors(bodies, folders.AscFolder);
  SetIntegrationDefaults(options, run, seconds_now);
  ResetOrbitFitParams(model);
  SetViewSpans(constants, options, values.GfxRows);
}
