// The core's share of the start-up after the tables are created: the title
// lines, the option defaults overwritten from "ARVEN.CFG", the constants and
// shipped tables, the integration option defaults and the view spans, in
// the start-up order. (The star library, the geographic sites and the
// integrator's weight tables are loaded by their own modules.)
#pragma once

#include "core/constant_tables.h"
#include "core/start_up.h"
#include "engine/suite_state.h"

void LoadStartupTables(const DataFolders& folders, StartupValues& values, OptionFlags& options,
                       RunState& run, ModelTables& model, ConstantTables& constants,
                       BodyTable& bodies, double seconds_now);
