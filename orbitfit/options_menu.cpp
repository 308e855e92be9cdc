/*
 * Runs the full-screen menu in which the user sets the options of the fit by key or mouse. Each
 * pass draws the screen from the shared FitState, waits for a key or a click, turns a click into
 * the key it stands for, and carries that key out on the state. Drawing also fills the table from
 * screen rows to keys, so it has to come before a click is read. Options that exclude each other
 * are kept consistent at the moment one of them is switched. Enter leaves with the state as it
 * stands, Esc leaves with QuitRequested set.
 */
#include "orbitfit/options_menu.h"

#include <array>
#include <cctype>
#include <cmath>

#include "common/blank_text.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "orbitfit/date_input.h"
#include "orbitfit/editor_launch.h"
#include "orbitfit/fit_config.h"
#include "orbitfit/fit_console_frame.h"
#include "orbitfit/fit_help_keys.h"
#include "orbitfit/fit_observation_frame.h"
#include "orbitfit/fit_parameters.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fitted_body_in_set.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/monte_carlo_logs.h"
#include "orbitfit/observation_file_selection.h"
#include "platform/console.h"
#include "services/file_text.h"
#include "services/help_pages.h"
#include "services/home_folder.h"
#include "services/message_box.h"
#include "services/typed_answers.h"

namespace {

constexpr char kEnter = '\r';
constexpr char kEsc = '\x1b';
constexpr int32_t kPanelColumn = 26;  // option lines of the main column
constexpr int32_t kLeftColumn = 2;    // constraints and fitted parameters
constexpr int32_t kWeightRow = 19;    // the W line, with the weight-factor field
constexpr int32_t kEquinoxRow = 11;   // the P line
constexpr int32_t kFileRow = 28;      // the F line
constexpr int32_t kButtonRow = 32;    // Enter, Esc and the help language
// Both columns share keyAtRow_: a main-column row is its own index, a left-column row is shifted
// by 26. Row 8 on the left gives entry 34, just past entries 32 and 33 of the button row.
constexpr int32_t kLeftRowOffset = 26;  // key-table entry of a left-column row
constexpr int32_t kMinorPlanetRow = 11;  // the L line
// Notes at the right of the main column's statuses, inside the frame.
constexpr int32_t kNoteColumn = 63;
constexpr size_t kNoteWidth = 19;

// Status words and colours by value. A value that no table holds (a hand-
// edited configuration file can bring any number) shows as its number in
// light magenta and never indexes a table.
constexpr int32_t kOffTableColour = 13;

// Keeps to three characters like the other status words, so the columns stay aligned: 7 gives "
// 7", -12 gives "-12", 1234 gives "***".
std::string OffTableWord(int32_t v) {
  std::string t = std::to_string(v);
  return t.size() <= 3 ? std::string(3 - t.size(), ' ') + t : std::string("***");
}

std::string FlagWord(int32_t v) { return v == -1 ? "On " : v == 0 ? "Off" : OffTableWord(v); }

std::string ModeWord(int32_t v) {  // impulse and asymmetric law
  return v == -1 ? "On " : v == 0 ? "Off" : v == 1 ? "Fix" : OffTableWord(v);
}

std::string MinorPlanetWord(int32_t v) {
  switch (v) {
    case -1: return " 3 ";
    case 0: return "Off";
    case 1: return "B16";
    case 2: return " 35";
    default: return OffTableWord(v);
  }
}

int32_t ValueColour(int32_t v) {
  switch (v) {
    case -1: return 10;
    case 0: return 12;
    case 1: return 14;
    case 2: return 11;
    default: return kOffTableColour;
  }
}

const char* LanguageName(int32_t v) { return v == 1 ? "Ital" : v == 2 ? "Deut" : "Engl"; }

// Flags switch by bitwise complement, so -1 and 0 alternate.
void Flip(int32_t& flag) { flag = ~flag; }

// A file's first lines, each cut or padded to width (blank when missing).
template <size_t N>
void ReadHeadLines(const std::string& path, size_t width, std::array<std::string, N>& lines) {
  FileTextReader in;
  const bool open = !path.empty() && FileExists(path) && in.Open(path);
  for (std::string& l : lines) {
    l = open ? in.ReadLine() : std::string();
    // Removed before the resize: a carriage return left in would count towards the width and be
    // printed in the frame.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    l.resize(width, ' ');
  }
}

// Holds the screen side of the menu; the options themselves live in the FitState it refers to. Run
// drives the loop, Draw shows the state and rebuilds the row table, and KeyOfMouse and Act
// interpret the input.
class OptionsMenu {
 public:
  OptionsMenu(FitState& s, platform::Console& c, const OptionsMenuServices& services)
      : s_(s), c_(c), services_(services) {}

  void Run();

 private:
  // What Run does next: kRedraw draws again and puts back the file name of a cancelled choice,
  // kFullRedraw clears the screen and rereads the heading first, kWait reads another key without
  // drawing, kReturn leaves the menu.
  enum class After { kRedraw, kFullRedraw, kWait, kReturn };

  void FullRedraw();
  void Draw();
  void DrawStatus(int32_t row, int32_t column, int32_t colour, int32_t background,
                  const std::string& text);
  std::string KeyOfMouse(const std::string& k, After& after);
  After Act(const std::string& key);
  void ShowHelp(char key);
  void FixedValuePrompt();
  void OneBodyTest();
  void SelectFile(const char* extension);
  void DropKeys();

  FitState& s_;
  platform::Console& c_;
  const OptionsMenuServices& services_;
  std::array<std::string, 5> title_;
  std::array<std::string, 3> head_;
  std::array<char, 81> keyAtRow_{};  // the key a click on a row gives, blank for none
  std::string equinoxLabel_;         // status word of a custom equinox
  // The positions file name as of the last Draw, put back when a file choice is cancelled.
  std::string keptFileName_;
  // Nonzero after a cancelled choice, and it stays so until the next one. Later restores change
  // nothing, since Draw has by then kept the current name.
  int32_t selectCancel_ = 0;
  bool accept_ = false;
  // Button of the last single press; a double click outside the parameter rows is judged by it.
  int lastSingleButton_ = 0;
};

void OptionsMenu::DropKeys() { c_.FlushInput(); }

// Needed after the editor has run, because Draw prints the heading from head_ and does not read
// the file itself. It also clears accept_, so Enter must not lead through here.
void OptionsMenu::FullRedraw() {
  c_.Cls();
  s_.ContinuousRuns = 0;
  ReadHeadLines(s_.AscFolder + "TITLE.T82", 78, title_);
  ReadHeadLines(s_.PositionsFileName, 48, head_);
  c_.Color(14);
  DropKeys();
  accept_ = false;
}

void OptionsMenu::DrawStatus(int32_t row, int32_t column, int32_t colour, int32_t background,
                             const std::string& text) {
  c_.Color(colour, background);
  c_.PrintAt(row, column, text);
}

void OptionsMenu::Draw() {
  keptFileName_ = s_.PositionsFileName;
  // Applied on each pass, so with FitExtended on, the S key cannot keep EarthSatellite on beyond
  // the next drawing.
  if (s_.FitExtended != 0) s_.EarthSatellite = 0;  // a second body is fitted around the Sun
  SetParameterLabels(s_);
  // Cleared first, so that rows without a line, such as the heading of the parameters, yield no
  // key.
  keyAtRow_.fill(' ');

  DrawFitConsoleFrame(c_, 14, 1, s_.ConsoleRows);
  c_.Color(11, 1);
  for (int32_t i = 0; i < 5; ++i) c_.PrintAt(2 + i, 4, title_[static_cast<size_t>(i)]);
  c_.Color(14, 0);
  for (int32_t row = 7; row <= 31; ++row) c_.PrintAt(row, 16, std::string(52, ' '));
  c_.PrintAt(7, 24, "Toggle       Action          Status");

  // The main column.
  struct Line {
    char key;
    const char* text;
    int32_t value;
  };
  const FitState& s = s_;
  // The order fixes the rows, starting at 8: P is fourth and lands on row 11, W twelfth on 19, F
  // last on 28. kEquinoxRow, kWeightRow and kFileRow, and the limit of 24 from which lines count
  // as actions, must move with any line added or removed here.
  const Line lines[] = {
      {'O', "O     Orthogonal Coord.      ", s.OrthogonalCoords},
      {'G', "G     Geocentric Coord.      ", s.GeocentricCoords},
      {'Q', "Q     Equatorial Coord.      ", s.EquatorialCoords},
      {'P', "P     Reference Equinox      ", s.RefEquinox},
      {'M', "M     Astrometric Coord.     ", s.AstrometricCoords},
      {'A', "A     Apparent Coordin.      ", s.ApparentCoords},
      {'T', "T     Topocentric Coord.     ", s.TopocentricCoords},
      {'N', "N     Only Angular Part      ", s.AngularOnly},
      {'R', "R     Relativ. Perturb.      ", s.RelativisticPerturb},
      {'S', "S     Earth's Satellite      ", s.EarthSatellite},
      {'Z', "Z     Universal Time         ", s.UniversalTime},
      {'W', "W     Weighted Fitting       ", s.WeightedFitting},
      {'D', "D     Starting Dist (AU)     ", s.AutoStartingCond & s.AngularOnly},
      {'U', "U     Auto Starting Cond.    ", s.AutoStartingCond},
      {'*', "*     M.Carlo Random Runs    ", s.MonteCarloRuns},
      {'-', "-     M.C. Random Exclude    ", s.MonteCarloExclude},
      {'#', "#     Edit Config File      ", 0},
      {'I', "I     Import MPC format     ", 0},
      {'$', "$     Import AstDys file    ", 0},
      {'E', "E     Edit Positions File   ", 0},
      {'F', "F     Positions Filename    ", 0},
  };
  int32_t row = 8;
  for (const Line& l : lines) {
    keyAtRow_[static_cast<size_t>(row)] = l.key;
    const bool action = row >= 24;
    std::string status;
    if (action) {
      // The name whole as far as the frame leaves room for it.
      status = l.key == 'F' ? FittedName(s.PositionsFileName, 27) : "";
    } else if (l.key == 'P') {
      status = s.RefEquinox == -1  ? "Date"
               : s.RefEquinox == 0 ? "J2000.0"
               : s.RefEquinox == 1 ? equinoxLabel_
                                   : OffTableWord(s.RefEquinox);
    } else if (l.key == 'D') {
      // The text depends on AngularOnly alone, while the colour comes from the bitwise AND in the
      // table: -1 & -1 is -1 (colour 10), and -1 & 0 is 0 (colour 12).
      status = s.AngularOnly != 0 ? GeneralNumberPrinted(s.StartingDistance) : "Off";
    } else {
      status = FlagWord(l.value);
    }
    DrawStatus(row, kPanelColumn, action ? 15 : ValueColour(l.value), 0, l.text + status);
    // Printed straight after the three-character status, at the cursor; KeyOfMouse expects this
    // field in columns 59 to 66 of the row.
    if (l.key == 'W' && s.WeightedFitting != 0)
      DrawStatus(row, c_.CursorColumn(), 10, 0, FormatUsing(" WF##.###", s.WeightFactor));
    ++row;
  }
  DrawStatus(29, 18, 14, 4, head_[0]);
  DrawStatus(30, 18, 14, 4, head_[1]);
  DrawStatus(31, 18, 14, 4, head_[2]);
  DrawStatus(kButtonRow, 18, 11, 0, "Enter = Accept Options                   ");
  DrawStatus(kButtonRow, 56, 11, 0, "Esc = Quit");
  keyAtRow_[kButtonRow] = kEnter;
  keyAtRow_[kButtonRow + 1] = kEsc;

  // The constraints.
  DrawStatus(7, kLeftColumn, 14, 4, " Constraints  ");
  const Line constraints[] = {
      {'X', "X  A0 Fix  ", s.FixSemiMajorAxis}, {'B', "B Add Body ", s.AddBody},
      {'C', "C Cst.File ", s.CustomFile},       {'L', "L Minor Pl.", s.MinorPlanetSet},
      {'V', "V  Ad.Step ", s.AdaptiveStep},     {'K', "K Fit Kepl.", s.FitKeplerElements},
      {'+', "+ Fit Ext. ", s.FitExtended},      {'^', "^ Impulse  ", s.ImpulseMode},
      {'<', "< Asymm.Ai ", s.AsymmetricNonGrav},
  };
  row = 8;
  for (const Line& l : constraints) {
    keyAtRow_[static_cast<size_t>(row + kLeftRowOffset)] = l.key;
    const std::string status = l.key == 'L'                   ? MinorPlanetWord(l.value)
                               : l.key == '^' || l.key == '<' ? ModeWord(l.value)
                                                              : FlagWord(l.value);
    DrawStatus(row, kLeftColumn, ValueColour(l.value), 4, l.text + status);
    ++row;
  }
  // A body of the chosen set that is the fitted body itself is left out of
  // its perturbers: said at the right, from the row of the L line.
  const std::string copy = FittedBodyCopyName(s, head_[0]);
  if (!copy.empty()) {
    c_.Color(11, 1);
    int32_t noteRow = kMinorPlanetRow;
    for (const std::string& line : WrapAtBlanks(FittedBodyCopyNote(copy), kNoteWidth))
      c_.PrintAt(noteRow++, kNoteColumn, line);
  }

  // The fitted parameters.
  DrawStatus(17, kLeftColumn, 14, 4, "  Fitted Par. ");
  // Position i - 1 here pairs with FitParamFlags[i], so '0' is parameter 10, '@' 11, 'Y' 12 and
  // 'J' 13. Act uses the same numbers, and kKeyFields must keep the same order.
  static const char kParamKeys[] = "1234567890@YJ";
  static const char* const kKeyFields[] = {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 ",
                                           " 8 ", " 9 ", " 0 ", " @ ", " Y ", " J "};
  for (int32_t i = 1; i <= 13; ++i) {
    row = 17 + i;
    keyAtRow_[static_cast<size_t>(row + kLeftRowOffset)] = kParamKeys[i - 1];
    // Row Y serves two settings: YarkovskyFit without FitExtended, parameter 12 with it. The Y key
    // in Act makes the same distinction.
    if (i == 12 && s.FitExtended == 0) {
      DrawStatus(row, kLeftColumn, ValueColour(s.YarkovskyFit), 4,
                 std::string(" Y ") + " Yark.  " + FlagWord(s.YarkovskyFit));
    } else {
      const int32_t flag = s.FitParamFlags[static_cast<size_t>(i)];
      DrawStatus(row, kLeftColumn, ValueColour(flag), 4,
                 std::string(kKeyFields[i - 1]) + "  " + s.ParamLabels[static_cast<size_t>(i)] +
                     "   " + FlagWord(flag));
    }
  }
  DrawStatus(31, kLeftColumn, 14, 4, std::string(14, ' '));
  DrawStatus(kButtonRow, kLeftColumn, 7, 4, std::string(" H  Help  ") + LanguageName(s.HelpLanguage));
  c_.Color(14, 1);
}

// The key that a mouse event stands for ("" for none). A click on the
// weight-factor field changes the factor at once (after = kRedraw); a right
// click on a parameter row opens the starting file (after = kWait).
std::string OptionsMenu::KeyOfMouse(const std::string& k, After& after) {
  // The event and button bytes of a mouse key, so k must have passed IsMouseKey, as it has in Run.
  // The casts keep bytes above 127 from turning negative.
  const int event = static_cast<unsigned char>(k[2]);
  const int button = static_cast<unsigned char>(k[3]);
  const int32_t column = c_.MouseColumn(), row = c_.MouseRow();
  auto tableKey = [&](int32_t r) {
    const char key = r >= 0 && r <= 80 ? keyAtRow_[static_cast<size_t>(r)] : ' ';
    return key == ' ' ? std::string() : std::string(1, key);
  };
  const bool left = column > 1 && column < 16;
  const bool weightField = s_.WeightedFitting != 0 && row == kWeightRow && column > 58 && column < 67;
  after = After::kRedraw;

  int clickButton = button;
  // On a parameter row a double click opens the value for editing. Elsewhere it counts as one more
  // left click, provided the last single press was a left one, so quick clicking on an option is
  // not lost.
  if (event == platform::mouse::kDoubleClick) {
    if (left && row > 17 && row < 31) {
      if (services_.EditStartingValue) services_.EditStartingValue(s_, c_, row);
      DropKeys();
      after = After::kFullRedraw;
      return "";
    }
    if (lastSingleButton_ != platform::mouse::kLeft) {
      after = After::kWait;
      return "";
    }
    clickButton = platform::mouse::kLeft;
  } else if (event == platform::mouse::kPress) {
    lastSingleButton_ = button;
  } else {
    after = After::kWait;
    return "";
  }

  if (weightField && (clickButton == platform::mouse::kLeft || clickButton == platform::mouse::kRight)) {
    // Five clicks double or halve the factor, as each one multiplies by 2^0.2 (about 1.149) or its
    // inverse. From 1, ten left clicks reach 4 and the eleventh wraps to 0.25; right clicks wrap
    // from 0.25 to 4. The small margins in the limits keep a 4 or 0.25 that is off by rounding
    // from wrapping one click early.
    s_.WeightFactor *= std::pow(2.0L, clickButton == platform::mouse::kLeft ? 0.2L : -0.2L);
    if (s_.WeightFactor > 4.000000001L) s_.WeightFactor = 0.25L;
    else if (s_.WeightFactor < 0.2499999999L) s_.WeightFactor = 4;
    return "";
  }
  // From here kWait tells Run that the click itself has changed no option: a returned key is still
  // to be carried out by Act, and an empty one means keep waiting.
  after = After::kWait;
  if (clickButton == platform::mouse::kLeft) {
    std::string key;
    if (row == kButtonRow && left) {
      key = "H";
    } else if (left) {
      // Only the rows that carry a constraint or parameter line give a key.
      if (row >= 8 && row <= 30) key = tableKey(row + kLeftRowOffset);
      if (key == std::string(1, kEsc)) key.clear();
    } else if (column > 25 && column < 58 && row < kButtonRow) {
      key = tableKey(row);
    } else if (row == kButtonRow) {
      // Both buttons share one row, so the column decides: 18 to 39 covers the words "Enter =
      // Accept Options", 56 to 65 covers "Esc = Quit".
      if (column > 17 && column < 40) key = std::string(1, kEnter);
      else if (column > 55 && column < 66) key = std::string(1, kEsc);
    }
    return key;
  }
  if (clickButton == platform::mouse::kRight) {
    // The byte 1 in front marks a help request, which Act recognises by a length of two. On a row
    // without a key only the mark is left, and Act ignores it.
    if (column > 25 && column < 48 && row < 29) return "\x01" + tableKey(row);  // help request
    if (!left) return "";
    // Rows 18 to 23 hold parameters 1 to 6 and open STARTING.DAT; rows 24 to 30 hold the rest and
    // open STARTING.QVX, only while FitExtended is on.
    if (row >= 18 && row <= 23) {
      if (FileExists("STARTING.DAT")) {
        EditWithNotepad(c_, "STARTING.DAT");
        DropKeys();
      }
      return "";
    }
    if (row >= 24 && row <= 30) {
      if (s_.FitExtended != 0 && FileExists("STARTING.QVX")) {
        EditWithNotepad(c_, "STARTING.QVX");
        DropKeys();
      }
      return "";
    }
    // The heading of the parameters has no key in the row table, so its help pages are asked for
    // by marks of their own, depending on FitExtended.
    if (row == 17) return s_.FitExtended != 0 ? "\x01%" : "\x01!";
    if (row >= 8 && row <= 16) return "\x01" + tableKey(row + kLeftRowOffset);
  }
  return "";
}

void OptionsMenu::ShowHelp(char key) {
  // A request for a row without a key (or for a key the help file has no
  // page of) shows nothing.
  ShowHelpPage(s_.HlpFolder, s_.HelpLanguage, kOptionsHelpMenu, kOptionsHelpKeys,
               std::string(1, key), kFitHelpStem);
}

// Asks for the semi-major axis to hold fixed. Act calls it after switching FixSemiMajorAxis on and
// clearing ParabolicFix; an answer of 0 switches the option off again.
void OptionsMenu::FixedValuePrompt() {
  s_.EarthSatellite = 0;
  for (int32_t i = 1; i <= 6; ++i) s_.FitParamFlags[static_cast<size_t>(i)] = -1;
  for (int32_t i = 7; i <= 10; ++i) s_.FitParamFlags[static_cast<size_t>(i)] = 0;
  c_.Color(0, 14);
  for (int32_t row = 9; row <= 13; ++row) c_.PrintAt(row, kLeftColumn, std::string(16, ' '));
  c_.PrintAt(10, kLeftColumn, " Fixed value ? ");
  c_.PrintAt(11, kLeftColumn, "(-1 for Parab.)");
  c_.ShowCursor(true);
  // AU; what lies beyond is no number or no orbit of the solar system.
  const Ext value =
      AskNumberWithin(c_, NumberQuestion(12, kLeftColumn, 1e6, 13, kLeftColumn, " -1e6 to 1e6 AU", 14)).Value;
  c_.ShowCursor(false);
  s_.FixedSemiMajorAxis = s_.AuInGm * value;  // AU to Gm
  // The limit is in Gm, not AU: with about 149.6 Gm to the AU it lies near 6700 AU. An answer of
  // 10000 AU (about 1.5e6 Gm) is therefore taken as a parabola, and so is a negative one such as
  // -1. The huge value then stands for an infinite axis.
  if (s_.FixedSemiMajorAxis > 1e6L || s_.FixedSemiMajorAxis < 0) {
    s_.ParabolicFix = -1;
    s_.FixedSemiMajorAxis = 9.9e99L;
  }
  if (s_.FixedSemiMajorAxis == 0) {
    s_.FixSemiMajorAxis = 0;
    s_.ParabolicFix = 0;
  }
  c_.Color(11, 1);
  c_.Cls();
}

// Decides whether FitExtended, just switched on, may stay on: STARTING.QVX must exist and have at
// most 6 lines. If so, AddBody is switched on too; if not, the reason is shown until a key is
// pressed and FitExtended goes back to 0.
void OptionsMenu::OneBodyTest() {
  std::string first, second;
  if (!FileExists("STARTING.QVX")) {
    first = " Missing File  ", second = " STARTING.QVX  ";
  } else if (CountFileLines("STARTING.QVX") > 6) {
    first = " File STARTING.QVX    ", second = " has more than 1 body!";
  } else {
    s_.AddBody = -1;
    return;
  }
  c_.Color(14, 4);
  c_.PrintAt(14, kLeftColumn, first);
  c_.PrintAt(15, kLeftColumn, second);
  c_.WaitKey();
  s_.FitExtended = 0;
  DropKeys();
}

void OptionsMenu::SelectFile(const char* extension) {
  // The chooser works on the observation options it may set after an import.
  ObservationOptions opt = ObservationOptionsOf(s_);
  SelectionSettings settings;
  settings.Import.CfgFolder = s_.CfgFolder;
  settings.Import.Columns = s_.ObsCodeColumnsX != 0 ? StationColumns::kShipped : StationColumns::kPublished;
  settings.Import.UniversalTime = s_.UniversalTime;
  settings.DiscardPoorObs = s_.DiscardPoorObs;
  settings.CatalogBiasCorrection = s_.CatalogBiasCorrection;
  // The call works on opt, not on the state, and leaves its import report in settings, which is
  // why both are read only afterwards.
  SelectObservationFile(c_, extension, kFileRow, kPanelColumn, s_.PositionsFileName, head_,
                        selectCancel_, opt, settings);
  // A cancelled choice leaves the options of the state untouched; Run then restores the file name.
  if (selectCancel_ != 0) return;
  // Only these nine options are carried back. A change to another field of opt is dropped unless
  // it is added here.
  s_.OrthogonalCoords = opt.OrthogonalCoords;
  s_.GeocentricCoords = opt.GeocentricCoords;
  s_.EquatorialCoords = opt.EquatorialCoords;
  s_.RefEquinox = opt.RefEquinox;
  s_.AstrometricCoords = opt.AstrometricCoords;
  s_.ApparentCoords = opt.ApparentCoords;
  s_.TopocentricCoords = opt.TopocentricCoords;
  s_.AngularOnly = opt.AngularOnly;
  s_.EarthSatellite = opt.EarthSatellite;
  const ImportReport& report = settings.Report;
  // Written means the import produced a positions file; relativistic perturbations are then
  // switched on, whatever they were before.
  if (report.Written) s_.RelativisticPerturb = -1;
  if (!report.Messages.empty()) {
    std::string text;
    for (const std::string& m : report.Messages) text += m + "\n";
    if (!report.Written)
      text += "Nothing is imported: the positions file stays " + s_.PositionsFileName + ".\n";
    ShowMessageBox(text, 0, report.Written ? "Import of " + s_.PositionsFileName : std::string("Import"));
  }
}

// Carries out one key of the menu (upper case); returns what follows.
OptionsMenu::After OptionsMenu::Act(const std::string& key) {
  FitState& s = s_;
  auto flag = [&](int32_t i) -> int32_t& { return s.FitParamFlags[static_cast<size_t>(i)]; };
  if (key.size() == 2 && key[0] == '\x01') {
    ShowHelp(key[1]);
    return After::kRedraw;
  }
  // Longer codes, such as those of function keys, are no menu keys.
  if (key.size() != 1) return After::kWait;
  const char k = key[0];
  if (k >= '1' && k <= '9') {
    const int32_t i = k - '0';
    Flip(flag(i));
    // Under the ordinary law, a digit key clears parameter 10, just as the 0 key clears 7 to 9.
    // Around the Sun with NonGravA4 at 0, pressing 8 flips its flag to -1 and the next line sets
    // it straight back to 0.
    if (s.FitExtended == 0 && s.ImpulseMode != -1 && s.AsymmetricNonGrav != -1) {
      flag(10) = 0;
      // The terms A1..A3 have no law to scale them without A4.
      if (s.EarthSatellite == 0 && s.NonGravA4 == 0 && i >= 7) flag(i) = 0;
    }
    return After::kRedraw;
  }
  switch (k) {
    case 'O':
      Flip(s.OrthogonalCoords);
      // Orthogonal coordinates and the angular-only option exclude each other; the N key does the
      // reverse.
      if (s.OrthogonalCoords != 0) s.AngularOnly = 0;
      break;
    case 'G':
      Flip(s.GeocentricCoords);
      // Apparent and topocentric coordinates need geocentric ones: they go off together here, and
      // switching either on under A or T brings GeocentricCoords back.
      if (s.GeocentricCoords == 0) s.ApparentCoords = s.TopocentricCoords = 0;
      break;
    case 'Q': Flip(s.EquatorialCoords); break;
    case 'P': {
      // Cycles -1, 0, 1 and back to -1; a value from outside this range, such as 7, also restarts
      // at -1.
      s.RefEquinox = s.RefEquinox >= -1 && s.RefEquinox < 1 ? s.RefEquinox + 1 : -1;
      if (s.RefEquinox == 1) {
        int32_t abandon = 0;
        std::string label = equinoxLabel_;
        // The date is typed into a copy of the label, so giving up keeps the old label and falls
        // back to the equinox of date.
        InputCalendarDate(c_, kEquinoxRow, label, s.CustomEquinoxEpoch, abandon);
        if (abandon != 0) {
          s.RefEquinox = -1;
        } else {
          equinoxLabel_ = label;
          equinoxLabel_.resize(8, ' ');
        }
      }
      break;
    }
    case 'M':
      Flip(s.AstrometricCoords);
      if (s.AstrometricCoords != 0) s.GeocentricCoords = -1, s.ApparentCoords = 0;
      break;
    case 'A':
      Flip(s.ApparentCoords);
      if (s.ApparentCoords != 0) s.GeocentricCoords = -1, s.AstrometricCoords = 0;
      break;
    case 'T':
      Flip(s.TopocentricCoords);
      if (s.TopocentricCoords != 0) s.GeocentricCoords = -1;
      break;
    case 'N':
      Flip(s.AngularOnly);
      if (s.AngularOnly != 0) s.OrthogonalCoords = 0;
      break;
    case 'R': Flip(s.RelativisticPerturb); break;
    case 'V': Flip(s.AdaptiveStep); break;
    case 'U': Flip(s.AutoStartingCond); break;
    case 'Z': Flip(s.UniversalTime); break;
    case 'W': Flip(s.WeightedFitting); break;
    case '*':
      Flip(s.MonteCarloRuns);
      s.MonteCarloRunCount = 0;
      // Random runs and random exclusion exclude each other. Switching either on creates the logs,
      // reports writes that failed and turns the other off, and both keys restart the run count.
      if (s.MonteCarloRuns != 0) {
        CreateMonteCarloLogs(s);
        TellFailedWrites(s.FailedWrites);
        s.MonteCarloExclude = 0;
      } else {
        s.MonteCarloScale = 0;
      }
      break;
    case '-':
      Flip(s.MonteCarloExclude);
      s.MonteCarloRunCount = 0;
      if (s.MonteCarloExclude != 0) {
        CreateMonteCarloLogs(s);
        TellFailedWrites(s.FailedWrites);
        s.MonteCarloRuns = 0;
        s.MonteCarloScale = 0;
      }
      break;
    case 'D':
      s.StartingDistance *= 2;
      // Doubles 1, 2, 4, 8, 16 and then wraps to 0.0625, as 32 is over the limit. Written as a
      // negated comparison, the test also catches a value that is not a number.
      if (!(s.StartingDistance <= 16)) s.StartingDistance = 0.0625L;
      break;
    case 'I': SelectFile(".MPC"); break;
    case '$': SelectFile(".RWO"); break;
    case 'F': SelectFile(".POS"); break;
    case 'E':
      EditWithNotepad(c_, s.PositionsFileName);
      return After::kFullRedraw;
    case '#':
      // Written before editing so the editor shows the current settings, and read back afterwards
      // so that the edits take effect. The other order would show old values or lose the changes.
      WriteFitConfig(s);
      TellFailedWrites(s.FailedWrites);
      EditWithNotepad(c_, s.CfgFolder + kFitConfigName);
      if (const std::string unread = ReadFitConfig(s); !unread.empty())
        ShowMessageBox(unread, 0, kFitConfigName);
      return After::kFullRedraw;
    // Returns kRedraw, and Run sees accept_ at the top of its next pass, before drawing.
    case kEnter: accept_ = true; break;
    case kEsc:
      c_.Color(7, 0);
      c_.Cls();
      s.QuitRequested = -1;
      // Done here because Run leaves at once on kReturn, without passing its own DisableMouse.
      c_.DisableMouse();
      return After::kReturn;
    case 'S':
      Flip(s.EarthSatellite);
      if (s.EarthSatellite != 0) {
        s.FixSemiMajorAxis = 0;
        s.GeocentricCoords = -1;
        // 5e-05 AU is about 7500 km from the centre of the Earth; the usual 1 AU would be no
        // sensible start for a satellite.
        s.StartingDistance = 5e-05L;
        s.ImpulseMode = 0;
        s.AsymmetricNonGrav = 0;
        s.AsymmetryDT = 0;
      } else {
        s.StartingDistance = 1;
      }
      break;
    case 'X':
      Flip(s.FixSemiMajorAxis);
      s.ParabolicFix = 0;
      // A fixed axis and FitKeplerElements cannot go together, so with the latter on, X ends at 0
      // and no value is asked for. Parameters 1 to 6 are switched on either way.
      if (s.FitKeplerElements != 0) s.FixSemiMajorAxis = 0;
      for (int32_t i = 1; i <= 6; ++i) flag(i) = -1;
      if (s.FixSemiMajorAxis != 0) FixedValuePrompt();
      break;
    case 'C':
      Flip(s.CustomFile);
      if (s.CustomFile != 0) s.MinorPlanetSet = 0;
      break;
    case 'B': Flip(s.AddBody); break;
    case 'K':
      Flip(s.FitKeplerElements);
      if (s.FitKeplerElements != 0) s.FixSemiMajorAxis = 0;
      break;
    case '+':
      Flip(s.FitExtended);
      s.YarkovskyFit = 0;
      if (s.FitExtended != 0) {
        OneBodyTest();
      } else {
        s.AddBody = 0;
        // Parameters 7 to 13 are cleared along with AddBody when the extended fit ends, so none of
        // them carries over.
        for (int32_t i = 7; i <= 13; ++i) flag(i) = 0;
      }
      break;
    case 'L':
      // Steps down through 2, 1, 0, -1 and back to 2, shown as 35, B16, Off and 3. A custom file
      // overrides this and holds the set at 0.
      s.MinorPlanetSet = s.MinorPlanetSet > -1 && s.MinorPlanetSet <= 2 ? s.MinorPlanetSet - 1 : 2;
      if (s.CustomFile != 0) s.MinorPlanetSet = 0;
      break;
    case '0':
      Flip(flag(10));
      // Parameter 10 replaces 7 to 9 under the ordinary law. For an Earth satellite it cannot be
      // switched on at all, as the last line of this case clears it.
      if (s.FitExtended == 0 && flag(10) != 0 && s.EarthSatellite == 0 && s.ImpulseMode != -1 &&
          s.AsymmetricNonGrav == 0)
        flag(7) = flag(8) = flag(9) = 0;
      if (s.EarthSatellite != 0) flag(10) = 0;
      break;
    case '@':
      if (s.FitExtended != 0) Flip(flag(11));
      else flag(11) = 0;
      break;
    case 'Y':
      if (s.FitExtended != 0) {
        Flip(flag(12));
        s.YarkovskyFit = 0;
      } else {
        flag(12) = 0;
        Flip(s.YarkovskyFit);
      }
      break;
    case 'J': Flip(flag(13)); break;
    case '^':
      // Cycles Off (0), Fix (1), On (-1). Only On keeps parameters 8 to 10, and it still loses 7;
      // On and Fix both end the asymmetric law, since only one of the two laws can hold.
      s.ImpulseMode = s.ImpulseMode >= -1 && s.ImpulseMode < 1 ? s.ImpulseMode + 1 : -1;
      if (s.ImpulseMode != -1)
        for (int32_t i = 7; i <= 10; ++i) flag(i) = 0;
      if (s.ImpulseMode != 0) {
        s.AsymmetricNonGrav = 0;
        flag(7) = 0;
        s.AsymmetryDT = 0;
      }
      break;
    case '<':
      // Same cycle as the impulse mode. Parameter 10 survives only in the On state (-1), and any
      // state but Off ends the impulse mode.
      s.AsymmetricNonGrav =
          s.AsymmetricNonGrav >= -1 && s.AsymmetricNonGrav < 1 ? s.AsymmetricNonGrav + 1 : -1;
      if (s.AsymmetricNonGrav != 0) s.ImpulseMode = 0;
      if (s.AsymmetricNonGrav == 0) s.AsymmetryDT = 0, flag(10) = 0;
      if (s.AsymmetricNonGrav == 1) flag(10) = 0;
      break;
    case 'H':
      s.HelpLanguage = s.HelpLanguage >= 0 && s.HelpLanguage < 2 ? s.HelpLanguage + 1 : 0;
      break;
    default: return After::kWait;
  }
  return After::kRedraw;
}

void OptionsMenu::Run() {
  FullRedraw();
  for (;;) {
    if (accept_) {
      c_.Color(14);
      return;
    }
    Draw();
    After after = After::kWait;
    while (after == After::kWait) {
      c_.EnableMouse(platform::mouse::kPress | platform::mouse::kDoubleClick);
      std::string k = c_.InKey();
      c_.Idle(10);
      if (k.empty() || k == "\\") continue;
      // Only single characters are raised to upper case; in a mouse key the bytes are event data
      // and must stay as they are.
      if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
      if (platform::IsMouseKey(k)) {
        const std::string key = KeyOfMouse(k, after);
        // A click that KeyOfMouse has dealt with ends the wait through after; an empty key under
        // kWait goes on waiting. Only a real key reaches Act.
        if (after != After::kWait || key.empty()) continue;
        k = key;
      }
      after = Act(k);
    }
    if (after == After::kReturn) return;
    // After every action but the editor, the configuration and a double
    // click, a chooser left with Esc gives the kept name back.
    if (after == After::kRedraw) {
      if (selectCancel_ != 0) s_.PositionsFileName = keptFileName_;
      c_.DisableMouse();
    } else {
      FullRedraw();
    }
  }
}

}  // namespace

// The menu object lives for this one call, so the label of a custom equinox starts blank each
// time. The caller finds the results in s, with QuitRequested at -1 after Esc.
void ToggleOptions(FitState& s, platform::Console& con, const OptionsMenuServices& services) {
  OptionsMenu(s, con, services).Run();
}
