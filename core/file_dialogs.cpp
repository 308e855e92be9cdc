// The body list and file dialogs: see file_dialogs.h.
#include "core/file_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/blank_text.h"
#include "common/name_field.h"
#include "common/number_text.h"
#include "core/console_frame.h"
#include "core/main_program.h"
#include "core/small_dialogs.h"
#include "core/text_toggles.h"
#include "engine/time_scales.h"
#include "output/output_files.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/chooser_page.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

namespace {

std::string Blanks(int32_t k) { return std::string(static_cast<size_t>(std::max(k, 0)), ' '); }

std::string Padded(const std::string& s, size_t width) {
  std::string r = s.substr(0, std::min(s.size(), width));
  r.resize(width, ' ');
  return r;
}

// A name as the chooser shows it: a line end in a file's name would move
// the cursor off its cell and through the screen's frame, so it shows as
// "?" (the name itself is kept as it is).
std::string Shown(std::string name) {
  std::replace_if(name.begin(), name.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, '?');
  return name;
}

// The extended key code of a key string (character 0 + code), or -1.
int32_t ExtendedCode(const std::string& k) {
  if (k.size() == 2 && k[0] == '\0') return static_cast<unsigned char>(k[1]);
  return -1;
}

}  // namespace

// --- Hide and show bodies ---------------------------------------------------

std::string HideShowKey(int32_t j) {
  if (j < 10) return std::string(1, static_cast<char>('0' + j));
  if (j == 35) return "!";
  return std::string(1, static_cast<char>(j + 55));
}

int32_t HideShowBodyOfKey(const std::string& key, int32_t n) {
  if (key.size() != 1) return -1;
  const std::string k = n < 42 ? UpperCase(key) : key;
  for (int32_t j = 0; j <= n; ++j)
    if (HideShowKey(j) == k) return j;
  return -1;
}

void ToggleAllBodies(std::vector<int32_t>& shown, int32_t n, int32_t& hidePlanets) {
  hidePlanets = hidePlanets != 0 ? 0 : -1;
  for (int32_t j = 0; j <= n && j < static_cast<int32_t>(shown.size()); ++j)
    shown[static_cast<size_t>(j)] = hidePlanets != 0 ? 0 : -1;
}

int32_t AnyBodyHidden(const std::vector<int32_t>& shown, int32_t n) {
  for (int32_t j = 0; j <= n && j < static_cast<int32_t>(shown.size()); ++j)
    if (shown[static_cast<size_t>(j)] == 0) return -1;
  return 0;
}

namespace {

void DrawBodyList(platform::Console& con, const BodyTable& b, int32_t n, int32_t p, int32_t c,
                  int32_t q, int32_t textRows, int32_t hidePlanets) {
  con.ShowCursor(false);
  con.Color(15, 0);
  con.PrintAt(p, c, "Key   Planet   Status" + Blanks(q + 1));
  int32_t row = p + 1;
  for (int32_t j = 0; j <= n && row <= textRows - 3; ++j, ++row) {
    const bool shown = b.ShownFlag[static_cast<size_t>(j)] != 0;
    con.Color(shown ? 10 : 12, 0);
    // Names are held without their padding: the field is made 9 wide again,
    // so that every row covers what stood there before.
    const std::string name =
        Name9(j < static_cast<int32_t>(b.BodyName.size()) ? b.BodyName[static_cast<size_t>(j)] : "");
    con.PrintAt(row, c,
                " " + HideShowKey(j) + "    " + name + " " + (shown ? "Show " : "Hide ") +
                    Blanks(q));
  }
  con.Color(hidePlanets == 0 ? 10 : 12, 0);
  con.PrintAt(row, c, std::string(" Z  All Bodies  ") + (hidePlanets == 0 ? "Show " : "Hide ") +
                          Blanks(q));
  con.Color(15, 0);
  con.PrintAt(row + 2, c, "Esc   Done      " + Blanks(5 + q));
  con.Color(14, 1);
  for (int32_t r = row + 3; r <= textRows - 1; ++r) con.PrintAt(r, c, Blanks(21 + q));
}

}  // namespace

void HideShowBodies(platform::Console& con, BodyTable& b, int32_t n, int32_t p, int32_t c,
                    int32_t q, int32_t textRows, int32_t& hidePlanets) {
  if (static_cast<int32_t>(b.ShownFlag.size()) <= n) b.ShownFlag.resize(n + 1, -1);
  // The rows of the keys: body j on row p + 1 + j, then Z, then Esc two
  // rows lower (as far as the list is drawn).
  const int32_t listed = std::max(0, std::min(n, textRows - 4 - p)) + 1;
  const int32_t zRow = p + 1 + listed, escRow = zRow + 2;
  for (;;) {
    DrawBodyList(con, b, n, p, c, q, textRows, hidePlanets);
    con.EnableMouse(platform::mouse::kPress);
    std::string key = con.WaitKey();
    con.DisableMouse();
    if (platform::IsMouseKey(key)) {
      const int32_t row = con.MouseRow(), col = con.MouseColumn();
      // Only presses are reported: a press on a key's row stands for it.
      key.clear();
      if (col >= c && col <= c + 22) {
        if (row > p && row < zRow) key = HideShowKey(row - p - 1);
        if (row == zRow) key = "Z";
        if (row == escRow) key = "\x1B";
      }
    }
    if (key == "\x1B") break;
    if (key == "Z" || (n < 42 && key == "z")) {
      ToggleAllBodies(b.ShownFlag, n, hidePlanets);
      continue;
    }
    const int32_t j = HideShowBodyOfKey(key, n);
    if (j >= 0) b.ShownFlag[static_cast<size_t>(j)] = b.ShownFlag[static_cast<size_t>(j)] != 0 ? 0 : -1;
  }
  hidePlanets = AnyBodyHidden(b.ShownFlag, n);
  con.Color(14, 1);
  for (int32_t r = p + 1; r <= textRows; ++r) con.PrintAt(r, c, Blanks(21 + q));
}

// --- Data file chooser --------------------------------------------------------

std::vector<std::string> ListDataFiles(const std::string& folder, bool fullNBody) {
  const std::string ext = fullNBody ? ".QVF" : ".QVX";
  std::vector<std::string> list;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string name = UpperCase(e.path().filename().string());
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.substr(dot) != ext) continue;
    // The orbit-fit program's starting set is its own; the end-of-run set
    // "FINAL" is listed, as a run is often continued from it.
    if (name.substr(0, dot) == "STARTING") continue;
    list.push_back(name);
  }
  std::sort(list.begin(), list.end());
  return list;
}

std::string CompleteTypedName(const std::string& typed, bool fullNBody) {
  std::string name = TrimBlanks(typed);
  if (name.empty()) return "";
  if (name.find('.') == std::string::npos) name += fullNBody ? ".QVF" : ".QVX";
  return name;
}

void LimitChooser(ChooserWindow& w, int32_t last) { KeepChooserInPage(w.n, w.m, last); }

void MoveChooser(ChooserWindow& w, int32_t code, int32_t last) {
  MoveChooserPage(w.n, w.m, code, last);
}

namespace {

// Where a chooser shows its list: file names of 12 characters at column 67,
// or comets (designation, blank, name: 33 characters) at column 47.
struct ChooserLayout {
  int32_t column = 67;
  size_t width = 12;
};

void DrawChooser(platform::Console& con, const std::vector<std::string>& list,
                 const ChooserWindow& w, const ChooserLayout& at) {
  for (int32_t i = 0; i < 20; ++i) {
    const int32_t e = w.n + i;
    const bool on = e == w.m;
    con.Color(on ? 0 : 14, on ? 15 : 4);
    const std::string text = e < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(e)] : "";
    con.PrintAt(5 + i, at.column, Padded(Shown(text), at.width));
  }
}

// Beside a list longer than its window, at (row, column) in `room`
// columns: which entries the window shows, and the keys that move it.
void ShowChooserPlace(platform::Console& con, const std::vector<std::string>& list,
                      const ChooserWindow& w, int32_t row, int32_t column, int32_t room) {
  const auto count = static_cast<int32_t>(list.size());
  if (count <= 20 || room <= 0) return;
  const std::string place = " " + std::to_string(w.n + 1) + "-" +
                            std::to_string(std::min(w.n + 20, count)) + " of " +
                            std::to_string(count) + ": PgUp PgDn arrows";
  con.Color(14, 1);
  const auto width = static_cast<size_t>(room);
  con.PrintAt(row, column, Padded(place, width).substr(0, width));
}

// What the list part of a chooser came back with.
struct ChooserAnswer {
  bool escaped = false;
  std::string typed;     // the name typed, "" when an entry was taken
  int32_t selected = 0;  // the entry highlighted at the end
};

// Shows the list with the prompt at (r, c) and waits: the arrow and page keys
// and the mouse move the selection, a double click or Enter takes it, a
// letter or digit starts a typed name, Esc gives up.
ChooserAnswer RunChooser(platform::Console& con, int32_t r, int32_t c, const std::string& prompt,
                         const std::vector<std::string>& list, ChooserWindow& w,
                         const ChooserLayout& at, size_t typedLength = 40) {
  static const std::string kStartKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  const int32_t answerColumn = c + static_cast<int32_t>(prompt.size());
  // The window shows 20 entries; where it stands in a longer list is said
  // left of it, below the prompt's notes.
  const int32_t room = at.column - 1 - c;
  auto draw = [&] {
    DrawChooser(con, list, w, at);
    ShowChooserPlace(con, list, w, r + 5, c, room);
  };
  ChooserAnswer answer;
  draw();
  con.Color(15, 1);
  con.PrintAt(r, c, prompt);
  con.EnableMouse(platform::mouse::kPress | platform::mouse::kDoubleClick);
  for (;;) {
    const std::string key = UpperCase(con.WaitKey());
    if (platform::IsMouseKey(key)) {
      // A press on the list selects the entry under it (beyond the window
      // the window moves by a page); a double click chooses it.
      const int32_t row = con.MouseRow(), col = con.MouseColumn();
      if (col < at.column || col >= 80 || last < 0) continue;
      w.m = row + w.n - 5;
      if (row > 24) w.n += 19;
      if (row < 5) w.n -= 19;
      LimitChooser(w, last);
      draw();
      con.Color(15, 1);
      con.Locate(r, answerColumn);
      if (static_cast<unsigned char>(key[2]) == platform::mouse::kDoubleClick) break;
      continue;
    }
    if (key == "\x1B") {
      answer.escaped = true;
      break;
    }
    if (key == "\r") break;
    if (key.size() == 1 && kStartKeys.find(key[0]) != std::string::npos) {
      con.Color(15, 1);
      con.Print(key);
      answer.typed = key + con.LineInput(static_cast<int>(typedLength > 0 ? typedLength - 1 : 0));
      break;
    }
    const int32_t code = ExtendedCode(key);
    if (code >= 0 && last >= 0) {
      MoveChooser(w, code, last);
      draw();
      con.Color(15, 1);
      con.Locate(r, answerColumn);
    }
  }
  con.DisableMouse();
  if (list.size() > 20 && room > 0) {
    con.Color(14, 1);
    con.PrintAt(r + 5, c, Blanks(room));
  }
  answer.selected = w.m;
  return answer;
}

void BlankChooserList(platform::Console& con, const ChooserLayout& at) {
  con.Color(14, 1);
  for (int32_t i = 0; i < 20; ++i) con.PrintAt(5 + i, at.column, Blanks(static_cast<int32_t>(at.width)));
}

void OpenChooserScreen(platform::Console& con, int32_t textRows, int32_t width) {
  con.ShowCursor(true);
  if (textRows <= 49)
    DrawConsoleFrame(con, 14, 1, textRows, width);
  else
    con.Cls();
  con.Color(15, 1);
}

bool FileExists(const std::string& folder, const std::string& name) {
  std::ifstream in(ResolvePath((folder.empty() ? std::string(".") : folder) + "/" + name));
  return static_cast<bool>(in);
}

}  // namespace

std::string SelectDataFile(platform::Console& con, int32_t r, int32_t c, const std::string& folder,
                           bool fullNBody, int32_t textRows, int32_t width) {
  OpenChooserScreen(con, textRows, width);
  const std::vector<std::string> list = ListDataFiles(folder, fullNBody);
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  const ChooserLayout at;
  ChooserWindow w;
  // The prompt, the typed name and the notes stay left of the list.
  const std::string prompt = " Data File Name ? ";
  const int32_t room = std::max(0, at.column - 1 - c);
  const size_t typedRoom =
      static_cast<size_t>(std::max(1, room - static_cast<int32_t>(prompt.size())));
  auto note = [&](const std::string& first, const std::string& second) {
    con.Color(14, 1);
    con.PrintAt(r + 2, c, Padded(first, static_cast<size_t>(room)));
    con.PrintAt(r + 3, c, Padded(second, static_cast<size_t>(room)));
  };
  const std::string pattern = fullNBody ? "*.QVF" : "*.QVX";
  if (list.empty()) note(" No body-set files " + pattern + " here;", " type a name, or Esc to go back");
  for (;;) {
    con.Color(15, 1);
    con.PrintAt(r, c, Blanks(room));
    const ChooserAnswer answer = RunChooser(con, r, c, prompt, list, w, at, typedRoom);
    if (answer.escaped) {
      con.ShowCursor(false);
      return "";
    }
    // A typed name is taken as typed (with the extension of the mode when it
    // has no point); Enter alone takes the highlighted entry.
    std::string name = CompleteTypedName(answer.typed, fullNBody);
    con.Color(15, 1);
    con.PrintAt(r, c, Blanks(room));
    if (name.empty() && answer.selected >= 0 && answer.selected <= last)
      name = list[static_cast<size_t>(answer.selected)];
    name = TrimTrailingBlanks(UpperCase(name));
    BlankChooserList(con, at);
    con.Color(15, 1);
    con.PrintAt(r, c,
                Padded(" Data File:     " + Shown(name), static_cast<size_t>(std::max(31, room))));
    // A name that names no file brings the list back, saying so.
    if (!name.empty() && FileExists(folder, name)) {
      note("", "");
      con.ShowCursor(false);
      return name;
    }
    con.Beep();
    if (name.empty())
      note(" No body-set files " + pattern + " here;", " type a name, or Esc to go back");
    else
      note(" " + Shown(name).substr(0, static_cast<size_t>(std::max(0, room - 12))) + " not found;",
           " choose from the list, or Esc to go back");
  }
}

std::vector<std::string> CometChooserEntries(const std::vector<CometRecord>& records) {
  std::vector<std::string> list;
  list.reserve(records.size());
  for (const CometRecord& rec : records)
    list.push_back(Padded(rec.Designation, kCometDesignationLength) + " " + Padded(rec.Name, kCometNameLength));
  return list;
}

std::string SelectComet(platform::Console& con, int32_t r, int32_t c,
                        const std::vector<CometRecord>& records, int32_t textRows, int32_t width,
                        const std::string& note) {
  OpenChooserScreen(con, textRows, width);
  if (!note.empty()) {
    con.Color(14, 1);
    con.PrintAt(r + 2, c, note);
  }
  const std::vector<std::string> list = CometChooserEntries(records);
  const int32_t last = static_cast<int32_t>(list.size()) - 1;
  const ChooserLayout at{47, kCometDesignationLength + 1 + kCometNameLength};
  ChooserWindow w;
  const ChooserAnswer answer = RunChooser(con, r, c, " Comet ? ", list, w, at);
  if (answer.escaped) {
    con.ShowCursor(false);
    return "";
  }
  // A typed entry is kept whole (a designation may be longer than the
  // field); a chosen entry gives its designation.
  std::string name = TrimTrailingBlanks(UpperCase(TrimBlanks(answer.typed)));
  if (name.empty() && answer.selected >= 0 && answer.selected <= last)
    name = TrimTrailingBlanks(records[static_cast<size_t>(answer.selected)].Designation);
  con.Color(15, 1);
  con.PrintAt(r, c, Blanks(31));
  con.PrintAt(r + 2, c, Blanks(static_cast<int32_t>(note.size())));
  BlankChooserList(con, at);
  con.Color(15, 1);
  con.PrintAt(r, c, Padded(" Comet:         " + name, 31));
  con.ShowCursor(false);
  return name;
}

// --- File-output set-up ---------------------------------------------------------

void ApplyFileOutputAnswer(const std::string& key, FileOutputChoice& f) {
  const std::string k = UpperCase(key);
  if (k == "Y") {
    f.FileOutputStart = -1;
    f.FileBodySelect = 0;
  } else if (k == "S" || k == "M") {
    f.FileBodySelect = k == "S" ? -1 : 1;
    f.FileOutput = -1;
    f.FileOutputStart = -1;
  } else {
    f.FileOutput = 0;
  }
}

int32_t RecordsWithinModel(double t, int32_t sign, double tabInterval, double firstYear,
                           double lastYear) {
  double y0 = firstYear, y1 = lastYear + 1, m = 1, d = 1;
  const double start = JulianDay(y0, m, d);
  m = d = 1;
  const double end = JulianDay(y1, m, d);
  const double room = sign < 0 ? t - start : end - t;
  if (!(room > 0)) return 0;
  if (!(tabInterval > 0)) return kMostFileRecords;
  return static_cast<int32_t>(std::min(std::floor(room / tabInterval), double{kMostFileRecords}));
}

RecordsAnswer FileRecordsOfAnswer(const std::string& answer, int32_t fit, int32_t sign,
                                  double edgeYear) {
  RecordsAnswer r;
  const std::string typed = TrimBlanks(answer);
  bool number = true;
  const Ext v = typed.empty() ? 0 : NumberValue(typed, &number);
  if (!number) {
    r.Refusal = "\"" + typed.substr(0, 12) + "\" is not a number of records: Esc leaves";
    return r;
  }
  const std::string edge =
      (sign < 0 ? "start (" : "end (") + TrimBlanks(FormatUsing("#####", edgeYear)) + ")";
  if (fit < 1) {
    r.Refusal = "The run is at the model's " + edge + ": no record fits, Esc leaves";
    return r;
  }
  // Rounded; below one record (an empty answer too) the default of 100.
  const Ext rounded = std::nearbyint(v);
  const Ext records = rounded < 1 ? 100 : rounded;
  if (records > fit) {
    const std::string asked = rounded < 1 ? "100" : "\"" + typed.substr(0, 12) + "\"";
    r.Refusal = asked + " records run past the model's " + edge + ": at most " +
                std::to_string(fit) + " fit";
    return r;
  }
  r.Records = static_cast<int32_t>(records);
  return r;
}

int32_t TimeFormatOfKey(const std::string& key) {
  static const std::string kFormats = "DJYCM";
  const std::string k = UpperCase(key);
  if (k.size() != 1) return -1;
  const size_t i = kFormats.find(k[0]);
  return i == std::string::npos ? -1 : static_cast<int32_t>(i);
}

std::vector<std::string> OutputFileNames(const BodyTable& b, int32_t n, bool fromBody0,
                                         int32_t maxTextRows) {
  auto fileOf = [&](int32_t j) {
    // The stem the output files are created with: the first 8 characters.
    const std::string name = j >= 0 && j < static_cast<int32_t>(b.BodyName.size())
                                 ? b.BodyName[static_cast<size_t>(j)]
                                 : std::string();
    return BodyFileStem(name) + ".OUT";
  };
  const int32_t first = fromBody0 ? 0 : 1;
  const int32_t h = std::min(n, maxTextRows - 9);
  return {fileOf(first), fileOf(first + 1), fileOf(h - 1), fileOf(h)};
}

namespace {

// The records prompt of the file-output set-up, asked until the answer is
// a count that keeps the run within the planetary model's years (a word on
// row 11 says why an answer is not taken). Returns the records, 0 when Esc
// left the prompt.
int32_t AskFileRecords(MainProgram& m) {
  platform::Console& con = m.Con;
  // Placed on the columns the user sees, so that the note stays in view
  // while the answer is typed.
  const int32_t mv = std::max(0, (con.ViewColumns() - 81) / 2);
  const int32_t sign = m.BackStep != 0 ? -1 : 1;
  const int32_t fit =
      RecordsWithinModel(static_cast<double>(m.T), sign, m.TabInterval, m.FirstYear, m.LastYear);
  const double edgeYear = sign < 0 ? m.FirstYear : m.LastYear;
  con.ShowCursor(true);
  int32_t records = 0;
  for (;;) {
    con.Color(14, 1);
    con.PrintAt(9, mv + 22, "Enter number of records [default = 100] " + Blanks(13));
    con.Locate(9, mv + 63);
    bool escaped = false;
    const std::string typed =
        ReadTypedAnswer(con, 12, false, nullptr, AnswerStyle::kDialog, &escaped);
    if (escaped) break;
    const RecordsAnswer r = FileRecordsOfAnswer(typed, fit, sign, edgeYear);
    if (r.Refusal.empty()) {
      records = r.Records;
      break;
    }
    con.Beep();
    con.PrintAt(11, 1, Blanks(con.Columns()));
    con.PrintAt(11, mv + 3, r.Refusal);
  }
  con.ShowCursor(false);
  return records;
}

}  // namespace

FileOutputChoice FileOutputSetup(MainProgram& m) {
  platform::Console& con = m.Con;
  const int32_t textRows = m.Values.TextRows, width = m.Values.TextWidth;
  const int32_t mc = (width - 81) / 2;
  FileOutputChoice f;
  f.FileOutput = m.FileOutput;
  f.FileOutputStart = m.FileOutputStart;
  if (textRows <= 49)
    DrawConsoleFrame(con, 14, 1, textRows, width);
  else
    con.Cls();
  con.Color(14, 1);
  con.PrintAt(3, mc + 22, "Screen Output will be suspended and");
  con.PrintAt(4, mc + 18, "Records will be written to the following files: ");
  if (m.Options.OscElements == 0) con.PrintAt(6, 34, "OUTPUT  .LOG");
  const bool fromBody0 = m.Options.Geocentric != 0 || m.Options.Planetocentric != 0;
  const std::vector<std::string> files =
      OutputFileNames(m.Bodies, m.LastBody, fromBody0, m.Values.MaxTextRows);
  con.PrintAt(8, mc + 34, files[0]);
  con.PrintAt(9, mc + 34, files[1]);
  con.PrintAt(10, mc + 34, "............");
  con.PrintAt(11, mc + 34, "............");
  con.PrintAt(13, mc + 34, files[2]);
  con.PrintAt(14, mc + 34, files[3]);
  con.PrintAt(17, mc + 31, "O.K.?  (Y, N, M or S) ");
  con.PrintAt(19, mc + 31, "S  Writes only minor bodies");
  con.PrintAt(20, mc + 31, "M  Writes only major bodies");
  con.Locate(17, mc + 31 + 22);
  con.EnableMouse(platform::mouse::kPress);
  std::string answer = con.WaitKey();
  if (platform::IsMouseKey(answer)) {
    // A press on a letter of the prompt stands for it.
    const int32_t col = con.MouseColumn();
    answer.clear();
    if (con.MouseRow() == 17) {
      if (col == mc + 39) answer = "Y";
      if (col == mc + 42) answer = "N";
      if (col == mc + 45) answer = "M";
      if (col == mc + 50) answer = "S";
    }
  }
  con.Cls();
  const int32_t entryStart = m.FileOutputStart;
  ApplyFileOutputAnswer(answer, f);
  if (f.FileOutput != 0) {
    const int32_t records = AskFileRecords(m);
    if (records == 0) {
      // Esc at the count: no file-output run.
      f.FileOutput = 0;
      f.FileOutputStart = entryStart;
    } else {
      m.FileRecords = records;
    }
  }
  m.FileOutput = f.FileOutput;
  m.FileOutputStart = f.FileOutputStart;
  if (f.FileOutput != 0) {
    // The listings write a file for each body marked in HiddenFlag: the
    // bodies shown on the screen.
    m.Options.FileOutputBodies = f.FileBodySelect;
    BodyTable& b = m.Bodies;
    for (int32_t i = 0; i <= m.LastBody && i < static_cast<int32_t>(b.HiddenFlag.size()); ++i)
      b.HiddenFlag[static_cast<size_t>(i)] =
          i < static_cast<int32_t>(b.ShownFlag.size()) && b.ShownFlag[static_cast<size_t>(i)] == 0
              ? 0
              : -1;
    f.ShortFileRun = m.FileRecords < 4097 ? -1 : 0;
    m.Options.LogAllowed = f.ShortFileRun;  // the common log only for short runs
    m.FileSpan = m.TabInterval * m.FileRecords;
    con.Cls();
    con.PrintAt(10, mc + 22, "Do you want Time to be recorded as:");
    static const char* const kLines[] = {"Date   (D) ", " JD    (J) ", " Jy    (Y) ", " JCy   (C) ",
                                         " JMy   (M) "};
    for (int32_t i = 0; i < 5; ++i) con.PrintAt(12 + i, mc + 25, kLines[i]);
    int32_t format = -1;
    while (format < 0) {
      const std::string key = con.WaitKey();
      if (platform::IsMouseKey(key)) {
        const int32_t row = con.MouseRow(), col = con.MouseColumn();
        if (row >= 12 && row <= 16 && col > mc + 25 && col < mc + 35) format = row - 12;
      } else {
        format = TimeFormatOfKey(key);
      }
    }
    m.FileTimeFormat = format;
    m.Options.TimeRecordFormat = format;
    con.CopyBuffer(1, 3);
    for (int32_t r = 19; r <= 25 && r <= textRows; ++r) con.PrintAt(r, 1, Blanks(width));
    con.PrintAt(21, mc + 25, "Writing Output to Disk Files ... ");
    con.Color(12, 0);
    con.PrintAt(23, mc + 14, Blanks(54));
    con.Color(14, 1);
  }
  con.DisableMouse();
  return f;
}

void AddFileDialogs(MainProgram& m, OptionMenuDialogs& dialogs) {
  (void)m;
  dialogs.HideShowBodies = [](MainProgram& p) {
    // The list sits over the option column, from row 4.
    HideShowBodies(p.Con, p.Bodies, p.LastBody, 4, p.Values.TextWidth - 24, 2, p.Values.TextRows,
                   p.Options.HidePlanets);
    return DialogOutcome{};
  };
  dialogs.FileOutputSetup = [](MainProgram& p) {
    FileOutputSetup(p);
    return DialogOutcome{};
  };
}
