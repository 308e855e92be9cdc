// The option menu's keys and clicks applied to the flags, without a console.
#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "core/option_keys.h"
#include "output/view_navigation.h"
#include "platform/console_input.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Flipping all bits swaps 0 and -1 only; a flag holding 1 would become -2 and still count as on.
int32_t Not(int32_t flag) { return ~flag; }

// Start the run again from the current epoch; a backward run turns forward.
void Restart(MenuState& s) {
  s.Args.RunRestart = -1;
  s.Args.AdvanceEpoch = -1;
  if (s.Args.BackStep != 0) {
    s.Args.BackStep = 0;
    s.Args.ReverseRequest = -1;
  }
}

// Also forgets a search type chosen earlier and then refused or cancelled,
// so that a later jump neither asks for a "Final" date nor rounds its span.
void ClearSearches(OptionFlags& o) {
  // SearchExtremum, SearchZero and SearchLongitude are not cleared here; FinishOptionDialog drops
  // those itself when their overwrite is refused.
  o.SearchCloseApproach = 0;
  o.SearchConjunction = 0;
  o.SearchSkyEvents = 0;
  o.SearchChosen = 0;
}

}  // namespace

const std::string kOptionHelpKeys = std::string("WO^HTCEZ%)RPNALDBMXV/!USFGJYI*@#") + '\x1B';

// Value + 2 is the slot, so -2 gives "L76 " and 3 gives "Cus ". Any other value gives four blanks,
// which keeps the column width.
const std::string& StatusWord(int32_t value) {
  static const std::array<std::string, 6> words{"L76 ", "On  ", "Off ", "Aut ", "Fix ", "Cus "};
  static const std::string none = "    ";
  if (value < -2 || value > 3) return none;
  return words[static_cast<size_t>(value + 2)];
}

const std::string& PlaneWord(int32_t mode) {
  static const std::array<std::string, 3> words{"Equ ", std::string("Ecl  ").substr(0, 4), "Mean"};
  static const std::string none = "    ";
  if (mode < 0 || mode > 2) return none;
  return words[static_cast<size_t>(mode)];
}

// Slots start at -1, one later than in StatusWord, so -2 gets the fallback 15.
int32_t StatusColor(int32_t value) {
  static const std::array<int32_t, 5> colors{10, 12, 10, 15, 14};
  if (value < -1 || value > 3) return 15;
  return colors[static_cast<size_t>(value + 1)];
}

std::string StepScalingText(double f) {
  // The limit is below 10 because "#.##" has a single digit before the point: 9.9 still fits,
  // while 9.96 already goes to the whole-number field. All three forms are five characters wide.
  if (f > 9.949) return FormatUsing("#### ", f);
  if (f >= 1) return FormatUsing("#.## ", f);
  return FormatUsing(".### ", f);
}

std::string RefEquinoxText(int32_t precession, double refYear) {
  // Precession is tested first, so a year entered earlier has no effect while it is off: (0, 1950)
  // gives "J2000", (-1, 0) gives " Date " and (-1, 1950) gives the year.
  if (precession == 0) return "J2000";
  if (refYear == 0) return " Date ";
  return FormatUsing("#####", refYear);
}

void OpenOptionMenu(MenuState& s) {
  OptionFlags& o = s.Options;
  BodyTable& b = s.Bodies;
  s.Run.RestartFlag = 0;
  s.Args.ReverseRequest = 0;
  if (s.Args.LastBody == b.LastMajorBody)
    for (int k = 0; k <= 31; ++k) b.PerturberOff[k] = 0;
  b.BodiesAdded = 0;
  o.CometAdded = 0;
  if (o.AddedPrecessionTerm == 0) o.PrecessionAlt = 0;
  // The value 1 marks a Delta T switched on by key T. One chosen in the dialog has the mark
  // cleared by FinishOptionDialog and so survives here.
  if (o.DeltaTAutoOn == 1 && o.Topocentric == 0) s.Run.DeltaTMode = 0;
}

// Works in two halves: the flags are set here, then the caller runs the returned dialog and hands
// its outcome to FinishOptionDialog, which completes or takes back what was set. AdvanceEpoch is
// cleared first, so it ends at -1 only for the direction keys, B, J, Enter and space.
MenuDialog DispatchOptionKey(MenuState& s, const std::string& key) {
  OptionFlags& o = s.Options;
  RunState& run = s.Run;
  BodyTable& b = s.Bodies;
  ToggleArgs& a = s.Args;
  a.AdvanceEpoch = 0;
  if (key.empty()) return MenuDialog::kNone;
  if (platform::IsExtendedKey(key)) {
    // The direction keys go on backward (Left, Up) or forward (Right, Down).
    const int code = static_cast<unsigned char>(key[1]);
    const bool back = code == platform::key::kLeft || code == platform::key::kUp;
    const bool forward = code == platform::key::kRight || code == platform::key::kDown;
    if (!back && !forward) return MenuDialog::kClearScreen;
    // The run is reversed only when the key disagrees with its present direction: Left on a
    // forward run sets BackStep and asks for the reversal, a second Left merely advances.
    if ((a.BackStep != 0) != back) {
      a.BackStep = back ? -1 : 0;
      a.ReverseRequest = -1;
    }
    a.AdvanceEpoch = -1;
    return MenuDialog::kNone;
  }
  if (key.size() != 1) return MenuDialog::kClearScreen;
  switch (key[0]) {
    case 'O':
      o.Orthogonal = Not(o.Orthogonal);
      o.ResetViewAxis = -1;
      o.ShowVelocity = 0;
      if (o.Orthogonal != 0) {
        // These displays are dropped whenever the orthogonal view comes on; Z in turn leaves that
        // view, so Horizon and Orthogonal are not both switched on by these keys.
        o.Horizon = o.PickedBodyView = o.StarsShown = o.GridMode = o.GridLabels = 0;
        a.ViewSpanX = 1000;
        a.ViewSpanY = 800;
        a.GfxRows = 41;
      } else {
        a.ViewSpanX = kPi;
        a.ViewSpanY = kPi / 2;
        a.GfxRows = 26;
      }
      a.FieldSpan = a.ViewSpanY;
      return MenuDialog::kNone;
    case '^':
      // ShowVelocity belongs to the orthogonal view alone, which is why O and Z clear it when that
      // view ends.
      if (o.Orthogonal != 0) o.ShowVelocity = Not(o.ShowVelocity);
      return MenuDialog::kNone;
    case 'H':
      o.Geocentric = Not(o.Geocentric);
      o.Planetocentric = 0;
      o.RestoreEarthFrame();
      o.CentreIsBarycentre = 0;
      if (o.Geocentric != 0) {
        b.CentreBody = b.EarthIndex;
      } else {
        // A topocentric or horizontal view needs the Earth as centre, so both go when the centre
        // moves to body 0.
        o.Topocentric = o.Horizon = 0;
        b.CentreBody = 0;
      }
      return MenuDialog::kNone;
    case '%':
      if (o.Horizon != 0) o.RefractRiseSet = Not(o.RefractRiseSet);
      return MenuDialog::kNone;
    case ')':
      if (o.Horizon != 0) o.LimbRiseSet = Not(o.LimbRiseSet);
      return MenuDialog::kNone;
    case 'C':
      o.CentreIsBarycentre = 0;
      // The horizontal view is always from the Earth's surface; the key does
      // nothing there (its line is not shown).
      if (o.Horizon != 0) return MenuDialog::kNone;
      o.Planetocentric = Not(o.Planetocentric);
      if (o.Planetocentric != 0) {
        o.Topocentric = o.Horizon = 0;
        // Geocentric is set although the centre may be another body; the dialog picks CentreBody
        // and FinishOptionDialog then passes it to MakeCentreBody.
        o.Geocentric = -1;
        return MenuDialog::kCenterBody;
      }
      b.CentreBody = 0;
      o.Geocentric = 0;
      o.RestoreEarthFrame();
      return MenuDialog::kNone;
    case 'T':
      o.Topocentric = Not(o.Topocentric);
      if (o.Topocentric != 0) {
        o.Geocentric = -1;
        o.Planetocentric = 0;
        o.RestoreEarthFrame();
        b.CentreBody = b.EarthIndex;
        o.MeanPlane = 0;
        // The run's time scale follows, so that a jump keeps the clock UT.
        if (run.DeltaTMode == 0) {
          SetDeltaTMode(run, 1);
          o.DeltaTAutoOn = 1;
        }
      } else {
        o.Horizon = 0;
        o.ResetViewAxis = -1;
        if (o.GridMode == -1) o.GridMode = 0;
        // Only a Delta T that T itself switched on is taken back; a mode chosen in the dialog
        // stays.
        if (run.DeltaTMode != 0 && o.DeltaTAutoOn != 0) {
          SetDeltaTMode(run, 0);
        }
      }
      return MenuDialog::kNone;
    case 'E':
      // Cycles 0, 1, 2, 0, and a value out of range restarts at 0. Ecliptic is on for modes 1 and
      // 2, MeanPlane for 2 only, so the three fields must change together.
      o.RefPlaneMode = o.RefPlaneMode >= 2 || o.RefPlaneMode < 0 ? 0 : o.RefPlaneMode + 1;
      o.Ecliptic = o.RefPlaneMode > 0 ? -1 : 0;
      o.MeanPlane = o.RefPlaneMode == 2 ? -1 : 0;
      o.StarsRefresh = -1;
      if (o.Ecliptic != 0) o.Horizon = 0;
      if (o.GridMode == -1) o.GridMode = 0;
      return MenuDialog::kRotateSkyGrid;
    case 'Z':
      o.Horizon = Not(o.Horizon);
      o.ResetViewAxis = -1;
      o.PickedBodyView = 0;
      // The horizontal view forces everything it depends on: the Earth as centre, a topocentric
      // place, the equatorial plane and precession. Switching it off restores none of these, so
      // the view stays topocentric.
      if (o.Horizon != 0) {
        if (o.Orthogonal != 0) {
          o.Orthogonal = 0;
          o.ShowVelocity = 0;
          a.ViewSpanX = kPi;
          a.ViewSpanY = kPi / 2;
          a.GfxRows = 26;
        }
        o.Planetocentric = 0;
        o.RestoreEarthFrame();
        o.Geocentric = -1;
        o.Ecliptic = 0;
        o.Precession = -1;
        o.MeanPlane = 0;
        o.RefPlaneMode = 0;
        o.Topocentric = -1;
        b.CentreBody = b.EarthIndex;
        if (run.DeltaTMode == 0) {
          SetDeltaTMode(run, 1);
        }
      }
      return MenuDialog::kNone;
    case 'R':
      // A year already set is dropped without a dialog; only from the equinox of date does the key
      // ask for one.
      if (a.RefYear != 0) {
        a.RefYear = 0;
        a.RefEquinoxJD = 0;
        return MenuDialog::kNone;
      }
      return MenuDialog::kRefYear;
    case 'P': {
      // Two flags are folded into one state: 0 off, -1 precession, -2 the alternate. Each press
      // steps down by one until it passes AddedPrecessionTerm - 1. With the term 0 the cycle is 0,
      // -1, 0; with -1 it is 0, -1, -2, 0.
      int32_t state = (o.PrecessionAlt != 0 && o.Precession != 0) ? -2 : o.Precession;
      state -= 1;
      if (state < o.AddedPrecessionTerm - 1) state = 0;
      o.Precession = state < 0 ? -1 : 0;
      o.PrecessionAlt = state == -2 ? -1 : 0;
      // Nutation is not kept without precession; key N holds the same rule from its side by
      // switching precession on.
      if (o.Precession == 0) o.Nutation = 0;
      o.FrameSetAside = 0;  // the user's own choice stands
      return MenuDialog::kNone;
    }
    case 'N':
      o.Nutation = Not(o.Nutation);
      o.FrameSetAside = 0;
      if (o.Nutation != 0) {
        o.Precession = -1;
        // Nutation goes with the equinox of date, so a fixed year is given up; entering a year
        // clears Nutation in FinishOptionDialog.
        a.RefYear = 0;
      }
      return MenuDialog::kNone;
    case 'A':
      o.Aberration = Not(o.Aberration);
      // Aberration requires light time: switching it on brings LightTime along, and key L
      // switching LightTime off removes it.
      if (o.Aberration != 0) o.LightTime = -1;
      return MenuDialog::kNone;
    case 'L':
      o.LightTime = Not(o.LightTime);
      if (o.LightTime == 0) o.Aberration = 0;
      return MenuDialog::kNone;
    case 'F':
      a.FileOutput = Not(a.FileOutput);
      run.CheckpointCount = 0;
      return MenuDialog::kNone;
    case 'B':
      ReverseRun(a.BackStep, a.AdvanceEpoch, a.ReverseRequest);
      return MenuDialog::kNone;
    case 'M':
      if (o.Horizon == 0) o.DecimalUnits = Not(o.DecimalUnits);
      return MenuDialog::kNone;
    case 'X':
      o.OscElements = Not(o.OscElements);
      return o.OscElements != 0 ? MenuDialog::kClearScreen : MenuDialog::kNone;
    case 'V':
      o.AdaptiveStep = Not(o.AdaptiveStep);
      if (o.AdaptiveStep != 0) {
        // Saved before any replacement, so that the next press can put it back. When neither
        // condition below holds, BaseStep simply stays as it was.
        run.SavedBaseStep = run.BaseStep;
        const bool longStepModel =
            a.PlanetaryModel == 4 || a.PlanetaryModel == 5 || a.PlanetaryModel == 9;
        // The exact comparison works because 2.875 (23/8) has an exact binary form.
        const bool fileStep2875 = run.FileStep == 2.875L;
        if (o.MinorBodiesGeocentric == 0 && b.FullNBody == 0 && run.StepOption == 0 &&
            !longStepModel && fileStep2875)
          run.BaseStep = 3;
        if (longStepModel && b.FullNBody == 0 && fileStep2875) run.BaseStep = 5;
      } else if (run.SavedBaseStep != 0) {
        run.BaseStep = run.SavedBaseStep;
      }
      return MenuDialog::kNone;
    case '/':
      return MenuDialog::kHideShowBodies;
    case 'U':
      o.TimeUnit = o.TimeUnit >= 4 || o.TimeUnit < 0 ? 0 : o.TimeUnit + 1;
      return MenuDialog::kNone;
    case 'S':
      return MenuDialog::kScaleFactor;
    case 'D':
      // An active mode is switched off at once; the dialog opens only from mode 0.
      if (run.DeltaTMode != 0) {
        SetDeltaTMode(run, 0);
        return MenuDialog::kNone;
      }
      return MenuDialog::kDeltaTMode;
    case 'G':
      return MenuDialog::kObserverSite;
    case 'J':
      ClearSearches(o);
      o.StarsShown = 0;
      Restart(s);
      return MenuDialog::kNone;
    case 'Y':
      ClearSearches(o);
      return MenuDialog::kSearchType;
    case 'I':
      ClearSearches(o);
      return MenuDialog::kExtremumSearch;
    case '*':
      // Set ahead of the dialog and taken back by FinishOptionDialog if nothing was found.
      b.BodiesAdded = -1;
      return MenuDialog::kAddAsteroids;
    case '@':
      b.BodiesAdded = -1;
      o.CometAdded = -1;
      return MenuDialog::kAddComet;
    case '#':
      return MenuDialog::kWriteConfig;
    case '!':
      return MenuDialog::kIntegrationOptions;
    case 'W':
      // With more bodies than ArrayBoundCopy the key does nothing.
      if (a.LastBody <= b.ArrayBoundCopy) {
        o.GraphicWindow = -1;
        return MenuDialog::kGraphicWindow;
      }
      return MenuDialog::kNone;
    case '$':
      return MenuDialog::kBarycentre;
    case '\x1B':
      o.ResetViewAxis = -1;
      o.ShowVelocity = 0;
      run.RestartFlag = -1;
      return MenuDialog::kNone;
    case ' ':
    case '\r':
      a.AdvanceEpoch = -1;
      return MenuDialog::kNone;
    case 'Q':
      return MenuDialog::kHelpPage;
    default:
      return MenuDialog::kClearScreen;
  }
}

void ReverseRun(int32_t& backStep, int32_t& advanceEpoch, int32_t& reverseRequest) {
  // Any nonzero value becomes 0, unlike Not, and the direction turns on each call, unlike the
  // direction keys.
  backStep = backStep != 0 ? 0 : -1;
  advanceEpoch = -1;
  reverseRequest = -1;
}

void FinishOptionDialog(MenuState& s, MenuDialog dialog, const DialogOutcome& outcome) {
  OptionFlags& o = s.Options;
  RunState& run = s.Run;
  BodyTable& b = s.Bodies;
  ToggleArgs& a = s.Args;
  switch (dialog) {
    case MenuDialog::kCenterBody:
      o.DirectionalView = 0;
      MakeCentreBody(o, b, b.CentreBody);
      break;
    case MenuDialog::kRefYear:
      if (a.RefYear != 0) o.Nutation = 0;
      break;
    case MenuDialog::kDeltaTMode:
      // The mode is now the user's choice, so neither key T nor the next OpenOptionMenu may switch
      // it off as automatic.
      if (outcome.Done) o.DeltaTAutoOn = 0;
      run.SearchDeltaT = 0;  // the mode chosen is kept past a search's jump
      break;
    case MenuDialog::kSearchType:
      if (o.SearchCloseApproach != 0) {
        if (outcome.Confirmed)
          Restart(s);
        else
          ClearSearches(o);
      } else if (o.SearchSkyEvents != 0 || o.SearchConjunction != 0) {
        if (outcome.Confirmed) {
          if (run.DeltaTMode == 0) {
            run.DeltaTMode = 1;
            run.SearchDeltaT = -1;
            o.DeltaTAutoOn = 0;
          }
          Restart(s);
        } else {
          ClearSearches(o);
        }
      }
      break;
    case MenuDialog::kExtremumSearch:
      if (o.SearchExtremum != 0) {
        if (outcome.Confirmed) {
          Restart(s);
        } else {
          o.SearchExtremum = o.SearchZero = o.SearchLongitude = 0;
        }
      }
      break;
    case MenuDialog::kAddAsteroids:
      // Failure undoes the flag set by the key; success restarts the run with the larger set of
      // bodies, free of any earlier search.
      if (!outcome.Done) {
        b.BodiesAdded = 0;
      } else {
        o.KeepAsteroidList = -1;
        ClearSearches(o);
        o.StarsShown = 0;
        Restart(s);
      }
      break;
    case MenuDialog::kAddComet:
      if (!outcome.Done) {
        b.BodiesAdded = 0;
        o.CometAdded = 0;
      } else {
        ClearSearches(o);
        o.StarsShown = 0;
        Restart(s);
      }
      break;
    case MenuDialog::kGraphicWindow:
      // Falls back from plane mode 2 to 1; Ecliptic needs no change, being on in both.
      if (o.MeanPlane != 0) {
        o.MeanPlane = 0;
        o.RefPlaneMode = 1;
      }
      break;
    default:
      break;
  }
}

void ApplyPerturberLock(MenuState& s) {
  BodyTable& b = s.Bodies;
  const int32_t last = std::min(b.LastMajorBody, 32);
  // With PlanetPerturbMode -1 the AND keeps each switch, with 0 it clears them all.
  for (int32_t k = 1; k <= last; ++k) b.PerturberOff[k] &= s.Options.PlanetPerturbMode;
}

void FillMajorRowBody(const BodyTable& b, int32_t textRows, std::vector<int32_t>& rows) {
  // The size covers the last possible row, LastMajorBody + 6, even on a short screen.
  rows.assign(static_cast<size_t>(std::max(textRows, b.LastMajorBody + 7) + 2), -1);
  int32_t row = 6;
  for (int32_t j = 0; j <= b.LastMajorBody; ++j) {
    // Rows close up over the centre. With centre 3 and LastMajorBody 9, bodies 0 to 2 take rows 6
    // to 8 and bodies 4 to 9 rows 9 to 14.
    if (j == b.CentreBody) continue;
    rows[static_cast<size_t>(row++)] = j;
  }
}

// The areas are tested in turn and the first match returns. Toggles change the state right here
// and leave the action kNoKey, so the caller learns nothing of them from the result.
ClickAction MapMenuClick(MenuState& s, const MenuGeometry& g, int32_t event, int32_t button,
                         int32_t mx, int32_t my) {
  OptionFlags& o = s.Options;
  BodyTable& b = s.Bodies;
  const int32_t last = s.Args.LastBody;
  ClickAction act;
  const bool press = event == platform::mouse::kPress;
  const bool left = press && button == platform::mouse::kLeft;
  const bool right = press && button == platform::mouse::kRight;
  const int32_t c = g.Column;
  auto rowKey = [&](int32_t row) -> char {
    if (row < 0 || row >= static_cast<int32_t>(g.RowKey.size())) return '\xFF';
    return g.RowKey[static_cast<size_t>(row)];
  };
  // The menu is 23 columns wide, 84 to 106 for Column 84. A row without a key still returns kKey,
  // holding '\xFF'.
  if (left && c <= mx && mx < c + 23) {
    act.kind = ClickAction::kKey;
    act.key = std::string(1, rowKey(my));
    return act;
  }
  if (right && c <= mx && mx < c + 23 && my > 4) {
    const char k = rowKey(my);
    if (k != '\xFF') {
      act.kind = ClickAction::kHelp;
      act.key = std::string(1, k);
    }
    return act;
  }
  // A press on the prompt row acts as the space key, which advances the run.
  if (press && my == g.TextRows && 32 < mx && mx < c - 3) {
    act.kind = ClickAction::kKey;
    act.key.assign(1, ' ');
    return act;
  }
  // Minor bodies follow the major rows. With LastMajorBody 9 and LastBody 12, rows 15 to 17 give
  // bodies 10 to 12.
  if (press && mx <= 9 && b.LastMajorBody + 5 < my && my < last + 6) {
    act.kind = ClickAction::kBodyParameter;
    act.body = my - 5;
    act.row = my;
    return act;
  }
  if (right && mx <= 9 && 5 < my && my < b.LastMajorBody + 6) {
    // Switches matter only with minor bodies present; OpenOptionMenu clears them otherwise. Body 0
    // can't be switched off.
    if (last > b.LastMajorBody && my < static_cast<int32_t>(g.MajorRowBody.size())) {
      const int32_t body = g.MajorRowBody[static_cast<size_t>(my)];
      if (body >= 0 && body < static_cast<int32_t>(b.PerturberOff.size())) {
        b.PerturberOff[static_cast<size_t>(body)] = Not(b.PerturberOff[static_cast<size_t>(body)]);
        b.PerturberOff[0] = 0;
      }
    }
    return act;
  }
  if (right && 11 < mx && mx < 54 && my > 5) {
    // Only a row that shows a body of the set switches it.
    const int32_t k = my - 5;
    if (k <= last && k < static_cast<int32_t>(b.ShownFlag.size())) {
      b.ShownFlag[static_cast<size_t>(k)] = Not(b.ShownFlag[static_cast<size_t>(k)]);
      // Recomputed from the whole set: one hidden entry is enough for -1, and showing the last
      // hidden one returns it to 0.
      o.HidePlanets = 0;
      for (int32_t i = 0; i <= last && i < static_cast<int32_t>(b.ShownFlag.size()); ++i)
        if (b.ShownFlag[static_cast<size_t>(i)] == 0) o.HidePlanets = -1;
    }
    return act;
  }
  if (press && my == 5 && 42 < mx && mx < 54) {
    // The distance column's title: with decimal units every distance of the
    // sky listing in Gm, or back to AU.
    o.DistanceInGm = Not(o.DistanceInGm);
    return act;
  }
  if (press && my == 1 && 54 < mx && mx < 58 && o.Horizon != 0) {
    o.MeanLocalTime = Not(o.MeanLocalTime);
  }
  return act;
}
