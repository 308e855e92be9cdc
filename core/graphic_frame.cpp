#include "core/graphic_frame.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/file_dialogs.h"
#include "core/graphic_stars.h"
#include "core/main_program.h"
#include "core/observatory_codes.h"
#include "core/small_dialogs.h"
#include "engine/observer.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"
#include "output/console_view.h"
#include "output/graphic_coord.h"
#include "output/graphic_out.h"
#include "output/graphic_status_line.h"
#include "output/graphic_menu.h"
#include "output/graphic_window_setup.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/graphic_window.h"
#include "services/help_pages.h"
#include "services/path_lookup.h"

namespace {

std::span<double> S(std::vector<double>& v) { return {v.data(), v.size()}; }

Vec3 Normalised(const std::array<double, 3>& v) {
  const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!(r > 0)) return {0, 0, 1};
  return {v[0] / r, v[1] / r, v[2] / r};
}

// The field the text menu chose becomes the graphic window's, and back.
void FieldFromTextMenu(MainProgram& m) {
  m.Graphic.FieldHalfWidth = m.Constants.ViewSpanX;
  m.Graphic.FieldHalfHeight = m.Constants.ViewSpanY;
  m.Graphic.ReferenceField = m.Constants.FieldSpan;
}

void FieldToTextMenu(MainProgram& m) {
  m.Constants.ViewSpanX = m.Graphic.FieldHalfWidth;
  m.Constants.ViewSpanY = m.Graphic.FieldHalfHeight;
  m.Constants.FieldSpan = m.Graphic.ReferenceField;
}

// The text screen after the graphic window: the console sized for the
// listing again.
void RestoreTextConsole(MainProgram& m) {
  platform::Console& c = m.Con;
  FieldToTextMenu(m);
  SetConsoleRows(m.LastBody, m.Values.MaxTextRows, m.Values.TextRows);
  c.Color(14, 1);
  c.Cls();
  c.Cls();
  c.SetSize(m.Values.TextWidth, m.Values.TextRows);
  c.Idle(100);
  c.Cls();
  platform::ConsoleTopMost(0);
}

// The main program's dialogs, help pages and site library for the graphic
// menu.
void ConnectMenuHooks(MainProgram& m) {
  GraphicMenuHooks& h = m.Graphic.Hooks;
  MainProgram* p = &m;
  h.HideShowBodies = [p](int32_t count, int32_t row, int32_t column) {
    // The list keeps above the correction switches, the menu's last two rows.
    HideShowBodies(p->Con, p->Bodies, count, row, column, 0, p->Values.TextRows - 2,
                   p->Options.HidePlanets);
  };
  h.InputOrientedBody = [p](int32_t count, int32_t column, int32_t& chosen,
                            const std::string& shortName, int32_t planeMode) {
    InputOrientedBody(p->Con, count, column, chosen, shortName, planeMode);
  };
  h.InputField = [p](int32_t column, double referenceField, double& field) {
    InputField(p->Con, p->Options, p->Model, referenceField, column, field);
  };
  h.InputScaleFactor = [p](int32_t column) {
    InputScaleFactor(p->Con, column, p->Options.GraphicWindow, p->Run.StepScaling);
  };
  h.InputSkyPosition = [p](int32_t row, int32_t column, double& first, double& second,
                           std::string& label) {
    InputSkyPosition(p->Con, p->Options, row, column, first, second, label);
  };
  h.ShowHelp = [p](int32_t record) {
    if (record < 1 || record > static_cast<int32_t>(kGraphicKeyList.size())) return;
    ShowHelpPage(p->Folders.HlpFolder, p->Options.HelpLanguage, 3, kGraphicKeyList,
                 std::string(1, kGraphicKeyList[static_cast<size_t>(record - 1)]));
  };
  // The site library is read at the first look at the world map.
  auto sites = std::make_shared<std::vector<MapSite>>();
  auto loaded = std::make_shared<bool>(false);
  h.Sites = [p, sites, loaded]() -> const std::vector<MapSite>& {
    if (!*loaded) {
      *loaded = true;
      GeoSiteTable table;
      int32_t count = 0;
      LoadGeoSites(ResolvePath(p->Folders.CfgFolder + "GEOSITES.DAT"), table, count);
      for (int32_t i = 1; i <= count && i < static_cast<int32_t>(table.Sites.size()); ++i) {
        const GeoSite& site = table.Sites[static_cast<size_t>(i)];
        sites->push_back({site.Name, site.Latitude, site.Longitude});
      }
    }
    return *sites;
  };
}

void EnsureGraphicTables(MainProgram& m) {
  GraphicState& g = m.Graphic;
  const size_t need = static_cast<size_t>(m.LastBody) + 3;
  if (g.ScreenX.size() < need || g.ScreenX.size() < m.Bodies.BodyName.size())
    g.Resize(static_cast<int32_t>(std::max(need, m.Bodies.BodyName.size())) - 3,
             m.Values.StarCapacity);
  if (g.Grid.SkyGridMeridianDirX.empty()) BuildSkyGrid(g.Grid);
  // The per-star tables hold every loaded star.
  const size_t stars = static_cast<size_t>(std::max(m.Stars.StarCount, 0)) + 2;
  if (g.StarViewX.size() < stars) {
    g.StarViewX.resize(stars, 0);
    g.StarViewY.resize(stars, 0);
    g.StarScreenX.resize(stars, -16);
    g.StarScreenY.resize(stars, -16);
  }
  ConnectSkyObjects(m);
  if (!g.Hooks.ShowHelp) ConnectMenuHooks(m);
}

// A body the view depended on that is no longer in the run: the view goes
// back to its default. A removal moves the last body into the removed one's
// place, so the followed body is known by its name: found at another place
// it is followed there.
void DropRemovedViewBodies(MainProgram& m) {
  GraphicState& g = m.Graphic;
  OptionFlags& o = m.Options;
  const BodyTable& b = m.Bodies;
  const int32_t n = m.LastBody;
  auto nameAt = [&](int32_t i) { return b.BodyName[static_cast<size_t>(i)]; };
  if (o.PickedBodyView != 0) {
    const bool inRun = g.TrackedBody >= 0 && g.TrackedBody <= n;
    if (inRun && (g.TrackedName.empty() || g.TrackedNameIndex != g.TrackedBody)) {
      g.TrackedName = nameAt(g.TrackedBody);  // a new body to follow
      g.TrackedNameIndex = g.TrackedBody;
    } else if (!inRun || nameAt(g.TrackedBody) != g.TrackedName) {
      int32_t found = -1;
      for (int32_t i = 0; i <= n && found < 0; ++i)
        if (nameAt(i) == g.TrackedName) found = i;
      if (found >= 0) {
        g.TrackedBody = g.TrackedNameIndex = found;
      } else {
        o.PickedBodyView = 0;
        g.ViewPanned = 0;
        o.ResetViewAxis = -1;
      }
    }
  }
  if (o.PickedBodyView == 0) {
    g.TrackedName.clear();
    g.TrackedNameIndex = -1;
  }
  if (g.OrbitPlane < 0 || g.OrbitPlane > n) g.OrbitPlane = 0;
  if (o.DirectionalView != 0 && (g.OrientedBody < 0 || g.OrientedBody > n)) o.DirectionalView = 0;
}

}  // namespace

void ResetSkyGridForTextRun(MainProgram& m) {
  BuildSkyGrid(m.Graphic.Grid);
  m.Options.GridMode = 0;
}

DialogOutcome OpenGraphicWindow(MainProgram& m) {
  GraphicState& g = m.Graphic;
  EnsureGraphicTables(m);
  FieldFromTextMenu(m);
  SetupGraphicWindow(m.Con, g, m.Options, 0, g.ToolBarHidden, g.AreaWidth, g.AreaHeight,
                     g.MenuColumn, m.Values.TextRows);
  // Said once, by the menu, in the cells the window would cover.
  if (!platform::Graphics().HasDisplay() && g.NoDisplayNoted == 0) g.NoDisplayNoted = 1;
  g.CleanStart = -1;
  g.MenuIdle = 0;
  return {true, false};
}

DialogOutcome TiltSkyGrid(MainProgram& m) {
  EnsureGraphicTables(m);
  RotateSkyGrid(m.Graphic.Grid, m.Options.Ecliptic, m.Options.GridMode, m.Frame.CosObliq,
                m.Frame.SinObliq);
  return {true, false};
}

void AddGraphicDialogs(OptionMenuDialogs& dialogs) {
  dialogs.GraphicWindow = OpenGraphicWindow;
  dialogs.RotateSkyGrid = TiltSkyGrid;
}

void GraphicPass(MainProgram& m) {
  GraphicState& g = m.Graphic;
  OptionFlags& o = m.Options;
  RunState& run = m.Run;
  BodyTable& b = m.Bodies;
  const int32_t n = m.LastBody;
  EnsureGraphicTables(m);
  DropRemovedViewBodies(m);

  // The clock of the status line, the zenith, the grid pole and the axis.
  std::string clock = run.DeltaTMode == 0 ? " TT" : " UT";
  if (o.Topocentric != 0) g.ZenithAxis = Normalised(m.ZenithDirection);
  if (o.GridMode == -1 && o.Orthogonal == 0) {
    if (o.Horizon != 0) {
      g.GridPole = g.ViewPanned != 0 ? g.HorizonAxis : Vec3{0, 0, 1};
    } else {
      clock = " UT";
      g.GridPole = g.ZenithAxis;
    }
  }
  if (o.Horizon != 0) {
    clock = o.MeanLocalTime != 0 ? "MLT" : " LT";
    if (g.ViewPanned != 0) {
      const Vec3& h = g.HorizonAxis;
      ViewToSky(o, h[0], h[1], h[2], g.ZenithAxis[0], g.ZenithAxis[1], g.ZenithAxis[2],
                g.ViewAxis[0], g.ViewAxis[1], g.ViewAxis[2]);
    } else {
      g.ViewAxis = g.ZenithAxis;
    }
  }
  if (o.PickedBodyView != 0 && g.TrackedBody >= 0 && g.TrackedBody <= n) {
    const size_t t = static_cast<size_t>(g.TrackedBody), c = static_cast<size_t>(b.CentreBody);
    g.ViewAxis = Normalised({b.OutPosX[t] - b.OutPosX[c], b.OutPosY[t] - b.OutPosY[c],
                             b.OutPosZ[t] - b.OutPosZ[c]});
  }
  // The run's time (TDB) as labelled: TT, or UT.
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText, timeText, shortText;
  JulianToCalendar(o, m.Site, TdbToShown(run, m.T) + 0.5L, year, month, day, hour, minute, second, dateText,
                   timeText, thousandths, shortText);
  if (o.ResetViewAxis != 0) {
    if (o.Orthogonal != 0)
      g.ViewAxis = {0, 0, 0};
    else if (o.Horizon == 0)
      g.ViewAxis = o.PolarView != 0 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    o.ResetViewAxis = 0;
  }

  // The display positions, turned by the view angles of the orthogonal view.
  for (int32_t i = 0; i <= n + 1; ++i) {
    const size_t k = static_cast<size_t>(i);
    g.DisplayPosX[k] = b.OutPosX[k];
    g.DisplayPosY[k] = b.OutPosY[k];
    g.DisplayPosZ[k] = b.OutPosZ[k];
  }
  if (o.Orthogonal != 0) {
    const double perDeg = 3.14159265358979323846 / 180;
    auto turn = [&](double degrees, auto rotate) {
      if (degrees == 0) return;
      rotate(n + 1, S(g.DisplayPosX), S(g.DisplayPosY), S(g.DisplayPosZ), std::cos(degrees * perDeg),
             std::sin(degrees * perDeg));
    };
    turn(g.FrameRotationZ, RotatePlaneXY);
    turn(g.FrameRotationY, RotatePlaneXZ);
    turn(g.FrameRotationX, RotatePlaneYZ);
  }

  // The frame values the view coordinates read, and the star library's
  // limiting magnitude for the menu's Stars line.
  g.LocalSiderealTime = run.LocalSiderealAngle;
  g.StarLimitShown = m.Stars.StarMagCode.empty() ? 0 : m.Stars.StarMagCode[0] / 40.0f;
  g.ObliquitySin2006 = static_cast<double>(m.Model.ObliquitySin);
  g.ObliquityCos2006 = static_cast<double>(m.Model.ObliquityCos);
  g.MeanPlaneRotation = m.Frame.MeanPlaneOrientation;
  g.OrbitPlaneRotation = m.Frame.PlaneOrientation;
  g.StepDirection = run.StepDirection;

  GraphicMenuArgs a;
  a.count = n;
  a.time = m.T;
  a.backStep = m.BackStep;
  a.jumpRequest = m.RunRestart;
  a.referenceYear = m.RefYear;
  a.dateText = dateText;
  a.timeUnitLabels = {m.Constants.TimeUnitLabels.data(), m.Constants.TimeUnitLabels.size()};
  a.timeUnits = {m.Constants.TimeUnits.data(), m.Constants.TimeUnits.size()};
  a.colorCube = {m.Constants.ColorCube.data(), m.Constants.ColorCube.size()};
  a.auInGm = static_cast<double>(m.Model.AuInGm);
  a.obliquityCos = g.DisplayObliquityCos;
  a.obliquitySin = g.DisplayObliquitySin;
  a.equationOfEquinoxes = m.Frame.EquationOfEquinoxes;
  a.imgFolder = m.Folders.ImgFolder;
  a.aimPending = m.SkipGraphicOut;

  // The magnitudes and elongations the graphic menu shows for a body; the
  // frame's names are placed by the magnitudes too, the brightest first.
  if (o.ContinuousMotion == 0) {
    const size_t ctr = static_cast<size_t>(b.CentreBody);
    const size_t moon = b.MoonIndex >= 0 && b.MoonIndex <= n ? static_cast<size_t>(b.MoonIndex) : 0;
    auto at = [&](size_t k) { return std::array<double, 3>{b.OutPosX[k], b.OutPosY[k], b.OutPosZ[k]}; };
    for (int32_t i = 0; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (k == ctr) continue;
      double illum = 0, mag = 0, elong = 0, moonElong = 0;
      ComputeMagnitude(o, run, b, m.Model, b.RadiusFlag, i, at(k), at(ctr), at(0), at(moon),
                       b.MagnitudeParam[k], illum, mag, elong, moonElong, b.BodyMassRead[k]);
      g.MagnitudeShown[k] = static_cast<float>(mag);
      g.AngleShownA[k] = static_cast<float>(elong);
      g.AngleShownB[k] = static_cast<float>(moonElong);
    }
  }

  GraphicCoord(g, o, b, n);
  if (a.aimPending == 0)
    GraphicOut(g, o, b, n, m.T, o.GraphicRadiusFactor, dateText, m.Model.AuInGm);

  platform::Console& c = m.Con;
  c.SelectBuffers(1, 1);
  if (g.FullScreen == 0) {
    ConsoleView view(c);
    GraphicStatusLine(view, g, o, run, m.Site, m.T, clock, dateText, timeText, thousandths,
                      a.timeUnitLabels, m.Values.TextRows, m.Model.AuInGm);
  } else {
    c.Color(14, 0);
    c.PrintAt(m.Values.TextRows, 1, dateText + " " + timeText);
  }

  GraphicToggles(c, g, o, run, b, m.Site, m.Values.TextRows, a);

  // What the menu's answer asks of the run loop. The jump to a date it asks
  // for (jumpRequest) is the run loop's own jump: it runs when RunRestart is
  // set.
  m.AdvanceEpoch = run.RedrawOnly != 0 ? -1 : 0;
  m.BackStep = a.backStep;
  if (a.directionChanged != 0) m.ReverseRequest = -1;
  m.RunRestart = a.jumpRequest;
  m.RefYear = a.referenceYear;
  m.SkipGraphicOut = a.aimPending;
  if (o.GraphicWindow == 0) RestoreTextConsole(m);
}
