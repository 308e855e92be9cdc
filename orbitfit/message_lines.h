// Messages of the fit program on the rows above its key prompt: broken at
// blanks into as many rows as they need, never cut.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Console;
}

// Given the row a message starts on, the last row it may use, a column, the
// width of a row and the text; blanks and fills the rows the text needs
// (each of its lines broken at blanks, a word longer than a row broken
// inside) from firstRow down, or, when they do not fit above lastRow, the
// rows ending on lastRow (never above row 2). Returns the first row used.
int32_t PrintMessageLines(platform::Console& con, int32_t firstRow, int32_t lastRow, int32_t column,
                          int32_t width, const std::string& text);
