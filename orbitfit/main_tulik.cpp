// The orbit-determination programs: tulik reads an observatory's parallax
// constants from the published list's own columns, tulikx (built from this
// file with FIT_SHIPPED_OBSCODE_COLUMNS) from the columns of the suite's
// shipped table.
#include <string>

#include "orbitfit/fit_main.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"

#ifndef FIT_SHIPPED_OBSCODE_COLUMNS
#define FIT_SHIPPED_OBSCODE_COLUMNS 0
#endif

int main(int argc, char** argv) {
  platform::WritesPastTheFileSizeLimitFail();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  auto console = platform::MakeTerminalConsole(83, 33);
  if (!console) return 2;
  platform::SetCurrentConsole(console.get());
  platform::ConsoleTitle(FIT_SHIPPED_OBSCODE_COLUMNS ? "tulikx" : "tulik");
  const int status = FitMain(commandLine, FIT_SHIPPED_OBSCODE_COLUMNS ? -1 : 0);
  platform::SetCurrentConsole(nullptr);
  return status;
}
