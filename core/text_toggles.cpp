// The text option menu on the console: its column of options, the key loop
// and the dialogs it opens.
#include "core/text_toggles.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "core/config_file.h"
#include "core/main_program.h"
#include "core/run_advance.h"
#include "core/small_dialogs.h"
#include "engine/barycentre.h"
#include "engine/extrapolation_table.h"
#include "platform/console.h"
#include "services/failed_write.h"
#include "services/help_pages.h"

namespace {

// One line of the menu.
struct MenuLine {
  // Also stored per screen row by DrawOptionMenu, so that a click can be traced to its line.
  char key;
  std::string label;
  std::string status;
  int32_t color;
};

// The lines shown for the current flags, in the order of the help keys.
std::vector<MenuLine> MenuLines(const MenuState& s, const std::array<std::string, 6>& units) {
  const OptionFlags& o = s.Options;
  const ToggleArgs& a = s.Args;
  const BodyTable& b = s.Bodies;
  std::vector<MenuLine> l;
  // Word and colour both come from the same flag value; use fixed where the status text or colour
  // has another source.
  auto flag = [&](char k, const char* label, int32_t v) {
    l.push_back({k, label, StatusWord(v), StatusColor(v)});
  };
  auto fixed = [&](char k, const char* label, std::string status, int32_t color) {
    l.push_back({k, label, std::move(status), color});
  };
  // Lines that do not apply are left out and those below move up, so a line has no fixed row;
  // RowKey records where each one lands.
  if (a.LastBody <= b.ArrayBoundCopy) flag('W', " W   Graph.Window   ", o.GraphicWindow);
  flag('O', " O   Orthogonal     ", o.Orthogonal);
  if (o.Orthogonal != 0) flag('^', " ^   Disp.Velocity  ", o.ShowVelocity);
  // The line shows the opposite of Geocentric: ~ turns 0 into -1 and -1 into 0.
  flag('H', " H   Heliocentric   ", ~o.Geocentric);
  flag('T', " T   Topocentric    ", o.Topocentric);
  // The horizontal view drops this line and the decimal units, and adds the two rise and set lines
  // below.
  if (o.Horizon == 0) flag('C', " C   Plan.Centric   ", o.Planetocentric);
  fixed('E', " E   Refer. Plane   ", PlaneWord(o.RefPlaneMode), StatusColor(o.RefPlaneMode));
  flag('Z', " Z   Horizontal     ", o.Horizon);
  if (o.Horizon != 0) {
    flag('%', " %   Refrac Ri/Set  ", o.RefractRiseSet);
    flag(')', " )   Limb  Ri/Set   ", o.LimbRiseSet);
  }
  fixed('R', " R   Ref.Equinox  ", RefEquinoxText(o.Precession, a.RefYear),
        StatusColor(o.Precession));
  // The alternative precession is passed as -2 to get its own status, but only while precession is
  // on; the colour still follows Precession alone.
  const int32_t precState = (o.PrecessionAlt != 0 && o.Precession != 0) ? -2 : o.Precession;
  fixed('P', " P   Precession     ", StatusWord(precState), StatusColor(o.Precession));
  flag('N', " N   Nutation       ", o.Nutation);
  flag('A', " A   Aberration     ", o.Aberration);
  flag('L', " L   Light-time     ", o.LightTime);
  fixed('D', " D   Delta-T        ", StatusWord(s.Run.DeltaTMode), StatusColor(s.Run.DeltaTMode));
  flag('B', " B   Back-step      ", a.BackStep);
  if (o.Horizon == 0) flag('M', " M   Decim. Units   ", o.DecimalUnits);
  flag('X', " X   Osc.Elements   ", o.OscElements);
  flag('V', " V   Adap.Stepsize  ", o.AdaptiveStep);
  flag('/', " /   Hide Planets   ", o.HidePlanets);
  fixed('!', " !   Extra Options ", "", 13);
  // An index outside the six labels falls back to the first. A negative one does too, since the
  // cast makes it very large.
  const size_t unit = static_cast<size_t>(o.TimeUnit) < units.size() ? o.TimeUnit : 0;
  fixed('U', " U   Time Unit      ", units[unit].substr(0, 4), 11);
  fixed('S', " S   Step Scaling  ", StepScalingText(s.Run.StepScaling), 11);
  fixed('F', " F   File Output   ", "", 11);
  fixed('G', " G   Geogr. Coord.", "", 11);
  fixed('J', " J   Jump to Date", "", 11);
  fixed('Y', " Y   Cl.Approaches", "", 11);
  fixed('I', " I   MinMaxZer ", o.Ecliptic != 0 ? "Lat" : "Dec", 11);
  fixed('*', " *   Add Asteroids", "", 11);
  fixed('@', " @   Add Comet    ", "", 11);
  fixed('#', " #   Save Prefer. ", "", 14);
  return l;
}

// The dialog of a key that another part of the program supplies, or none.
const std::function<DialogOutcome(MainProgram&)>* SuppliedDialog(const OptionMenuDialogs& d,
                                                                   MenuDialog dialog) {
  // Null means that TextToggles handles the dialog itself. A non-null result can still point to an
  // empty function, so the caller has to test both.
  switch (dialog) {
    case MenuDialog::kDeltaTMode: return &d.DeltaTMode;
    case MenuDialog::kObserverSite: return &d.ObserverSite;
    case MenuDialog::kSearchType: return &d.SearchType;
    case MenuDialog::kExtremumSearch: return &d.ExtremumSearch;
    case MenuDialog::kIntegrationOptions: return &d.IntegrationOptions;
    case MenuDialog::kHideShowBodies: return &d.HideShowBodies;
    case MenuDialog::kAddAsteroids: return &d.AddAsteroids;
    case MenuDialog::kAddComet: return &d.AddComet;
    case MenuDialog::kGraphicWindow: return &d.GraphicWindow;
    case MenuDialog::kRotateSkyGrid: return &d.RotateSkyGrid;
    default: return nullptr;
  }
}

// True when the key opens a dialog that is not supplied yet. Such a key is
// refused with a note and changes nothing.
bool KeyUnavailable(const MenuState& s, const OptionMenuDialogs& d, const std::string& key) {
  // The cases are upper-case letters, so the key must be converted before this call.
  if (key.size() != 1) return false;
  auto missing = [](const std::function<DialogOutcome(MainProgram&)>& f) { return !f; };
  switch (key[0]) {
    // Only switching Delta-T on needs the dialog; with a mode already set the key stays usable
    // without it.
    case 'D': return s.Run.DeltaTMode == 0 && missing(d.DeltaTMode);
    case 'G': return missing(d.ObserverSite);
    case 'Y': return missing(d.SearchType);
    case 'I': return missing(d.ExtremumSearch);
    case '!': return missing(d.IntegrationOptions);
    case '/': return missing(d.HideShowBodies);
    case '*': return missing(d.AddAsteroids);
    case '@': return missing(d.AddComet);
    case 'W': return missing(d.GraphicWindow);
    case 'F': return missing(d.FileOutputSetup);
    default: return false;
  }
}

// The menu's values in the main program.
ToggleArgs ArgsOf(MainProgram& m) {
  // The list is positional: its order must follow that of ToggleArgs.
  return {m.LastBody,     m.FileOutput,     m.BackStep,         m.ReverseRequest,
          m.RunRestart,   m.RefEquinoxJD,   m.RefYear,          m.PlanetaryModel,
          m.AdvanceEpoch, m.Values.GfxRows, m.Constants.ViewSpanX, m.Constants.ViewSpanY,
          m.Constants.FieldSpan};
}

}  // namespace

void DrawOptionMenu(platform::Console& c, MenuState& s, MenuGeometry& g, int32_t textWidth,
                    const std::array<std::string, 6>& timeUnitLabels) {
  // Indexed directly by screen row, from 0 to TextRows + 1. Rows without a menu line keep the
  // filler value.
  g.RowKey.assign(static_cast<size_t>(g.TextRows) + 2, '\xFF');
  const int32_t col = g.Column;
  const int32_t width = textWidth - col;  // up to column TextWidth - 1
  c.Color(15, 0);
  c.PrintAt(4, col, "Key    Action     Status");
  int32_t row = 4;
  for (const MenuLine& line : MenuLines(s, timeUnitLabels)) {
    ++row;
    if (row < static_cast<int32_t>(g.RowKey.size())) g.RowKey[static_cast<size_t>(row)] = line.key;
    c.Color(line.color, 0);
    std::string text = line.label + line.status;
    // Pads short lines to the right edge so that nothing older shows behind them. Longer text is
    // not cut.
    if (static_cast<int32_t>(text.size()) < width) text.resize(static_cast<size_t>(width), ' ');
    c.PrintAt(row, col, text);
  }
  // The Esc line takes the row after the last option, wherever that is, and a click there stands
  // for the Esc key.
  ++row;
  if (row < static_cast<int32_t>(g.RowKey.size())) g.RowKey[static_cast<size_t>(row)] = '\x1B';
  c.Color(15, 0);
  std::string esc = "Esc  Main Menu";
  // Leaves the last three columns for the coloured blocks. With the column at textWidth - 24, the
  // text is padded to 21 characters and the blocks fill the remaining 3 of 24.
  const int32_t blanksTo = textWidth - 4;  // last blank column
  if (col + static_cast<int32_t>(esc.size()) <= blanksTo)
    esc.resize(static_cast<size_t>(blanksTo - col + 1), ' ');
  c.PrintAt(row, col, esc);
  const int32_t blockColors[3] = {10, 15, 12};
  for (int i = 0; i < 3; ++i) {
    c.Color(blockColors[i], 0);
    c.Print("\xDB");
  }
  c.Color(12, 0);
  c.PrintAt(g.TextRows, 1, " Press a Key to select Option, Spacebar for Next Step");
}

// Handles one accepted key per call. The loop goes round again only when there is no input, for a
// typed Q, or for a key whose dialog is not supplied.
void TextToggles(MainProgram& m, const OptionMenuDialogs& dialogs) {
  platform::Console& c = m.Con;
  ToggleArgs args = ArgsOf(m);
  MenuState s{m.Options, m.Run, m.Bodies, args};
  OptionFlags& o = m.Options;
  const int32_t textWidth = m.Values.TextWidth;
  const int32_t textRows = m.Values.TextRows;

  OpenOptionMenu(s);
  MenuGeometry g;
  g.Column = textWidth - 24;
  g.TextRows = textRows;
  FillMajorRowBody(m.Bodies, textRows, g.MajorRowBody);

  DrawOptionMenu(c, s, g, textWidth, m.Constants.TimeUnitLabels);
  // The copy must come before the switch, because its source is the buffer still being drawn in.
  c.CopyBuffer(c.DrawingBuffer(), 1);
  c.SelectBuffers(1, 1);
  c.Color(14, 1);
  c.ShowCursor(false);
  c.EnableMouse(platform::mouse::kPress);

  for (;;) {
    std::string key = c.InKey();
    // A typed Q is dropped because the letter serves below as the internal key for a help page,
    // which needs the line that was right-clicked.
    if (key == "Q" || key == "q") key.clear();
    if (key.empty()) {
      c.Idle(10);
      continue;
    }
    std::string helpKey;
    // Mouse presses: a menu line, its help page, the listing's click zones.
    while (platform::IsMouseKey(key)) {
      // Bytes 2 and 3 of a mouse key hold the event and the button; the position is asked from the
      // console separately.
      const ClickAction act = MapMenuClick(s, g, static_cast<unsigned char>(key[2]),
                                           static_cast<unsigned char>(key[3]), c.MouseColumn(),
                                           c.MouseRow());
      if (act.kind == ClickAction::kKey) {
        key = act.key;
      } else if (act.kind == ClickAction::kHelp) {
        // The clicked line's key is kept apart for ShowHelpPage, while Q takes its place for the
        // dispatch.
        helpKey = act.key;
        key.assign(1, 'Q');
      } else if (act.kind == ClickAction::kBodyParameter) {
        std::string next;
        InputBodyParameter(c, m.Bodies, act.body, act.row, next, m.CometLabel, m.CometLabelBody);
        // Without a following key, the mouse string itself stays in key. Being longer than one
        // character, it passes the next two steps unchanged and goes to DispatchOptionKey, after
        // which the menu closes. A click outside all zones takes the same way.
        if (next.empty()) break;
        // The key that ended the input may be another mouse press, so it goes through the loop
        // again.
        key = next;
        continue;
      }
      break;
    }
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    // Has to come before the dispatch, which applies the key to the flags; a refused key leaves
    // them as they were and the menu open.
    if (KeyUnavailable(s, dialogs, key)) {
      c.Color(12, 0);
      // The trailing blanks bring the note to 55 characters, enough to cover the 53 of the prompt
      // on the same row.
      c.PrintAt(textRows, 1, " This option is not available in this version          ");
      continue;
    }
    const MenuDialog dialog = DispatchOptionKey(s, key);
    // Stays at its default for the dialogs handled in this switch; only a supplied dialog replaces
    // it.
    DialogOutcome outcome;
    switch (dialog) {
      case MenuDialog::kNone:
        break;
      case MenuDialog::kClearScreen:
        c.Color(14, 1);
        c.Cls();
        break;
      case MenuDialog::kCenterBody: {
        const std::string shortName = m.Bodies.BodyName[args.LastBody].substr(0, 4);
        InputCenterBody(c, m.Bodies, o, m.Model, args.LastBody, shortName);
        break;
      }
      case MenuDialog::kRefYear:
        InputRefYear(c, args.RefYear, args.RefEquinoxJD);
        break;
      case MenuDialog::kScaleFactor:
        InputScaleFactor(c, g.Column, o.GraphicWindow, m.Run.StepScaling);
        break;
      case MenuDialog::kWriteConfig:
        c.Color(14, 1);
        c.Cls();
        if (std::string why; !WriteConfig(o, m.Folders.CfgFolder, &why)) {
          ReportFailedWrite("ARVEN.CFG", why);
        } else {
          c.PrintLine("  The options are saved in " + m.Folders.CfgFolder + "ARVEN.CFG");
          c.PrintLine("  (the next start of the program begins with them)");
          c.PrintLine("  Press a key to continue  ");
          // Clears keys already waiting, so that one of them does not dismiss the message before
          // it is read.
          c.FlushInput();
          c.WaitKey();
        }
        break;
      case MenuDialog::kBarycentre: {
        double bx = 0, by = 0, bz = 0;
        // Uses the integration's own position tables, not the output tables, whose origin and
        // frame depend on the display options.
        BarycentrePosition(m.Ctx, m.Bodies.PosX.data(), m.Bodies.PosY.data(),
                           m.Bodies.PosZ.data(), bx, by, bz);
        c.Color(14, 1);
        c.Cls();
        // The major bodies' barycentre is the integration's origin at the
        // run's start: its distance now is the integration's drift.
        const double gm = std::sqrt(bx * bx + by * by + bz * bz);
        // With AuInGm at 149.5978707, a distance of 1.495978707 Gm prints as 0.01 AU.
        const double au = gm / static_cast<double>(m.Model.AuInGm);
        char figures[96];
        std::snprintf(figures, sizeof figures, "  %.6g Gm = %.6g AU", gm, au);
        c.PrintLine("  Barycentre of the major bodies, distance from the integration's origin:");
        c.PrintLine(figures);
        c.PrintLine("  (0 at the start of the run: what it grows to is the integration's drift)");
        c.PrintLine();
        c.PrintLine("  Press a key to continue  ");
        c.WaitKey();
        break;
      }
      case MenuDialog::kHelpPage:
        ShowHelpPage(m.Folders.HlpFolder, o.HelpLanguage, 1, kOptionHelpKeys, helpKey);
        break;
      default:
        // Calling an empty std::function throws, so an unsupplied dialog is passed over and
        // outcome keeps its default.
        if (const auto* f = SuppliedDialog(dialogs, dialog); f != nullptr && *f)
          outcome = (*f)(m);
        // The dialog can change the integration order, so the value derived from it is worked out
        // again here.
        if (dialog == MenuDialog::kIntegrationOptions)
          StagesForOrder(o.IntegOrder, m.Run.ExtrapolationOrder);
        // The body list changes the listing; a comet not found leaves the
        // menu on a clear screen.
        if (dialog == MenuDialog::kHideShowBodies ||
            (dialog == MenuDialog::kAddComet && !outcome.Done)) {
          c.Color(14, 1);
          c.Cls();
        }
        break;
    }
    // Runs for every dispatched key, even one without a dialog. The lock comes last so that it
    // acts on the flags as the dialog left them.
    FinishOptionDialog(s, dialog, outcome);
    ApplyPerturberLock(s);
    // Outside the switch, so it leaves the key loop and closes the menu.
    break;
  }

  c.DisableMouse();
  c.Color(14, 1);
  // Taken after the key and its dialog have been applied, so that the interval fits the values now
  // in force.
  m.TabInterval = TabulationInterval(m);
  // The file dialog is opened here and not in the switch, so it follows any key that closes the
  // menu while FileOutput is set. Buffer 3 is copied over the menu first.
  if (m.FileOutput != 0 && dialogs.FileOutputSetup) {
    c.CopyBuffer(3, 1);
    dialogs.FileOutputSetup(m);
  }
}
