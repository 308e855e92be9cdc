// The console kit: control of the console window itself, under the names the
// programs call it by. The console's window is the terminal: the "screen"
// the programs fit their console to is the terminal's size in character
// cells of kCellWidth x kCellHeight pixels (160 x 64 cells when there is no
// terminal), so that the console sizes they work out fit the terminal; in
// full screen the screen is the display the graphic window covers. Tool
// bar and top-most state are kept.
#pragma once

#include <string>

namespace platform {

int InitConsoleTools(long instance = 0, int a = 0, int b = 0, int c = 3, int* status = nullptr,
                     int d = 0, int e = 0);
int ConsoleWindow(int code);
// Cell width (1) and height (2) in pixels.
int ConsoleMetrics(int code);
// 4, 5: console columns and rows; 34, 35: usable width and height of the
// screen in pixels (windowed); 44, 45: the same in full screen (the
// display's size where there is a display); 20, 21:
// screen width and height; 15 and 25: the top of the usable area and the
// bottom of the window's title line, in pixels (one cell apart, so a
// windowed console keeps one row for its title).
int ConsoleInfo(int code);
// Opens the graphic area on console cells (x1, y1) to (x2, y2).
int ConsoleGfx(int x1, int y1, int x2, int y2);
int ConsoleToolBar(int show, int kind);
int ConsoleHasToolbar();
int ConsoleTitle(const std::string& title);
int ConsoleTopMost(int on);
// Stretched over the whole screen: the graphic window covers the screen
// (full screen); ConsoleRestore puts it back beside the terminal.
int ConsoleStretch();
int ConsoleRestore();
int ConsoleIsStretched();
int ConsoleToForeGround(int on);
int ConsoleFocus();
int ConsoleMove(int x, int y);
// Version of the system as the programs ask it: 6 (code 1) and 1 (code 2),
// for which the programs take the cell sizes as they are.
int WindowsVersion(int code);
// A framed box over the console with the text and the title; waits for the
// answer and returns it: style 0 any key, 1 (OK, Cancel: Enter or O, Esc or
// C), 3 (Yes, No, Cancel), 4 (Yes, No: Y or N). Answers: 1 OK, 2 Cancel,
// 6 Yes, 7 No. The screen under the box is restored.
int ConsoleMessageBox(const std::string& text, int style, const std::string& title, int flags = 0,
                      int owner = 0);

// Screen size in pixels, as above.
int ScreenWidth();
int ScreenHeight();

}  // namespace platform
