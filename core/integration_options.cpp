/*
 * Runs the panel on which the integration switches are shown and changed. One function turns the
 * options into a label, status word and colour for each line, another changes an option by its key
 * letter, and the loop joins them: it reads a key or click, applies it and draws the panel again.
 * Changes go straight into the caller's options and tidal value, so leaving the panel accepts them
 * and there is no way back to the earlier values. The two entries that need a typed value are
 * handled in the loop itself.
 */
#include "core/integration_options.h"

#include <cctype>
#include <cmath>

#include "common/free_format.h"
#include "common/number_text.h"
#include "engine/collisions.h"
#include "platform/console.h"
#include "services/failed_write.h"
#include "services/help_pages.h"
#include "services/typed_answers.h"

namespace {

constexpr int32_t kGreen = 10, kCyan = 11, kRed = 12, kYellow = 14;
constexpr int32_t kPanelWidth = 29;    // columns blanked for the panel
constexpr int32_t kClickWidth = 27;    // columns of a line that take a click
// Stands for "no cut": a distance so large that it takes the place of a missing limit.
constexpr double kNoCut = 9.9e99;

// A status word for a two-valued switch: the -1 word, the 0 word, and which
// of them is shown in green (the other in the given colour).
IntegrationLine Switch(const char* label, int32_t value, const char* onWord, const char* offWord,
                       bool greenWhenOn, int32_t otherColor) {
  // Any nonzero value counts as on, although the toggles write -1. With greenWhenOn false the 0
  // word is the green one: PlanetPerturbMode 0 gives a green "Locked", -1 a red "Unlocked".
  const bool on = value != 0;
  return {label, on ? onWord : offWord, on == greenWhenOn ? kGreen : otherColor};
}

// Both end rows are included and rows off the screen are skipped. The blanks take the console's
// current colour, so the caller sets it first.
void BlankPanel(platform::Console& c, int32_t fromRow, int32_t toRow, int32_t column) {
  const std::string blank(kPanelWidth, ' ');
  for (int32_t r = fromRow; r <= toRow; ++r)
    if (r >= 1 && r <= c.Rows()) c.PrintAt(r, column, blank);
}

// Blanking starts one row above the first line because the value prompts begin there and would
// otherwise stay on the screen.
void DrawPanel(IntegrationOptionsState& s, double moonTidal, int32_t top, int32_t left) {
  platform::Console& c = s.Console;
  c.Color(kYellow, 0);
  BlankPanel(c, top - 1, top + 13, left);
  for (int32_t line = 1; line <= kIntegrationLineCount; ++line) {
    const IntegrationLine l = IntegrationOptionLine(s.Options, moonTidal, line);
    const int32_t row = top + line - 1;
    if (row < 1 || row > c.Rows()) continue;
    c.Color(kYellow, 0);
    c.PrintAt(row, left, l.Label);
    c.Color(l.Color, 0);
    c.Print(l.Status);
  }
}

// Three prompt lines on the first panel rows.
void ShowValuePrompts(platform::Console& c, int32_t top, int32_t left, const char* first,
                      const char* second, const char* third) {
  c.PrintAt(top - 1, left, first);
  c.PrintAt(top, left, second);
  c.PrintAt(top + 1, left, third);
}

// The three prompt lines, "? " four columns in on the next row, and the
// typed line.
std::string AskValue(platform::Console& c, int32_t top, int32_t left, const char* first,
                     const char* second, const char* third) {
  // The prompts set no colour of their own; they appear in whatever the caller chose last.
  ShowValuePrompts(c, top, left, first, second, third);
  c.PrintAt(top + 2, left + 4, "? ");
  c.ShowCursor(true);
  std::string answer = c.LineInput();
  c.ShowCursor(false);
  return answer;
}

}  // namespace

// Lines count from 1, and their order must match kIntegrationHelpKeys: a click on line n is turned
// into the key at position n - 1 there. Moving a case without moving its key would make clicks
// change another option.
IntegrationLine IntegrationOptionLine(const OptionFlags& o, double moonTidal, int32_t line) {
  switch (line) {
    case 1:
      // A tidal value of 0 means the default, not an acceleration of zero.
      if (moonTidal == 0) return {" A. Moon Tid. Accel: ", "Default", kGreen};
      return {" A. Moon Tid. Accel: ", FormatUsing("##.## ", moonTidal) + "\"", kRed};
    case 2:
      return Switch(" B. Planet Perturb: ", o.PlanetPerturbMode, "Unlocked", "  Locked", false, kRed);
    case 3:
      return Switch(" C. Minor B. Perturb:    ", o.MinorBodyPerturb, " On", "Off", false, kRed);
    case 4:
      return Switch(" D. Relativ. Perturb:    ", o.Relativity, " On", "Off", true, kRed);
    case 5:
      return Switch(" E. Pure Newt.PointMass: ", o.PointMassOnly, " On", "Off", false, kRed);
    case 6:
      return Switch(" F. Solar Mass Loss: ", o.SolarMassLoss, " Forced", "Ignored", true, kRed);
    case 7:
      // The sign alone selects the text: 0 is order 14, negative 16 and positive 18, so the stored
      // values do not rise with the order.
      if (o.IntegOrder == 0) return {" G. Integ. Order: ", "14  Normal", kRed};
      if (o.IntegOrder < 0) return {" G. Integ. Order: ", "16  Medium", kGreen};
      return {" G. Integ. Order: ", "18    High", kCyan};
    case 8:
      return Switch(" H. Extended Precis: ", o.ExtendedPrecision, "   Full", "Pl.-Sun", false, kCyan);
    case 9:
      return Switch(" I. Trap Collisions: ", o.CollisionTrapOn, " On", "Off", false, kCyan);
    case 10:
      return Switch(" J. Skip Rotations : ", o.SkipRotations, " On", "Off", false, kCyan);
    case 11:
      return Switch(" L. Add Lieske Prec: ", o.AddedPrecessionTerm, " On", "Off", true, kRed);
    case 12:
      if (o.NonGravModel < 0) return {" Y. NonGrav.Perturb: ", "Marsden ", kGreen};
      if (o.NonGravModel == 0) return {" Y. NonGrav.Perturb: ", " None   ", kRed};
      return {" Y. NonGrav.Perturb: ", "Yarkov. ", kCyan};
    case 13:
      return Switch(" ^. Single Impulse flag: ", o.SingleImpulse, " On", "Off", true, kRed);
    case 14:
      return Switch(" <. Asymm. model for Ai: ", o.AsymmetricNonGrav, " On", "Off", true, kRed);
    default:
      return {" Esc.                 Accept ", "", kYellow};
  }
}

// Returns false and changes nothing for a key it does not handle. That includes A and I, which
// need a typed value and belong to the panel loop.
bool ToggleIntegrationOption(OptionFlags& o, char key) {
  // Any nonzero value goes to 0, and 0 goes to -1.
  auto invert = [](int32_t& flag) { flag = flag != 0 ? 0 : -1; };
  switch (key) {
    case 'B': invert(o.PlanetPerturbMode); break;
    case 'C': invert(o.MinorBodyPerturb); break;
    case 'D': invert(o.Relativity); break;
    case 'E': invert(o.PointMassOnly); break;
    case 'F': invert(o.SolarMassLoss); break;
    case 'H': invert(o.ExtendedPrecision); break;
    case 'J': invert(o.SkipRotations); break;
    case 'L': invert(o.AddedPrecessionTerm); break;
    case 'G':
      // 14, 16, 18, 14, ...: 0, -1, 1, 0.
      o.IntegOrder = o.IntegOrder - 1 < -1 ? 1 : o.IntegOrder - 1;
      break;
    case 'Y':
      // Marsden, None, Yarkovsky, Marsden, ...: -1, 0, 1, -1.
      o.NonGravModel = o.NonGravModel + 1 > 1 ? -1 : o.NonGravModel + 1;
      break;
    case '^':
      invert(o.SingleImpulse);
      // The two flags exclude each other: switching one on clears the other, while switching it
      // off leaves the other alone, so both may be off.
      if (o.SingleImpulse != 0) o.AsymmetricNonGrav = 0;
      break;
    case '<':
      invert(o.AsymmetricNonGrav);
      if (o.AsymmetricNonGrav != 0) o.SingleImpulse = 0;
      break;
    default:
      return false;
  }
  return true;
}

// The limit of 1e-6 is compared with the converted product, not with the typed AU. An answer of 0,
// a negative one, or a product that is infinite or NaN all give kNoCut.
double EjectionCutoffOfDistance(double au, Ext auInGm) {
  const double cutoff = static_cast<double>(auInGm * au);
  return cutoff <= 1e-6 || !std::isfinite(cutoff) ? kNoCut : cutoff;
}

// The sign is dropped, so "-25.83" gives 25.83. A value that is not finite becomes 0, which
// selects the default.
double MoonTidalFromAnswer(const std::string& answer) {
  const double v = std::fabs(NumericValueDouble(answer));
  return std::isfinite(v) ? v : 0;
}

void IntegrationOptions(IntegrationOptionsState& s, double& moonTidal, int32_t editLocked,
                        int32_t topRow, int32_t leftColumn) {
  platform::Console& c = s.Console;
  OptionFlags& o = s.Options;
  // Kept so that the caller's mouse setting can be put back on leaving.
  const int32_t oldMouse = c.MouseMask();
  c.ShowCursor(false);
  c.EnableMouse(platform::mouse::kPress);
  DrawPanel(s, moonTidal, topRow, leftColumn);

  for (;;) {
    std::string key = c.InKey();
    if (key.empty()) {
      c.Idle(10);
      continue;
    }
    bool help = false;
    if (platform::IsMouseKey(key)) {
      // A mouse key carries its event in the third byte and its button in the fourth.
      const int32_t event = static_cast<unsigned char>(key[2]);
      const int32_t button = static_cast<unsigned char>(key[3]);
      const int32_t line = c.MouseRow() - topRow + 1;
      const int32_t col = c.MouseColumn();
      if (event != platform::mouse::kPress || line < 1 || line > kIntegrationLineCount ||
          col < leftColumn || col > leftColumn + kClickWidth - 1)
        continue;
      // A click becomes the key letter of its line and then follows the same path as a typed key;
      // the right button asks for that line's help instead of a change.
      key.assign(1, kIntegrationHelpKeys[static_cast<size_t>(line - 1)]);
      help = button == platform::mouse::kRight;
    }
    if (key.size() != 1) continue;
    // The cast keeps characters above 127 from reaching toupper as negative values, which is
    // undefined.
    const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));

    if (help) {
      ShowHelpPage(s.HlpFolder, o.HelpLanguage, kIntegrationHelpMenu, kIntegrationHelpKeys,
                   std::string(1, k));
      DrawPanel(s, moonTidal, topRow, leftColumn);
      continue;
    }
    if (k == '\x1B' || k == '!' || k == 'X') break;
    // Other keys are dropped here, before the panel is blanked for a change.
    if (std::string("ABCDEFGHIJLY^<").find(k) == std::string::npos) continue;

    c.Color(kYellow, 1);
    BlankPanel(c, topRow - 1, topRow + 11, leftColumn);
    if (k != 'B') {
      c.Color(0, kYellow);
      BlankPanel(c, topRow - 1, topRow + 11, leftColumn);
    }
    if (k == 'A') {
      // With editLocked set, A leaves the tidal value as it is and the panel is simply drawn
      // again.
      if (editLocked == 0) {
        const std::string answer =
            AskValue(c, topRow, leftColumn, "DE406 Def: 25.83 arcsecs/Cy^2",
                     "DE431 Def: 25.82 arcsecs/Cy^2", "Input val.(ENTER for Default)");
        moonTidal = MoonTidalFromAnswer(answer);
      }
    } else if (k == 'I') {
      o.CollisionTrapOn = o.CollisionTrapOn != 0 ? 0 : -1;
      // Only switching the trap on asks for a distance. Switching it off keeps EjectionCutoff and
      // AdaptiveStep as they were last set.
      if (o.CollisionTrapOn != 0) {
        ShowValuePrompts(c, topRow, leftColumn, "Set distance for the cutoff",
                         " of ejected bodies (AU)", "Input val.(ENTER for no cut) ");
        // A distance, or none: text that is no number, a negative one or one
        // beyond the 64-bit reals is asked again, never taken as no cut.
        NumberQuestion q(topRow + 2, leftColumn + 4, kMostCutoffAu, topRow + 3, leftColumn + 4,
                         "0 to 1e6 AU only", 20);
        q.Prompt = "? ";
        q.Least = 0;
        c.ShowCursor(true);
        const double au = AskNumberWithin(c, q).Value;
        c.ShowCursor(false);
        o.EjectionCutoff = EjectionCutoffOfDistance(au, s.AuInGm);
        o.AdaptiveStep = -1;
        std::string failed, why;
        // A failure to start the logs is reported, but the trap stays on with its cutoff.
        if (!StartCollisionLogs(s.LogFolder, failed, why)) ReportFailedWrite(failed, why);
      }
    } else {
      ToggleIntegrationOption(o, k);
    }
    // Clears the prompts and shows the new state, also when nothing was changed.
    DrawPanel(s, moonTidal, topRow, leftColumn);
  }

  c.EnableMouse(oldMouse);
  c.Color(kYellow, 1);
}
