#include "output/graphic_menu.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/time_scales.h"
#include "output/graphic_menu_keys.h"
#include "output/graphic_menu_session.h"
#include "output/view_navigation.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"
#include "platform/system_services.h"

std::string OnOffWord(int32_t v) {
  switch (v) {
    case 0: return "Off ";
    case 1: return "Aut ";
    case 2: return "Man ";
    default: return "On  ";
  }
}

std::string GridWord(int32_t v) {
  switch (v) {
    case 1: return "Equ ";
    case 2: return "Ecl ";
    case -1: return "Hor ";
    case 3: return "HAn ";
    default: return "Off ";
  }
}

std::string TraceWord(int32_t v) {
  switch (v) {
    case 1: return "Dot ";
    case -2: return "Lin";
    case -1: return "L&M ";
    default: return "Off ";
  }
}

std::string SizeWord(int32_t v) {
  switch (v) {
    case -1: return " S  ";
    case 1: return " L  ";
    default: return " M  ";
  }
}

int32_t MenuLineColour(int32_t v) {
  switch (v) {
    case 0: return 12;
    case 2: return 15;
    case 3: return 11;
    default: return 10;
  }
}

namespace {

constexpr char kEsc = '\x1B';
const std::string kFourBlanks = "    ";

// The VisField text: the field in AU (orthogonal views) or in fifths of a
// right angle (sky views), as "n/" above 1 and as a magnification "nx" below.
std::string FieldText(const GraphicState& g, const OptionFlags& opt, double auInGm) {
  const double F = opt.Orthogonal != 0 ? 2 * g.FieldHalfHeight / auInGm
                                       : 5 * g.FieldHalfHeight / (3.14159265358979323846 / 2);
  if (F > 1) return FormatUsing(F > 4 ? "#####" : "###.#", F) + "/";
  const double m = 1 / F;
  return FormatUsing(F < 0.25 ? "#####" : "###.#", m) + "x";
}

// The zoom steps from the reference field, and the zoom-out count.
void ZoomCounts(const GraphicState& g, int32_t& zoomIn, int32_t& zoomOut) {
  zoomIn = ZoomStepsOf(g);
  zoomOut = std::max(-zoomIn, 0);
  zoomIn = std::max(zoomIn, 0);
}

struct MenuGeometry {
  int32_t column = 0, column2 = 0;  // the menu's columns (0: no second one)
  std::vector<char> rowKey, rowKey2;  // key of each console row, '\xFF' none
  int32_t counter = 1;                // last row used by the menu's first column
};

// The rows of the menu's second column: from row 1 (its heading) to the
// last row above the status line that the first column also has.
int32_t SecondColumnLastRow(int32_t gfxRows, int32_t textRows) {
  return std::min(gfxRows, textRows - 3);
}

// The column of the menu's second column: beside the first one as the
// terminal shows them. A terminal that shows the console from the menu on
// (the picture is in a window of its own) goes on with the console's first
// columns, so the second column takes those (after one blank); otherwise
// it stands left of the menu. Both lie in the graphic area's cells, which
// hold no text of their own. 0 when the area is too narrow for it.
int32_t SecondMenuColumn(const platform::Console& c, const GraphicState& g) {
  if (g.GfxCols < 25) return 0;
  return c.ColumnShift() > 0 ? 2 : g.MenuColumn - 25;
}

void ClearRows(platform::Console& c, int32_t column, int32_t from, int32_t to) {
  c.Color(14, 1);
  for (int32_t r = from; r <= to; ++r) c.PrintAt(r, column, std::string(22, ' '));
}

// The lines of a text at the area's foot, each as wide as the area (the
// rest of an older, longer text is blanked), centred or from column 1.
void WriteFoot(platform::Console& c, GraphicState& g, const std::vector<std::string>& lines,
               const std::vector<int32_t>& rows, int32_t colour, bool centred) {
  const size_t width = static_cast<size_t>(std::max(g.GfxCols, 1));
  // The rows an earlier foot took and this one leaves are blanked first
  // (not the status line's row, written already for this frame).
  c.Color(colour, 0);
  for (int32_t row : g.FootRows)
    if (row != g.GfxRows + 1 && std::find(rows.begin(), rows.end(), row) == rows.end())
      c.PrintAt(row, 1, std::string(width, ' '));
  for (size_t k = 0; k < lines.size() && k < rows.size(); ++k) {
    std::string text = lines[k];
    if (centred && text.size() < width) text.insert(0, (width - text.size()) / 2, ' ');
    text.resize(width, ' ');
    c.PrintAt(rows[k], 1, text);
  }
  g.FootRows = rows;
}

// The note that the picture cannot be shown (said once, while there is no
// display), in the area's cells that nothing else takes: under the status
// line above the foot's text where it has the rows, else left of the
// menu's second column.
void ShowNoDisplayNote(platform::Console& c, const GraphicState& g, const MenuLayout& layout,
                       int32_t column2, int32_t textRows) {
  const std::string sentences[] = {"No display here: the graphic window cannot be shown.",
                                   "Its pictures are drawn all the same: key I saves them."};
  auto linesFor = [&](int32_t width) {
    std::vector<std::string> lines;
    for (const std::string& t : sentences)
      for (std::string& l : WrapAtBlanks(t, static_cast<size_t>(std::max(width, 1))))
        lines.push_back(std::move(l));
    return lines;
  };
  const int32_t footTop = layout.footRows.empty() ? textRows + 1 : layout.footRows.front();
  struct Room {
    int32_t firstRow, lastRow, width;  // from column 2
  };
  const int32_t leftOfSecond = column2 > 0 ? column2 - 2 : g.GfxCols;
  const Room rooms[] = {{g.GfxRows + 3, footTop - 2, g.GfxCols - 1},
                        {2, std::min(g.GfxRows, footTop - 1), leftOfSecond - 1}};
  const Room* room = &rooms[0];  // else what fits of it there
  for (const Room& r : rooms)
    if (r.width >= 10 && static_cast<int32_t>(linesFor(r.width).size()) <= r.lastRow - r.firstRow + 1) {
      room = &r;
      break;
    }
  c.Color(14, 1);
  int32_t row = room->firstRow;
  for (const std::string& line : linesFor(room->width))
    if (row <= room->lastRow) c.PrintAt(row++, 2, line);
}

void DrawMenu(platform::Console& c, GraphicState& g, const OptionFlags& opt,
              const RunState& run, int32_t textRows, const GraphicMenuArgs& a, MenuGeometry& mg) {
  const std::vector<GraphicMenuLine> lines =
      GraphicMenuLines(g, opt, a, run.StepScaling, opt.TimeUnit);
  const int32_t n = static_cast<int32_t>(lines.size());
  const int32_t column2 = SecondMenuColumn(c, g);
  // The key line when every line is shown, else what the menu needs.
  MenuLayout layout = LayOutMenu(n, textRows, g.GfxRows, g.GfxCols, column2 > 0, kKeyLine);
  const bool all = layout.split.leftOut == 0;
  if (!all) {
    // The rows needed in a terminal of the same width (the area's columns
    // leave the menu its 24).
    const int32_t widest = g.FittedColumns > 24 ? g.FittedColumns - 24 : g.GfxCols;
    const bool skyMap = opt.Orthogonal == 0 && opt.PolarView == 0;
    layout = LayOutMenu(n, textRows, g.GfxRows, g.GfxCols, column2 > 0,
                        MenuNeedsRowsText(MenuRowsNeeded(n, skyMap, column2 > 0, widest)));
  }
  const MenuSplit& split = layout.split;
  // A second column of an earlier, longer menu goes first.
  if (g.MenuColumn2 > 0 && (split.second == 0 || g.MenuColumn2 != column2))
    ClearRows(c, g.MenuColumn2, 1, SecondColumnLastRow(g.GfxRows, textRows));
  g.MenuColumn2 = split.second > 0 ? column2 : 0;
  mg.column2 = g.MenuColumn2;
  g.AutoFramesRow = 0;
  auto show = [&](const GraphicMenuLine& line, int32_t row, int32_t column, std::vector<char>& keys) {
    if (static_cast<size_t>(row) < keys.size()) keys[static_cast<size_t>(row)] = line.key;
    if (line.key == 'A') {
      g.AutoFramesRow = row;
      g.AutoFramesColumn = column;
    }
    c.Color(line.colour, 0);
    c.PrintAt(row, column, line.text);
  };
  // The lines read from the left column to the right one, as the terminal
  // shows them: a second column left of the menu takes the first lines,
  // one right of it the last.
  const int32_t col = mg.column;
  const bool leftFirst = split.second > 0 && c.ColumnShift() == 0;
  const int32_t inSecond = split.second, inFirst = split.first;
  const int32_t firstOfMenu = leftFirst ? inSecond : 0, firstOfSecond = leftFirst ? 0 : inFirst;
  c.Color(15, 0);
  c.PrintAt(1, col, "Key    Action   Status");
  mg.counter = 1;
  for (int32_t k = 0; k < inFirst; ++k)
    show(lines[static_cast<size_t>(firstOfMenu + k)], ++mg.counter, col, mg.rowKey);
  if (split.second > 0) {
    c.Color(15, 0);
    c.PrintAt(1, column2, "Key    Action   Status");
    for (int32_t k = 0; k < inSecond; ++k)
      show(lines[static_cast<size_t>(firstOfSecond + k)], 2 + k, column2, mg.rowKey2);
    ClearRows(c, column2, 2 + inSecond, layout.secondLastRow);
  }
  // A few rows under the menu are cleared of a longer menu's lines (not
  // all: an information panel of the last click may stand lower down).
  const int passes = opt.StarsShown != 0 ? 4 : 6;
  for (int p = 0; p < passes && mg.counter < textRows - 3; ++p) {
    ++mg.counter;
    ClearRows(c, col, mg.counter, mg.counter);
  }

  // The foot of the area, left of the correction switches: what the keys
  // do, or how many rows the whole menu needs.
  WriteFoot(c, g, layout.foot, layout.footRows, all ? 12 : 14, all);
  if (g.NoDisplayNoted > 0) {
    g.NoDisplayNoted = -1;
    ShowNoDisplayNote(c, g, layout, column2, textRows);
  }
}

void DrawBottomLines(platform::Console& c, const GraphicState& g, const OptionFlags& opt,
                     int32_t textRows, const GraphicMenuArgs& a, const std::string& centreName) {
  const int32_t col = g.MenuColumn;
  c.Color(15, 4);
  c.PrintAt(textRows - 1, col - 1, " Prec. Nut. Aber. LTime ");
  std::string precession = " Date  ";
  if (opt.Precession == 0) precession = " 2000  ";
  else if (a.referenceYear != 0) precession = FormatUsing("###### ", a.referenceYear);
  c.Locate(textRows, col - 1);
  c.Color(MenuLineColour(opt.Precession), 4);
  c.Print(precession);
  c.Color(MenuLineColour(opt.Nutation), 4);
  c.Print(OnOffWord(opt.Nutation) + "  ");
  c.Color(MenuLineColour(opt.Aberration), 4);
  c.Print(OnOffWord(opt.Aberration) + "  ");
  c.Color(MenuLineColour(opt.LightTime), 4);
  c.Print(OnOffWord(opt.LightTime));
  if (std::fabs(a.referenceYear) < 99999.5) c.Print(" ");
  if (g.FullScreen == 0 && opt.Topocentric == 0) {
    c.Color(14, 1);
    std::string view(20, ' ');
    if (opt.Planetocentric != 0)
      view = "  " + centreName.substr(0, 5) + "Centric View   ";
    else if (opt.Geocentric == 0)
      view = "  HelioCentric View   ";
    c.PrintAt(textRows - 2, col, view);
  }
}

}  // namespace

std::vector<GraphicMenuLine> GraphicMenuLines(const GraphicState& g, const OptionFlags& opt,
                                              const GraphicMenuArgs& a, double stepScaling,
                                              int32_t timeUnit) {
  std::vector<GraphicMenuLine> l;
  const bool sky = opt.Orthogonal == 0, stars = opt.StarsShown != 0;
  auto flag = [&](char k, const std::string& label, int32_t v) {
    l.push_back({k, label + OnOffWord(v), MenuLineColour(v)});
  };
  auto word = [&](char k, const std::string& label, const std::string& status, int32_t v) {
    l.push_back({k, label + status, MenuLineColour(v)});
  };
  auto fixed = [&](char k, const std::string& label, const std::string& status, int32_t colour) {
    l.push_back({k, label + status, colour});
  };
  if (!stars) flag('W', " W   Gr. Window   ", opt.GraphicWindow);
  if (!stars) flag('O', " O   Orthog.View  ", opt.Orthogonal);
  if (sky) flag('P', " P   Polar View   ", opt.PolarView);
  flag('B', " B   Back-Step    ", a.backStep);
  flag('C', " C   Cont.Motion  ", opt.ContinuousMotion);
  word('.', " .   Trace        ", TraceWord(g.Trace), g.Trace);
  if (g.Trace == -2) fixed('X', " X   Set Mark     ", kFourBlanks, 11);
  flag('/', " /   Hide Planet  ", opt.HidePlanets);
  word('E', " E   Ecliptic     ", OnOffWord(opt.Ecliptic),
       opt.MeanPlane == 0 && g.OrbitPlane == 0 ? opt.Ecliptic : 0);
  if (sky) {
    flag('T', " T   Topocentric  ", opt.Topocentric);
    flag('Z', " Z   Horizontal   ", opt.Horizon);
    flag('(', " (   South Up     ", g.SouthUp);
    flag('*', " *   Stars m" + FormatUsing("##.#", g.StarLimitShown) + "  ", opt.StarsShown);
    flag(':', " :   Clock Lock   ", g.ClockLock);
    if (stars) {
      const int32_t proper = opt.ProperMotionOff == 0 ? -1 : 0;
      flag('M', " M   Proper Mot.  ", proper);
      flag('&', " &   Star Colors  ", g.StarColors);
      flag('$', " $   Star Names   ", g.StarNames);
      flag('"', std::string(" ") + '"' + "   Star Desig.  ", g.StarDesignations);
      flag(']', " ]   Const.Bound. ", g.ConstellationBoundaries);
      if (g.ConstellationBoundaries != 0) flag('\'', " '   Const.Label  ", g.ConstellationLabels);
      flag('@', " @   Nebulae      ", g.Nebulae);
      if (g.Nebulae != 0) flag('%', " %   Nebul.Names  ", g.NebulaNames);
    }
  } else {
    flag('M', " M   Mean Plane   ", opt.MeanPlane);
    flag('\\', " \\   OrbitPlane   ", g.OrbitPlane != 0 ? -1 : 0);
    flag('D', " D   Direc. View  ", opt.DirectionalView);
    flag('Y', " Y   Switch YZ    ", g.SwitchYZ);
  }
  word('#', " #   Grid         ", GridWord(opt.GridMode), opt.GridMode);
  if (opt.GridMode != 0) flag('L', " L   Grid Labels  ", opt.GridLabels);
  flag('F', " F   Full Screen  ", g.FullScreen);
  flag('R', " R   Rot. Frame   ",
       sky ? ((opt.PickedBodyView != 0 || g.ViewPanned != 0) ? -1 : 0) : g.FrameRotated);
  flag('!', " !   BW Map       ", g.BWMap);
  flag('N', " N   Plan. Names  ", g.PlanetNames);
  word('0', " 0   Plan. Size   ", SizeWord(g.PlanetSize), g.PlanetSize);
  if (sky) fixed('G', " G   Geogr. Loc.  ", kFourBlanks, 11);
  if (stars) {
    fixed('>', " >   More bright  ", FormatUsing("### ", std::max(0, g.BrightnessStep)), 11);
    fixed('<', " <   Less bright  ", FormatUsing("### ", std::max(0, -g.BrightnessStep)), 11);
  }
  int32_t zoomIn = 0, zoomOut = 0;
  ZoomCounts(g, zoomIn, zoomOut);
  fixed('+', " +   Zoom in      ", FormatUsing("### ", zoomIn), 11);
  fixed('-', " -   Zoom out     ", FormatUsing("### ", zoomOut), 11);
  fixed('V', " V   VisField  ", FieldText(g, opt, a.auInGm) + " ", 11);
  const size_t u = static_cast<size_t>(timeUnit);
  fixed('U', " U   Time Unit    ", u < a.timeUnitLabels.size() ? a.timeUnitLabels[u] : kFourBlanks,
        11);
  fixed('S', " S   Step Scal.  ",
        stepScaling >= 1 ? FormatUsing("#### ", stepScaling) : FormatUsing(".### ", stepScaling),
        11);
  fixed('J', " J   Jump to date ", kFourBlanks, 11);
  fixed('K', " K   ClearScreen  ", kFourBlanks, 11);
  fixed('=', " =   Search Obj   ", kFourBlanks, 11);
  fixed('I', " I   Save Image   ", FormatUsing("### ", g.PictureCount), 11);
  fixed('A', " A   AutoFrames   ", kFourBlanks, 11);
  if (!sky) fixed('Q', " Q   SpaceOvrlap  ", kFourBlanks, 11);
  fixed('H', " H   Help         ", kFourBlanks, 11);
  fixed(kEsc, "Esc  Text Output  ", kFourBlanks, 15);
  return l;
}

MenuSplit SplitMenu(int32_t lines, int32_t textRows, int32_t secondLastRow) {
  MenuSplit m;
  const int32_t rows1 = std::max(textRows - 4, 0), rows2 = std::max(secondLastRow - 1, 0);
  m.first = std::min(lines, rows1);
  m.second = std::min(lines - m.first, rows2);
  m.leftOut = lines - m.first - m.second;
  return m;
}

std::string MenuNeedsRowsText(int32_t rows) {
  return " Not every line of the menu fits: it needs a terminal of " + std::to_string(rows) +
         " rows ";
}

namespace {

// A text broken at blanks into lines no wider than width, as even in
// length as the fewest lines allow (a last line of one word reads badly).
std::vector<std::string> EvenLines(const std::string& text, int32_t width) {
  const size_t widest = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> lines = WrapAtBlanks(text, widest);
  for (size_t w = (text.size() + lines.size() - 1) / std::max<size_t>(lines.size(), 1); w < widest;
       ++w) {
    std::vector<std::string> even = WrapAtBlanks(text, w);
    if (even.size() == lines.size()) return even;
  }
  return lines;
}

}  // namespace

MenuLayout LayOutMenu(int32_t lines, int32_t textRows, int32_t gfxRows, int32_t gfxCols,
                      bool secondColumn, const std::string& footText) {
  MenuLayout m;
  m.foot = EvenLines(footText, gfxCols);
  // The last rows, under the status line; where they are too few, the rows
  // right above the status line, so that the text reads as one.
  const int32_t count = static_cast<int32_t>(m.foot.size()), statusRow = gfxRows + 1;
  const int32_t last = textRows - statusRow >= count ? textRows : statusRow - 1;
  for (int32_t row = std::max(last - count + 1, 1); row <= last; ++row) m.footRows.push_back(row);
  m.foot.resize(m.footRows.size());
  m.secondLastRow = secondColumn ? SecondColumnLastRow(gfxRows, textRows) : 0;
  if (!m.footRows.empty()) m.secondLastRow = std::min(m.secondLastRow, m.footRows.front() - 1);
  m.split = SplitMenu(lines, textRows, m.secondLastRow);
  return m;
}

int32_t MenuRowsNeeded(int32_t lines, bool skyMap, bool secondColumn, int32_t widest) {
  // The windowed set-up's area for a terminal of t rows: t - 2 rows high,
  // at most 42; a sky map 26 / 41 of that; as wide as its shape asks, at
  // most as wide as the widest given.
  for (int32_t t = 4;; ++t) {
    const int32_t area = std::min(t - 2, 42);
    const int32_t gfxRows = skyMap ? ToInt32(area * 26.0 / 41) : area;
    const int32_t gfxCols = std::min(ToInt32(area * 88.0 / 41), widest);
    if (LayOutMenu(lines, t, gfxRows, gfxCols, secondColumn, kKeyLine).split.leftOut == 0 ||
        t >= 200)
      return t;
  }
}

namespace {

void BottomMessage(platform::Console& c, GraphicState& g, int32_t textRows, const std::string& text) {
  const MenuLayout foot = LayOutMenu(0, textRows, g.GfxRows, g.GfxCols, false, text);
  WriteFoot(c, g, foot.foot, foot.footRows, 12, true);
}

// A press on the line under the picture that says what the keys do (next
// step), left of the correction switches: anywhere on its rows under the
// status line, and on the last row from column 33 (its rows above the
// status line lie in the picture's, where a press picks).
bool OnKeyLine(const GraphicState& g, int32_t textRows, int32_t column, int32_t row) {
  if (column > g.MenuColumn - 4) return false;
  const bool underStatus = row > g.GfxRows + 1 &&
                           std::find(g.FootRows.begin(), g.FootRows.end(), row) != g.FootRows.end();
  return underStatus || (row == textRows && column >= 33);
}

// One pass of frame recording: every FrameSeparation-th step is saved as the
// next numbered picture, until the frames wanted are recorded or the last
// picture name is reached. True when the recording ended in this pass.
bool RecordFrame(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  s.run.RedrawOnly = -1;
  if (g.PictureCount >= 0 && g.PictureCount <= 998 && g.FramesRecorded < g.FramesWanted) {
    ++g.FrameStepCounter;
    if (g.FrameStepCounter % std::max(g.FrameSeparation, 1) == 0) {
      const std::string name = PictureName(g.PictureCount);
      if (s.opt.DateInImages != 0) WriteDateIntoPicture(g, s.a.dateText);
      std::string why;
      if (platform::SaveGfxWindow(name, &why) != 0) {
        BottomMessage(s.con, g, s.textRows, PictureNotSavedText(name, why));
        g.FramesWanted = g.FramesRecorded;  // nothing more can be recorded here
      } else {
        s.con.Idle(5);
        s.con.Color(11, 0);
        if (g.AutoFramesRow > 0)
          s.con.PrintAt(g.AutoFramesRow, g.AutoFramesColumn + 17, FormatPicture(g.PictureCount, "000"));
        ++g.PictureCount;
        ++g.FramesRecorded;
        if (g.FrameSeparation > 10) platform::GfxCLS();
      }
    }
  }
  const bool lastName = g.PictureCount < 0 || g.PictureCount > 998;
  if (lastName || g.FramesRecorded >= g.FramesWanted) {
    s.opt.ContinuousMotion = 0;
    s.run.RedrawOnly = 0;
    g.Recording = 0;
    if (lastName && g.FramesRecorded < g.FramesWanted)
      BottomMessage(s.con, g, s.textRows, " Recording stopped: ARVEN998.BMP is the last picture name ");
    return true;
  }
  return false;
}

// The clock lock: the next step is released when the computer's clock (the
// seconds timer T) has reached the simulated local time of day L, except
// while T lies in the last S seconds of the day and L in the first S (the
// simulated day has already turned). The computer's clock is UT: the run's
// time is compared with it less Delta T, the automatic one when the output
// has none, so that the sky is drawn for the instant the clock tells.
bool ClockReleasesStep(const GraphicMenuSession& s, double T) {
  const RunState& run = s.run;
  const size_t u = static_cast<size_t>(std::max(s.opt.TimeUnit, 0));
  const double perDay = u < s.a.timeUnits.size() && s.a.timeUnits[u] != 0 ? s.a.timeUnits[u] : 1;
  const double S = 86400 * run.StepScaling * run.TabStep / perDay + 2;
  const double ut = static_cast<double>(TdbToUt(run, s.a.time));
  const double day = ut + 0.5 + run.TimeZone / 24;
  const double L = 86400 * (day - std::floor(day));  // the time of day also before J2000.0
  return T > L && !(T > 86400 - S && S > L);
}

}  // namespace

void GraphicToggles(platform::Console& c, GraphicState& g, OptionFlags& opt, RunState& run,
                    BodyTable& bodies, ObserverSite& site, int32_t& textRows, GraphicMenuArgs& a) {
  auto now = [&] { return g.Timer ? g.Timer() : platform::SecondsTimer(); };
  GraphicMenuSession s{c, g, opt, run, bodies, site, a, textRows, g.MenuColumn, {}, false};
  // A change of frame left a direction to keep at the field centre.
  if (a.aimPending != 0) {
    ReAimAtStored(s);
    return;
  }
  run.RestartFlag = 0;
  a.directionChanged = 0;
  g.MarkBodies = 0;
  MenuGeometry mg;
  mg.column = g.MenuColumn;
  mg.rowKey.assign(static_cast<size_t>(std::max(textRows, 0)) + 2, '\xFF');
  mg.rowKey2 = mg.rowKey;
  g.ZoomSteps = ZoomStepsOf(g);

  c.SelectBuffers(1, 1);
  const std::string& centreName =
      bodies.BodyName.empty() ? std::string() : bodies.BodyName[static_cast<size_t>(bodies.CentreBody)];
  if (g.FullScreen == 0 && g.MenuIdle == 0) DrawMenu(c, g, opt, run, textRows, a, mg);
  DrawBottomLines(c, g, opt, textRows, a, centreName);
  c.ShowCursor(false);
  c.EnableMouse(platform::mouse::kPress);
  g.LastRefresh = now();

  bool cleanStart = g.CleanStart != 0;
  g.CleanStart = 0;
  bool releasedByClock = false, recordingEnded = false;
  for (;;) {
    // A resized terminal: the window, the menu and the status line are
    // laid out again for it, and the frame drawn again (the keys typed
    // meanwhile stay waiting).
    if (!cleanStart && FollowResizedScreen(s)) {
      run.RedrawOnly = opt.ContinuousMotion != 0 ? -1 : 0;
      g.MenuIdle = 0;
      break;
    }
    std::string key;
    bool mouseEvent = false;
    if (cleanStart) {
      key = "K";
      cleanStart = false;
    } else {
      key = c.InKey();
      if (key == "?") key.clear();
      if (key.empty() && opt.ContinuousMotion == 0) c.Idle(10);
    }
    if (std::fabs(now() - g.LastRefresh) > 1) {
      platform::GfxRefresh(1);
      g.LastRefresh = now();
    }
    s.key.clear();
    if (platform::IsMouseKey(key)) {
      mouseEvent = true;
      const int event = static_cast<unsigned char>(key[2]);
      const int button = static_cast<unsigned char>(key[3]);
      const int mx = c.MouseColumn(), my = c.MouseRow();
      key.clear();
      const int col = mg.column;
      // The key of the menu line under the pointer, in either column.
      auto lineAt = [&](int column, const std::vector<char>& keys) {
        const bool on = column > 0 && mx >= column && mx <= column + 23 && my >= 1 &&
                        static_cast<size_t>(my) < keys.size();
        return on ? keys[static_cast<size_t>(my)] : '\xFF';
      };
      char lineKey = lineAt(col, mg.rowKey);
      if (lineKey == '\xFF') lineKey = lineAt(mg.column2, mg.rowKey2);
      const bool onLine = lineKey != '\xFF';
      if (event != platform::mouse::kPress) {
        mouseEvent = false;
      } else if (onLine) {
        if (button == platform::mouse::kLeft) {
          key.assign(1, lineKey);
        } else if (button == platform::mouse::kRight) {
          // A right click asks for the line's help page.
          key = "?";
          const size_t p = kGraphicKeyList.find(lineKey);
          g.HelpRecord = p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
        }
      } else if (OnKeyLine(g, textRows, mx, my)) {
        key = " ";
      } else if ((my == textRows - 1 || my == textRows) && mx >= col) {
        char k = 0;
        if (mx <= col + 3) k = 1;
        else if (mx >= col + 6 && mx <= col + 9) k = 2;
        else if (mx >= col + 11 && mx <= col + 14) k = 3;
        else if (mx >= col + 17 && mx <= col + 21) k = 4;
        if (k != 0) {
          platform::GfxCLS();
          g.TraceStarted = 0;
          opt.StarsRefresh = -1;
          key.assign(1, k);
        }
      } else {
        const int px = platform::MouseOverX(), py = platform::MouseOverY();
        if (px > 0 && py > 0 && px != platform::kPointerOutside && py != platform::kPointerOutside) {
          s.key.clear();
          s.returnNow = false;
          MousePressInWindow(s, button, px, py);
          key = s.key;
          if (s.returnNow) {
            run.RedrawOnly = opt.ContinuousMotion != 0 ? -1 : 0;
            g.MenuIdle = 0;
            break;
          }
        }
      }
    }
    s.key = key;
    if (platform::IsExtendedKey(s.key)) CursorKey(s, static_cast<unsigned char>(s.key[1]));
    if (s.key.size() == 1)
      s.key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s.key[0])));
    if (opt.ContinuousMotion == 0) {
      run.RedrawOnly = 0;
      g.Recording = 0;
    } else if (g.Recording != 0) {
      recordingEnded = RecordFrame(s);
    } else {
      run.RedrawOnly = -1;
    }
    ApplyGraphicKey(s);
    if (opt.GraphicWindow == 0) break;

    g.MenuIdle = s.key.empty() ? -1 : 0;
    // The frame and the menu are drawn once more after a recording, so that
    // the menu shows the run waiting again.
    if (mouseEvent || recordingEnded) {
      g.MenuIdle = 0;
      break;
    }
    if (g.ClockLock != 0) {
      if (ClockReleasesStep(s, now())) {
        run.RedrawOnly = -1;
        g.HighlightConstellation = g.HighlightStarConstellation = 0;
        releasedByClock = true;
        break;
      }
      if (s.key.empty() && opt.ContinuousMotion != 0) c.Idle(10);  // waiting for the clock
    } else if (opt.ContinuousMotion != 0) {
      break;
    }
    if (!s.key.empty()) break;
  }
  if (opt.ContinuousMotion == 0 && !releasedByClock) c.DisableMouse();
}
