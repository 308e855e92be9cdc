// The orbit-fit program's full-screen frame: a double line 82 columns wide
// round the console's rows, used by its title screen and options menu.
#pragma once

#include <cstdint>

namespace platform {
class Console;
}

// Sets foreground on background, clears the console and draws the frame over
// rows 1..rows: row 1 201, 80 x 205, 187; rows 2..rows-1 186 in columns 1 and
// 82; the last row 200, 80 x 205, 188.
void DrawFitConsoleFrame(platform::Console& c, int32_t foreground, int32_t background, int32_t rows);
