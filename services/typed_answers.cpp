/*
 * Reads typed answers key by key, echoes them and checks them. ReadTypedAnswer polls the console
 * and redraws the line from the place where the cursor stood at the call, so the prompt must be
 * printed first. AskNumberWithin does that in a loop until the answer will do. SplitSexagesimal
 * works on the text alone and needs no console.
 */
#include "services/typed_answers.h"

#include <algorithm>
#include <cmath>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "platform/console.h"
#include "services/file_text.h"

namespace {

double Number(const std::string& s) { return NumericValueDouble(s); }

}  // namespace

void DialogBox(platform::Console& c, int first, int last, int column, int width) {
  // The rest of the box's rows is blanked first: a box that covers part of
  // the option column leaves no pieces of its lines beside it.
  const int after = column + width;
  // With 80 columns, a box at column 50 of width 20 gives after = 70, and 80 - 70 + 1 = 11 blanks
  // clear the rest. A box that reaches the right edge skips this.
  if (after <= c.Columns()) {
    c.Color(15, 0);
    for (int r = first; r <= last; ++r) c.PrintAt(r, after, std::string(c.Columns() - after + 1, ' '));
  }
  c.Color(0, 14);
  for (int r = first; r <= last; ++r) c.PrintAt(r, column, std::string(width, ' '));
}

void PrintWrapped(platform::Console& c, const std::string& text) {
  // A 120-column console still gives 79. The floor of 20 below keeps a tiny or zero width from
  // turning into a huge size_t.
  const int width = std::min(c.Columns(), 80) - 1;
  for (const std::string& line : WrapAtBlanks(text, static_cast<size_t>(std::max(width, 20))))
    c.PrintLine(line);
}

std::string ReadTypedAnswer(platform::Console& c, size_t maxLength, bool clickTakesDefault,
                            bool* clicked, AnswerStyle style, bool* escaped) {
  if (clicked != nullptr) *clicked = false;
  if (escaped != nullptr) *escaped = false;
  const int row = c.CursorRow(), column = c.CursorColumn();
  std::string text;
  for (;;) {
    const std::string k = c.InKey();
    if (k.empty()) {
      c.Idle(10);
      continue;
    }
    if (platform::IsMouseKey(k)) {
      // A click counts only while nothing is typed, so it cannot throw away a begun answer.
      if (clickTakesDefault && text.empty()) {
        if (style == AnswerStyle::kDialog) c.FlushInput();
        if (clicked != nullptr) *clicked = true;
        return "";
      }
      continue;
    }
    if (k.size() != 1) continue;
    const char ch = k[0];
    if (ch == '\r' || ch == '\n') break;
    if (ch == '\b' || ch == 127) {
      if (!text.empty()) text.pop_back();
    } else if (ch == 27) {
      if (escaped != nullptr) {
        *escaped = true;
        text.clear();
        break;
      }
      text.clear();
    } else if (static_cast<unsigned char>(ch) >= 32 && text.size() < maxLength) {
      // The unsigned cast in the test lets bytes from 128 up through, which a signed char would
      // make negative.
      text += ch;
    }
    // The added blank wipes the character that Backspace removed; the cursor is then put back onto
    // it.
    c.PrintAt(row, column, text + " ");
    c.Locate(row, column + static_cast<int>(text.size()));
  }
  // Enter and the Esc that leaves the prompt both come here; a click has returned above.
  if (style == AnswerStyle::kPrompt) c.Locate(row + 1, 1);
  return text;
}

TypedNumber AskNumberWithin(platform::Console& c, const NumberQuestion& q) {
  size_t noted = 0;  // the width of the note on the screen
  for (;;) {
    c.PrintAt(q.Row, q.Column, q.Prompt);
    const std::string typed = ReadTypedAnswer(c, q.Length, q.ClickTakesDefault);
    const std::string answer = TrimBlanks(typed);
    TypedNumber t;
    t.Text = answer;
    bool taken = answer.empty();
    t.Empty = taken;
    bool number = false;
    if (!taken) {
      // This call only decides whether the text is a number; the value comes from q.Value or
      // Number.
      NumberValue(answer, &number);
      if (number) {
        t.Value = q.Value ? q.Value(answer) : Number(answer);
        taken = t.Value >= q.Least && t.Value <= q.Most;  // never NaN
      } else if (q.NoNumberIsEmpty) {
        // Value stays 0, but Text still holds what was typed.
        taken = t.Empty = true;
      }
    }
    if (taken) {
      if (noted > 0) c.PrintAt(q.NoteRow, q.NoteColumn, std::string(noted, ' '));
      return t;
    }
    c.Beep();
    // Text that is no number ("0x10") is told so; a number, the values taken.
    std::string note = number ? q.Note : std::string(kNoNumberNote);
    const size_t width = note.size();
    // Blanks cover the rest of a longer earlier note: after one of 20 characters, "Not a number"
    // (12) gets 8.
    if (noted > width) note += std::string(noted - width, ' ');
    c.PrintAt(q.NoteRow, q.NoteColumn, note);
    noted = std::max(noted, width);
    // The untrimmed text sets the width, as its outer blanks were echoed too; the 1 is for the
    // blank printed after it.
    c.PrintAt(q.Row, q.Column, std::string(q.Prompt.size() + typed.size() + 1, ' '));
  }
}

void SplitSexagesimal(const std::string& raw, double& D, double& M, double& S) {
  std::string t = TrimBlanks(raw);
  // The sign is kept apart because a whole part of 0 would lose it: -0.3045 has to give M = -30
  // and S = -45.
  double sign = 1;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
    if (t[0] == '-') sign = -1;
    t = TrimBlanks(t.substr(1));
  }
  const bool plain = !t.empty() && t.find_first_not_of("0123456789.") == std::string::npos &&
                     t.find('.') == t.rfind('.');
  if (!plain) {
    // Exponent forms and other texts: the number's own value.
    const double v = Number(raw);
    // 1.23045E1 is 12.3045: D is 12, M is 30 from 30.45, and S is about 45 from the fraction of
    // 1230.45. trunc cuts toward zero, so a minus sign carries through.
    D = std::trunc(v);
    const double f = v - D;
    M = std::trunc(f * 100);
    S = (v * 100 - std::trunc(v * 100)) * 100;
    return;
  }
  const size_t point = t.find('.');
  const std::string whole = point == std::string::npos ? t : t.substr(0, point);
  // Zeros are added on the right to keep the places: 12.3 means 30 minutes, not 3.
  std::string frac = point == std::string::npos ? "" : t.substr(point + 1);
  while (frac.size() < 4) frac += '0';
  D = whole.empty() ? 0 : Number(whole);
  M = Number(frac.substr(0, 2));
  // For 12.304567 the digits after the minutes, "4567", become "45.67".
  const std::string rest = frac.substr(2, 2) + "." + frac.substr(4);
  S = Number(rest);
  D *= sign;
  M *= sign;
  S *= sign;
}
