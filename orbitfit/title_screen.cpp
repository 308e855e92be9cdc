/*
 * Paints the opening screen in one pass and blocks until a key arrives. The banner lines are read
 * first, then the frame is drawn, and the texts are printed after it so that they stand on top of
 * it.
 */
#include "orbitfit/title_screen.h"

#include <string>

#include "common/file_contents.h"
#include "common/file_names.h"
#include "orbitfit/fit_console_frame.h"
#include "orbitfit/record_columns.h"
#include "platform/console.h"
#include "platform/console_input.h"

void ShowTitle(const FitState& s, platform::Console& con) {
  con.Color(14, 1);
  con.Locate(3, 1);
  std::string text;
  ReadFileContents(FindFileNoCase(s.AscFolder, "TITLE.T82"), text);
  std::string banner[5];
  int k = 0;
  // The callback answers false once the fifth line is stored; k would otherwise run past the end
  // of banner.
  ForEachLine(text, [&](std::string_view line, int) {
    banner[k] = line;
    return ++k < 5;
  });
  DrawFitConsoleFrame(con, 14, 1, s.ConsoleRows);
  con.Color(11);
  for (int n = 0; n < 5; ++n) con.PrintAt(n + 2, 4, banner[n]);
  con.Color(14, 4);
  // The panel covers columns 11 to 70. Its texts begin at column 12, and the longest has 58
  // characters and ends at column 69, so one coloured column stays free on both sides.
  for (int r = 8; r <= 13; ++r) con.PrintAt(r, 11, std::string(60, ' '));
  con.PrintAt(9, 12, "Determination and/or Optimization of the Orbital Elements");
  con.PrintAt(10, 12, " of a Solar System minor Body from a set of Observations.");
  con.PrintAt(11, 12, "Based on a full Numerical Integration of the N-body system");
  con.PrintAt(12, 12, "  and a Newton-Gauss Iterative Least-squares Algorithm.");
  // Which of the two builds runs: they differ in the observatory table's
  // columns they read.
  con.Color(15, 1);
  con.PrintAt(14, 8, s.ObsCodeColumnsX != 0
                          ? "tulikx: observatory parallax constants from the suite table's columns"
                          : "tulik: observatory parallax constants from the published list's columns");
  con.Color(11, 1);
  con.PrintAt(16, 8, "Observations: MPC 80-column records or AstDyS files, imported into");
  con.PrintAt(17, 8, "the program's positions files; planets from the suite's state files.");
  con.PrintAt(18, 8, "Results: the fitted orbit with its covariance, residual listings, and");
  con.PrintAt(19, 8, "body sets that the integrator loads (LAST0, START0, BESTPOS ...).");
  con.PrintAt(20, 8, "Free software under the GNU General Public License, version 3 or later.");
  con.Color(15);
  con.PrintAt(22, 27, "(rev. 01, September 2022)");
  con.PrintLine();
  con.Color(12, 0);
  // This row is counted from the bottom of the console, unlike the fixed rows above, so the prompt
  // follows the console's height.
  con.PrintAt(s.ConsoleRows - 1, 26, " Press any key to continue ... ");
  con.EnableMouse(platform::mouse::kPress);
  con.Color(14, 1);
  con.WaitKey();
}
