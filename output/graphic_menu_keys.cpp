/*
 * Carries out one key of the graphic menu by changing the shared view state, option flags, run
 * state and body table that the session object refers to. ApplyGraphicKey reads the session's key
 * and either changes flags on the spot or calls a helper for keys that need a dialog or several
 * linked changes. A helper may leave another key in the session, which then runs in the same call.
 * Most work is done by leaving requests: RedrawOnly -1 asks for a step, ResetViewAxis and
 * StarsRefresh for fresh directions. Options that exclude or need each other are kept consistent
 * here, so a new key must respect the same pairs.
 */
#include "output/graphic_menu_keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "common/free_format.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "engine/elementary.h"
#include "engine/time_scales.h"
#include "output/cloud_statistics.h"
#include "output/graphic_coord.h"
#include "output/numbered_pictures.h"
#include "output/object_picking.h"
#include "output/star_brightness.h"
#include "output/view_navigation.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "platform/graphics_kit.h"

// The order matters: the 1-based position of a key is its help record, so W is 1, the double quote
// 18 and H 45. Inserting or moving a key shifts the help pages of those after it.
const std::string kGraphicKeyList = std::string("WOPBC.X/ETZ(*:M&$") + '"' +
                                    "@%\\DY#LFR!N0G><+-VUSJK=IAQH";

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr char kEsc = '\x1B';
constexpr char kDegree = '\xF8';
const std::string kDialogBlanks(21, ' ');

// Bitwise NOT swaps 0 and -1, the two values of an on/off flag. Any other value stays nonzero (1
// becomes -2), so flags with more states need their own stepping function.
int32_t Toggle(int32_t v) { return ~v; }

void Clear() { platform::GfxCLS(); }

void ClearHighlights(GraphicState& g) { g.HighlightConstellation = g.HighlightStarConstellation = 0; }

// Dialog rows of the menu column, cleared with 21 blanks in yellow on black.
void ClearDialogRows(GraphicMenuSession& s, int32_t from, int32_t to) {
  s.con.Color(14, 0);
  for (int32_t r = from; r <= to; ++r) s.con.PrintAt(r, s.column, kDialogBlanks);
}

// A typed line at (row, column), read with the cursor shown.
std::string AskLine(GraphicMenuSession& s, int32_t row, int32_t column, const std::string& prompt) {
  platform::Console& c = s.con;
  c.Color(14, 0);
  c.PrintAt(row, column, prompt);
  c.ShowCursor(true);
  const std::string answer = c.LineInput(20);
  c.ShowCursor(false);
  return answer;
}

// The next key read (upper case), waiting 10 ms between polls.
std::string NextKeyUpper(platform::Console& c) {
  for (;;) {
    std::string k = c.InKey();
    if (k.empty()) {
      c.Idle(10);
      continue;
    }
    // Only single characters are raised to upper case; longer strings pass unchanged, so callers
    // comparing with one-letter keys simply ignore them.
    if (k.size() == 1) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    return k;
  }
}

// The view's obliquity turn of a vector: sigma -1 takes an equatorial
// vector to the ecliptic, +1 an ecliptic one to the equator.
void TurnByObliquity(const GraphicMenuArgs& a, Vec3& v, double sigma) {
  // Both old components are saved first because each new one needs both. With sigma -1 the
  // equator's pole (0, 0, 1) becomes (0, se, ce), its place in ecliptic axes; sigma +1 undoes
  // that.
  const double ce = a.obliquityCos, se = a.obliquitySin;
  const double y = v[1], z = v[2];
  v[1] = ce * y - sigma * se * z;
  v[2] = ce * z + sigma * se * y;
}

// Topocentric and horizontal views read the sky in UT: an automatic Delta T
// where there was none, remembered as switched on here. The run's time
// scale (which a jump's set-up restores) follows it, so that the clock
// stays UT after a jump, the clock lock's included.
void SwitchDeltaTOn(GraphicMenuSession& s) {
  // A Delta T mode that is already set is left alone and not marked, so TopocentricKey later takes
  // back only what was switched on here.
  if (s.run.DeltaTMode == 0) {
    SetDeltaTMode(s.run, 1);
    s.opt.DeltaTAutoOn = 1;
  }
}

// Blanks the menu's rows (all but the two bottom lines) from the menu
// column to the console's right edge, in the menu's blank colour.
void ClearMenuColumn(GraphicMenuSession& s) {
  // Both end columns count: a menu starting at column 60 of 80 needs 80 - 60 + 1 = 21 blanks.
  const int32_t width = s.con.Columns() - s.column + 1;
  if (width <= 0) return;
  s.con.Color(14, 1);
  for (int32_t row = 1; row <= s.textRows - 2; ++row)
    s.con.PrintAt(row, s.column, std::string(static_cast<size_t>(width), ' '));
}

std::string ShortName(const GraphicMenuSession& s, int32_t i) {
  const std::string& n = s.bodies.BodyName[static_cast<size_t>(i)];
  return n.substr(0, std::min<size_t>(5, n.size()));
}

bool PictureExists(int32_t k) {
  // With the error code, a failed check does not throw but answers false, so a name that cannot be
  // examined counts as free.
  std::error_code ec;
  return std::filesystem::exists(platform::ResolveSuitePath(PictureName(k)), ec);
}

void BottomMessage(GraphicMenuSession& s, const std::string& text) {
  s.con.Color(12, 0);
  // Centres a text of about 52 characters under the graphic area: 60 columns give 4 leading
  // blanks. A narrower area gives a negative number, which is held at 0.
  const int32_t lead = std::max(0, ToInt32((s.g.GfxCols - 52) / 2.0));
  s.con.PrintAt(s.textRows, 1, std::string(static_cast<size_t>(lead), ' ') + text);
}

// --- Keys with dialogs --------------------------------------------------------

void BackToTextOutput(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.GraphicWindow = 0;
  platform::GfxWindow(1);
  g.Trace = 0;
  g.TraceStarted = 0;
  o.ContinuousMotion = 0;
  g.Recording = 0;
  ClearHighlights(g);
  o.MeanPlane = 0;
  // The text menu's plane follows the graphic menu's ecliptic switch.
  o.RefPlaneMode = o.Ecliptic != 0 ? 1 : 0;
  if (g.FullScreen != 0) {
    g.FullScreen = 0;
    platform::ConsoleTitle("ARVEN12.20");
    // Leaving the full screen divides the half height by the square root of 2 and caps it at a
    // quarter turn: 1.2 becomes about 0.85, while 3.0 would be 2.12 and is cut to 1.57. Orthogonal
    // and polar views keep their field.
    if (o.Orthogonal == 0 && o.PolarView == 0)
      g.FieldHalfHeight = std::min(g.FieldHalfHeight / std::sqrt(2.0), kPi / 2);
    if (g.ToolBarHidden != 0) {
      g.ToolBarHidden = 0;
      platform::ConsoleToolBar(-1, 5);
    }
  }
  g.CleanStart = -1;
}

void SavePicture(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  // An earlier picture of that name (another session, or another folder
  // visit) is kept: the picture takes the next free name.
  g.PictureCount = NextFreePicture(g.PictureCount);
  // NextFreePicture answers 999 when no name up to 998 is free, so this test catches a full series
  // before anything is written.
  if (g.PictureCount > 998) {
    BottomMessage(s, " No picture saved: ARVEN998.BMP is the last picture name ");
    s.key.clear();
    return;
  }
  std::string why;
  if (!SaveNumberedPicture(g, s.opt, s.a.dateText, &why)) {
    BottomMessage(s, PictureNotSavedText(PictureName(g.PictureCount), why));
    s.key.clear();
  }
}

void FrameRecordingSetUp(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  const int32_t c = s.column;
  g.PictureCount = 0;
  g.FrameStepCounter = -1;
  ClearDialogRows(s, 13, 17);
  s.con.PrintAt(14, c + 1, "Enter # of frames");
  s.con.PrintAt(15, c + 1, "to record (0-999)");
  const double typed = NumericValueDouble(AskLine(s, 16, c + 1, " ? "));
  // Infinite or undefined input counts as 0 and so cancels the recording below; it must be sorted
  // out before the clamp, which would let an undefined value through. 1500 is cut to 999 and -5 to
  // 0.
  const int32_t frames = std::isfinite(typed) ? ToInt32(std::clamp(typed, 0.0, 999.0)) : 0;
  if (frames <= 0) {
    g.Recording = 0;
    ClearDialogRows(s, 13, 17);
    return;
  }
  // Pictures of an earlier recording are overwritten only when the user
  // says so; otherwise the recording goes on after the last of them.
  int32_t first = -1, last = -1;
  // The whole range is scanned, not just up to the first gap, because first must be the lowest
  // name in use and last the highest.
  for (int32_t k = 0; k <= 998; ++k)
    if (PictureExists(k)) {
      if (first < 0) first = k;
      last = k;
    }
  // A recording from 0 uses the names 0 to frames - 1, so only a first picture below frames can
  // collide. If 5 and 12 exist, ten frames ask the question and four do not.
  if (first >= 0 && first < frames) {
    ClearDialogRows(s, 13, 18);
    s.con.PrintAt(14, c + 1, PictureName(first));
    s.con.PrintAt(15, c + 1, "and others exist.");
    s.con.PrintAt(16, c + 1, "Overwrite ? (Y or N)");
    std::string k;
    do k = NextKeyUpper(s.con); while (k != "Y" && k != "N" && k != std::string(1, kEsc));
    // N and Esc both keep the old pictures: with 12 as the last one, recording starts at 13. If
    // 998 is taken the count becomes 999 and the recording is refused below.
    if (k != "Y") g.PictureCount = last + 1;
    if (g.PictureCount > 998) {
      ClearDialogRows(s, 13, 18);
      BottomMessage(s, " Recording not started: ARVEN998.BMP is the last picture name ");
      return;
    }
  }
  g.Recording = -1;
  g.FramesWanted = frames;
  g.FramesRecorded = 0;
  // Continuous motion goes on with the recording so that the steps between frames follow without a
  // key for each.
  s.opt.ContinuousMotion = -1;
  ClearDialogRows(s, 13, 18);
  s.con.PrintAt(14, c + 1, "Enter separation");
  s.con.PrintAt(15, c + 1, "between frames, ");
  s.con.PrintAt(16, c + 1, "as # of steps   ");
  const double sep = NumericValueDouble(AskLine(s, 17, c + 1, " ?  "));
  // At least one step lies between frames: smaller answers become 1, as do infinite or undefined
  // ones, and the upper limit keeps the value well inside 32 bits.
  g.FrameSeparation = std::isfinite(sep) ? ToInt32(std::clamp(sep, 1.0, 1e6)) : 1;
  ClearDialogRows(s, 13, 18);
}

void FrameRotationDialog(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  const int32_t c = s.column;
  ClearDialogRows(s, 13, 17);
  s.con.PrintAt(14, c + 1, "Rot.Ax. (X,Y or Z)");
  std::string k;
  do k = NextKeyUpper(s.con);
  while (k != "X" && k != "Y" && k != "Z" && k != "0" && k != "\r");
  // 0 or Enter clears all three angles at once and marks the frame as not rotated. Esc is not
  // among the keys the loop above accepts.
  if (k == "0" || k == "\r") {
    g.FrameRotationX = g.FrameRotationY = g.FrameRotationZ = 0;
    g.FrameRotated = 0;
  } else {
    s.con.PrintAt(15, c + 1, std::string("Rotation Ang (") + kDegree + ")");
    const double a = NumericValueDouble(AskLine(s, 16, c + 1, " ? "));
    // The reference picks the one angle to change. Turns add up modulo 360, so 350 plus 20 gives
    // 10, and a typed 0 resets this axis alone. The sign is kept by fmod: -350 and -20 give -10.
    double& angle = k == "X" ? g.FrameRotationX : k == "Y" ? g.FrameRotationY : g.FrameRotationZ;
    if (std::isfinite(a)) angle = a == 0 ? 0 : std::fmod(angle + a, 360.0);
    g.FrameRotated = -1;
  }
  ClearDialogRows(s, 13, 17);
  Clear();
}

void ResetMovedView(GraphicMenuSession& s) {
  // The new axis is only requested here; the pan, the followed body and the trace belong to the
  // old view and are dropped with it.
  s.opt.ResetViewAxis = -1;
  Clear();
  s.g.ViewPanned = 0;
  s.opt.PickedBodyView = 0;
  s.g.TraceStarted = 0;
}

// The observer put where the direction d (display frame) is at the zenith.
void ZenithalSite(GraphicMenuSession& s, Vec3 d) {
  OptionFlags& o = s.opt;
  // d is a copy, so turning it to the equator leaves the caller's vector as it was.
  if (o.Ecliptic != 0) TurnByObliquity(s.a, d, 1);  // the site needs the equator
  // The latitude of a site equals the declination at its zenith. The third component is read as a
  // sine, so d must have unit length.
  s.site.SiteLatitude = ArcSin(d[2]);
  const double alpha = ArcTan2(d[1], d[0]);
  // Comes before the conversion to UT, because TdbToUt works from the run state whose Delta T mode
  // this may change.
  SwitchDeltaTOn(s);
  const double t = static_cast<double>(TdbToUt(s.run, s.a.time));
  // East longitude is right ascension minus Greenwich sidereal time. Nutation is 0 or -1, so
  // subtracting the product adds the equation of the equinoxes to the mean sidereal time only when
  // nutation is on.
  double lambda = alpha - (SiderealTime(t, 0) - s.a.equationOfEquinoxes * o.Nutation);
  // Brings the longitude into 0 to 2 pi: for -1 the floor is -1, and one whole turn is added to
  // give about 5.28.
  lambda -= 2 * kPi * std::floor(lambda / (2 * kPi));
  s.site.SiteLongitude = lambda;
  s.site.SiteName = "Custom Site";
  o.Topocentric = -1;
  Clear();
  // A site stands on the Earth, so a view from another planet is ended and the Earth becomes the
  // centre body.
  o.Geocentric = -1;
  o.Planetocentric = 0;
  o.RestoreEarthFrame();
  s.bodies.CentreBody = s.bodies.EarthIndex;
}

void ObjectSearch(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  platform::Console& con = s.con;
  const int32_t c = s.column;
  ClearDialogRows(s, 11, 15);
  con.PrintAt(12, c, " Enter Name, Des., #");
  con.PrintAt(13, c, " or X for position  ");
  con.Locate(14, c + 1);
  con.ShowCursor(true);
  std::string answer = con.LineInput(20);
  con.ShowCursor(false);
  std::string text = answer;
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  // An empty or blank answer cancels the search before any view state has changed, so motion and
  // the pending redraw stay as they were.
  if (text.empty()) {
    ClearDialogRows(s, 11, 15);
    return;
  }
  LocatedObject found;
  Vec3 position{1, 0, 0};
  if (text == "X") {
    double lambda = 0, beta = 0;
    std::string label;
    // Without the hook both angles stay 0 and the search goes on with the direction (1, 0, 0).
    if (g.Hooks.InputSkyPosition) g.Hooks.InputSkyPosition(9, c, lambda, beta, label);
    position = {std::cos(lambda) * std::cos(beta), std::sin(lambda) * std::cos(beta), std::sin(beta)};
    // Kind 2 with index 0 marks a typed position: it is not a body and has no star entry, so the
    // direction chosen further down stays the typed one.
    found.kind = 2;
    found.found = 0;
    int32_t W = 0, H = 0, x = 0, y = 0;
    SkyToPixel(g, o, W, H, x, y, g.ViewAxis, position);
    found.placed = PointAt(x, y);
    text = label;
  } else {
    found = LocateByName(g, o, s.bodies, s.a.count, text);
  }
  ClearDialogRows(s, 11, o.Topocentric != 0 ? 15 : 16);
  if (found.kind != 0) {
    con.PrintAt(12, c + 1, text.substr(0, std::min<size_t>(9, text.size())) +
                               (found.placed != 0 ? " at cursor" : " out wind."));
    con.PrintAt(13, c + 1, " Press D to redirect");
    if (o.Topocentric == 0) con.PrintAt(14, c + 1, " Z for Zenithal Site");
    con.PrintAt(o.Topocentric != 0 ? 14 : 15, c + 1, " Enter to continue  ");
    std::string k;
    for (;;) {
      k = NextKeyUpper(con);
      if (k == "D" || k == "\r" || k == std::string(1, kEsc)) break;
      // Z is accepted only outside the topocentric view, matching the menu text printed above; in
      // that view the loop goes on waiting.
      if (k == "Z" && o.Topocentric == 0) break;
    }
    // The direction of what was found: a body's from the centre body, a
    // star's or the typed position's.
    Vec3 d = position;
    const bool body = found.kind == 1;
    const size_t i = static_cast<size_t>(found.found);
    if (body) {
      d = {g.ViewX[i], g.ViewY[i], g.ViewZ[i]};
    } else if (found.found > 0 && i < g.Sky.StarDirX.size()) {
      d = {g.Sky.StarDirX[i], g.Sky.StarDirY[i], g.Sky.StarDirZ[i]};
    }
    if (k == "D") {
      g.ViewPanned = -1;
      // Three outcomes: a star, a typed position or anything in a horizon view sets the axis
      // itself; a body in another sky view is followed from frame to frame; elsewhere the body
      // becomes the centre body.
      if (!body || o.Horizon != 0) {
        g.ViewAxis = d;
        if (o.Horizon != 0) RotateToView(g, d[0], d[1], d[2], g.HorizonAxis[0], g.HorizonAxis[1], g.HorizonAxis[2]);
        Clear();
      } else if (s.Sky()) {
        o.PickedBodyView = -1;
        g.TrackedBody = found.found;
        g.ViewPanned = 0;
        // A view directed toward the very body now being followed is switched off.
        if (found.found == g.OrientedBody) o.DirectionalView = 0;
      } else {
        MakeCentreBody(o, s.bodies, found.found);
        g.ViewPanned = 0;
      }
    } else if (k == "Z") {
      ZenithalSite(s, d);
      // Hands Z on to ApplyGraphicKey, which then runs HorizonKey, so the new site is shown in its
      // horizon view.
      s.key = "Z";
    }
  } else if (g.HighlightConstellation == 0) {
    // Reached only when no constellation is highlighted; a highlighted one is answer enough,
    // though it has no kind of its own.
    con.PrintAt(12, c + 1, text);
    con.PrintAt(13, c + 1, " was not found");
    con.PrintAt(14, c + 1, " Press a key to cont");
    con.WaitKey();
    con.FlushInput();
  }
  ClearDialogRows(s, 11, 16);
  con.Color(14, 1);
  // Stops the motion and asks for a redraw of the same epoch, so the sky does not move on from
  // what was just found.
  o.ContinuousMotion = 0;
  s.run.RedrawOnly = 0;
}

void SpatialOverlap(GraphicMenuSession& s) {
  const int32_t c = s.column, n = s.a.count;
  ClearDialogRows(s, 14, 22);
  auto ask = [&](int32_t row, const std::string& prompt, int32_t& v) {
    const double x = NumericValueDouble(AskLine(s, row, c + 1, prompt));
    // The size limit keeps the conversion within 32 bits. Bad input becomes -1, which fails the
    // range tests below and so closes the dialog.
    v = std::isfinite(x) && std::fabs(x) < 1e9 ? ToInt32(x) : -1;
  };
  int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  ask(15, "1st Gr.Low #? ", a1);
  // The first group may begin at body 0, the second only at 1. Each upper number must reach its
  // lower one, so a group has at least one body.
  if (a1 < 0 || a1 > n) return ClearDialogRows(s, 14, 22);
  ask(16, "1st Gr. Hi #? ", a2);
  if (a2 < a1 || a2 > n) return ClearDialogRows(s, 14, 22);
  ask(17, "2d Gr.Low #? ", b1);
  if (b1 < 1 || b1 > n) return ClearDialogRows(s, 14, 22);
  ask(18, "2d Gr. Hi #? ", b2);
  if (b2 < b1 || b2 > n) return ClearDialogRows(s, 14, 22);
  s.con.PrintAt(19, c + 1, "Sure ? (Y or N) ");
  std::string k;
  for (;;) {
    k = NextKeyUpper(s.con);
    // A nonzero digit also ends the question and, not being Y, cancels like N.
    if (k == "Y" || k == "N" || (k.size() == 1 && NumericValueDouble(k) != 0)) break;
  }
  if (k != "Y") return ClearDialogRows(s, 14, 22);
  double dcent = 0, sx = 0, sy = 0, sz = 0, rms = 0, overlap = 0;
  const GraphicState& g = s.g;
  CloudStatistics(n, g.DisplayPosX, g.DisplayPosY, g.DisplayPosZ, a1, a2, b1, b2, dcent, sx, sy,
                  sz, rms, overlap);
  ClearDialogRows(s, 14, 20);
  s.con.Color(14, 0);
  s.con.PrintAt(15, c + 1, FormatUsing("Dcent =##.####^^^^ ", dcent));
  s.con.PrintAt(16, c + 1, FormatUsing("RMSX1 =##.####^^^^ ", sx));
  s.con.PrintAt(17, c + 1, FormatUsing("RMSY1 =##.####^^^^ ", sy));
  s.con.PrintAt(18, c + 1, FormatUsing("RMSZ1 =##.####^^^^ ", sz));
  s.con.PrintAt(19, c + 1, FormatUsing("MeanD2=##.####^^^^ ", rms));
  s.con.PrintAt(20, c + 1, FormatUsing("Ovrlap=##.####^^^^ ", overlap));
  // The overlap is turned into a number of bodies by the size of the second group: 0.25 for bodies
  // 10 to 29 gives 0.25 * 20 = 5.
  s.con.PrintAt(21, c + 1, FormatUsing("Count =##.####^^^^ ", overlap * (b2 - b1 + 1)));
  s.con.WaitKey();
  s.con.FlushInput();
}

// --- The option keys ----------------------------------------------------------

void EclipticKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  const bool horizonBefore = o.Horizon != 0;
  o.Ecliptic = Toggle(o.Ecliptic);
  Clear();
  g.OrbitPlane = 0;
  o.StarsRefresh = -1;
  // The ecliptic and horizon frames exclude each other; HorizonKey clears the ecliptic in the same
  // way.
  if (o.Ecliptic != 0 && o.Horizon != 0) {
    o.Horizon = 0;
    o.ResetViewAxis = -1;
  }
  if (g.Trace <= -1) BreakTraces(g, s.a.count);
  // Grids 3 and -1 exist only for a topocentric equatorial sky, the rule NextSkyGrid keeps. This
  // precedes RotateSkyGrid, which is given the grid mode.
  if (s.Sky() && (o.GridMode == 3 || o.GridMode == -1)) o.GridMode = 0;
  RotateSkyGrid(g.Grid, o.Ecliptic, o.GridMode, s.a.obliquityCos, s.a.obliquitySin);
  if (!s.ViewMoved()) return;
  // After a horizon view the axis is not in equatorial terms, so the stored centre direction is
  // turned instead. The horizon view had the ecliptic off, hence the fixed turn toward the
  // ecliptic.
  if (horizonBefore) {
    StoreCentreDirection(s);
    TurnByObliquity(s.a, g.StoredDirection, -1);
  } else {
    // The moved axis is turned with the frame, so the same part of the sky stays in the centre.
    TurnByObliquity(s.a, g.ViewAxis, o.Ecliptic != 0 ? -1 : 1);
  }
}

void TopocentricKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.Topocentric = Toggle(o.Topocentric);
  Clear();
  g.TraceStarted = 0;
  if (o.Topocentric != 0) {
    o.Geocentric = -1;
    o.Planetocentric = 0;
    o.RestoreEarthFrame();
    s.bodies.CentreBody = s.bodies.EarthIndex;
    SwitchDeltaTOn(s);
    s.run.FrameInterval = 3;
  } else {
    // The horizon view and grid -1 need a site, so neither may outlast the topocentric view.
    if (o.Horizon != 0) {
      o.Horizon = 0;
      o.ResetViewAxis = -1;
    }
    if (o.GridMode == -1) o.GridMode = 0;
    // Delta T is put back to 0 only if SwitchDeltaTOn had set it; a mode that was chosen otherwise
    // stays.
    if (s.run.DeltaTMode == 1 && o.DeltaTAutoOn != 0) {
      SetDeltaTMode(s.run, 0);
      o.DeltaTAutoOn = 0;
    }
    s.run.FrameInterval = 30;
  }
}

void HorizonKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.Horizon = Toggle(o.Horizon);
  o.ResetViewAxis = -1;
  Clear();
  g.TraceStarted = 0;
  if (o.Horizon != 0) {
    o.Planetocentric = 0;
    o.RestoreEarthFrame();
    o.Geocentric = -1;
    o.Precession = -1;
    o.Topocentric = -1;
    SwitchDeltaTOn(s);
  } else {
    o.DeltaTAutoOn = 0;
  }
  // This must run before the ecliptic flag is cleared below: the flag still tells which frame the
  // stored direction is in, and so whether it has to be turned to the equator.
  if (s.ViewMoved()) {
    g.ViewPanned = -1;
    StoreCentreDirection(s);
    if (o.Ecliptic != 0) TurnByObliquity(s.a, g.StoredDirection, 1);
  }
  if (o.Horizon != 0) {
    o.Ecliptic = 0;
    o.PickedBodyView = 0;
    o.RefPlaneMode = 0;
  }
  // Done last, so that the grid is rotated for the ecliptic flag as it finally stands.
  RotateSkyGrid(g.Grid, o.Ecliptic, o.GridMode, s.a.obliquityCos, s.a.obliquitySin);
}

void StarsKey(GraphicMenuSession& s) {
  OptionFlags& o = s.opt;
  o.StarsShown = Toggle(o.StarsShown);
  Clear();
  if (o.StarsShown != 0) {
    // The redraw of the same epoch brings the star directions to date (the
    // run's output frame refreshes them when StarsRefresh asks): the run
    // does not advance for it.
    o.StarsRefresh = -1;
    // Showing the stars starts with proper motion on, whatever M had chosen before they were
    // hidden.
    o.ProperMotionOff = 0;
    RecomputeStarBrightness(s.g);
  }
}

void OrbitPlaneKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  Clear();
  g.TraceStarted = 0;
  const int32_t n = s.a.count;
  if (g.Hooks.InputOrientedBody) g.Hooks.InputOrientedBody(n, s.column, g.OrbitPlane, ShortName(s, n), -1);
  // A number outside 0 to n means no plane, so later indexing by it stays within the body list.
  if (g.OrbitPlane < 0 || g.OrbitPlane > n) g.OrbitPlane = 0;
  // The orbit plane view goes without nutation, aberration and light time; MeanPlane drops the
  // same three.
  if (g.OrbitPlane != 0) {
    o.Nutation = 0;
    o.Aberration = 0;
    o.LightTime = 0;
  }
}

void DirectionViewKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.DirectionalView = Toggle(o.DirectionalView);
  g.TraceStarted = 0;
  Clear();
  // Exchanged Y and Z axes and a directional view exclude each other: Y is ignored while this view
  // is on.
  g.SwitchYZ = 0;
  if (o.DirectionalView != 0) {
    const int32_t n = s.a.count;
    if (g.Hooks.InputOrientedBody) g.Hooks.InputOrientedBody(n, s.column, g.OrientedBody, ShortName(s, n), 0);
    // No direction toward the centre itself, nor toward a body that is not there.
    if (g.OrientedBody == s.bodies.CentreBody || g.OrientedBody < 0 || g.OrientedBody > n)
      o.DirectionalView = 0;
  }
}

void ColourKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  // The index runs from 1 to 25 and round again: the press that uses 25 leaves 26, which the next
  // press resets to 1.
  if (g.ColourKeyIndex < 1 || g.ColourKeyIndex > 25) g.ColourKeyIndex = 1;
  const size_t k = static_cast<size_t>(g.ColourKeyIndex);
  // A cube with fewer entries skips the colouring, but the index still moves on.
  if (k < s.a.colorCube.size()) {
    const int32_t colour = s.a.colorCube[k];
    s.bodies.BodyColor[static_cast<size_t>(s.a.count)] = colour;
    s.bodies.BodyColor[static_cast<size_t>(s.bodies.CentreBody)] = colour;
  }
  ++g.ColourKeyIndex;
}

}  // namespace

int32_t NextFreePicture(int32_t k) {
  // Gives the first unused number from k on: with 0, 1 and 3 taken, 0 leads to 2 and 3 to 4. A
  // result of 999 means that none is left.
  k = std::max(k, 0);
  while (k <= 998 && PictureExists(k)) ++k;
  return std::min(k, 999);
}

int32_t NextTraceMode(int32_t trace) {
  // The modes run -2, -1, 0, 1 and back to -2.
  ++trace;
  return trace > 1 ? -2 : trace;
}

int32_t NextSkyGrid(int32_t grid, int32_t topocentric, int32_t ecliptic) {
  // From 0 the grids run 1, 2, 3, -1 and back to 0 in a topocentric equatorial sky. Otherwise 3 is
  // refused, and the step after 2 is 0.
  ++grid;
  if (grid > 3) grid = -1;
  if ((grid == 3 || grid == -1) && !(topocentric != 0 && ecliptic == 0)) grid = 0;
  return grid;
}

int32_t NextPlanetSize(int32_t size) {
  // The sizes run -1, 0, 1 and back to -1.
  ++size;
  return size >= 2 ? -1 : size;
}

void ApplyGraphicKey(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  RunState& run = s.run;
  GraphicMenuArgs& a = s.a;
  // A key may hand on another key, which then runs at once (at most twice).
  for (int pass = 0; pass < 3; ++pass) {
    // Works on a copy, because helpers may clear or replace the session's key while this pass is
    // still running.
    const std::string key = s.key;
    if (key.size() != 1) return;
    const bool sky = s.Sky(), stars = o.StarsShown != 0;
    switch (key[0]) {
      case ' ':
      case '\r':
        run.RedrawOnly = -1;
        ClearHighlights(g);
        break;
      case 'B':
        // The clock lock runs forward only: J clears a backward step when the lock goes on, and B
        // cannot set it again until the lock is off.
        if (g.ClockLock == 0) {
          a.backStep = Toggle(a.backStep);
          run.RedrawOnly = -1;
          a.directionChanged = -1;
          Clear();
        }
        break;
      case 'C':
        o.ContinuousMotion = Toggle(o.ContinuousMotion);
        if (o.ContinuousMotion != 0) {
          run.RedrawOnly = -1;
          ClearHighlights(g);
        }
        break;
      case '.':
        g.Trace = NextTraceMode(g.Trace);
        // Going over to mode 1 keeps the picture on the screen, while the other modes start from a
        // cleared one.
        if (g.Trace < 1) Clear();
        if (g.Trace == 1) {
          g.TraceFrameCount = -1;
          g.TraceNamesAt = ~uint64_t{0};  // the new trace gets the names once
        } else
          g.TraceStarted = 0;
        break;
      case 'X':
        if (g.Trace == -2) g.MarkBodies = -1;
        break;
      case '/':
        // The body list takes the menu's place: the menu's lines go first,
        // so that none of them shows between or beside the list's lines.
        ClearMenuColumn(s);
        if (g.Hooks.HideShowBodies) g.Hooks.HideShowBodies(a.count, 1, s.column);
        Clear();
        break;
      case 'E':
        EclipticKey(s);
        break;
      case 'T':
        if (sky) TopocentricKey(s);
        break;
      case 'Z':
        if (sky) HorizonKey(s);
        break;
      case '(':
        g.SouthUp = Toggle(g.SouthUp);
        break;
      case '*':
        if (sky) StarsKey(s);
        break;
      case ':':
        g.ClockLock = Toggle(g.ClockLock);
        if (g.ClockLock != 0) {
          // The lock fixes the time unit, which U then refuses to change, and hands on J so that a
          // jump sets the starting time.
          o.TimeUnit = 3;
          run.StepScaling = 5;
          s.key = "J";
          continue;
        }
        break;
      case 'M':
        // M has two meanings: the mean plane outside the sky view, proper motion inside it. In a
        // sky without stars it does nothing.
        if (!sky) {
          o.MeanPlane = Toggle(o.MeanPlane);
          Clear();
          g.TraceStarted = 0;
          if (o.MeanPlane != 0) {
            o.Nutation = o.Aberration = o.LightTime = 0;
            g.OrbitPlane = 0;
          }
        } else if (stars) {
          o.ProperMotionOff = Toggle(o.ProperMotionOff);
          Clear();
          o.StarsRefresh = -1;
        }
        break;
      case '&':
        g.StarColors = Toggle(g.StarColors);
        Clear();
        break;
      case '$':
        g.StarNames = Toggle(g.StarNames);
        break;
      case '"':
        g.StarDesignations = Toggle(g.StarDesignations);
        break;
      case ']':
        if (sky && stars) {
          g.ConstellationBoundaries = Toggle(g.ConstellationBoundaries);
        }
        break;
      case '\'':
        if (sky && stars && g.ConstellationBoundaries != 0)
          g.ConstellationLabels = Toggle(g.ConstellationLabels);
        break;
      case '@':
        if (sky && stars) g.Nebulae = Toggle(g.Nebulae);
        break;
      case '%':
        g.NebulaNames = Toggle(g.NebulaNames);
        break;
      case '\\':
        if (!sky) OrbitPlaneKey(s);
        break;
      case 'D':
        if (!sky) DirectionViewKey(s);
        break;
      case 'Y':
        if (!sky && o.DirectionalView == 0) {
          g.SwitchYZ = Toggle(g.SwitchYZ);
          Clear();
          g.TraceStarted = 0;
        }
        break;
      case '#':
        if (!sky) {
          // Outside the sky view the grid is plainly on (-1) or off (0); the cycle of grid kinds
          // applies to the sky alone.
          if (o.GridMode == 0) {
            o.GridMode = -1;
          } else {
            o.GridMode = 0;
            Clear();
          }
        } else {
          o.GridMode = NextSkyGrid(o.GridMode, o.Topocentric, o.Ecliptic);
          Clear();
          RotateSkyGrid(g.Grid, o.Ecliptic, o.GridMode, a.obliquityCos, a.obliquitySin);
        }
        break;
      case 'L':
        if (o.GridMode != 0) {
          o.GridLabels = Toggle(o.GridLabels);
          Clear();
        }
        break;
      case '!':
        g.BWMap = Toggle(g.BWMap);
        platform::BrushColor(g.BWMap != 0 ? 16777215 : 0);
        Clear();
        break;
      case '0':
        g.PlanetSize = NextPlanetSize(g.PlanetSize);
        Clear();
        break;
      case 'N':
        g.PlanetNames = Toggle(g.PlanetNames);
        // Names already drawn vanish only by clearing; switching them on just adds them.
        if (g.PlanetNames == 0) Clear();
        break;
      case 'U':
        // Units run 0 to 4 and start again: 4 + 1 exceeds 4 and gives 0.
        if (g.ClockLock == 0) o.TimeUnit = o.TimeUnit + 1 > 4 ? 0 : o.TimeUnit + 1;
        break;
      case 'S':
        if (g.Hooks.InputScaleFactor) g.Hooks.InputScaleFactor(s.column);
        break;
      case 'J':
        run.RedrawOnly = -1;
        a.jumpRequest = -1;
        Clear();
        g.TraceStarted = 0;
        // A jump always leaves the run going forward, and the change of direction is reported only
        // if it had been going back.
        if (a.backStep != 0) {
          a.backStep = 0;
          a.directionChanged = -1;
        }
        break;
      case 'K':
        Clear();
        ClearHighlights(g);
        break;
      case '_':
        ColourKey(s);
        break;
      case 1:
        o.Precession = Toggle(o.Precession);
        // Nutation is never left on without precession: switching precession off takes it along,
        // and switching nutation on brings precession back.
        if (o.Precession == 0) o.Nutation = 0;
        o.FrameSetAside = 0;  // the user's own choice stands
        break;
      case 2:
        o.Nutation = Toggle(o.Nutation);
        o.FrameSetAside = 0;
        if (o.Nutation != 0) {
          o.Precession = -1;
          a.referenceYear = 0;
        }
        break;
      case 3:
        o.Aberration = Toggle(o.Aberration);
        // Aberration and light time are tied likewise: aberration switches light time on, and
        // light time going off ends aberration.
        if (o.Aberration != 0) o.LightTime = -1;
        break;
      case 4:
        o.LightTime = Toggle(o.LightTime);
        if (o.LightTime == 0) o.Aberration = 0;
        break;
      case 'W':
      case kEsc:
        BackToTextOutput(s);
        break;
      case 'H':
      case '?': {
        // H looks up its own place in the key list, while ? uses the record left in HelpRecord.
        // That is cleared after use, so a later ? without a new record shows nothing.
        const int32_t record =
            key[0] == 'H' ? static_cast<int32_t>(kGraphicKeyList.find('H')) + 1 : g.HelpRecord;
        if (record > 0 && g.Hooks.ShowHelp) g.Hooks.ShowHelp(record);
        g.HelpRecord = 0;
        break;
      }
      case 'I':
        SavePicture(s);
        break;
      case 'A':
        FrameRecordingSetUp(s);
        break;
      case 'R':
        // The order decides: a moved view is first put back, and only an unmoved one offers the
        // typed position in the sky or the frame rotation elsewhere.
        if (s.ViewMoved())
          ResetMovedView(s);
        else if (sky)
          AimAtTypedPosition(s);
        else
          FrameRotationDialog(s);
        break;
      case '=':
        ObjectSearch(s);
        // A zenithal site leaves Z in the session; the next pass carries it out, reading the sky
        // and star flags afresh.
        if (s.key == "Z") continue;
        break;
      case 'Q':
        SpatialOverlap(s);
        break;
      case 'O':
        ToggleOrthogonal(s);
        break;
      case 'P':
        if (sky) TogglePolarView(s);
        break;
      case 'F':
        ToggleFullScreen(s);
        break;
      case 'G':
        if (sky && g.FullScreen == 0) OpenWorldMap(s);
        break;
      case '+':
        ZoomIn(s);
        break;
      case '-':
        ZoomOut(s);
        break;
      case 'V':
        InputVisField(s);
        break;
      case '>':
        if (sky) BrightnessKey(s, 1);
        break;
      case '<':
        if (sky) BrightnessKey(s, -1);
        break;
      default:
        break;
    }
    return;
  }
}
