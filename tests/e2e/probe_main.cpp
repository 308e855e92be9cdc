// A small program that uses the platform layer as the suite's programs do,
// for the end-to-end tests: it draws a framed screen and a prompt, reads a
// typed answer, a mouse click and an extended key, optionally opens its
// graphic window, and writes what it received to "probe.out".
//
//   platform_probe [--graphics | --crash | --shell | --tall]
//
// --tall lists 60 rows on a console taller than the terminal and reports
// one click.
// --crash ends the probe by a fatal signal once its screen and mouse are on;
// --shell starts a small program in the middle of the run and draws again.

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <string>

#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"
#include "platform/terminal_console.h"

using namespace platform;

namespace {

void DrawFrame(Console& c) {
  const int cols = c.Columns(), rows = c.Rows();
  c.Color(14, 1);
  c.Cls();
  c.PrintAt(1, 1, "\xC9" + std::string(cols - 2, '\xCD') + "\xBB");
  for (int r = 2; r < rows; ++r) {
    c.PrintAt(r, 1, "\xBA");
    c.PrintAt(r, cols, "\xBA");
  }
  c.PrintAt(rows, 1, "\xC8" + std::string(cols - 2, '\xCD') + "\xBC");
}

// The probe's canvas: a marker background, a red disc and a yellow cross.
constexpr Rgb kMarker = MakeRgb(20, 200, 120);

void DrawCanvas() {
  ConsoleGfx(1, 1, 40, 12);
  BrushColor(kMarker);
  GfxCLS();
  Pen(MakeRgb(255, 0, 0), 0, 1);
  Brush(MakeRgb(255, 0, 0), 0, 1);
  DrawFrom(GfxMetrics(2) / 2, GfxMetrics(7) / 2);
  DrawCircle(50);
  PenColor(MakeRgb(255, 255, 0));
  DrawLine(0, 0, GfxMetrics(2) - 1, GfxMetrics(7) - 1);
  GfxFont("Arial", 0, 16, 1, 0, 0, 0.0);
  DrawFrom(8, 8);
  DrawTextRow("Probe 90\xB0", 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string option = argc > 1 ? argv[1] : "";
  const bool graphics = option == "--graphics";
  auto console = MakeTerminalConsole(81, 27);
  if (!console) return 2;
  SetCurrentConsole(console.get());
  InitConsoleTools(0, 0, 0, 3, nullptr, 0, 0);
  ConsoleTitle("Platform probe");
  console->ShowCursor(false);

  if (option == "--tall") {
    console->SetSize(81, 60);
    console->Color(7, 0);
    console->Cls();
    for (int r = 1; r <= 60; ++r) console->PrintAt(r, 1, "line " + std::to_string(r) + " ");
    console->EnableMouse();
    std::string k;
    while (!IsMouseKey(k = console->WaitKey())) {
    }
    std::ofstream("probe.out") << "click=" << console->MouseColumn() << "," << console->MouseRow() << "\n";
    return 0;
  }

  // The screen is composed on buffer 2 and copied onto buffer 1.
  console->SelectBuffers(2, 1);
  DrawFrame(*console);
  console->Color(15, 1);
  console->PrintAt(3, 5, "Platform probe \xF8");
  console->CopyBuffer(2, 1);
  console->SelectBuffers(1, 1);

  console->PrintAt(5, 5, " Name ? ");
  console->ShowCursor(true);
  const std::string name = console->LineInput();
  console->ShowCursor(false);

  console->PrintAt(7, 5, " Click a cell ");
  console->EnableMouse();
  if (option == "--crash") {
    console->Refresh();
    const struct rlimit no_core {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    std::raise(SIGSEGV);
  }
  if (option == "--shell") {
    const int status = RunProgram({"/bin/sh", "-c", "stty -a > inner.txt; echo inner program; sleep 0.5; exit 4"});
    console->PrintAt(8, 5, " Program ended with " + std::to_string(status) + " ");
  }
  std::string click;
  for (;;) {
    const std::string k = console->InKey();
    if (IsMouseKey(k)) {
      click = std::to_string(static_cast<unsigned char>(k[2])) + "," + std::to_string(static_cast<unsigned char>(k[3])) +
              "," + std::to_string(console->MouseColumn()) + "," + std::to_string(console->MouseRow());
      break;
    }
    Pause(10);
  }
  console->DisableMouse();

  console->PrintAt(9, 5, " Press PgDn ");
  std::string key;
  for (;;) {
    const std::string k = console->WaitKey();
    if (IsExtendedKey(k)) {
      key = std::to_string(static_cast<unsigned char>(k[1]));
      break;
    }
  }

  std::string window = "none";
  if (graphics) {
    DrawCanvas();
    GfxWindow(5);
    GfxWindow(2);
    window = Graphics().HasDisplay() ? "shown" : "no display";
    // A click and a key in the window arrive like the console's own.
    console->PrintAt(11, 5, " Window open, click in it ");
    console->FlushInput();
    console->EnableMouse();
    std::string k;
    while (!IsMouseKey(k = console->WaitKey())) {
    }
    window += " click=" + std::to_string(static_cast<unsigned char>(k[2])) + "," +
              std::to_string(static_cast<unsigned char>(k[3])) + "," + std::to_string(console->MouseColumn()) +
              "," + std::to_string(console->MouseRow()) + " pointer=" + std::to_string(MouseOverX()) + "," +
              std::to_string(MouseOverY());
    console->DisableMouse();
    console->PrintAt(12, 5, " Type a key in the window ");
    while ((k = console->WaitKey()).empty() || IsMouseKey(k)) {
    }
    window += " key=" + std::to_string(static_cast<unsigned char>(k[0])) +
              (k.size() > 1 ? "," + std::to_string(static_cast<unsigned char>(k[1])) : "");
    GfxWindow(1);
  }

  std::ofstream out("probe.out");
  out << "name=" << name << "\nclick=" << click << "\nkey=" << key << "\nwindow=" << window << "\n";
  out.close();
  console->PrintAt(13, 5, " Done ");
  console->Refresh();
  Pause(100);
  return 0;
}
