/*
 * Breaks a text into rows first, so that their number is known before the starting row is chosen.
 */
#include "orbitfit/message_lines.h"

#include <algorithm>
#include <vector>

#include "common/blank_text.h"
#include "platform/console.h"

int32_t PrintMessageLines(platform::Console& con, int32_t firstRow, int32_t lastRow, int32_t column,
                          int32_t width, const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {  // each line of the text broken on its own
    const size_t end = text.find('\n', start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const std::string& l : WrapAtBlanks(part, static_cast<size_t>(std::max(width, 1)))) lines.push_back(l);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The cap of lastRow - 1 rows keeps the start at row 2 or below for a long text.
  const int32_t rows = std::min<int32_t>(static_cast<int32_t>(lines.size()), std::max(lastRow - 1, 1));
  // With firstRow 29 and lastRow 31, two lines start on row 29, while four lines move up to start
  // on row 28.
  const int32_t first = std::min(firstRow, lastRow - rows + 1);
  for (int32_t k = 0; k < rows; ++k) {
    con.PrintAt(first + k, column, std::string(static_cast<size_t>(width), ' '));
    con.PrintAt(first + k, column, lines[static_cast<size_t>(k)]);
  }
  return first;
}
