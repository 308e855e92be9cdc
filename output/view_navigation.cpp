/*
 * Carries out mouse and keyboard commands of the graphic window. The commands change the view
 * axis, field and options held in the shared GraphicMenuSession, and many then clear the window;
 * drawing the new frame is left to the caller. s.key and s.returnNow pass back what should happen
 * next. ViewPanned records that the axis was moved away from its default, and TraceStarted = 0
 * makes the traces begin anew. The flags toggled here are flipped with ~, so they must hold -1 for
 * on and 0 for off.
 */
#include "output/view_navigation.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "output/graphic_coord.h"
#include "output/graphic_window_setup.h"
#include "output/object_picking.h"
#include "output/star_brightness.h"
#include "output/star_picking.h"
#include "output/world_map_picker.h"
#include "platform/console.h"
#include "platform/console_input.h"
#include "platform/graphics_kit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPanStep = 0.02;  // a fiftieth of the field per key
// Fifty steps of 0.02 add up to a turn of about one half-height of the field; small steps keep the
// first-order turns below accurate.
constexpr int32_t kPageSteps = 50;

Vec3& Axis(GraphicMenuSession& s) { return s.g.ViewAxis; }

void Clear(GraphicMenuSession& s) {
  platform::GfxCLS();
  s.g.TraceStarted = 0;
}

// The set-up of the window after a change of projection or size; the
// console's rows come back in textRows.
void SetUpWindowAgain(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  SetupGraphicWindow(s.con, g, s.opt, g.FullScreen, g.ToolBarHidden, g.AreaWidth, g.AreaHeight,
                     g.MenuColumn, s.textRows);
  s.column = g.MenuColumn;
}

// Largest half-sizes of a sky view's field for the window's shape.
void SkyFieldLimits(const GraphicMenuSession& s, double& maxWidth, double& maxHeight) {
  // Height over width: a window of 800 by 600 gives 0.75, so a polar field may reach 2.094 by
  // 1.571 radians and a map 3.142 by 2.356.
  const double a = static_cast<double>(platform::GfxMetrics(7)) / platform::GfxMetrics(2);
  if (s.opt.PolarView != 0) {
    maxWidth = (kPi / 2) / a;
    maxHeight = kPi / 2;
  } else {
    maxWidth = kPi;
    maxHeight = kPi * a;
  }
}

// The sky field held within the largest half-sizes: when either exceeds
// its limit, both take their limits.
void LimitSkyField(GraphicMenuSession& s) {
  double maxWidth = 0, maxHeight = 0;
  SkyFieldLimits(s, maxWidth, maxHeight);
  if (s.g.FieldHalfWidth > maxWidth || s.g.FieldHalfHeight > maxHeight) {
    s.g.FieldHalfWidth = maxWidth;
    s.g.FieldHalfHeight = maxHeight;
  }
}

void SetCentreBody(GraphicMenuSession& s, int32_t body) {
  OptionFlags& o = s.opt;
  MakeCentreBody(o, s.bodies, body);
  s.g.ViewPanned = 0;
  o.DirectionalView = 0;
  if (o.Planetocentric != 0) o.ResetViewAxis = -1;
}

}  // namespace

void MakeCentreBody(OptionFlags& o, BodyTable& bodies, int32_t body) {
  // Assumes a planet first; the two cases below take it back for the Sun and the Earth. The flag
  // must be final before the choice at the end, which sets the Earth-frame options aside or brings
  // them back.
  o.Planetocentric = -1;
  bodies.CentreBody = body;
  // The Sun first: a full set without the Earth gives the Earth's index 0.
  if (body == 0) {
    o.Planetocentric = 0;
    o.Geocentric = 0;
  } else if (body == bodies.EarthIndex) {
    o.Planetocentric = 0;
    o.Geocentric = -1;
  }
  if (o.Planetocentric != 0)
    o.SetEarthFrameAside();
  else
    o.RestoreEarthFrame();
}

BodyPanelTables GraphicMenuSession::PanelTables() const {
  return {g.Distance, g.LitFraction, g.MagnitudeShown, g.AngleShownA, g.AngleShownB,
          g.DisplayPosX, g.DisplayPosY, g.DisplayPosZ};
}

// Turns the axis about the vertical by the small angle e. Only x and y change, and they are scaled
// back to length h, so with h as their length before the turn, v[2] and the total length stay as
// they were.
void HorizontalTurn(Vec3& v, double e, double h) {
  v[0] = v[0] + e * v[1];
  v[1] = v[1] - e * v[0];
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (len > 0) {
    v[0] *= h / len;
    v[1] *= h / len;
  }
}

// Moves a unit axis along its meridian, down for d = 1 and up for d = -1. Returns false, leaving v
// alone, when the axis is already at the pole it is heading for or d is another value.
bool VerticalTurn(Vec3& v, int32_t d, double fieldHalfHeight) {
  const double z = v[2];
  double s = std::sqrt(std::max(0.0, 1 - z * z));
  if (!(s > 0)) s = 0.0000001f;
  if (!((d == 1 && z > -0.99999f) || (d == -1 && z < 0.99999f))) return false;
  double e = kPanStep * d * fieldHalfHeight;
  // Near a pole the step is cut so that the height ends at 1 at most: z = 0.9995 has s = 0.0316,
  // so an upward e of -0.0314 becomes -0.0158.
  if (z > 0.999f) e = std::max(e, (z - 1) / s);
  if (z < -0.999f) e = std::min(e, (z + 1) / s);
  // A step that would carry the axis over the pole (its horizontal part
  // would change sign: a wide field) is cut the same way: at most up to the
  // pole's side.
  if (z * e / s <= -1) e = z > 0 ? (z - 1) / s : (z + 1) / s;
  v[0] = v[0] + z * e * v[0] / s;
  v[1] = v[1] + z * e * v[1] / s;
  v[2] = z - s * e;
  // The step follows the tangent, which lengthens the vector to sqrt(1 + e * e); scaling makes it
  // a unit vector again.
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0) len = 0.00000001f;
  for (double& c : v) c /= len;
  return true;
}

int32_t ZoomStepsOf(const GraphicState& g) {
  // Each zoom step is a factor of sqrt(2), so half the reference field is step 2; rounding absorbs
  // the error of repeated factors. A result that is not finite, or too large to convert, counts as
  // 0.
  const double z = RoundHalfEven(2 * std::log2(g.ReferenceField / g.FieldHalfHeight));
  return std::isfinite(z) && std::fabs(z) < 1e9 ? ToInt32(z) : 0;
}

void BreakTraces(GraphicState& g, int32_t count) {
  // count is the last index and is included; the table's end also stops the loop. ScreenY must be
  // as long as ScreenX.
  for (int32_t i = 0; i <= count && i < static_cast<int32_t>(g.ScreenX.size()); ++i) {
    g.ScreenX[static_cast<size_t>(i)] = 32765;
    g.ScreenY[static_cast<size_t>(i)] = 32765;
  }
}

void MousePressInWindow(GraphicMenuSession& s, int32_t button, int32_t x, int32_t y) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  Vec3 clicked{0, 0, 0};
  double angle = 0;
  // Must come before the axis is changed below, because the pixel is converted with the axis of
  // the present view.
  PixelToSky(g, o, x, y, g.ViewAxis, clicked[0], clicked[1], clicked[2], angle);
  Vec3 horizon = clicked;
  if (o.Topocentric != 0) RotateToView(g, clicked[0], clicked[1], clicked[2], horizon[0], horizon[1], horizon[2]);
  const PanelView panels = s.Panels();
  const BodyPanelTables tables = s.PanelTables();
  const int32_t n = s.a.count;

  if (button == platform::mouse::kRight) {
    o.PickedBodyView = 0;
    g.ViewPanned = -1;
    g.TraceStarted = 0;
    platform::GfxCLS();
    if (o.Horizon != 0) g.HorizonAxis = horizon;
    if (g.Trace <= -1) BreakTraces(g, n);
    int32_t found = 0, row = s.textRows - 13;
    const Vec3 ref = g.ViewAxis;
    PickBodyAtPoint(panels, g, s.bodies, s.a.auInGm, n, x, y, row, s.column, found, ref, tables);
    if (s.Sky()) {
      if (found != 0) {
        // Without a horizon view the command returns at once with PickedBodyView set; with one,
        // the clicked direction simply becomes the centre.
        if (o.Horizon == 0) {
          o.PickedBodyView = -1;
          g.ViewPanned = 0;
          s.returnNow = true;
        } else {
          g.ViewAxis = clicked;
        }
        return;
      }
      if (o.StarsShown != 0 && o.ContinuousMotion == 0) {
        int32_t star = 0;
        PickStarAtPoint(s.con, g, o, s.a.time, x, y, s.textRows - 12, s.column, found, ref, star,
                        s.textRows);
        const size_t k = static_cast<size_t>(star);
        if (found != 0 && star > 0 && k < g.Sky.StarDirX.size()) {
          // The star's own direction centres it exactly; the click may be some pixels off.
          g.ViewAxis = {g.Sky.StarDirX[k], g.Sky.StarDirY[k], g.Sky.StarDirZ[k]};
          s.returnNow = true;
          return;
        }
      }
      g.ViewAxis = clicked;
      return;
    }
    if (found != 0) {
      SetCentreBody(s, g.TrackedBody);
    } else {
      o.Planetocentric = 0;
      o.RestoreEarthFrame();
      g.ViewAxis = clicked;
      s.bodies.CentreBody = 0;
      o.Geocentric = 0;
    }
    return;
  }

  if (button != platform::mouse::kLeft || o.ContinuousMotion != 0) return;
  int32_t found = 0, row = s.textRows - 13;
  const Vec3 ref = g.ViewAxis;
  PickBodyAtPoint(panels, g, s.bodies, s.a.auInGm, n, x, y, row, s.column, found, ref, tables);
  if (found == 0 && s.Sky() && o.StarsShown != 0) {
    int32_t star = 0;
    PickStarAtPoint(s.con, g, o, s.a.time, x, y, s.textRows - 12, s.column, found, ref, star,
                    s.textRows);
  }
  if (found == 0) {
    // Both readouts start from a fresh copy of angle, so nothing the first call may write to it
    // reaches the second.
    double readAngle = angle;
    ShowCoordinateReadout(panels, clicked[0], clicked[1], clicked[2], s.textRows - 11, s.column, 100,
                          0, readAngle, -1);
    if (o.Topocentric != 0 && o.Ecliptic == 0) {
      readAngle = angle;
      ShowCoordinateReadout(panels, horizon[0], horizon[1], horizon[2], s.textRows - 8, s.column,
                            100, -1, readAngle, -1);
    }
  }
  s.key.clear();
  // Outside the Sun- and Earth-centred views the frame is drawn again.
  if (o.Planetocentric != 0 || o.Geocentric == 0) s.key = "\xFF";
}

void CursorKey(GraphicMenuSession& s, int32_t code) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  Vec3& v = Axis(s);
  if (o.Horizon != 0) {
    if (g.ViewPanned == 0) {
      // Before the first pan the horizon view starts from (0, 0, 1) in the polar form and from (1,
      // 0, 0) in the map.
      g.HorizonAxis = {0, 0, 1};
      if (o.PolarView == 0) std::swap(g.HorizonAxis[0], g.HorizonAxis[2]);
    }
    v = g.HorizonAxis;
  }
  if (v[0] == 0 && v[1] == 0) {
    // Exactly at a pole a horizontal turn has no direction to work on; a tilt of one millionth
    // gives it one while the length stays 1.
    v[0] = v[2] * 0.000001;
    v[2] = std::sqrt(1 - v[0] * v[0]) * (v[2] < 0 ? -1 : 1);
  }
  const double h = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  const bool ortho = o.Orthogonal != 0;
  auto horizontal = [&](int32_t d, int32_t turns) {
    for (int32_t k = 0; k < turns; ++k) {
      HorizontalTurn(v, kPanStep * d * g.FieldHalfHeight, h);
      g.ViewPanned = -1;
    }
  };
  auto vertical = [&](int32_t d, int32_t turns) {
    for (int32_t k = 0; k < turns; ++k)
      if (VerticalTurn(v, d, g.FieldHalfHeight)) g.ViewPanned = -1;
  };
  switch (code) {
    case platform::key::kLeft:
    case platform::key::kRight: {
      const int32_t d = code == platform::key::kLeft ? -1 : 1;
      if (ortho) {
        // Orthogonal views use the axis's x and y as a shift of the picture, not as a direction.
        v[0] += kPanStep * d * g.FieldHalfWidth;
        g.ViewPanned = -1;
      } else {
        horizontal(d, 1);
      }
      break;
    }
    case platform::key::kUp:
    case platform::key::kDown: {
      const int32_t d = code == platform::key::kDown ? 1 : -1;
      if (ortho) {
        v[1] -= kPanStep * d * g.FieldHalfHeight;
        g.ViewPanned = -1;
      } else {
        vertical(d, 1);
      }
      break;
    }
    case platform::key::kPageUp:
    case platform::key::kPageDown: {
      const int32_t d = code == platform::key::kPageDown ? 1 : -1;
      if (ortho) {
        v[1] -= 0.5 * d * g.FieldHalfHeight;
        g.ViewPanned = -1;
      } else {
        vertical(d, kPageSteps);
      }
      break;
    }
    case platform::key::kHome:
    case platform::key::kEnd: {
      const int32_t d = code == platform::key::kHome ? -1 : 1;
      if (ortho) {
        v[0] += 0.5 * d * g.FieldHalfHeight;
        g.ViewPanned = -1;
      } else {
        horizontal(d, kPageSteps);
      }
      break;
    }
    case platform::key::kDelete:
      if (ortho) {
        v[0] = v[1] = 0;
      } else {
        // The reset itself is left to the caller, as if R had been typed.
        s.key = "R";
      }
      break;
    default:
      break;
  }
  // In a horizon view v was loaded from HorizonAxis, and the next key starts from there again, so
  // the moved axis must be stored back.
  if (o.Horizon != 0) g.HorizonAxis = v;
  Clear(s);
}

void ZoomIn(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  if (g.ReferenceField / g.FieldHalfHeight < kZoomLimit) {
    g.FieldHalfWidth /= std::sqrt(2.0);
    g.FieldHalfHeight /= std::sqrt(2.0);
  }
  Clear(s);
  g.ZoomSteps = ZoomStepsOf(g);
  if (s.Sky()) RecomputeStarBrightness(g);
}

void ZoomOut(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  // Orthogonal views have no largest field; they stop where zooming in
  // stops on the other side, so that the field stays a number.
  if (s.Sky() || g.FieldHalfHeight / g.ReferenceField < kZoomLimit) {
    g.FieldHalfWidth *= std::sqrt(2.0);
    g.FieldHalfHeight *= std::sqrt(2.0);
  }
  Clear(s);
  if (s.Sky()) {
    LimitSkyField(s);
    RecomputeStarBrightness(g);
  }
  // Counted after the limit, which may have cut the field.
  g.ZoomSteps = ZoomStepsOf(g);
}

void InputVisField(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  const double ratio = g.FieldHalfWidth / g.FieldHalfHeight, old = g.FieldHalfHeight;
  // The reference field is the preset, so without a hook the command restores it.
  double field = g.ReferenceField;
  if (g.Hooks.InputField) g.Hooks.InputField(s.column, g.ReferenceField, field);
  const double r = g.ReferenceField / field;
  // The negated test also rejects NaN, and a zero field is caught here although r was already
  // divided by it. A refused value leaves both half-sizes as they were.
  if (!(field > 0) || !std::isfinite(field) || r > kZoomLimit || r < 1 / kZoomLimit) {
    g.FieldHalfHeight = old;
  } else {
    g.FieldHalfHeight = field;
    g.FieldHalfWidth = ratio * field;
  }
  if (s.Sky()) LimitSkyField(s);
  if (s.opt.StarsShown != 0) RecomputeStarBrightness(g);
  if (g.Trace <= -1) BreakTraces(g, s.a.count);
  g.ZoomSteps = ZoomStepsOf(g);
  Clear(s);
}

void BrightnessKey(GraphicMenuSession& s, int32_t direction) {
  GraphicState& g = s.g;
  if (direction > 0 && g.BrightnessStep < 16) ++g.BrightnessStep;
  if (direction < 0 && g.BrightnessStep > -25) --g.BrightnessStep;
  RecomputeStarBrightness(g);
  platform::GfxCLS();
}

void TogglePolarView(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.PolarView = ~o.PolarView;
  // Swapping x and z carries the default centre between (1, 0, 0) and the pole (0, 0, 1); a panned
  // view keeps its centre.
  if (g.ViewPanned == 0) std::swap(g.ViewAxis[0], g.ViewAxis[2]);
  if (o.PolarView != 0) {
    // The polar field is half as high as the map was wide.
    g.FieldHalfHeight = g.FieldHalfWidth / 2;
    g.GfxRows = 41;
    g.FieldHalfWidth = g.FieldHalfHeight;
  } else {
    g.GfxRows = 26;
    g.FieldHalfWidth = 2 * g.FieldHalfHeight;
  }
  SetUpWindowAgain(s);
  Clear(s);
}

void ToggleOrthogonal(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  OptionFlags& o = s.opt;
  o.Orthogonal = ~o.Orthogonal;
  o.ResetViewAxis = -1;
  g.TraceStarted = 0;
  g.ViewPanned = 0;
  o.PickedBodyView = 0;
  if (o.Orthogonal != 0) {
    o.Horizon = 0;
    o.StarsShown = 0;
    o.GridMode = 0;
    o.GridLabels = 0;
    g.FieldHalfWidth = kOrthogonalHalfWidth;
    g.FieldHalfHeight = kOrthogonalHalfHeight;
    g.GfxRows = 41;
  } else {
    g.FieldHalfWidth = kPi;
    g.FieldHalfHeight = kPi / 2;
    g.GfxRows = 26;
    o.GridMode = 0;
  }
  // Becomes the new zero of the zoom count, whatever field the old view had.
  g.ReferenceField = g.FieldHalfHeight;
  SetUpWindowAgain(s);
  platform::GfxCLS();
}

void ToggleFullScreen(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  g.FullScreen = ~g.FullScreen;
  // The set-up fits the field to the new area's shape.
  SetUpWindowAgain(s);
  g.TraceStarted = 0;
}

// Compares the console's present cell counts with those the window was last fitted to; true means
// it was set up again and needs a new frame.
bool FollowResizedScreen(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  if (g.FittedColumns <= 0) return false;
  int32_t columns = 0, rows = 0;
  ConsoleCellMetrics(g.FullScreen, columns, rows);
  if (columns == g.FittedColumns && rows == g.FittedRows) return false;
  SetUpWindowAgain(s);
  g.TraceStarted = 0;
  // The cleared console loses the note that no window can be shown: the
  // menu says it again, as at the start.
  if (g.NoDisplayNoted < 0) g.NoDisplayNoted = 1;
  return true;
}

void OpenWorldMap(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  static const std::vector<MapSite> kNoSites;
  const std::vector<MapSite>& sites = g.Hooks.Sites ? g.Hooks.Sites() : kNoSites;
  PickLocationOnMap(s.con, s.site, sites, s.a.imgFolder, s.textRows, g.AreaWidth, g.AreaHeight);
  SetUpWindowAgain(s);
  platform::PenStyle(0);
}

void AimAtTypedPosition(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  double lambda = 0, beta = 0;
  std::string label;
  if (!g.Hooks.InputSkyPosition) return;
  g.Hooks.InputSkyPosition(9, s.column, lambda, beta, label);
  // Longitude and latitude in radians to a unit vector: lambda = pi/2, beta = 0 gives (0, 1, 0).
  g.ViewAxis = {std::cos(lambda) * std::cos(beta), std::sin(lambda) * std::cos(beta),
                std::sin(beta)};
  g.ViewPanned = -1;
  g.TraceStarted = 0;
  s.opt.Horizon = 0;
  platform::GfxCLS();
}

void StoreCentreDirection(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  const int32_t W = platform::GfxMetrics(2), H = platform::GfxMetrics(7);
  double angle = 0;
  Vec3& d = g.StoredDirection;
  // Reads the direction at the middle pixel; aimPending then marks it as waiting until
  // ReAimAtStored clears the mark.
  PixelToSky(g, s.opt, ToInt32(W / 2.0), ToInt32(H / 2.0), g.ViewAxis, d[0], d[1], d[2], angle);
  s.a.aimPending = -1;
}

void ReAimAtStored(GraphicMenuSession& s) {
  GraphicState& g = s.g;
  const Vec3 d = g.StoredDirection;
  s.a.aimPending = 0;
  platform::GfxCLS();
  // Cursor keys in a panned horizon view start from HorizonAxis, so it must follow the stored
  // direction too.
  if (s.opt.Horizon != 0) RotateToView(g, d[0], d[1], d[2], g.HorizonAxis[0], g.HorizonAxis[1], g.HorizonAxis[2]);
  g.ViewAxis = d;
}
