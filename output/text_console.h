// Where the text listings print: a console of character cells with a
// cursor and the 16 console colours. The listings write console bytes (code
// page 437: the degree sign is byte 248). The real console of the platform
// layer and the in-memory screen below both take these calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TextConsole {
 public:
  virtual ~TextConsole() = default;
  // Rows and columns count from 1.
  virtual void Locate(int row, int column) = 0;
  // Foreground and background 0-15; -1 keeps that colour.
  virtual void Color(int foreground, int background = -1) = 0;
  // Writes bytes at the cursor in the current colours; "\n" ends the line.
  virtual void Print(std::string_view text) = 0;
  virtual int CursorRow() const = 0;
  virtual int CursorColumn() const = 0;
  virtual int Foreground() const = 0;
  virtual int Background() const = 0;

  void PrintLine(std::string_view text = {}) {
    Print(text);
    Print("\n");
  }
  // Prints blanks up to (not including) column c; nothing when the cursor
  // is already there or past it.
  void PadTo(int c) {
    if (CursorColumn() < c) Print(std::string(c - CursorColumn(), ' '));
  }
};

// A console held in memory: rows x columns cells with their colours. Text
// beyond the last column is cut off; rows beyond the last are dropped.
class TextScreen : public TextConsole {
 public:
  struct Cell {
    char ch = ' ';
    int fg = 7, bg = 0;
  };
  TextScreen(int columns, int rows);

  void Locate(int row, int column) override;
  void Color(int foreground, int background = -1) override;
  void Print(std::string_view text) override;
  int CursorRow() const override { return row_; }
  int CursorColumn() const override { return column_; }
  int Foreground() const override { return fg_; }
  int Background() const override { return bg_; }

  const Cell& At(int row, int column) const;
  // The characters of a row, trailing blanks removed.
  std::string RowText(int row) const;
  // Characters of columns first..last of a row.
  std::string Text(int row, int first, int last) const;

 private:
  int columns_, rows_;
  int row_ = 1, column_ = 1, fg_ = 7, bg_ = 0;
  std::vector<Cell> cells_;
};
