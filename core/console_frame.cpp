/*
 * Draws the framed pages of the console and runs the title screen, whose wait for a key also
 * serves to measure the processor's tick counter. TitleScreen reads both clocks, draws frame,
 * banner and text, lays a picture over the middle and then polls for input. During the wait it
 * keeps the note on the terminal's size up to date, with the text last shown held in a string of
 * its own. Colours and cursor are state of the one console all these functions draw on, so each
 * sets the colours it needs before printing.
 */
#include "core/console_frame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/random_numbers.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"

void DrawConsoleFrame(platform::Console& c, int32_t foreground, int32_t background, int32_t rows,
                      int32_t columns) {
  if (columns >= 2 && rows >= 2) c.SetSize(columns, rows);
  c.Idle(250);
  // The colours come before Cls so that the cleared page takes them.
  c.Color(14, 1);
  c.Cls();
  // The size is read back because SetSize may have been skipped or refused; the frame then follows
  // the console's real edges.
  const int w = c.Columns(), h = c.Rows();
  c.Color(foreground, background);
  c.PrintAt(1, 1, "\xC9" + std::string(w - 2, '\xCD') + "\xBB");
  for (int r = 2; r < h; ++r) {
    c.PrintAt(r, 1, "\xBA");
    c.PrintAt(r, w, "\xBA");
  }
  c.PrintAt(h, 1, "\xC8" + std::string(w - 2, '\xCD') + "\xBC");
}

void ShowBanner(platform::Console& c, const std::array<std::string, 6>& titleLines,
                int32_t colour, int32_t row, int32_t column, int32_t width) {
  c.Color(colour);
  // Entry 0 of titleLines is not printed: line k stands on row + k - 1.
  for (int k = 1; k <= 4; ++k) c.PrintAt(row + k - 1, column, titleLines[k]);
  // The shift keeps the tags in step with a centred 81-column banner: width 81 gives columns 49
  // and 69, width 108 gives a = 13 and columns 62 and 82.
  const int a = (width - 81) / 2;
  c.PrintAt(4, a + 49, "ext");
  c.PrintAt(4, a + 69, "01");
}

namespace {

// Cell correction of the picture area for a cell size w (pixels).
double CellCorrection(int w) {
  // A size of zero or less leaves the scale at 1. Otherwise a few pixels are added by size class:
  // 10 gives 12/10 = 1.2, 16 gives 20/16 = 1.25.
  if (w <= 0) return 1;
  if (w < 8) return (w + 1.0) / w;
  if (w <= 12) return (w + 2.0) / w;
  if (w <= 15) return (w + 3.0) / w;
  return (w + 4.0) / w;
}

}  // namespace

std::string TerminalSizeNote(int columns, int rows, int runColumns, int runRows) {
  // Both dimensions must suffice: 120 x 30 still gets the note when 108 x 36 is needed.
  if (columns >= runColumns && rows >= runRows) return "";
  return "This terminal has " + std::to_string(columns) + " x " + std::to_string(rows) +
         " cells; the run screens need " + std::to_string(runColumns) + " x " +
         std::to_string(runRows) + " or more.";
}

namespace {

// Shows, or takes away, the note on the terminal's size (row 24 stays in
// view on a terminal of 24 rows while the cursor waits on row 25).
void ShowTerminalSizeNote(platform::Console& c, const TitleScreenSetup& s, std::string& shown) {
  int columns = 0, rows = 0;
  if (!c.Backend().TerminalSize(columns, rows)) return;
  const std::string note = TerminalSizeNote(columns, rows, s.RunColumns, s.RunRows);
  // Called on every pass of the key loop, so an unchanged note is not drawn again.
  if (note == shown) return;
  // On 27 rows the note stands on row 24; the width leaves the frame's sides and a blank beside
  // each untouched.
  const int row = c.Rows() - 3, column = 3, width = std::max(c.Columns() - 4, 1);
  if (row < 2) return;
  // Colours and cursor are put back afterwards, since the caller's prompt is waiting on the same
  // page.
  const int fg = c.Foreground(), bg = c.Background();
  const int cursorRow = c.CursorRow(), cursorColumn = c.CursorColumn();
  c.Color(15, 4);
  c.PrintAt(row, column, note.substr(0, static_cast<size_t>(width)));
  c.Color(14, 1);
  if (note.size() < shown.size())
    c.Print(std::string(std::min(shown.size(), static_cast<size_t>(width)) - note.size(), ' '));
  c.Color(fg, bg);
  c.Locate(cursorRow, cursorColumn);
  // The full note is kept, not the part cut to the width, so that the comparison above holds on
  // the next call.
  shown = note;
}

}  // namespace

double TitleScreen(platform::Console& c, const TitleScreenSetup& s) {
  // Both clocks start before any drawing, so the measured span covers the drawing as well as the
  // wait.
  const double t0 = platform::SecondsTimer();
  const double c0 = CpuTicks();
  c.Backend().AskForSize(s.RunColumns, s.RunRows);

  static const std::array<std::string, 6> kNoLines{};
  const auto& lines = s.TitleLines ? *s.TitleLines : kNoLines;
  DrawConsoleFrame(c, 14, 1, s.TextRows, s.StartWidth);
  ShowBanner(c, lines, 11, 2, 14, s.StartWidth);
  c.Color(11, 1);
  c.PrintAt(7, 15, "High Precision Ephemerides by Numerical Integration");
  c.Color(15, 1);
  c.PrintAt(23, 9, "Welcome to Arven 12.30  (Oct. 2024), a free astronomy suite");
  c.Color(14);
  c.PrintAt(12, 5, "Simultaneous transit");
  c.PrintAt(13, 5, "of Venus Earth & Moon");
  c.PrintAt(14, 5, "seen from planet Mars");
  c.PrintAt(12, 55, "that, as ARVEN revealed,");
  c.PrintAt(13, 55, "took place in Julian year");
  c.PrintAt(14, 55, "-254328, JD -91172201 TT");
  c.PrintAt(25, 29, "Press a key to continue ... ");
  std::string note;
  ShowTerminalSizeNote(c, s, note);

  // The picture in the middle of the frame.
  const double b = s.Windows10 == -1 ? 1.25 : (s.Windows10 == 1 ? 0.84 : 1.0);
  const int cw = platform::ConsoleMetrics(1), ch = platform::ConsoleMetrics(2);
  c.Idle(20);
  double ex = 1, ey = 1;
  // The two version numbers join into one: 6 and 2 give 62 and 10 and 0 give 100, both corrected;
  // 6 and 1 give 61 and keep scale 1.
  if (platform::WindowsVersion(1) * 10 + platform::WindowsVersion(2) >= 62) {
    ex = CellCorrection(cw);
    ey = CellCorrection(ch);
  }
  // Text cells are scaled and rounded: with ex = 1.25 and b = 1, 27 becomes 33.75 and so 34.
  platform::ConsoleGfx(static_cast<int>(std::nearbyint(27 * ex * b)),
                       static_cast<int>(std::nearbyint(9 * ey * b)),
                       static_cast<int>(std::nearbyint(53 * ex * b)),
                       static_cast<int>(std::nearbyint(22 * ey * b)));
  c.Idle(30);
  platform::GfxOption(1, 0);
  platform::GfxOption(6, 0);
  // Asked only after ConsoleGfx has set up the area, as the picture is stretched to this size.
  const int gw = platform::GfxMetrics(2), gh = platform::GfxMetrics(7);
  platform::GfxBkgdColor(platform::MakeRgb(1, 1, 1));
  platform::BrushColor(0);
  platform::GfxCLS();
  platform::DrawFrom(0, 0);
  platform::StretchBitmap(s.PicturePath, gw, gh);
  c.Idle(20);
  platform::GfxWindow(5);
  platform::ConsoleToForeGround(-1);
  platform::ConsoleFocus();
  c.Idle(300);
  platform::GfxWindow(2);

  c.EnableMouse();
  c.Refresh();
  for (;;) {
    const std::string k = c.InKey();
    if (!k.empty()) break;
    c.Idle(50);
    // Repeated here so that a terminal resized during the wait gains, changes or loses its note.
    ShowTerminalSizeNote(c, s, note);
  }
  c.DisableMouse();
  c.Color(14);
  platform::GfxWindow(1);

  const double seconds = platform::SecondsTimer() - t0;
  const double ticks = CpuTicks() - c0;
  if (!(seconds > 0) || !(ticks > 0)) return 0;  // across midnight or a still counter
  // For example 2 seconds over 4,000,000,000 ticks give 0.0000005 ms per tick.
  return 1000.0 * seconds / ticks;
}
