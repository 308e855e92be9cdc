#include "orbitfit/run_menu.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/file_names.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/random_numbers.h"
#include "orbitfit/cut_bad_data.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_help_keys.h"
#include "orbitfit/jump_date.h"
#include "orbitfit/message_lines.h"
#include "orbitfit/monte_carlo_clones.h"
#include "orbitfit/residuals.h"
#include "orbitfit/run_files.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/help_pages.h"
#include "services/message_box.h"
#include "services/typed_answers.h"

namespace {

// The most clones of one K: some 30 MB of body set.
constexpr double kMostClones = 100000;

struct MenuLine {
  int row;
  char key;
  const char* text;
};

bool MonteCarlo(const FitState& s) { return s.MonteCarloRuns != 0 || s.MonteCarloExclude != 0; }

// Clears the report before a command redraws it: from row 4, or, for the
// report of a date, below the date's heading (the fit's report above it
// stays in view, as the date's report was first shown).
void Blank(FitState& s, platform::Console& con) {
  for (int r = s.JumpMode != 0 ? 15 : 4; r <= s.ConsoleRows - 1; ++r) con.PrintAt(r, 1, std::string(80, ' '));
}

// The first five lines of each source file (looked up without regard to
// case) as the new files, written together: the first copy is the one the
// command is for, a later one whose source cannot be read is left out. The
// run menu's note says what was written or why nothing was. True when the
// first copy was written.
bool CopyStartFiles(FitState& s, const std::vector<std::pair<std::string, std::string>>& copies,
                    const std::string& what) {
  std::vector<std::pair<std::string, std::string>> files;
  std::string names, missing;
  for (const auto& [from, to] : copies) {
    std::string text;
    if (!FirstLines(from, 5, text)) {
      if (files.empty()) {
        s.RunMenuNote = from + " cannot be read: nothing is written.";
        return false;
      }
      missing += " " + from + " cannot be read: no " + to + ".";
      continue;
    }
    files.push_back({to, text});
    names += (names.empty() ? "" : " and ") + to;
  }
  if (!WriteFitFiles(files, s.FailedWrites)) {
    s.RunMenuNote = FailedWritesText(s.FailedWrites);
    TellFailedWrites(s.FailedWrites);
    return false;
  }
  s.RunMenuNote = names + " written: " + what + "." + missing;
  return true;
}

void SetAsStart(FitState& s, platform::Console& con) {
  Blank(s, con);
  const bool jump = s.JumpMode != 0;
  const std::string source = s.FitKeplerElements != 0 ? (jump ? "STARTEL1.DAT" : "STARTEL0.DAT")
                                                      : (jump ? "START1.DAT" : "START0.DAT");
  s.JumpMode = 0;
  s.MenuRequest = -1;
  std::vector<std::pair<std::string, std::string>> copies = {{source, "STARTING.DAT"}};
  if (s.FitExtended != 0) copies.push_back({"START0X.QVX", "STARTING.QVX"});
  // The next fit starts from the file only when the file was written.
  if (!CopyStartFiles(s, copies, "the next fit starts from " + source)) return;
  s.AutoStartingCond = 0;
  s.ResetAutoStart = -1;
}

void Export(FitState& s, platform::Console& con) {
  const std::string name = ExportName(s.PositionsFileName);
  Blank(s, con);
  const bool date = s.JumpMode != 0;
  const std::string source = date ? "START1.DAT" : "START0.DAT";
  s.JumpMode = 0;
  s.MenuRequest = -1;
  CopyStartFiles(s, {{source, name}},
                 std::string(date ? "the orbit at the date (" : "the fitted start (") + source + ") as a body set");
}

// The page of a line's key in the help file of the language in use.
void HelpPage(const FitState& s, char key) {
  ShowHelpPage(s.HlpFolder, s.HelpLanguage, kRunMenuHelpMenu, kRunMenuHelpKeys, std::string(1, key),
               kFitHelpStem);
}

void MakeClonesCommand(FitState& s, platform::Console& con) {
  con.Color(14);
  // A count or a colour code beyond its range is refused and asked again,
  // with the values taken on the row below.
  NumberQuestion samples(23, 44, kMostClones, 25, 44, "0 to 100000 clones", 8);
  samples.Prompt = "No of Samples ? ";
  samples.Least = 0;
  const Ext n = AskNumberWithin(con, samples).Value;
  if (!(n >= 0.5L)) {
    s.RunMenuNote = "No clones made: the number of samples is 1 or more.";
    return;
  }
  NumberQuestion colour(24, 44, kMostColourCode, 25, 44, "0 to 999999", 8);
  colour.Prompt = "Clone color ? (0 for default) ";
  colour.Least = 0;
  s.CustomColor = ToInt32(AskNumberWithin(con, colour).Value);
  std::vector<std::string> written;
  const int32_t count = ToInt32(n);
  // A failure ("CholDec Fails!", files that cannot be written) is told in a
  // box, which leaves the report as it stands.
  if (const std::string error = MakeClones(s, count, 0, ProcessRandomState(), &written); !error.empty()) {
    ShowMessageBox(error, 0, "Make Clones");
    return;
  }
  std::string names;
  for (const std::string& w : written) names += (names.empty() ? "" : ", ") + w;
  s.RunMenuNote = names + " written: the nominal orbit and " + std::to_string(count) +
                  (count == 1 ? " clone." : " clones.");
}

// The fit goes on from the report (I, and C's continuous runs): the report
// ends, the screen is cleared, and a Monte Carlo series starts its next run.
void IterateOn(FitState& s, platform::Console& con, int32_t& fullReport) {
  fullReport = 0;
  s.JumpMode = 0;
  con.Cls();
  if (s.MonteCarloRuns != 0) s.RestartRequest = -1;
}

// The note of the last command, under the menu (column 44 after a fit,
// column 1 after a jump), broken into as many rows as it needs.
void ShowNote(const FitState& s, platform::Console& con, bool jump) {
  if (s.RunMenuNote.empty()) return;
  con.Color(15, 1);
  if (jump)
    PrintMessageLines(con, 29, s.ConsoleRows - 1, 1, 42, s.RunMenuNote);
  else
    PrintMessageLines(con, 28, s.ConsoleRows - 1, 44, 38, s.RunMenuNote);
}

}  // namespace

std::string ExportName(const std::string& positionsFile) {
  return positionsFile.substr(0, positionsFile.find('.')) + "X.QVX";
}

bool RunMenuTakesKey(int32_t jumpMode, char key) {
  if (jumpMode != 0) return std::string("MIGSX").find(key) != std::string::npos;
  return true;
}

bool RunMenu(FitState& s, platform::Console& con, int32_t& fullReport, int32_t& quit) {
  std::array<char, 34> rowKey;
  rowKey.fill(' ');
  const bool jump = s.JumpMode != 0;
  const bool mc = MonteCarlo(s);
  if (!jump) {
    const MenuLine lines[] = {
        {18, 'M', " M    Main Menu    "}, {19, 'G', " G    GoTo Epoch   "},
        {20, 'R', " R    Residuals    "}, {21, 'I', " I    Iterate      "},
        {22, mc ? 'C' : 'S', mc ? " C    Contin. Runs " : " S    Set as Start "},
        {23, 'B', " B    Cut Bad Data "}, {24, 'D', " D    Restore Data "},
        {25, mc ? ' ' : 'K', mc ? "                   " : " K    Make Clones  "},
        {26, 'X', " X    Export QVX   "}, {27, 'Q', " Q    Quit         "}};
    con.Color(10);
    for (const MenuLine& l : lines) {
      con.PrintAt(l.row, 44, l.text);
      rowKey[static_cast<size_t>(l.row)] = l.key;
    }
    con.Color(7, 1);
  } else {
    con.Color(12, 1);
    for (int r = 23; r <= 25; ++r) con.PrintAt(r, 1, std::string(21, ' '));
    con.Color(12, 0);
    const MenuLine lines[] = {{24, 'M', " M    Main Menu    "}, {25, 'I', " I    Iterate      "},
                              {26, 'G', " G    Repeat GoTo  "}, {27, 'S', " S    Set as Start "},
                              {28, 'X', " X    Export to QVX"}};
    for (const MenuLine& l : lines) {
      con.PrintAt(l.row, 1, l.text);
      rowKey[static_cast<size_t>(l.row)] = l.key;
    }
    con.Color(14, 1);
  }
  const int left = jump ? 0 : 44, right = jump ? 18 : 62;

  for (int i = 0; i < 16; ++i) con.InKey();
  quit = 0;
  con.EnableMouse(platform::mouse::kPress);
  con.Color(14, 1);
  con.PrintAt(s.ConsoleRows, 1, "Best Cycle: " + FormatUsing("####  ", s.BestCycle) + "Sigma: " +
                                    FormatUsing("##.####^^^^", s.BestSigma));
  ShowNote(s, con, jump);
  std::string k;
  char help = ' ';
  for (;;) {
    k = con.InKey();
    if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    if (k.empty()) con.Idle(10);
    if (k == "\\") k.clear();
    if (mc && s.ContinuousRuns != 0) {
      if (s.MonteCarloRunCount < 100001) {
        k = "I";
      } else {
        k = "M";
        s.MonteCarloRuns = 0;
        s.MonteCarloRunCount = 0;
      }
    }
    if (k.empty()) continue;
    if (platform::IsMouseKey(k)) {
      const int c = con.MouseColumn(), r = con.MouseRow();
      const int button = static_cast<unsigned char>(k[3]);
      const bool inside = c > left && c < right && r >= 0 && r < static_cast<int>(rowKey.size());
      if (button == platform::mouse::kLeft && inside) {
        k = std::string(1, rowKey[static_cast<size_t>(r)]);
      } else if (button == platform::mouse::kRight && inside && r >= 18 && r <= 26) {
        help = rowKey[static_cast<size_t>(r)];
        if (help == 'S' && mc) help = 'C';
        k = "\\";
      } else {
        k = "//";
      }
    }
    if (jump && (k.size() != 1 || !RunMenuTakesKey(-1, k[0]))) continue;
    break;
  }

  const char c = k.size() == 1 ? k[0] : '\0';
  s.RunMenuNote.clear();
  switch (c) {
    case 'I':
      IterateOn(s, con, fullReport);
      return true;
    case 'G':
      // The date first: Esc at its prompt comes back to this menu.
      if (!AskJumpDate(s, con, s.JumpTargetEpoch)) return true;
      s.JumpMode = -1;
      return false;
    case 'Q':
      quit = -1;
      return false;
    case 'R':
      s.JumpMode = 0;
      ShowResidualFiles(con, s.FixSemiMajorAxis, s.ResidualShowCount, s.LastObs, s.ObsStatus,
                        s.ConsoleRows);
      return true;
    case 'C':
      s.ContinuousRuns = mc ? -1 : 0;
      if (s.ContinuousRuns != 0) IterateOn(s, con, fullReport);
      return true;
    case 'M':
      s.MenuRequest = -1;
      s.JumpMode = 0;
      return false;
    case 'S':
      if (s.MonteCarloRuns == 0) SetAsStart(s, con);
      return true;
    case 'B':
    case 'D':
      if (c == 'B') CutBadData(s, con);
      else CutBadDataMarked(s, con);
      s.MenuRequest = -1;
      s.JumpMode = 0;
      return false;
    case 'K':
      MakeClonesCommand(s, con);
      return true;
    case '\\':
      HelpPage(s, help);
      s.JumpMode = 0;
      return true;
    case 'X':
      Export(s, con);
      return true;
    default:
      return true;
  }
}
