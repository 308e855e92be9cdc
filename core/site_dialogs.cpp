#include "core/site_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "core/main_program.h"
#include "core/small_dialogs.h"
#include "core/text_toggles.h"
#include "platform/console.h"
#include "services/file_text.h"
#include "services/labelled_settings.h"
#include "services/message_box.h"
#include "services/path_lookup.h"
#include "services/safe_write.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 180 / kPi;
constexpr char kDegreeSign = '\xF8';

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Blanks rows 17-24 for width columns from column, black on yellow.
void BlankBox(platform::Console& c, int column, int width) {
  c.Color(0, 14);
  for (int r = 17; r <= 24; ++r) c.PrintAt(r, column, Blanks(width));
}

// Colour 14 on 1, screen cleared, cursor hidden, mouse off.
void CloseDialog(platform::Console& c) {
  c.Color(14, 1);
  c.Cls();
  c.ShowCursor(false);
  c.DisableMouse();
}

// A typed line at (row, column), trimmed.
std::string AnswerAt(platform::Console& c, int row, int column) {
  c.Locate(row, column);
  return TrimBlanks(ReadTypedAnswer(c, 30, false));
}

void ShowCurrentSite(platform::Console& c, int w, const ObserverSite& site) {
  const double lat = site.SiteLatitude * kDegPerRad, lon = site.SiteLongitude * kDegPerRad;
  c.PrintAt(18, w - 23, site.SiteName);
  c.PrintAt(19, w - 23, "Lat:  " + FormatUsing(" ###.###", lat) + kDegreeSign);
  const char* side = lon > 0 ? " (E)" : (lon < 0 ? " (W)" : "    ");
  c.PrintAt(20, w - 23, "Lon:  " + FormatUsing(" ###.###", lon) + kDegreeSign + side);
  c.PrintAt(21, w - 23, "  h:  " + FormatUsing("######", site.SiteHeight * 1e9) + " m");
  c.PrintAt(23, w - 22, " Accept ? (Y or N)");
}

// Observatory code: true when a site was taken, false to show the current
// site again.
bool SiteFromCode(platform::Console& c, int w, const SiteDialogData& d, ObserverSite& site) {
  for (;;) {
    BlankBox(c, w - 24, 24);
    c.PrintAt(19, w - 22, "Observatory Code ?");
    const std::string code = UpperCase(AnswerAt(c, 21, w - 22));
    c.PrintAt(21, w - 22, code + " ");
    if (code.empty()) return false;
    if (code.size() != 3) continue;
    double lat = 0, lon = 0, h = 0;
    std::string name;
    int32_t found = 0;
    const CodeLookup r = LookupObservatoryCode(ResolvePath(d.CfgFolder + "OBSCODES.TXT"), code,
                                               lat, lon, h, name, found, d.EarthEccSq);
    if (found != 0) {
      site.SiteLatitude = lat;
      site.SiteLongitude = lon;
      site.SiteHeight = h;
      site.SiteName = "Ob:" + code + " " + name.substr(0, 15);
      return true;
    }
    if (r == CodeLookup::kNoFile) {
      // The list of codes is not installed: say so instead of "not found".
      c.PrintAt(22, w - 22, "OBSCODES.TXT missing!");
    }
    c.PrintAt(23, w - 22, "Obs. not found!");
    c.FlushInput();
    c.WaitKey();
  }
}

bool SiteFromLibrary(platform::Console& c, int w, const SiteDialogData& d, ObserverSite& site) {
  for (;;) {
    BlankBox(c, w - 24, 24);
    c.PrintAt(18, w - 22, "   Location Name ?");
    const std::string name = UpperCase(AnswerAt(c, 20, w - 22));
    if (name.empty()) return false;
    double lat = 0, lon = 0, h = 0;
    int32_t found = 0, index = 0;
    FindGeoSite(c, d.Sites, 20, w - 22, name, lat, lon, h, found, index);
    if (found != 0) {
      site.SiteLatitude = lat;
      site.SiteLongitude = lon;
      site.SiteHeight = h;
      site.SiteName = "Loc: " + d.Sites.Sites[index].Name.substr(0, 18);
      return true;
    }
    c.PrintAt(23, w - 22, "Loc. not found!");
    c.FlushInput();
    c.WaitKey();
  }
}

void SiteFromTypedValues(platform::Console& c, int w, ObserverSite& site) {
  BlankBox(c, w - 24, 24);
  site.SiteName = "Custom Site";
  c.ShowCursor(true);
  c.PrintAt(19, w - 22, "East Long. positive");
  // Each value is asked until it is one of a place of the globe; the note
  // under the questions says what is taken.
  auto ask = [&](int row, const char* label, double most, const char* note) {
    NumberQuestion q(row, w - 22, most, 24, w - 22, note, 12);
    q.Prompt = label;
    return AskNumberWithin(c, q).Value;
  };
  const double lat = ask(21, "Lat (deg) ", kMostLatitude, "Lat: -90 to 90 only");
  const double lon = ask(22, "Lon (deg) ", kMostLongitude, "Lon: -360 to 360 only");
  const double h = ask(23, " h (m)  ", kMostSiteHeight, "h: -1e6 to 1e6 m only");
  site.SiteLatitude = lat / kDegPerRad;
  site.SiteLongitude = lon / kDegPerRad;
  site.SiteHeight = h / 1e9;
}

// The coefficients of DELTAT.COF and of the dialog: letter, the largest
// magnitude taken, the note of a refusal (it fits the dialog's box).
struct CoefficientRule {
  const char* name;
  double most;
  const char* note;
};
constexpr CoefficientRule kCoefficientRules[3] = {{"A", kMostDeltaTA, "A: -1e6..1e6 s"},
                                                  {"B", kMostDeltaTB, "B: -1000..1000"},
                                                  {"C", kMostDeltaTC, "C: -100..100"}};

// A Delta-T value typed at (row, 80), within -most..most, the note of a
// refusal on row 24.
NumberQuestion CoefficientQuestion(int row, double most, const char* note) {
  return NumberQuestion(row, 80, most, 24, 80, note, 15);
}

}  // namespace

std::string GeolocText(double latDeg, double lonDeg, double heightM, const std::string& name) {
  return FormatUsing("###.###### ", latDeg) + FormatUsing("###.###### ", lonDeg) +
         FormatUsing("######.#", heightM) + "\n" + name + "\n";
}

bool SiteOnTheGlobe(double latDeg, double lonDeg, double heightM) {
  return std::fabs(latDeg) <= kMostLatitude && std::fabs(lonDeg) <= kMostLongitude &&
         std::fabs(heightM) <= kMostSiteHeight;
}

std::string ReadObserverSiteText(const std::string& text, double degPerRad, ObserverSite& site) {
  FileTextReader r(text);
  const char* what[3] = {"latitude", "longitude", "height"};
  const char* range[3] = {"from -90 to 90 degrees", "from -360 to 360 degrees",
                          "from -1e6 to 1e6 metres"};
  const double most[3] = {kMostLatitude, kMostLongitude, kMostSiteHeight};
  double v[3];
  for (int k = 0; k < 3; ++k) {
    v[k] = static_cast<double>(r.ReadNumber());
    if (r.Malformed() || r.PastEnd() || !(std::fabs(v[k]) <= most[k])) {
      const int32_t line = r.Malformed() ? r.MalformedLine() : std::max(1, r.LastNumberLine());
      return "GEOLOC.CRD, line " + std::to_string(line) + ": the " + what[k] +
             (r.PastEnd() ? " is missing" : " cannot be read") + " (a number " + range[k] +
             " is needed). The observer site stays as it was.";
    }
  }
  site.SiteLatitude = v[0] / degPerRad;
  site.SiteLongitude = v[1] / degPerRad;
  site.SiteHeight = v[2] / 1e9;
  // The name is the next item after the three numbers, on line 2: the
  // first text read only closes line 1.
  site.SiteName = r.ReadText();
  if (site.SiteName.empty()) site.SiteName = r.ReadText();
  return "";
}

std::string ReadDeltaTCoefficients(const std::string& text, double& a, double& b, double& c) {
  // One coefficient a line: a line that is missing or empty, or holds no
  // number within its coefficient's values, is named and its coefficient
  // keeps the value it had; the other lines are read all the same.
  FileTextReader r(text);
  double* values[3] = {&a, &b, &c};
  std::string refused;
  for (int k = 0; k < 3; ++k) {
    const CoefficientRule& rule = kCoefficientRules[k];
    const std::string line = TrimBlanks(r.ReadLine());
    Ext v = 0;
    if (!line.empty() && LeadingNumberOfLine(line, v) && std::fabs(v) <= rule.most) {
      *values[k] = static_cast<double>(v);
      continue;
    }
    refused += std::string(refused.empty() ? "" : " ") + "DELTAT.COF, line " + std::to_string(k + 1) +
               ": the coefficient " + rule.name + (line.empty() ? " is missing" : " cannot be read") +
               " (a number from " + TrimBlanks(GeneralNumber(-rule.most, 15)) + " to " +
               TrimBlanks(GeneralNumber(rule.most, 15)) + " is needed); " + rule.name + " stays " +
               TrimBlanks(GeneralNumber(*values[k], 15)) + ".";
  }
  return refused;
}

std::string DeltaTCoefficientsText(double a, double b, double c) {
  return GeneralNumber(a, 15) + "\n" + GeneralNumber(b, 15) + "\n" + GeneralNumber(c, 15) + "\n";
}

void InputObserverSite(platform::Console& c, const SiteDialogData& d, ObserverSite& site) {
  const int w = c.Columns();
  for (bool taken = false; !taken;) {
    BlankBox(c, w - 24, 24);
    c.ShowCursor(true);
    ShowCurrentSite(c, w, site);
    c.EnableMouse();
    const char yn = WaitChoice(c, "YN", [&](int row, int column, int) {
      if (row != 23) return '\0';
      return column == w - 11 ? 'Y' : (column == w - 6 ? 'N' : '\0');
    });
    if (yn == 'Y') break;
    BlankBox(c, w - 24, 24);
    c.PrintAt(18, w - 22, " Select input type ");
    c.PrintAt(20, w - 22, "O  Observatory Code");
    c.PrintAt(21, w - 22, "L  Location Library");
    c.PrintAt(22, w - 22, "M   Manual Input   ");
    // The cursor stays shown in the box: a terminal narrower than the
    // console shows the part of it where the cursor is.
    c.Locate(18, w - 3);
    const char kind = WaitChoice(c, "OLM", [&](int row, int column, int) {
      if (row < 20 || row > 22 || column <= w - 23 || column >= w - 3) return '\0';
      return "OLM"[row - 20];
    });
    if (kind == 'O') {
      taken = SiteFromCode(c, w, d, site);
    } else if (kind == 'L') {
      taken = SiteFromLibrary(c, w, d, site);
    } else {
      SiteFromTypedValues(c, w, site);
      taken = true;
    }
  }
  CloseDialog(c);
  WriteFileOrTell(ResolvePath(d.CfgFolder + "GEOLOC.CRD"),
                  GeolocText(site.SiteLatitude * kDegPerRad, site.SiteLongitude * kDegPerRad,
                             site.SiteHeight * 1e9, site.SiteName),
                  "GEOLOC.CRD");
}

bool InputDeltaTMode(platform::Console& c, const std::string& cfgFolder, RunState& run) {
  c.ShowCursor(true);
  c.EnableMouse();
  BlankBox(c, 78, 18);
  c.PrintAt(18, 80, "Select Mode   ");
  c.PrintAt(20, 80, " A   Auto     ");
  c.PrintAt(21, 80, " F   Fixed    ");
  c.PrintAt(22, 80, " C   Custom   ");
  c.PrintAt(23, 80, "Esc  Off      ");
  c.Locate(18, 94);  // shown in the box, which the terminal's view follows
  const char mode = WaitChoice(c, "AFC\x1B", [](int row, int column, int) {
    if (row < 20 || row > 23 || column <= 79 || column >= 93) return '\0';
    return "AFC\x1B"[row - 20];
  });
  BlankBox(c, 78, 18);
  c.ShowCursor(true);
  if (mode == 'A') {
    run.DeltaTMode = 1;
  } else if (mode == 'F') {
    run.DeltaTMode = 2;
    c.PrintAt(18, 80, "Enter Delta-T ");
    run.DeltaTCoefA =
        AskNumberWithin(c, CoefficientQuestion(20, kMostDeltaTA, "-1e6..1e6 s only")).Value;
  } else if (mode == 'C') {
    run.DeltaTMode = 3;
    const std::string path = ResolvePath(cfgFolder + "DELTAT.COF");
    std::string text, refused;
    // A missing file keeps the coefficients as they stand; a line that
    // cannot be read keeps its own, and the user is told which.
    if (ReadFileContents(path, text, kSettingsFile, &refused))
      refused = ReadDeltaTCoefficients(text, run.DeltaTCoefA, run.DeltaTCoefB, run.DeltaTCoefC);
    else if (!refused.empty())
      refused += "; the coefficients stay as they were.";
    if (!refused.empty()) ShowMessageBox(refused, 0, "DELTAT.COF");
    c.Color(0, 14);
    c.PrintAt(18, 80, "D=A+B*T+C*T^2 ");
    c.PrintAt(19, 80, "T=y from J2000");
    c.PrintAt(20, 80, "Enter A, B, C ");
    const char* masks[3] = {"######.#### ", "###.####### ", "##.#########"};
    double* values[3] = {&run.DeltaTCoefA, &run.DeltaTCoefB, &run.DeltaTCoefC};
    for (int k = 0; k < 3; ++k) {
      const CoefficientRule& rule = kCoefficientRules[k];
      c.PrintAt(21, 80, std::string(rule.name) + "=" + FormatUsing(masks[k], *values[k]));
      c.PrintAt(22, 80, "Enter = accept");
      c.PrintAt(23, 80, Blanks(15));
      const TypedNumber t = AskNumberWithin(c, CoefficientQuestion(23, rule.most, rule.note));
      if (!t.Empty) *values[k] = t.Value;
    }
    WriteFileOrTell(path, DeltaTCoefficientsText(run.DeltaTCoefA, run.DeltaTCoefB, run.DeltaTCoefC),
                    "DELTAT.COF");
  } else {
    run.DeltaTMode = 0;
  }
  CloseDialog(c);
  return mode != '\x1B';
}

void AddSiteDialogs(MainProgram& m, OptionMenuDialogs& dialogs) {
  dialogs.ObserverSite = [](MainProgram& p) {
    InputObserverSite(p.Con, {p.Folders.CfgFolder, p.GeoSites, p.Model.EarthEccSq}, p.Site);
    return DialogOutcome{true, false};
  };
  dialogs.DeltaTMode = [](MainProgram& p) {
    // Esc chooses no mode: the automatic Delta T of the T key stays marked.
    return DialogOutcome{InputDeltaTMode(p.Con, p.Folders.CfgFolder, p.Run), false};
  };
}
