/*
 * Lets the user pick a path file of the current folder by key, mouse or typed name, and measures
 * how many character cells fit a window. ChooseOccFile redraws the list after each key or click,
 * then tests the resulting name by opening it; a name that fails brings the list back with a note.
 * The caller's ChooserState carries the scroll position and selection from one call to the next.
 */
#include "groundmap/occ_chooser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "common/blank_text.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/system_services.h"
#include "services/chooser_page.h"

namespace {

constexpr int kListCapacity = 602;
constexpr int kNameWidth = 18;
constexpr int kListColumn = 61;
constexpr int kListLast = 78;  // last column of a list entry
constexpr int kFirstListRow = 5;
constexpr int kPageRows = 20;  // rows 5 to 24
const std::string kAccepted = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
const std::string kPrompt = " Data File Name ? ";
constexpr int kTypedNameLength = 255;  // longest name taken

// Padding with blanks lets a shorter text wipe out a longer one printed earlier at the same place.
std::string Fixed(const std::string& s, size_t width) {
  std::string out = s.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

// Names come back in upper case whatever their case on disk, so they go through ResolveSuitePath
// before being opened. A folder that cannot be read gives an empty list.
std::vector<std::string> ListPathFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    const std::string u = UpperCase(n);
    if (u.size() > 4 && u.compare(u.size() - 4, 4, ".OCC") == 0 && it->is_regular_file(ec)) names.push_back(u);
  }
  // Sorting comes before the cut, so the names dropped beyond kListCapacity are the last in order;
  // they can still be typed.
  std::sort(names.begin(), names.end());
  if (names.size() > kListCapacity) names.resize(kListCapacity);
  return names;
}

void ChooseOccFile(ChooserState& st, int32_t& row, int32_t& column, std::string& name,
                   int32_t& defaults_flag, int32_t& exit_flag) {
  platform::Console& con = *platform::CurrentConsole();
  con.ShowCursor(true);
  // 0 asks the caller to open the settings for editing, -1 does not; a click on "Change Defaults"
  // switches between them.
  defaults_flag = -1;
  exit_flag = 0;
  const std::vector<std::string> files = ListPathFiles();
  const int count = static_cast<int>(files.size());
  // An index outside the list gives an empty string, which blanks the unused rows and makes Enter
  // on an empty list yield no name.
  auto entry = [&files](int i) { return i >= 0 && i < static_cast<int>(files.size()) ? files[i] : std::string(); };
  con.Color(15, 1);
  con.Cls();
  // Columns from the prompt's to the list's, and the two rows of notes
  // below the prompt.
  const int room = std::max(static_cast<int>(kPrompt.size()) + 2, kListColumn - 1 - column);
  auto note = [&](const std::string& first_line, const std::string& second_line) {
    con.Color(15, 1);
    con.PrintAt(row + 2, column, Fixed(first_line, static_cast<size_t>(room)));
    con.PrintAt(row + 3, column, Fixed(second_line, static_cast<size_t>(room)));
  };

  for (;;) {  // step 2: the list, until a file that exists is chosen
    // Both ways out set KeptPosition to -1, so a later call with the same state resumes at the old
    // selection. While it is still 0, a name that fails also sends the list back to its top.
    if (st.KeptPosition == 0) st.Top = st.Selection = 0;
    bool pending_enter = false;
    std::string first;  // the typed character that starts a name, or "" for Enter
    for (;;) {
      // Display.
      if (defaults_flag == 0) con.Color(10, 0); else con.Color(12, 0);
      con.PrintAt(3, kListColumn, "Change Defaults");
      for (int i = 0; i < kPageRows; ++i) {
        const int e = st.Top + i;
        if (e == st.Selection) con.Color(0, 7); else con.Color(14, 4);
        con.PrintAt(kFirstListRow + i, kListColumn, Fixed(entry(e), kNameWidth));
      }
      con.Color(15, 1);
      con.EnableMouse(platform::mouse::kPress | platform::mouse::kDoubleClick);
      con.PrintAt(25, 30, " Press 'Esc' to exit ");
      // The prompt and the name typed after it stay left of the list.
      con.PrintAt(row, column, Fixed(kPrompt, static_cast<size_t>(room)));
      con.Locate(row, column + static_cast<int>(kPrompt.size()));

      std::string k;
      // A double click arrives here as Enter one pass later, after the clicked row has been
      // redrawn as selected.
      if (pending_enter) {
        k = "\r";
        pending_enter = false;
      } else {
        con.FlushInput();
        k = con.WaitKey();
        if (k.size() == 1) k = UpperCase(k);
      }
      if (k == "\r" || (k.size() == 1 && kAccepted.find(k[0]) != std::string::npos)) {
        first = k == "\r" ? "" : k;
        break;
      }
      if (k == "\x1b") {
        exit_flag = -1;
        st.KeptPosition = -1;
        return;
      }
      if (platform::IsMouseKey(k)) {
        const int mr = con.MouseRow(), mc = con.MouseColumn();
        const bool dbl = static_cast<unsigned char>(k[2]) == platform::mouse::kDoubleClick;
        if (mr == 3 && mc >= kListColumn && mc <= kListLast) {
          defaults_flag = defaults_flag == 0 ? -1 : 0;
          continue;
        }
        // Turns a screen row into a list index: row 7 with Top 40 gives 42. Rows outside the page
        // give an index outside it, which the steps below correct.
        if (mc >= kListColumn && mc <= kListLast) st.Selection = mr + st.Top - kFirstListRow;
        if (mr > 24) {
          // A click on row 25 below the list has just given Top + 20; taking one off starts the
          // step from the page's last row, Top + 19.
          --st.Selection;
          StepChooserSelection(st.Top, st.Selection, 1);
        } else if (mr < kFirstListRow && mr != 3) {
          ++st.Selection;
          StepChooserSelection(st.Top, st.Selection, -1);
        } else if (dbl) {
          pending_enter = true;
        }
        KeepChooserInPage(st.Top, st.Selection, count);
        continue;
      }
      if (platform::IsExtendedKey(k)) {
        MoveChooserPage(st.Top, st.Selection, static_cast<unsigned char>(k[1]), count);
        con.EnableMouse(0);
      }
    }

    // Name entry: a name of any length, scrolled in the field left of the
    // list; ".OCC" is added when it has no point.
    std::string typed;
    if (!first.empty()) {
      // With column 10 the room is 50, which leaves a field of 50 - 18 - 1 = 31 columns; longer
      // names scroll in it.
      typed = TrimBlanks(con.LineInput(kTypedNameLength, room - static_cast<int>(kPrompt.size()) - 1, first));
      if (!typed.empty() && typed.find('.') == std::string::npos) typed += ".OCC";
      typed = UpperCase(typed);
    }
    // Enter, or a typed name left blank, takes the selected entry at its full length, not as cut
    // for display.
    if (typed.empty()) typed = entry(st.Selection);

    con.Color(15, 1);
    for (int i = 0; i < kPageRows; ++i) con.PrintAt(kFirstListRow + i, kListColumn, std::string(kNameWidth, ' '));
    typed = TrimTrailingBlanks(typed);
    con.PrintAt(row, column, Fixed(" Data File:     " + typed, static_cast<size_t>(room)));

    // Only a file that can be opened is returned; for any other name the
    // list comes back, saying why.
    const std::string path = platform::ResolveSuitePath(typed);
    std::ifstream probe(path);
    // On POSIX systems a stream can open a directory for reading, so a successful open alone does
    // not prove that this is a file.
    if (!typed.empty() && probe && !std::filesystem::is_directory(path)) {
      note("", "");
      name = typed;
      con.ShowCursor(false);
      con.FlushInput();
      st.KeptPosition = -1;
      return;
    }
    con.Beep();
    // The name is cut to room - 12 because the leading blank and " not found:" take 12 columns, so
    // the words stay visible after a long name.
    if (typed.empty())
      note(" No path files (*.OCC) here:", " type a name, or Esc to leave");
    else
      note(" " + typed.substr(0, static_cast<size_t>(std::max(0, room - 12))) + " not found:",
           " choose from the list, or Esc to leave");
  }
}

// Gives the whole cells that fit, and the cell size in pixels.
void PathWindowSize(int32_t& columns, int32_t& rows, int32_t& cell_width, int32_t& cell_height) {
  cell_height = platform::ConsoleMetrics(2);
  cell_width = platform::ConsoleMetrics(1);
  platform::Pause(50);
  // Guards the divisions below; the caller has to expect 0 columns and 0 rows.
  if (cell_width <= 0 || cell_height <= 0) {
    columns = rows = 0;
    return;
  }
  rows = platform::ConsoleInfo(35) / cell_height;
  columns = platform::ConsoleInfo(34) / cell_width;
  // Each quotient is truncated on its own: 1080 / 16 - 30 / 16 gives 67 - 1 = 66, while 1050 / 16
  // would give 65.
  rows = rows - (platform::ConsoleInfo(25) - platform::ConsoleInfo(15)) / cell_height;
}
