/*
 * Draws the heading of an iteration cycle on the console and turns key presses or mouse clicks
 * into requests for the fitting loop. The display call first serves a pause requested earlier,
 * then prints the epoch and column titles. In the short form it adds the run panel and key list
 * and polls the keyboard once. Requests are left as flags, -1 meaning set, in FitState and in the
 * caller's pause variables, so nothing is stopped or restarted here. The key list's rows are
 * shared knowledge between the drawing and the click lookup.
 */
#include "orbitfit/iteration_status.h"

#include <cctype>

#include "common/free_format.h"
#include "common/number_text.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/observation_file_selection.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/typed_answers.h"

namespace {

// Pads with blanks up to column n (nothing when the cursor is past it).
void Tab(platform::Console& con, int n) {
  const int c = con.CursorColumn();
  if (c < n) con.Print(std::string(static_cast<size_t>(n - c), ' '));
}

// The run keys by console row of the key list.
char KeyAtRow(int row) {
  // These rows must match those where ShowIterationStatus prints the key list. The blank returned
  // for other rows matches no branch in CheckRunKeys, so such a click does nothing.
  switch (row) {
    case 8: return 'P';
    case 9: return 'I';
    case 10: return 'S';
    case 11: return 'R';
    case 12: return 'M';
    default: return ' ';
  }
}

}  // namespace

// A non-zero fullReport gives wide titles and the file name only; zero adds the run panel and ends
// by polling the keys. A pause chosen in that poll therefore takes effect at the start of a later
// call.
void ShowIterationStatus(FitState& s, platform::Console& con, int32_t cycle, int32_t& pause,
                         int32_t& ignorePause, int32_t fullReport, int32_t pauseCycles, Ext epoch) {
  if (pause != 0 && ignorePause == 0) {
    con.Color(15, 4);
    con.PrintAt(s.ConsoleRows - 5, 20, "Program Paused, Press a Key to Continue ");
    con.PrintAt(s.ConsoleRows - 5, 80, " ");
    // Reads away up to 16 waiting keys, so that one typed earlier does not end the pause at once.
    for (int i = 0; i < 16; ++i) con.InKey();
    con.WaitKey();
    pause = 0;
    con.Color(14, 1);
    con.PrintAt(s.ConsoleRows - 5, 1, std::string(80, ' '));
  }
  const int off = s.JumpMode != 0 ? 11 : 0;
  // Integer division changes the background every three cycles: cycles 0 to 2 give 4, cycles 3 to
  // 5 give 2, cycles 6 to 8 give 4 again.
  int bg = ((cycle / 3) % 2) != 0 ? 2 : 4;
  int f = 0;
  if (fullReport != 0) {
    f = 12;
    bg = 4;
    con.Color(14, 1);
    for (int r = 1; r <= 3; ++r) con.PrintAt(r + off, 1, std::string(80, ' '));
  }
  int32_t year, month, wholeDay, hour, minute, second;
  Ext day;
  CalendarFromJulianDay(epoch + 0.5L, year, month, day, wholeDay, hour, minute, second);
  con.Color(14, bg);
  con.Locate(off + 1, 1);
  con.Print(FormatUsing("#####", year) + "/" + FormatUsing("##", month) + "/" +
            FormatUsing("##", wholeDay) + "  JD=" + FormatUsing("#######.#######", epoch + 2451545) +
            (fullReport == -1 ? " " : "") + "  (ref. J2000.0)  " + std::string(static_cast<size_t>(2 * f), ' '));

  std::string A = " Equat. Pos. & Vel.", B = "     (Gm, km/s)";
  std::string C = "  Ecliptic Oscul. Elements", E = " (deg, AU)";
  if (s.EarthSatellite != 0) {
    C = "  Geoc. Equ. Osc. Elements";
    E = " (deg, Mm)";
  }
  // The fitted set's title goes on the left. The swap must follow the Earth satellite relabelling,
  // which writes to C and E as the right-hand pair.
  if (s.FitKeplerElements != 0) {
    std::swap(A, C);
    std::swap(B, E);
  }
  // Both title rows are padded to this column, so they end evenly whichever way the titles were
  // swapped: 50 in the short form, 24 + 50 + 1 = 75 when fullReport is -1.
  const int tab = 2 * f + 50 - fullReport;
  con.Color(15);
  con.Locate(off + 2, 1);
  con.Print(A + std::string(static_cast<size_t>(f + 2), ' ') + C);
  Tab(con, tab);
  con.Color(14);
  con.Locate(off + 3, 1);
  con.Print(B + std::string(static_cast<size_t>(f + 15), ' ') + E);
  Tab(con, tab);

  if (fullReport != 0) {
    con.Color(15, 1);
    // A long name shown by its start and end, within the row.
    con.PrintAt(1, 52, " File: " + FittedName(s.PositionsFileName, 23) + " ");
    return;
  }
  con.Color(15, 4);
  con.PrintAt(1, 56, " Data File: " + FittedName(s.PositionsFileName, 12));
  Tab(con, 80);
  con.Print(" ");
  con.Locate(2, 56);
  if (s.ContinuousRuns != 0) {
    con.Print(" MonteCarlo Contin. Run");
    Tab(con, 80);
    con.Print(" ");
    con.PrintAt(3, 56, " Run n. " + FormatUsing("######", s.MonteCarloRunCount));
    Tab(con, 80);
    con.Print(" ");
  } else {
    con.Print(" Itr. before Pause:" + GeneralNumberPrinted(pauseCycles));
    Tab(con, 80);
    con.Print(" ");
  }
  if (s.AngularOnly != 0 && s.AutoStartingCond != 0) {
    con.PrintAt(3, 56, " Start.Dist (AU):" +
                           FormatUsing(s.StartingDistance < 1 ? "#.#####" : "####.##", s.StartingDistance) + " ");
  }
  con.Color(10, 0);
  for (int r = 6; r <= 12; ++r) con.PrintAt(r, 56, std::string(24, ' '));
  con.Color(15);
  con.PrintAt(6, 56, " Key    Action");
  con.Color(10);
  con.PrintAt(8, 58, "P     Pause");
  con.Color(ignorePause != 0 ? 15 : 10);
  con.PrintAt(9, 58, "I     Ignore Pause");
  con.Color(10);
  if (s.StopAfterCycle != 0) {
    con.Color(15, 8);
    con.PrintAt(10, 58, "Completing Cycle ...");
    con.Color(10, 0);
  } else {
    con.PrintAt(10, 58, "S     Stop Iteration");
  }
  con.PrintAt(11, 58, "R     Restart Fitting");
  con.PrintAt(12, 58, "M     Main Menu");
  CheckRunKeys(s, con, pause, ignorePause);
}

void CheckRunKeys(FitState& s, platform::Console& con, int32_t& pause, int32_t& ignorePause) {
  con.EnableMouse(platform::mouse::kPress);
  con.Color(10, 2);
  std::string k = con.InKey();
  // Only one-character keys are upper-cased; longer codes stay untouched because the mouse test
  // below reads their bytes.
  if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
  if (platform::IsMouseKey(k)) {
    const int row = con.MouseRow(), column = con.MouseColumn();
    const bool press = static_cast<unsigned char>(k[2]) == platform::mouse::kPress;
    // The key list covers rows 0..30; a click anywhere else is no key.
    k = (press && column >= 58 && column <= 76 && row >= 0 && row <= 30) ? std::string(1, KeyAtRow(row))
                                                                          : std::string();
  }
  if (k == "P") {
    pause = -1;
    ignorePause = 0;
  } else if (k == "I") {
    pause = 0;
    ignorePause = -1;
  } else if (k == "S") {
    // Ending the continuous runs as well keeps another run from being implied once the cycle
    // completes.
    s.StopAfterCycle = -1;
    s.ContinuousRuns = 0;
    con.Color(15, 0);
    con.PrintAt(10, 58, "Completing Cycle ...");
  } else if (k == "R") {
    s.RestartRequest = -1;
    // Only a fit on angles alone asks for a new starting distance; otherwise the restart request
    // is all that is set.
    if (s.AngularOnly != 0) {
      con.Color(0, 3);
      for (int r = 18; r <= 22; ++r) con.PrintAt(r, 58, std::string(22, ' '));
      con.PrintAt(19, 59, "New Starting Rho (AU)");
      con.ShowCursor(true);
      // An empty answer or 0 starts at 1 AU; a distance beyond the
      // option's range is refused and asked again.
      NumberQuestion q(21, 65, kMostStartingDistance, 22, 59, "0.00001 to 1000 AU", 12);
      q.Least = kLeastStartingDistance;
      q.Value = [](const std::string& answer) {
        const double v = NumericValueDouble(answer);
        return v == 0 ? 1.0 : v;
      };
      const TypedNumber answer = AskNumberWithin(con, q);
      s.StartingDistance = answer.Empty ? 1 : answer.Value;
      con.ShowCursor(false);
      con.Color(14, 1);
      for (int r = 18; r <= 22; ++r) con.PrintAt(r, 58, std::string(22, ' '));
    }
  } else if (k == "M") {
    s.MenuRequest = -1;
  }
  con.Color(14, 1);
}
