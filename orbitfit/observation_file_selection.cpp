#include "orbitfit/observation_file_selection.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/file_names.h"
#include "orbitfit/import_astdys.h"
#include "orbitfit/import_mpc.h"
#include "orbitfit/record_columns.h"
#include "platform/console.h"

namespace {

constexpr int32_t kCapacity = 512;
constexpr int kListRow = 7, kListColumn = 68, kListRows = 20;

// Names of the working folder's files with the extension (any case), upper
// case, at most kCapacity.
std::vector<std::string> MatchingFiles(const std::string& extension) {
  std::vector<std::string> out;
  std::error_code ec;
  const std::string ext = UpperCase(extension);
  for (const auto& e : std::filesystem::directory_iterator(".", ec)) {
    const std::string name = UpperCase(e.path().filename().string());
    if (name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0 &&
        e.is_regular_file(ec))
      out.push_back(name);
    if (static_cast<int32_t>(out.size()) >= kCapacity) break;
  }
  return out;
}

constexpr int kNoteRow = 32, kNoteColumn = 16, kNoteWidth = 52;  // over the menu's button row
// The longest name taken: the files of an import are written as a set,
// through temporaries and a record of the set (name + ".tmpset"), and a
// file name has at most 255 bytes on the file systems in use.
constexpr size_t kLongestName = 248;

std::string Cell(const std::string& name) {
  std::string s = ListCell(name);
  s.resize(12, ' ');
  return s;
}

}  // namespace

std::string ListCell(const std::string& name) { return FittedName(name, 12); }

std::string FittedName(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  if (room < 4) return name.substr(0, room);
  // The start and the end of the name (its extension), "~" between them.
  const size_t dot = name.rfind('.');
  const size_t tail = std::min<size_t>(dot == std::string::npos ? 0 : name.size() - dot, room / 2);
  return name.substr(0, room - 1 - tail) + "~" + name.substr(name.size() - tail);
}

void SortNames(int32_t count, const std::string& current, std::vector<std::string>& list) {
  for (int32_t i = 1; i <= count; ++i)
    if (TrimTrailingBlanks(list[i]) == current) {
      std::swap(list[i], list[0]);
      break;
    }
  if (count > 1) std::stable_sort(list.begin() + 1, list.begin() + count + 1);
}

void ClampSelection(int32_t count, int32_t& top, int32_t& sel) {
  if (sel > count) top = sel = 0;
  if (sel < 0) {
    top = count - (kListRows - 1);
    sel = count;
  }
  if (top < 0 || top > count) top = sel = 0;
  if (top > sel) sel = top;
  if (sel > top + kListRows - 1) sel = top + kListRows - 1;
}

void SelectObservationFile(platform::Console& con, const std::string& extension,
                           int32_t promptRow, int32_t promptColumn, std::string& fileName,
                           std::array<std::string, 3>& header, int32_t& cancel,
                           ObservationOptions& opt, SelectionSettings& settings) {
  con.ShowCursor(true);
  cancel = 0;
  const std::string extUpper = UpperCase(extension);
  const int kind = extUpper == ".MPC" ? -1 : extUpper == ".RWO" ? 1 : 0;
  std::vector<std::string> list = MatchingFiles(extension);
  if (list.empty()) list.push_back("");
  const int32_t count = static_cast<int32_t>(list.size()) - 1;
  // The prompt's row up to the frame: a long name shown there before goes.
  const std::string promptBlanks(static_cast<size_t>(std::max(34, con.Columns() - 2 - promptColumn - 5)), ' ');
  con.Color(15, 0);
  con.PrintAt(promptRow, promptColumn + 6, promptBlanks);
  SortNames(count, UpperCase(fileName), list);
  con.EnableMouse();

  // A note on the row below the menu, with a beep.
  auto Note = [&con](const std::string& text) {
    con.Beep();
    con.Color(15, 4);
    con.PrintAt(kNoteRow, kNoteColumn, std::string(kNoteWidth, ' '));
    con.PrintAt(kNoteRow, kNoteColumn, text.substr(0, kNoteWidth));
  };
  int32_t top = 0, sel = 0;
  bool doubleClick = false;
  std::string chosen;
  for (;;) {
    for (int r = 0; r < kListRows; ++r) {
      const int32_t k = top + r;
      if (k == sel) con.Color(0, 7);
      else con.Color(14, 4);
      con.PrintAt(kListRow + r, kListColumn, Cell(k <= count ? list[static_cast<size_t>(k)] : ""));
    }
    con.Color(15, 0);
    con.PrintAt(promptRow, promptColumn + 6, promptBlanks);
    con.Color(15, 1);
    con.PrintAt(promptRow, promptColumn + 6, std::string(30, ' '));
    con.PrintAt(promptRow, promptColumn + 6, "Data File Name ? ");
    std::string k;
    if (doubleClick) {
      k = "\r";
    } else {
      k = con.WaitKey();
      if (k.size() == 1) k = UpperCase(k);
    }
    doubleClick = false;
    if (k == "\x1b") {
      cancel = -1;
      con.ShowCursor(false);
      return;
    }
    const bool nameKey = k.size() == 1 && std::isalnum(static_cast<unsigned char>(k[0]));
    if (nameKey || k == "\r") {
      std::string name;
      if (k != "\r") {
        con.Print(k);
        // The whole name, however long: the field scrolls within the room
        // the row leaves. A name longer than any file name can be is
        // refused rather than cut to another file's.
        const int room = std::max(1, con.Columns() - 2 - con.CursorColumn());
        const std::string rest = con.LineInput(static_cast<int>(kLongestName + 5), room, "");
        // One character alone gives an empty name: the list entry is taken.
        name = rest.empty() ? std::string() : TrimTrailingBlanks(k + rest);
      }
      if (!name.empty()) {
        if (name.find('.') == std::string::npos) name += extension;
        if (name.size() > kLongestName) {
          Note(" A name of over " + std::to_string(kLongestName) + " characters: rename the file.");
          top = sel = 0;
          continue;
        }
        con.Color(14, 0);
        con.PrintAt(promptRow, promptColumn + 6, promptBlanks);
        name = UpperCase(name);
      }
      if (name.empty()) name = TrimTrailingBlanks(list[static_cast<size_t>(sel)]);
      const std::string path = FindFileNoCase("", name);
      if (!name.empty() && std::filesystem::is_regular_file(path)) {
        chosen = path;
        break;
      }
      // No such file: back to the list, saying so.
      Note(name.empty() ? " No " + extUpper + " file here: type a name, or Esc"
                        : " " + FittedName(name, 18) + " not found: pick or type, or Esc");
      top = sel = 0;
      continue;
    }
    if (k.size() == 4 && static_cast<unsigned char>(k[0]) == 255) {
      const int event = static_cast<unsigned char>(k[2]);
      if (event == 2) doubleClick = true;
      const int row = con.MouseRow(), column = con.MouseColumn();
      if (event == 4 && column >= 67 && column <= 79) sel = row + top - kListRow;
      int code = 0;
      if (row < kListRow) {
        ++sel;
        code = platform::key::kUp;
      } else if (row > kListRow + kListRows - 1) {
        --sel;
        code = platform::key::kDown;
      }
      if (code) {
        doubleClick = false;
        k = std::string(1, '\0') + static_cast<char>(code);
      }
    }
    if (k.size() == 2 && k[0] == '\0') {
      switch (static_cast<unsigned char>(k[1])) {
        case platform::key::kPageUp: top -= kListRows - 1; break;
        case platform::key::kPageDown: top += kListRows - 1; break;
        case platform::key::kUp:
          if (--sel < top) top -= kListRows - 1;
          break;
        case platform::key::kDown:
          if (++sel > top + kListRows - 1) top += kListRows - 1;
          break;
        case platform::key::kLeft:
          sel -= 5;
          if (sel < top) top -= kListRows - 1;
          break;
        case platform::key::kRight:
          sel += 5;
          if (sel > top + kListRows - 1) top += kListRows - 1;
          break;
        default: break;
      }
    }
    ClampSelection(count, top, sel);
  }

  if (kind != 0) {
    std::string imported = chosen;
    if (kind < 0) ImportMpc(imported, settings.Import, settings.DiscardPoorObs, settings.Report);
    else ImportAstDys(imported, settings.DiscardPoorObs, settings.CatalogBiasCorrection,
                      settings.Import, settings.Report);
    // An import that wrote nothing leaves the positions file in use, and
    // the options, as they were.
    if (settings.Report.Written) {
      fileName = imported;
      opt.EquatorialCoords = opt.AstrometricCoords = opt.TopocentricCoords = -1;
      opt.AngularOnly = opt.GeocentricCoords = -1;
      opt.OrthogonalCoords = opt.EarthSatellite = opt.ApparentCoords = opt.RefEquinox = 0;
    }
  } else {
    fileName = chosen;
  }
  std::string text;
  ReadFileContents(fileName, text);
  for (std::string& h : header) h.clear();
  size_t k = 0;
  ForEachLine(text, [&](std::string_view line, int) {
    header[k] = line;
    return ++k < header.size();
  });
  for (std::string& h : header) h.resize(48, ' ');
  con.Color(14, 1);
  for (int r = 0; r < kListRows; ++r) con.PrintAt(kListRow + r, kListColumn, std::string(12, ' '));
  con.Color(14, 0);
  con.ShowCursor(false);
}
