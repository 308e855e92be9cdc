/*
 * Keeps printed text in a row-major grid of cells, each taking the colours current when its
 * character was printed.
 */
#include "output/text_console.h"

TextScreen::TextScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<size_t>(columns) * rows) {}

void TextScreen::Locate(int row, int column) {
  // Only the lower bound is enforced; a cursor past the right or bottom edge is allowed.
  row_ = row < 1 ? 1 : row;
  column_ = column < 1 ? 1 : column;
}

void TextScreen::Color(int foreground, int background) {
  if (foreground >= 0 && foreground <= 15) fg_ = foreground;
  if (background >= 0 && background <= 15) bg_ = background;
}

void TextScreen::Print(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      ++row_;
      column_ = 1;
      continue;
    }
    if (row_ <= rows_ && column_ <= columns_) {
      Cell& cell = cells_[static_cast<size_t>(row_ - 1) * columns_ + (column_ - 1)];
      cell = {c, fg_, bg_};
    }
    // The cursor moves on even when the character was dropped, so CursorColumn and PadTo count the
    // full text.
    ++column_;
  }
}

const TextScreen::Cell& TextScreen::At(int row, int column) const {
  static const Cell blank{};
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return blank;
  return cells_[static_cast<size_t>(row - 1) * columns_ + (column - 1)];
}

std::string TextScreen::Text(int row, int first, int last) const {
  std::string s;
  for (int c = first; c <= last; ++c) s += At(row, c).ch;
  return s;
}

std::string TextScreen::RowText(int row) const {
  std::string s = Text(row, 1, columns_);
  // On a blank row the search gives npos, which wraps to 0 and empties the string.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}
