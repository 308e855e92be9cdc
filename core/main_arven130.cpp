// arven130: the main program. Sets up the terminal console and runs the
// program's road from the title screen to the end.
#include <cstdio>
#include <memory>
#include <string>

#include "core/start_menu_loop.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"
#include "services/message_box.h"

// Returns 2 when no terminal console can be made, 1 when StartProgram refuses, with its message on
// standard error, and otherwise the status of RunMainProgram.
int main(int argc, char** argv) {
  platform::WritesPastTheFileSizeLimitFail();
  std::string commandLine;
  // Joins the arguments with single blanks into one command line; the borders of an argument that
  // itself holds blanks are lost.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  auto console = platform::MakeTerminalConsole(81, 27);
  if (!console) {
    std::fprintf(stderr, "arven130 needs a terminal\n");
    return 2;
  }
  platform::SetCurrentConsole(console.get());
  platform::InitConsoleTools(0, 0, 0, 3, nullptr, 0, 0);
  platform::ConsoleTitle("ARVEN 12.30");
  SetMessageBoxPresenter([](const std::string& text, int32_t style, const std::string& title) {
    return platform::ConsoleMessageBox(text, style, title);
  });

  auto program = std::make_unique<MainProgram>(*console);
  std::string message;
  if (!StartProgram(*program, commandLine, message)) {
    console.reset();
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  const int status = RunMainProgram(*program);
  // MainProgram keeps a reference to the console, so it is destroyed while the console still
  // exists.
  program.reset();
  console.reset();
  return status;
}
