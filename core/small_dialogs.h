// Small input dialogs of the option menus and the searches: a box of blanks
// at a fixed place on the console, one or two prompt lines, one typed answer
// (or a key), and the value written into the caller's variable.
//
// Typed answers are whole lines read as free-format numbers (an empty line
// gives 0). Where a dialog says "a click takes the default", a mouse press
// that waits before the first typed character ends the answer as empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/suite_state.h"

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
      : Row(row), Column(column), Most(most), NoteRow(noteRow), NoteColumn(noteColumn),
        Note(std::move(note)), Length(length) {}

  int Row = 0, Column = 0;  // where the prompt is written; the answer follows it
  std::string Prompt;       // may be empty: the answer starts at the column
  double Most = 0;          // the values taken: -Most..Most
  int NoteRow = 0, NoteColumn = 0;
  std::string Note;         // said when an answer is refused: the values taken
  size_t Length = 30;       // characters an answer may have
  bool ClickTakesDefault = false;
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

// Asks q until the answer is empty or a number whose value lies within
// -Most..Most: text that is no number ("nan", "abc"), a number beyond
// the 64-bit range ("1e999") or a value outside is refused with a beep and
// the note, blanked, and asked again. The note goes when a value is taken.
TypedNumber AskNumberWithin(platform::Console& c, const NumberQuestion& q);

// Splits the digits of a typed sexagesimal number "[-]D.MMSS..." into D, M
// and S (S keeps the digits after its second place as a fraction), all
// carrying the sign of the text. Reads the text's digits, so 12.3045 gives
// exactly 12, 30, 45. A text in exponent form is read as a number first.
void SplitSexagesimal(const std::string& text, double& D, double& M, double& S);

// The largest coordinate of a fixed centre point and the largest field of
// an orthogonal view (AU): beyond them no distance of the listing or scale
// of the view stays a number.
inline constexpr double kMostFixedPointAu = 1e6, kMostFieldAu = 1e6;

// Centre of the output (key C of the option menu). N = LastBody; shortName
// the first four characters of body N's name. Sets b.CentreBody and
// o.CentreIsBarycentre; -1 asks for a fixed point in AU, stored as body N+1
// ("Baryc" for the origin, which is put 1e-8 Gm off it in x and y, else
// "Fixed"), rotated into the ecliptic frame when o.Ecliptic is on; a
// coordinate that is no number or lies beyond kMostFixedPointAu is asked
// again. An answer outside -1..N leaves CentreBody as it was.
void InputCenterBody(platform::Console& c, BodyTable& b, OptionFlags& o, const ModelTables& model,
                     int32_t N, const std::string& shortName);

// Oriented body of the graphic view: chosen = the typed body number, rounded.
void InputOrientedBody(platform::Console& c, int32_t N, int32_t column, int32_t& chosen,
                       const std::string& shortName, int32_t planeMode);

// Field of the graphic view at column: half the typed full field, in Gm
// (orthogonal view, field typed in AU) or radians (typed in degrees). An
// empty, zero or negative answer (or a click) keeps the default shown,
// fieldSpan, so the field never reaches a divisor as 0; an answer that is
// no number or lies beyond kMostFieldAu (360 degrees) is asked again.
void InputField(platform::Console& c, const OptionFlags& o, const ModelTables& model,
                double fieldSpan, int32_t column, double& field);

// Console rows of the text output for n bodies shown: 36 below 28, else
// n + 8, never more than maxTextRows.
void SetConsoleRows(int32_t n, int32_t maxTextRows, int32_t& textRows);

// A click on the listing line of minor body k at row r: shows the body's
// number at the start of the row, or for a comet (an excluded body) the
// label of the library comet when the body is that comet (cometBody, its
// name in the body table), else the body's name; returns the next key
// typed. A major body (k <= LastMajorBody) returns "" at once.
void InputBodyParameter(platform::Console& c, const BodyTable& b, int32_t k, int32_t r,
                        std::string& key, const std::string& cometLabel = "",
                        const std::string& cometBody = "");

// The years of a reference equinox: those of the long-term precession,
// well within the calendar's reach.
inline constexpr double kMostRefYear = 2e5;

// The reference equinox (key R): year = the typed decimal year rounded down;
// refEquinoxJD the moment of that decimal year in days from J2000.0, counted
// as the run counts equinoxes (1 January 0h of 2000 + 0.5 is J2000.0; the
// fraction of the year in Julian years of 365.25 days). A year that is no
// number or lies beyond kMostRefYear is asked again.
void InputRefYear(platform::Console& c, double& year, double& refEquinoxJD);
// The conversion of a typed decimal year alone.
void RefYearFromAnswer(double y, double& year, double& refEquinoxJD);

// Step scaling (key S): scaleFactor from the typed answer, 0 (or a click)
// giving 1, clamped to 0.001..9999. graphicWindow selects the box width.
void InputScaleFactor(platform::Console& c, int32_t column, int32_t graphicWindow,
                      double& scaleFactor);
double ScaleFactorFromAnswer(double v);

// The warning of a full candidate-pair list; waits for a key.
void WarnTooManyBodies(platform::Console& c);

// Custom point of the occultation search: the unit vector of a typed
// longitude (or right ascension, -360..360) and latitude (or declination,
// -90..90), degrees; an answer that is no number or lies outside is asked
// again.
void InputCustomCoordinates(platform::Console& c, const OptionFlags& o, int32_t row, double& x,
                            double& y, double& z);

// Sky position for the graphic view: the first angle as hh.mmss (or
// ddd.mmss with o.Ecliptic), the second as dd.mmss, both returned in
// radians, and a short label of both; an answer that is no number or no
// angle of the sky (beyond 24 h or 360 degrees, or 90 degrees) is asked
// again.
void InputSkyPosition(platform::Console& c, const OptionFlags& o, int32_t row, int32_t column,
                      double& first, double& second, std::string& label);
// The conversion of the two typed texts alone.
void SkyPositionFromAnswers(const std::string& firstText, const std::string& secondText,
                            int32_t ecliptic, double& first, double& second, std::string& label);
