// Taking one comet from the comet library "COMETS.BIN": chosen from the
// list or typed (designation or name), written as the one-body state set
// "COMET.TMP".
#pragma once

#include <cstdint>
#include <string>

#include "core/command_line_setup.h"
#include "engine/run_tables.h"

namespace platform {
class Console;
}

struct CometLibraryContext {
  platform::Console& Con;
  OptionFlags& Options;        // NonGravModel out (-1 when a comet was written)
  const DataFolders& Folders;
  int32_t TextRows = 27, Width = 81;
  std::string& CometLabel;     // the first 11 characters of the comet's name
};

// The dialog: found is -1 when "COMET.TMP" holds a comet, 0 when the user
// gave up (Esc or "0"; "COMET.TMP" is then empty) or the library is missing.
// The file is replaced through a temporary name when the dialog ends.
void ExtractComet(CometLibraryContext& ctx, int32_t& found);
