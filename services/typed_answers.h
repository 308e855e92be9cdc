// Typed answers at the console, as every program of the suite reads them:
// a line typed at the cursor, a number asked until it lies within its
// range, a dialog box of blanks, a message wrapped at blanks, and the digits
// of a typed sexagesimal number.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace platform {
class Console;
}

// The two kinds of typed answers: what follows a click that takes the
// default, and where the cursor is left.
enum class AnswerStyle {
  // A box of the option column: keys typed after the click are dropped; the
  // cursor stays after the answer.
  kDialog,
  // A prompt of the start screens: keys typed after the click (or before
  // the prompt was drawn) stay for the next prompt; Enter moves the cursor
  // to the start of the next row.
  kPrompt,
};

// A dialog box: rows first..last, width columns from column, blank black on
// yellow (the colour left set); the rest of those rows to the right edge is
// blanked white on black.
void DialogBox(platform::Console& c, int first, int last, int column, int width);

// Prints a message from the cursor as whole lines broken at blanks, none
// reaching past column 79 (so that an 80-column terminal shows each whole).
void PrintWrapped(platform::Console& c, const std::string& text);

// Reads one typed line of at most maxLength characters at the cursor,
// echoed in the current colours (Backspace deletes, Esc clears, Enter ends).
// With clickTakesDefault a mouse press before the first character ends the
// answer as empty and sets *clicked (when given); otherwise mouse events
// are ignored. With escaped given, Esc leaves the prompt at once (empty
// answer, *escaped set) instead of clearing what was typed.
std::string ReadTypedAnswer(platform::Console& c, size_t maxLength, bool clickTakesDefault,
                            bool* clicked = nullptr, AnswerStyle style = AnswerStyle::kDialog,
                            bool* escaped = nullptr);

// A number typed in a dialog box, and the values it may take.
struct NumberQuestion {
  NumberQuestion(int row, int column, double most, int noteRow, int noteColumn, std::string note,
                 size_t length)
      : Row(row), Column(column), Least(-most), Most(most), NoteRow(noteRow), NoteColumn(noteColumn),
        Note(std::move(note)), Length(length) {}

  int Row = 0, Column = 0;  // where the prompt is written; the answer follows it
  std::string Prompt;       // may be empty: the answer starts at the column
  double Least = 0;         // the values taken: Least..Most (Least is -Most
  double Most = 0;          // unless set otherwise)
  int NoteRow = 0, NoteColumn = 0;
  std::string Note;         // said when an answer is refused: the values taken
  size_t Length = 30;       // characters an answer may have
  bool ClickTakesDefault = false;
  // Text that is no number ("abc", "nan") ends the question as an empty
  // answer instead of being refused (a dialog that any such text leaves).
  bool NoNumberIsEmpty = false;
  // The value of an answer that is a number ("" for its plain number);
  // a dialog reading degrees and minutes gives its own.
  std::function<double(const std::string&)> Value;
};

// What AskNumberWithin read: the value, or an empty answer (a click that
// takes the default included), whose value is 0.
struct TypedNumber {
  double Value = 0;
  bool Empty = false;
  std::string Text;  // the answer, trimmed
};

// The note of an answer that is no number.
inline constexpr char kNoNumberNote[] = "Not a number";

// Asks q until the answer is empty or a number whose value lies within
// Least..Most: a number beyond the 64-bit range ("1e999") or a value
// outside is refused with a beep and the note, text that is no number
// ("nan", "abc", "0x10") with a beep and kNoNumberNote (unless
// NoNumberIsEmpty); the answer is blanked and asked again. The note goes
// when a value is taken.
TypedNumber AskNumberWithin(platform::Console& c, const NumberQuestion& q);

// Splits the digits of a typed sexagesimal number "[-]D.MMSS..." into D, M
// and S (S keeps the digits after its second place as a fraction), all
// carrying the sign of the text. Reads the text's digits, so 12.3045 gives
// exactly 12, 30, 45. A text in exponent form is read as a number first.
void SplitSexagesimal(const std::string& text, double& D, double& M, double& S);
