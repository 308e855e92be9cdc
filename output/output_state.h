// The text output's own state and the shared state it works on, handed
// together to the listings.
#pragma once

#include <array>
#include <string>

#include "engine/run_tables.h"
#include "engine/physical_constants.h"
#include "output/output_files.h"
#include "output/status_header.h"
#include "output/text_console.h"


// State of the text output that lasts between output epochs.
struct OutputState {
  HeaderTexts Header;  // as last built by the status header or at file creation
  OutputFiles Files;   // the files of a file-output run
  // Factors of the time units per day, by TimeUnit.
  std::array<double, 6> TimeUnits{1, 24, 1440, 86400, 1 / 365.25, 0};
};

// Everything a listing reads and writes: the main program's shared tables,
// the output state and the console (none in a file-output run).
struct OutputContext {
  BodyTable& bodies;
  OptionFlags& opt;
  RunState& run;
  ObserverSite& site;
  FrameAngles& frame;
  ModelTables& model;
  OutputState& out;
  TextConsole* console = nullptr;
};
