// The graphic menu on a headless console beside a 720 x 432 graphic area
// (no display): the state of a run with eleven bodies, the run loop's
// arguments, a working folder of its own for the pictures, and the fixed
// tables the keys read (time units, the colour cube, the obliquity).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "output/graphic_menu_session.h"
#include "output/graphic_menu.h"
#include "platform/console.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/headless_console.h"

struct MenuFixture {
  platform::HeadlessBackend* input = nullptr;
  std::unique_ptr<platform::Console> console;
  GraphicState g;
  OptionFlags opt;
  RunState run;
  BodyTable bodies;
  ObserverSite site;
  GraphicMenuArgs a;
  std::vector<std::string> labels{"day ", "hr  ", "min ", "sec ", "yrJ "};
  std::vector<double> units{1, 24, 1440, 86400, 1 / 365.25};
  std::array<int32_t, 28> cube{};
  int32_t textRows = 44;
  std::vector<std::string> dialogs;  // what the main program's dialogs were asked
  std::filesystem::path saved, folder;

  MenuFixture() {
    console = platform::MakeHeadlessConsole(input, 114, 44);
    platform::SetCurrentConsole(console.get());
    platform::Graphics().Reset();
    platform::Graphics().SetArea(1, 1, 90, 27);
    g.GfxCols = 90;
    g.GfxRows = 27;
    g.MenuColumn = 92;
    g.CleanStart = 0;
    g.Timer = [] { return 1000.0; };
    opt.GraphicWindow = -1;
    bodies.Resize(12);
    for (size_t i = 0; i < bodies.BodyName.size(); ++i) {
      bodies.BodyName[i] = "Body" + std::to_string(i);
      bodies.ShownFlag[i] = -1;
    }
    a.count = 10;
    a.timeUnitLabels = labels;
    a.timeUnits = units;
    for (size_t k = 0; k < cube.size(); ++k) cube[k] = static_cast<int32_t>(1000 + k);
    a.colorCube = cube;
    a.obliquityCos = 0.9174820620691818;
    a.obliquitySin = 0.3977771559319137;
    g.Resize(12, 10);
    g.AreaWidth = 720;
    g.AreaHeight = 432;
    bodies.EarthIndex = 3;
    bodies.MoonIndex = 10;
    // Nothing drawn yet: every body far outside the area.
    for (int32_t i = 0; i <= 12; ++i) DrawnAt(i, 10720, 10432);
    a.dateText = "   2021/02/12";
    char pattern[] = "/tmp/graphicmenuXXXXXX";
    folder = mkdtemp(pattern);
    saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  ~MenuFixture() {
    std::filesystem::current_path(saved);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    platform::Graphics().Reset();
    platform::SetCurrentConsole(nullptr);
  }
  void Run() { GraphicToggles(*console, g, opt, run, bodies, site, textRows, a); }
  // One call of the menu that may end waiting for a key the script does not
  // hold (the menu then waits, as it should): false in that case.
  bool RunOrWait() {
    try {
      Run();
      return true;
    } catch (const platform::InputScriptExhausted&) {
      return false;
    }
  }
  std::string Row(int r) { return console->RowText(r); }
  std::string Screen() { return console->ScreenText(); }
  // The menu's state as its keys and the navigation see it.
  GraphicMenuSession Session() {
    return GraphicMenuSession{*console, g, opt, run, bodies, site, a, textRows, g.MenuColumn, {}, false};
  }
  // Body i drawn at pixel (x, y).
  void DrawnAt(int32_t i, int32_t x, int32_t y) {
    g.ScreenX[static_cast<size_t>(i)] = x;
    g.ScreenY[static_cast<size_t>(i)] = y;
  }
};


