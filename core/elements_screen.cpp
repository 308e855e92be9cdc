/*
 * Runs one pass of the osculating-element display: it turns the stored states into the positions
 * and velocities the elements are taken from, has them listed, then waits for a key or click. The
 * states pass through the Out arrays of the body table and the axes through the shared frame
 * angles, so the preparation must come before the listing. A press is first mapped to a key or an
 * action, and typed and clicked keys then go through the same switch code, which changes flags and
 * reports what the caller still has to do. In a file-output run the pass ends after the listing,
 * with an advance and no wait.
 */
#include "core/elements_screen.h"

#include <cctype>
#include <cmath>
#include <span>

#include "core/main_program.h"
#include "core/option_keys.h"
#include "core/small_dialogs.h"
#include "core/text_toggles.h"
#include "engine/earth_orientation.h"
#include "engine/integrals.h"
#include "engine/rotations.h"
#include "output/console_view.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "services/failed_write.h"
#include "services/help_pages.h"

namespace {

// Flags are 0 or -1; any nonzero value counts as on and becomes 0.
int32_t Not(int32_t v) { return v != 0 ? 0 : -1; }

std::span<double> S(std::vector<double>& v) { return {v.data(), v.size()}; }

// The test MoonIndex > 0 matters because index 0 is the Sun, which an unset Moon index would
// otherwise match.
bool IsMoon(const BodyTable& b, int32_t i) {
  return b.NoMoonModel == 0 && b.MoonIndex > 0 && i == b.MoonIndex;
}

// The states the elements are taken on: every body relative to the Sun (or,
// with the barycentre as centre, as stored), the Moon and the satellites
// relative to the Earth, velocities in km/s, in the equator of J2000 or of
// the equinox of date; with the barycentre row on, the Earth's entry holds
// the Earth-Moon barycentre. Leaves the obliquity pair of that frame in
// (s, c) and, for a planet as centre, its orbit plane in the frame angles.
void PrepareElementStates(MainProgram& m, const ElementSwitches& sw, double& s, double& c) {
  BodyTable& b = m.Bodies;
  const OptionFlags& o = m.Options;
  RunState& run = m.Run;
  const int32_t n = m.LastBody;
  // Stored velocities are scaled by the signed step, so dividing by k gives km/s and also undoes
  // the sign of a backward run.
  const Ext k = m.Model.KmsPerGmDay * run.StepDirection * run.Step;
  for (int32_t i = 0; i <= n; ++i) {
    const bool relative = IsMoon(b, i) || (i > b.LastMajorBody && o.MinorBodiesGeocentric != 0);
    // f is 1 where the Sun's state must be subtracted and 0 where the stored value is used
    // unchanged, as for the geocentric Moon. The Sun's own row becomes zero when f is 1.
    const Ext f = (o.CentreIsBarycentre == 0 && !relative) ? 1 : 0;
    b.OutPosX[i] = static_cast<double>(b.PosX[i] - f * b.PosX[0]);
    b.OutPosY[i] = static_cast<double>(b.PosY[i] - f * b.PosY[0]);
    b.OutPosZ[i] = static_cast<double>(b.PosZ[i] - f * b.PosZ[0]);
    b.OutVelX[i] = static_cast<double>((b.VelX[i] - f * b.VelX[0]) / k);
    b.OutVelY[i] = static_cast<double>((b.VelY[i] - f * b.VelY[0]) / k);
    b.OutVelZ[i] = static_cast<double>((b.VelZ[i] - f * b.VelZ[0]) / k);
  }
  if (o.EmbaryElements != 0 && b.NoMoonModel == 0 && b.MoonIndex > 0 && b.MoonIndex <= n) {
    const int32_t e = b.EarthIndex, mo = b.MoonIndex;
    // w is the Moon's share of the combined mass. The Moon's row is relative to the Earth, so
    // adding w times it moves the Earth's row to the barycentre: with masses 81 and 1, w is 1/82,
    // about 0.012 of the way to the Moon.
    const double w = static_cast<double>(b.BodyMass[mo] / (b.BodyMass[e] + b.BodyMass[mo]));
    b.OutPosX[e] += b.OutPosX[mo] * w;
    b.OutPosY[e] += b.OutPosY[mo] * w;
    b.OutPosZ[e] += b.OutPosZ[mo] * w;
    b.OutVelX[e] += b.OutVelX[mo] * w;
    b.OutVelY[e] += b.OutVelY[mo] * w;
    b.OutVelZ[e] += b.OutVelZ[mo] * w;
  }
  RotateAllBack(m.Frame, n, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ));
  RotateAllBack(m.Frame, n, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ));

  s = static_cast<double>(m.Model.Obliquity1976Sin);
  c = static_cast<double>(m.Model.Obliquity1976Cos);
  if (sw.EquinoxOfDate != 0) {
    // With RefYear 0 the equinox follows the current epoch of the run; otherwise it stays at the
    // chosen reference equinox. The forward rotation needs the angles that EarthOrientation has
    // just put in the frame, and so does the obliquity pair read after it.
    const double equinox = m.RefYear == 0 ? static_cast<double>(m.T) : m.RefEquinoxJD;
    EarthOrientation(o, m.Frame, m.Model, b, equinox, 0, 0, 0, n, -1);
    RotateRangeForward(m.Frame, 0, n, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ), 0);
    RotateRangeForward(m.Frame, 0, n, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ), 0);
    s = static_cast<double>(m.Frame.SinObliq);
    c = static_cast<double>(m.Frame.CosObliq);
  }

  const int32_t cb = b.CentreBody;
  // The Sun, the barycentre (index n + 1) and the Moon are left out, so the frame's plane angles
  // keep their earlier values for those centres.
  if (cb != 0 && cb <= n && !IsMoon(b, cb) && o.CentreIsBarycentre == 0) {
    double nx = 0, ny = 0, nz = 1;
    PlaneOrientation(m.Ctx, b.OutPosX[cb], b.OutPosY[cb], b.OutPosZ[cb], b.OutVelX[cb],
                     b.OutVelY[cb], b.OutVelZ[cb], nx, ny, nz, s, c);
    // Kept as cos and sin of the node longitude and of the inclination.
    const double sinIncl = std::sqrt(nx * nx + ny * ny);
    // For the normal (0.6, 0, 0.8) this gives cos 0 and sin 1 for the node, a longitude of 90
    // degrees, with 0.8 and 0.6 for the inclination. A normal along the z axis has no node, so
    // longitude 0 is stored instead of dividing by zero.
    m.Frame.PlaneOrientation = sinIncl > 0
                                   ? std::array<double, 4>{-ny / sinIncl, nx / sinIncl, nz, sinIncl}
                                   : std::array<double, 4>{1, 0, nz, 0};
  }
}

}  // namespace

ElementKeyResult ApplyElementKey(ElementScreenState& st, OptionFlags& o, const BodyTable& b,
                                 int32_t n, ElementKeyTargets t, const std::string& key) {
  // Both requests are cleared first, so a key that only changes a switch lets the screen be
  // written again at the same epoch.
  t.ReverseRequest = 0;
  t.AdvanceEpoch = 0;
  ElementSwitches& sw = st.Switches;
  if (key == " " || key == "\r") {
    t.AdvanceEpoch = -1;
    return ElementKeyResult::kNone;
  }
  // Keys longer than one character, such as the two-character extended codes, become character 0
  // and so reach the default case, which leaves the screen.
  const char k = key.size() == 1 ? key[0] : '\0';
  switch (k) {
    case '&':
      sw.ElementPairs = sw.ElementPairs >= 3 ? 0 : sw.ElementPairs + 1;
      return ElementKeyResult::kNone;
    case 'Q':
      o.ElementPlane = o.ElementPlane - 1 < 0 ? 2 : o.ElementPlane - 1;
      // Plane 1 needs a planet as centre. Around the Sun or the barycentre the step from 2
      // therefore lands on 0 at once, and the next press gives 2 again.
      if (o.ElementPlane == 1 && (b.CentreBody == 0 || b.CentreBody == n + 1)) o.ElementPlane = 0;
      return ElementKeyResult::kNone;
    case 'B':
      ReverseRun(t.BackStep, t.AdvanceEpoch, t.ReverseRequest);
      return ElementKeyResult::kNone;
    case 'E':
      if (b.NoMoonModel == 0) o.EmbaryElements = Not(o.EmbaryElements);
      return ElementKeyResult::kNone;
    case 'M':
      // Only the request is stored here; the listing of the next pass sees it, and ElementsScreen
      // clears it afterwards.
      st.SaveElementsOnce = -1;
      return ElementKeyResult::kClearScreen;
    case 'D':
      sw.EquinoxOfDate = Not(sw.EquinoxOfDate);
      // Switching the equinox of date off again does not switch precession off.
      if (sw.EquinoxOfDate != 0) o.Precession = -1;
      return ElementKeyResult::kNone;
    case 'F':
      return ElementKeyResult::kFileOutput;
    default:
      o.OscElements = 0;
      return ElementKeyResult::kClearScreen;
  }
}

ElementClick MapElementClick(int32_t legendRow, int32_t textRows, int32_t lastMajorBody,
                             int32_t n, int32_t button, int32_t c, int32_t r) {
  ElementClick out;
  struct Area {
    int32_t row, first, last;
    const char* key;
  };
  // These areas are tested before the body rows, so they win where rows coincide. A left press at
  // column 60 of the first legend row gives "B". The "X" area works because ApplyElementKey has no
  // case for it and so leaves the screen.
  const Area areas[] = {
      {legendRow, 3, 44, "&"},      {legendRow, 58, 71, "B"},     {legendRow, 83, 101, "E"},
      {legendRow + 1, 3, 44, "Q"},  {legendRow + 1, 58, 71, "F"}, {legendRow + 2, 3, 44, "M"},
      {legendRow + 2, 58, 71, "D"}, {textRows, 5, 37, " "},       {textRows, 40, 79, "X"},
  };
  const bool right = button == platform::mouse::kRight;
  for (const Area& a : areas) {
    if (r != a.row || c < a.first || c > a.last) continue;
    out.key = a.key;
    // A right press shows the key's page; the Spacebar area has none.
    out.kind = right ? (out.key == " " ? ElementClick::kRedraw : ElementClick::kHelp)
                     : ElementClick::kKey;
    return out;
  }
  // Body i stands on row i + 4. With last major body 10 and n = 12, rows 15 and 16 give the minor
  // bodies 11 and 12, for either button.
  if (r > lastMajorBody + 4 && r < n + 5 && c < 10) {
    out.kind = ElementClick::kBodyParameter;
    out.body = r - 4;
    out.row = r;
    return out;
  }
  // Only a right press on a major body counts, and only while the set holds minor bodies. With
  // last major body 10, rows 5 to 14 give bodies 1 to 10; the limit of 32 matches the range
  // TogglePerturber accepts.
  if (right && r > 4 && r < lastMajorBody + 5 && n > lastMajorBody && c < 6 && r - 4 <= 32) {
    out.kind = ElementClick::kPerturber;
    out.body = r - 4;
    return out;
  }
  out.kind = right ? ElementClick::kRedraw : ElementClick::kIgnore;
  return out;
}

void TogglePerturber(BodyTable& b, int32_t k) {
  // A k outside 1..32 switches no body.
  if (k >= 1 && k <= 32) b.PerturberOff[k] = Not(b.PerturberOff[k]);
  b.PerturberOff[0] = 0;
}

void ElementsScreen(MainProgram& m, const OptionMenuDialogs& dialogs) {
  platform::Console& c = m.Con;
  BodyTable& b = m.Bodies;
  OptionFlags& o = m.Options;
  ElementScreenState& st = m.ElementScreen;
  ElementSwitches& sw = st.Switches;
  const int32_t n = m.LastBody;
  sw.TextRows = m.Values.TextRows;
  sw.TextWidth = m.Values.TextWidth;
  sw.ListRowLimit = m.Values.MaxTextRows;

  double s = 0, co = 1;
  PrepareElementStates(m, sw, s, co);
  // The listing is built in buffer 2 and copied to buffer 1 when complete, so a half-written
  // screen is not shown. A file-output run leaves the console alone here.
  if (m.FileOutput == 0) {
    c.SelectBuffers(2, 1);
    c.Color(14, 1);
    c.Cls();
  }
  ConsoleView view(c);
  OutputContext ctx{b, o, m.Run, m.Site, m.Frame, m.Model, m.Output, &view};
  const std::span<const std::string> labels(m.Constants.TimeUnitLabels.data(),
                                            m.Constants.TimeUnitLabels.size());
  auto span = [](std::vector<double>& v) { return std::span<const double>(v.data(), v.size()); };
  std::string unsaved;
  WriteElements(ctx, sw, n, m.FileOutput, m.FileOutputStart, m.BackStep, m.T, span(b.OutPosX),
                span(b.OutPosY), span(b.OutPosZ), span(b.OutVelX), span(b.OutVelY),
                span(b.OutVelZ), labels, st.LegendRow, st.SaveElementsOnce, m.RefYear, &unsaved);
  // PrepareElementStates left the shared frame angles set for the equinox of the elements. They
  // are computed again for the run's own frame epoch before anything else uses them.
  if (sw.EquinoxOfDate != 0)
    EarthOrientation(o, m.Frame, m.Model, b, m.Run.FrameEpoch, 1, 0, m.PlanetaryModel, n, 0);
  if (m.FileOutput != 0) {
    m.AdvanceEpoch = -1;
    return;
  }

  // Key wait.
  c.CopyBuffer(2, 1);
  c.SelectBuffers(1, 1);
  // The report waits until the finished listing has been copied to buffer 1, so that the message
  // box is not overwritten by the copy.
  if (!unsaved.empty()) ReportFailedWrite(kElementsFileName, unsaved, "Elements not saved");
  // One press of "M" thus saves one listing, whether or not the write succeeded.
  st.SaveElementsOnce = 0;
  c.EnableMouse(platform::mouse::kPress);
  for (;;) {
    std::string key = c.InKey();
    if (key.empty()) {
      c.Idle(10);
      continue;
    }
    if (platform::IsMouseKey(key)) {
      // Byte 2 of a mouse key holds the event and byte 3 the button.
      if (static_cast<unsigned char>(key[2]) != platform::mouse::kPress) continue;
      const ElementClick click =
          MapElementClick(st.LegendRow, sw.TextRows, b.LastMajorBody, n,
                          static_cast<unsigned char>(key[3]), c.MouseColumn(), c.MouseRow());
      switch (click.kind) {
        case ElementClick::kIgnore:
          continue;
        case ElementClick::kKey:
          // The clicked key replaces the mouse string and, after the switch, is handled as if
          // typed.
          key = click.key;
          break;
        case ElementClick::kBodyParameter: {
          // The pass ends at once: an advancing pass still advances.
          std::string typed;
          InputBodyParameter(c, b, click.body, click.row, typed, m.CometLabel, m.CometLabelBody);
          c.DisableMouse();
          return;
        }
        case ElementClick::kHelp:
          ShowHelpPage(m.Folders.HlpFolder, o.HelpLanguage, kElementHelpMenu, kElementKeys,
                       click.key);
          [[fallthrough]];
        case ElementClick::kPerturber:
          // The help case falls through to here as well, so the kind is tested again; without
          // that, showing a help page would also toggle a body.
          if (click.kind == ElementClick::kPerturber) TogglePerturber(b, click.body);
          [[fallthrough]];
        case ElementClick::kRedraw:
          // Written again at the same epoch.
          c.DisableMouse();
          m.AdvanceEpoch = 0;
          return;
      }
    }
    if (key.size() == 1) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    // Tested before ApplyElementKey, so that the dialog is not called when none is set; the wait
    // simply goes on.
    if (key == "F" && !dialogs.FileOutputSetup) {
      c.Color(12, 0);
      c.PrintAt(sw.TextRows, 1, " This option is not available in this version          ");
      continue;
    }
    c.DisableMouse();
    const ElementKeyResult r =
        ApplyElementKey(st, o, b, n, {m.BackStep, m.AdvanceEpoch, m.ReverseRequest}, key);
    if (r == ElementKeyResult::kClearScreen) {
      c.Color(14, 1);
      c.Cls();
    } else if (r == ElementKeyResult::kFileOutput) {
      // This must be set before the dialog: FileOutputSetup starts from the current value, and the
      // answer "Y" leaves it as it is. A refusal or Esc there sets it back to 0.
      m.FileOutput = -1;
      m.Run.CheckpointCount = 0;
      dialogs.FileOutputSetup(m);
    }
    return;
  }
}
