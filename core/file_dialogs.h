// The body list and file dialogs of the main program: hiding and showing
// single bodies in the output, choosing a body-set file of the working
// folder from a list, and confirming a file-output run with its bodies,
// number of records and time format.
//
// The rules of each dialog are split from its screen so that they can be
// checked without a console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/comet_library.h"
#include "engine/run_tables.h"

namespace platform {
class Console;
}
struct MainProgram;

// --- Hide and show bodies ---------------------------------------------------

// The key of body j: "0".."9", then the character of code j + 55 ("A" for
// 10), except body 35 whose key is "!".
std::string HideShowKey(int32_t j);

// The body whose key is key among bodies 0..n, or -1. With n below 42 the key
// is taken in upper case; from 42 bodies on lower-case letters are keys of
// their own.
int32_t HideShowBodyOfKey(const std::string& key, int32_t n);

// Key Z: hidePlanets inverted and every shown flag 0..n set to its negation.
void ToggleAllBodies(std::vector<int32_t>& shown, int32_t n, int32_t& hidePlanets);

// -1 when any of bodies 0..n is hidden, else 0.
int32_t AnyBodyHidden(const std::vector<int32_t>& shown, int32_t n);

// The dialog: the list of bodies 0..n from row p at column c (q blanks of
// extra width), on a console of textRows rows; toggles bodies until Esc.
void HideShowBodies(platform::Console& con, BodyTable& b, int32_t n, int32_t p, int32_t c,
                    int32_t q, int32_t textRows, int32_t& hidePlanets);

// --- Data file chooser --------------------------------------------------------

// The body-set files of folder (pattern "*.QVF" in full N-body mode, else
// "*.QVX", any case), in upper case, without the orbit-fit program's
// STARTING set, sorted; all of them, however many there are.
std::vector<std::string> ListDataFiles(const std::string& folder, bool fullNBody);

// A typed name made whole: blanks trimmed, ".QVF"/".QVX" appended when it
// has no point; empty when nothing was typed.
std::string CompleteTypedName(const std::string& typed, bool fullNBody);

// The chooser's window: first entry n shown, selected entry m.
struct ChooserWindow {
  int32_t n = 0, m = 0;
};

// Moves the window for a navigation key (extended key code: PgUp, PgDn, Up,
// Down, Left, Right) and applies the limits for a list whose last entry is
// last.
void MoveChooser(ChooserWindow& w, int32_t code, int32_t last);
// The limits after each key.
void LimitChooser(ChooserWindow& w, int32_t last);

// The chooser of body-set files: the prompt at row r, column c; returns the
// chosen name (upper case) or "" when Esc was pressed. folder is the working
// folder; a typed name that does not exist there brings the list back with a
// note two rows below the prompt, which also says what is looked for when
// the folder holds no body-set file. The prompt, the typed name and the
// notes stay left of the list (column 67).
std::string SelectDataFile(platform::Console& con, int32_t r, int32_t c, const std::string& folder,
                           bool fullNBody, int32_t textRows, int32_t width);

// The chooser in its comet mode: the comets of the library (designation,
// blank, name) listed at column 47 with the prompt " Comet ? " at row r,
// column c, and the note (the last search's outcome) two rows below it.
// Returns the designation of the comet chosen, the text typed (whole, in
// upper case), or "" when Esc was pressed.
std::vector<std::string> CometChooserEntries(const std::vector<CometRecord>& records);
std::string SelectComet(platform::Console& con, int32_t r, int32_t c,
                        const std::vector<CometRecord>& records, int32_t textRows, int32_t width,
                        const std::string& note = "");

// --- File-output set-up ---------------------------------------------------------

struct FileOutputChoice {
  int32_t FileOutput = -1, FileOutputStart = 0;
  int32_t FileBodySelect = 0;  // 0 all, -1 minor bodies only, 1 major bodies only
  int32_t ShortFileRun = 0;    // -1 when fewer than 4097 records are written
};

// Applies the answer to "O.K.? (Y, N, M or S)": Y all bodies, S minor bodies,
// M major bodies, anything else cancels the file-output run.
void ApplyFileOutputAnswer(const std::string& key, FileOutputChoice& f);

// Most records a file-output run writes.
inline constexpr int32_t kMostFileRecords = 2000000000;

// Given the run's epoch t (days from J2000.0), its direction sign (+1
// forward, -1 backward), the days between records and the years the
// planetary model serves (firstYear January 1 to the end of lastYear);
// returns the records that fit before the run leaves those years (0 when
// it stands at or beyond their edge), at most kMostFileRecords.
int32_t RecordsWithinModel(double t, int32_t sign, double tabInterval, double firstYear,
                           double lastYear);

// The answer to the records prompt: Records taken, or Refusal saying why not.
struct RecordsAnswer {
  int32_t Records = 0;
  std::string Refusal;  // empty when the answer is taken
};

// Given the typed answer, the records that fit (RecordsWithinModel), the
// run's direction sign and the year at the model's edge in that direction;
// a number is rounded, below 1 (an empty answer too) it gives 100. Text
// that is no number, and a count beyond fit, are refused.
RecordsAnswer FileRecordsOfAnswer(const std::string& answer, int32_t fit, int32_t sign,
                                  double edgeYear);

// The time format of a key: 0 Date (D), 1 JD (J), 2 Jy (Y), 3 JCy (C),
// 4 JMy (M); -1 for any other key.
int32_t TimeFormatOfKey(const std::string& key);

// The file names listed by the set-up screen: the first two and the last two
// bodies' files (first 8 characters of the name in upper case + ".OUT"), from body 1
// unless the view is geocentric or planetocentric, the last one at most
// maxTextRows - 9.
std::vector<std::string> OutputFileNames(const BodyTable& b, int32_t n, bool fromBody0,
                                         int32_t maxTextRows);

// The dialog: confirms the run and sets m.FileOutput, m.FileOutputStart,
// m.FileRecords, m.FileSpan and m.FileTimeFormat, and for the listings the
// options FileOutputBodies, LogAllowed and TimeRecordFormat and the bodies
// that get a file (HiddenFlag: those shown); returns the choice.
FileOutputChoice FileOutputSetup(MainProgram& m);

struct OptionMenuDialogs;
// The body list (key /) and the file-output set-up (key F and the elements
// screen) for the option menu's slots.
void AddFileDialogs(MainProgram& m, OptionMenuDialogs& dialogs);
