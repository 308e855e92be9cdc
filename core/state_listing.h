// The run screen's table of one output epoch: the date and, for every body,
// its position (AU) and velocity (km/s) in the output frame, one body a row.
#pragma once

#include <string>

#include "output/text_console.h"

struct MainProgram;

// The console of the platform layer as the text listings print on it.
namespace platform {
class Console;
}
class PlatformTextConsole : public TextConsole {
 public:
  explicit PlatformTextConsole(platform::Console& c) : c_(c) {}
  void Locate(int row, int column) override;
  void Color(int foreground, int background = -1) override;
  void Print(std::string_view text) override;
  int CursorRow() const override;
  int CursorColumn() const override;
  int Foreground() const override;
  int Background() const override;

 private:
  platform::Console& c_;
};

// The date line of the table: calendar date and time (TT, or UT when the
// output is in UT) and the Julian Date.
std::string EpochLine(MainProgram& m);

// One body's row: name (9 characters), x, y, z in AU and vx, vy, vz in km/s
// from the output tables, relative to the centre of the output.
std::string StateRow(MainProgram& m, int32_t body);

// Prints the table on rows 5 onward: the date line and column titles on
// row 5, body i on row 6 + i.
void ListStateVectors(MainProgram& m, TextConsole& con);
