/*
 * Clears the console in the given colours and draws a double-line border from single-byte code
 * page 437 characters.
 */
#include "orbitfit/fit_console_frame.h"

#include <string>

#include "platform/console.h"

void DrawFitConsoleFrame(platform::Console& c, int32_t foreground, int32_t background, int32_t rows) {
  c.Color(foreground, background);
  c.Cls();
  const std::string line(80, static_cast<char>(205));
  c.PrintAt(1, 1, std::string(1, static_cast<char>(201)) + line + static_cast<char>(187));
  // The sides skip the corner rows; with two rows there are none.
  for (int32_t r = 2; r < rows; ++r) {
    c.PrintAt(r, 1, std::string(1, static_cast<char>(186)));
    c.PrintAt(r, 82, std::string(1, static_cast<char>(186)));
  }
  c.PrintAt(rows, 1, std::string(1, static_cast<char>(200)) + line + static_cast<char>(188));
}
