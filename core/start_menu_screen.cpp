/*
 * Shows the start menu and turns one key press or mouse click into a choice number for the caller.
 * StartupMenu resets the run switches, then runs two loops: the outer one redraws the whole menu
 * after a help page or the extra options, the inner one polls for input. One table gives each
 * line's text and the key that a click on it stands for, so mouse and keyboard share the same
 * path. The library choice and the help language change in place, and only their two labels are
 * printed again.
 */
#include "core/start_menu_screen.h"

#include <cctype>

#include "core/console_frame.h"
#include "core/integration_options.h"
#include "platform/console.h"
#include "services/help_pages.h"

namespace {

// A line's place in the table fixes its screen row, and a click is turned back into the key
// through the same place.
struct MenuLine {
  char key;
  const char* text;
  int colour;
};

// Rows 9 to 25, in order.
constexpr MenuLine kLines[] = {
    {'1', "1.     DE431L, 35 aster.", 10},      {'2', "2.     DE431M,  3 aster.", 10},
    {'3', "3.     DE431S, no aster.", 10},      {'4', "4.     DE431NM, 3 ast,no Moon", 10},
    {'5', "5.     DE431O, Planets only", 10},   {'6', "6.     DE431MB, Big16 aster.", 14},
    {'7', "7.     DE406,   3 aster.", 13},      {'8', "8.     DE406S, no aster.", 13},
    {'9', "9.     DE406O, Planets only", 13},   {'M', "M.     Min. Bodies File", 15},
    {'F', "F.     Full N-body File", 15},       {'*', "*.     Asteroid Library", 11},
    {'@', "@.     Comet Library", 11},          {'0', "0.     Reload Stars ", 9},
    {'X', "X.     Extra Options", 12},          {'H', "H.     HELP Language ", 7},
    {'\x1B', "Esc.   Quit", 14}};
// Columns 32 to 54 take clicks on the menu lines; the two nine-character labels start at column 57
// and take clicks up to 65.
constexpr int kFirstRow = 9, kColumn = 32, kLastColumn = 54, kLabelColumn = 57;

void DrawMenu(StartMenuState& s) {
  platform::Console& c = s.Console;
  DrawConsoleFrame(c, 14, 1, s.TextRows, s.StartWidth);
  ShowBanner(c, s.TitleLines, 11, 2, 14, s.StartWidth);
  c.Color(14, 1);
  c.PrintAt(7, kColumn, "Select Option");
  // The 17 is the number of entries in kLines; a new line needs this count and the + 16 of the
  // click test changed with it.
  for (int k = 0; k < 17; ++k) {
    c.Color(kLines[k].colour);
    c.PrintAt(kFirstRow + k, kColumn, kLines[k].text);
  }
  c.Color(14, 1);
  c.ShowCursor(false);
  c.EnableMouse(platform::mouse::kPress);
}

// Rows 20 and 24 belong to the '*' and 'H' entries (9 + 11 and 9 + 15), so moving entries in the
// table means moving these rows too.
void DrawIndicators(StartMenuState& s, int32_t libraryChoice) {
  platform::Console& c = s.Console;
  c.Color(7, 0);
  c.PrintAt(20, kLabelColumn, LibraryLabel(libraryChoice));
  c.PrintAt(24, kLabelColumn, LanguageLabel(s.Options.HelpLanguage));
  c.Color(14, 1);
}

void NextLanguage(OptionFlags& o) { o.HelpLanguage = o.HelpLanguage >= 2 ? 0 : o.HelpLanguage + 1; }

}  // namespace

// Each label has exactly nine characters, so a new one fully covers the one before it.
std::string LibraryLabel(int32_t libraryChoice) {
  switch (libraryChoice) {
    case -1: return " TwinLib ";
    case 0: return " Average ";
    case 1: return " Astorb  ";
    case 2: return " AstDys  ";
    case 3: return " NeoDys  ";
    default: return "         ";
  }
}

std::string LanguageLabel(int32_t helpLanguage) {
  if (helpLanguage == 1) return "Italiano ";
  if (helpLanguage == 2) return " Deutsch ";
  return " English ";
}

void StartupMenu(StartMenuState& s, int32_t& choice, int32_t& libraryChoice, double& moonTidal) {
  platform::Console& c = s.Console;
  // The reset stands outside the loops, so what is set under Extra Options survives the redraw and
  // reaches the caller.
  s.Bodies.PerturberOff.fill(0);
  s.Options.MoonTidalAccel = 0;
  moonTidal = 0;
  s.Options.SolarMassLoss = 0;
  s.Options.PointMassOnly = 0;
  s.Options.SkipRotations = 0;
  c.Cls();

  for (;;) {
    DrawMenu(s);
    bool redraw = false;
    bool event = true;  // the indicators are drawn once at the start
    while (!redraw) {
      if (event) DrawIndicators(s, libraryChoice);
      event = false;
      std::string key = c.InKey();
      if (key.empty()) {
        c.Idle(10);
        continue;
      }
      event = true;
      bool rightPress = false;
      if (platform::IsMouseKey(key)) {
        const int ev = static_cast<unsigned char>(key[2]);
        const int button = static_cast<unsigned char>(key[3]);
        if (ev != platform::mouse::kPress ||
            (button != platform::mouse::kLeft && button != platform::mouse::kRight))
          continue;
        const int col = c.MouseColumn(), row = c.MouseRow();
        // The labels lie right of the menu lines, so this test must precede the one that drops
        // clicks beyond column 54. Either button cycles: 3 goes to -1, then 0, 1, 2.
        if (col >= kLabelColumn && col <= kLabelColumn + 8 && (row == 20 || row == 24)) {
          if (row == 20)
            libraryChoice = libraryChoice >= 3 ? -1 : libraryChoice + 1;
          else
            NextLanguage(s.Options);
          continue;
        }
        if (col < kColumn || col > kLastColumn || row < kFirstRow || row > kFirstRow + 16)
          continue;
        rightPress = button == platform::mouse::kRight;
        // A click on row 20 gives entry 11, '*', which then runs as if typed.
        key = std::string(1, kLines[row - kFirstRow].key);
      }
      if (key.size() != 1) continue;
      const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
      const std::string accepted = "1234567890\x1B*@MFH";
      if (rightPress) {
        // A right press asks for the line's page, whatever the key does.
        c.DisableMouse();
        ShowHelpPage(s.HlpFolder, s.Options.HelpLanguage, 2, kStartMenuHelpKeys,
                     std::string(1, k));
        // Ends the inner loop, so that DrawMenu paints the menu again and turns the mouse back on.
        redraw = true;
        continue;
      }
      if (k == 'X') {
        IntegrationOptionsState extra{c, s.Options, s.AuInGm, s.HlpFolder, ""};
        IntegrationOptions(extra, moonTidal, 0, 10, 2);
        redraw = true;
        continue;
      }
      if (accepted.find(k) == std::string::npos) continue;
      if (k == 'H') {
        NextLanguage(s.Options);
        continue;
      }
      c.DisableMouse();
      switch (k) {
        case 'M': choice = kChoiceMinorBodiesFile; break;
        case 'F': choice = kChoiceFullNBodyFile; break;
        case '*': choice = kChoiceAsteroidLibrary; break;
        case '@': choice = kChoiceCometLibrary; break;
        case '\x1B': choice = kChoiceQuit; break;
        // Digits are their own value: '7' gives 7, and '0' gives 0, the reload of the stars.
        default: choice = k - '0';
      }
      return;
    }
  }
}
