/*
 * Projects the sky, its grid and the bodies to view coordinates, and converts between sky
 * directions and window pixels. In a sky view GraphicCoord changes each direction to the frame of
 * the view axis, turns it where the view is panned and projects it to angles; in an orthogonal
 * view it shifts and rotates positions in a plane. SkyToPixel and PixelToSky do the same for
 * single points, forward and back. All share the zenith turn kept in GraphicState: GraphicCoord
 * and SkyToPixel set it, PixelToSky reads it, so in a panned view one of the first two must have
 * run for the same axis.
 */
#include "output/graphic_coord.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "engine/elementary.h"
#include "engine/rotations.h"
#include "output/star_brightness.h"
#include "platform/graphics_kit.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

// An axis of a frame change, with the guards for an axis along z: cx taken
// as 10^-9 when cx and cy are both 0, rho as 10^-9 when it is 0.
struct Axis {
  double x, y, z, rho;
};

Axis GuardedAxis(const Vec3& a) {
  Axis c{a[0], a[1], a[2], 0};
  // With the axis (0, 0, 1), x and rho both become 1e-9, so x / rho is 1 and y / rho is 0:
  // FrameChange then returns nearly the vector itself instead of dividing by 0.
  if (c.x == 0 && c.y == 0) c.x = 1e-9;
  c.rho = std::sqrt(c.x * c.x + c.y * c.y);
  // Still reached when x and y are not 0 but so small that their squares underflow.
  if (c.rho == 0) c.rho = 1e-9;
  return c;
}

// The frame change of a unit vector u relative to the axis c: the pole form
// keeps the axis along Z, the plain form along X.
void FrameChange(bool pole, const Axis& c, double ux, double uy, double uz, double& X, double& Y,
                 double& Z) {
  // For the axis (1, 0, 0) the plain form returns (ux, uy, uz) and the pole form (-uz, uy, ux).
  // The plain form is thus the pole form with X replaced by Z and Z by -X, an exchange used in
  // several places below.
  const double t = c.x * ux + c.y * uy;
  const double along = t + c.z * uz;
  Y = (c.x * uy - c.y * ux) / c.rho;
  if (pole) {
    X = t * c.z / c.rho - c.rho * uz;
    Z = along;
  } else {
    X = along;
    Z = c.rho * uz - t * c.z / c.rho;
  }
}

// The zenith turn of a panned horizontal view.
void ZenithTurn(double C, double S, double& X, double& Y) {
  // Both old values are needed for both results, so they are copied before X is overwritten.
  const double x = X, y = Y;
  X = C * x - S * y;
  Y = C * y + S * x;
}

// C and S of the zenith turn from the zenith's view vector (X, Y); a zenith
// on the view axis leaves no direction to turn to: no turn.
void ZenithTurnFrom(double X, double Y, double& C, double& S) {
  const double r = std::sqrt(X * X + Y * Y);
  if (r > 0 && std::isfinite(r)) {
    // Chosen so that ZenithTurn takes the zenith itself to (-r, 0), which the projections draw
    // straight above the centre. For (3, 4), C is -0.6 and S 0.8, giving X = -1.8 - 3.2 = -5 and Y
    // = -2.4 + 2.4 = 0.
    C = -X / r;
    S = Y / r;
  } else {
    C = 1;
    S = 0;
  }
}

// The projection of view vectors to view coordinates, with the field limits
// of the frame.
struct Projection {
  bool polar = false;
  bool swapXZ = false;        // panned horizontal view: X and Z exchanged first
  double plainLimit = 0;      // cos(FieldHalfWidth) - 0.1
  double polarLimit = 0;      // cos(half-diagonal), at least 0, less 0.00001

  // Both forms give radians. The plain one yields longitude (sign reversed) and latitude about the
  // X axis; the polar one puts a direction as far from the centre as its angle from the Z axis, so
  // 0.1 rad off the axis lies 0.1 from the centre.
  void operator()(double X, double Y, double Z, double& x, double& y) const {
    if (!polar) {
      if (swapXZ) {
        // A panned view uses the pole form of FrameChange, which has the view axis along Z; the
        // plain projection needs it along X.
        const double x0 = X;
        X = Z;
        Z = -x0;
      }
      if (!(X > plainLimit)) {  // also a coordinate that is not a number
        x = y = kViewMarker;
        return;
      }
      const double r = std::max(std::sqrt(X * X + Y * Y), 1e-10);
      x = -ArcTan2(Y, X);
      y = std::atan(Z / r);
    } else {
      // Written as a negation so that a NaN also ends at the marker.
      if (!(Z > polarLimit)) {
        x = y = kViewMarker;
        return;
      }
      const double r = std::max(std::sqrt(X * X + Y * Y), 1e-10);
      // Near the axis acos loses precision, and rounding can lift Z above 1, where acos gives NaN.
      // From about 4.5e-5 rad inwards the angle is therefore taken from r.
      const double theta = Z < 0.999999999 ? std::acos(Z) : std::asin(r);
      x = -theta * Y / r;
      y = -theta * X / r;
    }
  }
};

double Dot(double ax, double ay, double az, double bx, double by, double bz) {
  return ax * bx + ay * by + az * bz;
}

// Grid sampling by zoom steps: point steps on meridians and parallels, the
// steps between meridians and between parallels, and the ranges.
struct GridSampling {
  int32_t meridianPointStep, parallelPointStep, meridianStep, parallelStep;
  int32_t parallels, meridianPoints;
};

GridSampling SamplingFor(const SkyGrid& grid, int32_t zoomSteps) {
  // Few zoom steps draw a coarser grid: every third meridian, every second parallel and shorter
  // ranges. Grid points that the steps pass over are not recomputed and keep their former
  // coordinates.
  if (zoomSteps < 5)
    return {5, 5, 3, 2, grid.SkyGridParallels - 1, grid.SkyGridMeridianPoints - 10};
  if (zoomSteps < 8) return {2, 2, 1, 1, grid.SkyGridParallels, grid.SkyGridMeridianPoints};
  return {1, 1, 1, 1, grid.SkyGridParallels, grid.SkyGridMeridianPoints};
}

}  // namespace

int32_t StarViewCode(double v) {
  const double code = v * kStarCoordUnits;
  // Tested before the conversion, because a value beyond 32 bits or a NaN has no integer form;
  // INT32_MIN stands for both.
  if (!(std::fabs(code) < 2147483647.0)) return INT32_MIN;
  return ToInt32(code);
}

int32_t PixelCoordinate(double v) {
  // The limit lies well inside the 32-bit range of about 2.1e9, which leaves room for adding
  // offsets to the result.
  if (!(std::fabs(v) < 1e9)) return kOffWindowPixel;
  return ToInt32(v);
}

// Sky views fill distances, phases and limb directions too and return early; orthogonal views
// compute plane positions and radii alone. The body tables must hold entries 0..n and the centre
// body's.
void GraphicCoord(GraphicState& g, const OptionFlags& opt, const BodyTable& bodies, int32_t n) {
  const bool sky = opt.Orthogonal == 0;
  const bool pole = opt.PolarView != 0 || opt.Horizon != 0;
  const bool panned = opt.Horizon != 0 && g.ViewPanned != 0;
  const int32_t kind = opt.GridMode;
  SkyGrid& grid = g.Grid;

  const GridSampling samp = SamplingFor(grid, g.ZoomSteps);

  Projection P;
  P.polar = opt.PolarView != 0;
  P.swapXZ = panned;
  // The half-diagonal is the angle from centre to corner: half sizes of 0.3 and 0.4 give 0.5 rad
  // and a limit of about 0.8776. The floor of 0 restricts the view to the half of the sky in
  // front, and the small deduction keeps points exactly on the limit.
  P.polarLimit = std::max(std::cos(std::sqrt(g.FieldHalfWidth * g.FieldHalfWidth +
                                             g.FieldHalfHeight * g.FieldHalfHeight)),
                          0.0) -
                 0.00001;
  P.plainLimit = std::cos(g.FieldHalfWidth) - 0.1;

  const Axis c = GuardedAxis(g.ViewAxis);

  // The view of a unit vector: frame change, zenith turn where it applies,
  // projection.
  auto viewOf = [&](double ux, double uy, double uz, double& x, double& y) {
    double X, Y, Z;
    FrameChange(pole, c, ux, uy, uz, X, Y, Z);
    if (panned) ZenithTurn(g.ZenithRotationCos, g.ZenithRotationSin, X, Y);
    P(X, Y, Z, x, y);
  };

  // Must precede the star and grid loops: their lambdas read the turn from g when called. Outside
  // a panned view the turn is stored but not applied here.
  if (sky && ((opt.Horizon == 0 && kind == -1) || panned)) {
    double X, Y, Z;
    FrameChange(pole, c, g.ZenithAxis[0], g.ZenithAxis[1], g.ZenithAxis[2], X, Y, Z);
    ZenithTurnFrom(X, Y, g.ZenithRotationCos, g.ZenithRotationSin);
  }

  // Stars down to the brightness level, and the constellation boundaries.
  const SkyObjects& so = g.Sky;
  if (sky && opt.StarsShown != 0) {
    g.FirstStarIndex = FirstDrawnStar(g);
    // Both ends count: first star 91 of 100 gives 10. Stars before the first index keep their old
    // view codes.
    g.ShownStarCount = so.StarCount - g.FirstStarIndex + 1;
    for (int32_t k = std::max(g.FirstStarIndex, 1); k <= so.StarCount; ++k) {
      if (static_cast<size_t>(k) >= so.StarOrder.size()) break;
      const int32_t s = so.StarOrder[static_cast<size_t>(k)];
      const size_t si = static_cast<size_t>(s);
      // Skips entries that point outside the tables; the Y and Z arrays are taken to be as long as
      // the X arrays.
      if (s < 0 || si >= so.StarDirX.size() || si >= g.StarViewX.size()) continue;
      double x, y;
      viewOf(so.StarDirX[si], so.StarDirY[si], so.StarDirZ[si], x, y);
      g.StarViewX[si] = StarViewCode(x);
      g.StarViewY[si] = StarViewCode(y);
    }
    if (g.ConstellationBoundaries != 0) {
      // Points are numbered from 1, so 12 points need 13 slots; the shortest direction array
      // limits the count.
      const size_t count = std::min({static_cast<size_t>(std::max(so.BoundaryPointCount, 0)) + 1,
                                     so.BoundaryDirX.size(), so.BoundaryDirY.size(),
                                     so.BoundaryDirZ.size()});
      if (g.BoundaryViewX.size() < count) {
        g.BoundaryViewX.resize(count);
        g.BoundaryViewY.resize(count);
      }
      for (size_t p = 1; p < count; ++p) {
        double x, y;
        viewOf(so.BoundaryDirX[p], so.BoundaryDirY[p], so.BoundaryDirZ[p], x, y);
        g.BoundaryViewX[p] = StarViewCode(x);
        g.BoundaryViewY[p] = StarViewCode(y);
      }
    }
  }

  // The sky grid, about its pole.
  if (sky && kind != 0 && !grid.SkyGridMeridianDirX.empty()) {
    // These grids are centred on the view, so their pole follows the view axis. For the other
    // kinds GridPole must already be set.
    if (kind >= 1 && kind <= 3) g.GridPole = g.ViewAxis;
    const Axis gp = GuardedAxis(g.GridPole);
    const bool horizonGrid = kind == -1 && opt.Horizon == 0;
    const bool turnGrid = panned && kind > 0;
    const double cosL = std::cos(g.LocalSiderealTime), sinL = std::sin(g.LocalSiderealTime);
    auto gridView = [&](double ux, double uy, double uz, double& x, double& y) {
      double X, Y, Z;
      if (horizonGrid) {
        // The grid point is given in the frame of the pole: back to the sky.
        const double sx = ux * gp.x * gp.z / gp.rho - uy * gp.y / gp.rho + uz * gp.x;
        // The three sums are the transpose of FrameChange's pole form, which inverts it for a unit
        // axis: the grid point (0, 0, 1) comes out as the pole (gp.x, gp.y, gp.z).
        const double sy = ux * gp.y * gp.z / gp.rho + uy * gp.x / gp.rho + uz * gp.y;
        const double sz = -gp.rho * ux + gp.z * uz;
        if (g.ViewPanned != 0 || opt.PickedBodyView != 0) {
          FrameChange(true, c, sx, sy, sz, X, Y, Z);
          if (opt.PolarView == 0) {
            // Exchanged here because P.swapXZ is false without the horizon view; the plain
            // projection still needs the view axis along X.
            const double x0 = X;
            X = Z;
            Z = -x0;
          }
        } else {
          // With the view neither panned nor tied to a picked body, the sky's own axes serve as
          // the view frame.
          X = sx;
          Y = sy;
          Z = sz;
        }
      } else {
        FrameChange(pole, gp, ux, uy, uz, X, Y, Z);
      }
      if (turnGrid) ZenithTurn(g.ZenithRotationCos, g.ZenithRotationSin, X, Y);
      P(X, Y, Z, x, y);
    };
    const int32_t MP = samp.meridianPoints;
    for (int32_t j = 0; j <= grid.SkyGridMeridians; j += samp.meridianStep) {
      for (int32_t m = -MP; m <= MP; m += samp.meridianPointStep) {
        const size_t i = grid.MeridianIndex(m, j);
        double ux = grid.SkyGridMeridianDirX[i], uy = grid.SkyGridMeridianDirY[i];
        if (kind == 3) {
          const double x0 = ux;
          // Turns the meridian about Z by the local sidereal time, so a point at longitude 0 moves
          // to that longitude. The parallels below are not turned.
          ux = cosL * x0 - sinL * uy;
          uy = cosL * uy + sinL * x0;
        }
        double x, y;
        gridView(ux, uy, grid.SkyGridMeridianDirZ[i], x, y);
        grid.GridMeridianX[i] = static_cast<float>(x);
        grid.GridMeridianY[i] = static_cast<float>(y);
      }
    }
    for (int32_t k = -samp.parallels; k <= samp.parallels; k += samp.parallelStep) {
      for (int32_t j = 0; j <= grid.SkyGridParallelPoints; j += samp.parallelPointStep) {
        const size_t i = grid.ParallelIndex(j, k);
        double x, y;
        gridView(grid.SkyGridParallelDirX[i], grid.SkyGridParallelDirY[i],
                 grid.SkyGridParallelDirZ[i], x, y);
        grid.GridParallelX[i] = static_cast<float>(x);
        grid.GridParallelY[i] = static_cast<float>(y);
      }
    }
  }

  const int32_t centre = bodies.CentreBody;
  auto pos = [&](const std::vector<double>& t, int32_t i) { return t[static_cast<size_t>(i)]; };
  const double ox = pos(g.DisplayPosX, centre), oy = pos(g.DisplayPosY, centre),
               oz = pos(g.DisplayPosZ, centre);

  if (sky) {
    // The Sun seen from the centre body, for the phases.
    double Sx, Sy, Sz;
    if (centre == 0) {
      Sx = pos(g.DisplayPosX, 0);
      Sy = pos(g.DisplayPosY, 0);
      Sz = pos(g.DisplayPosZ, 0);
    } else {
      Sx = pos(g.DisplayPosX, 0) - ox;
      Sy = pos(g.DisplayPosY, 0) - oy;
      Sz = pos(g.DisplayPosZ, 0) - oz;
    }
    for (int32_t i = 0; i <= n; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (i == centre) {
        g.Distance[k] = 0;  // the depth key of a body that is never drawn here
        continue;
      }
      const double dx = g.DisplayPosX[k] - ox, dy = g.DisplayPosY[k] - oy, dz = g.DisplayPosZ[k] - oz;
      // The divisions by r need a body apart from the centre body, which is why the centre is
      // skipped above.
      const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      g.Distance[k] = r;
      const double ux = dx / r, uy = dy / r, uz = dz / r;
      g.ViewX[k] = ux;
      g.ViewY[k] = uy;
      g.ViewZ[k] = uz;
      const double radius = bodies.BodyRadius[k];
      // The radius as an angle: a radius of 1 at distance 100 gives about 0.01 rad.
      g.ApparentRadius[k] = ArcSin(radius / r);
      viewOf(ux, uy, uz, g.ViewPosX[k], g.ViewPosY[k]);
      // Going on would also divide by w, which is 0 for the Sun when it is measured from another
      // body.
      if (i == 0) continue;  // the Sun is drawn fully lit
      const double wx = Sx - dx, wy = Sy - dy, wz = Sz - dz;
      const double w = std::sqrt(wx * wx + wy * wy + wz * wz);
      // The dot product is the cosine between the directions viewer to body and body to Sun. With
      // the Sun behind the viewer it is -1 and the fraction 1; with the body between viewer and
      // Sun it is 1 and the fraction 0; at a right angle the disc is half lit.
      g.LitFraction[k] = (1 - Dot(wx, wy, wz, dx, dy, dz) / (w * r)) / 2;
      // The sub-solar point of the disc gives the direction of the bright limb.
      double qx = dx + radius / w * wx, qy = dy + radius / w * wy, qz = dz + radius / w * wz;
      const double q = std::sqrt(qx * qx + qy * qy + qz * qz);
      qx /= q;
      qy /= q;
      qz /= q;
      double x2, y2;
      viewOf(qx, qy, qz, x2, y2);
      // The offset supplies the direction alone; its length is reset to the apparent radius. When
      // both points fall outside the projection's limit they hold the same marker, the difference
      // has no usable length, and the limb vector becomes 0.
      const double ax = x2 - g.ViewPosX[k], ay = y2 - g.ViewPosY[k];
      const double len = std::sqrt(ax * ax + ay * ay);
      if (len > 0 && std::isfinite(len)) {
        g.LimbX[k] = ax / len * g.ApparentRadius[k];
        g.LimbY[k] = ay / len * g.ApparentRadius[k];
      } else {
        g.LimbX[k] = g.LimbY[k] = 0;  // no sunward direction on the view plane
      }
    }
    return;
  }

  // Orthogonal views: a plane projection about the field centre.
  const bool plane = opt.MeanPlane != 0 || g.OrbitPlane != 0;
  std::array<double, 4> rot = opt.MeanPlane != 0 ? g.MeanPlaneRotation : g.OrbitPlaneRotation;
  // MeanPlane takes precedence over OrbitPlane. The step direction scales the local copy, so
  // repeated calls do not change the stored rotation.
  if (opt.MeanPlane == 0)
    for (int q = 0; q < 3; ++q) rot[static_cast<size_t>(q)] *= g.StepDirection;
  for (int32_t i = 0; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i);
    double dx = g.DisplayPosX[k] - ox, dy = g.DisplayPosY[k] - oy, dz = g.DisplayPosZ[k] - oz;
    if (plane) {
      if (opt.Ecliptic == 0) {
        // Turns equatorial coordinates about X into ecliptic ones before the plane's rotation is
        // applied; the old y is kept because both results need it.
        const double y0 = dy;
        dy = g.ObliquityCos2006 * y0 + g.ObliquitySin2006 * dz;
        dz = g.ObliquityCos2006 * dz - g.ObliquitySin2006 * y0;
      }
      // Positions alone are wanted, so the rate part is passed as 0 and its result ignored.
      double vx = 0, vy = 0, vz = 0;
      RotateVectorAndRate(dx, dy, dz, vx, vy, vz, rot[0], rot[1], rot[2], rot[3]);
    }
    // Here the radius stays a length, in keeping with the positions, and is not an angle as in the
    // sky views.
    g.ApparentRadius[k] = bodies.BodyRadius[k];
    g.ViewPosX[k] = dx - g.ViewAxis[0];
    // SwitchYZ puts z on the vertical axis, showing the plane from the side.
    g.ViewPosY[k] = g.SwitchYZ != 0 ? dz - g.ViewAxis[2] : dy - g.ViewAxis[1];
  }
  if (opt.DirectionalView != 0 && g.OrientedBody >= 0 && g.OrientedBody <= n) {
    const size_t o = static_cast<size_t>(g.OrientedBody);
    // Copied first, because the loop overwrites this body's own position too. The rotation brings
    // the body onto the upward axis: (3, 4) becomes (0, 5), and the others turn with it.
    const double a = g.ViewPosX[o], b = g.ViewPosY[o];
    const double rho = std::sqrt(a * a + b * b);
    if (rho > 0) {  // an oriented body at the centre gives no direction
      for (int32_t i = 0; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double x = g.ViewPosX[k], y = g.ViewPosY[k];
        g.ViewPosX[k] = (x * b - y * a) / rho;
        g.ViewPosY[k] = (x * a + y * b) / rho;
      }
    }
  }
}

void SkyToPixel(GraphicState& g, const OptionFlags& opt, int32_t& width, int32_t& height,
                int32_t& column, int32_t& row, const Vec3& axis, const Vec3& v) {
  width = platform::GfxMetrics(2);
  height = platform::GfxMetrics(7);
  const bool panned = opt.Horizon != 0 && g.ViewPanned != 0;
  double X, Y, Z;
  if (panned) {
    // The turn is worked out afresh for the axis given and stored in g, replacing the one
    // GraphicCoord left. It must be ready before v is turned.
    SkyToView(opt, g.ZenithAxis[0], g.ZenithAxis[1], g.ZenithAxis[2], axis[0], axis[1], axis[2],
              X, Y, Z);
    ZenithTurnFrom(X, Y, g.ZenithRotationCos, g.ZenithRotationSin);
    SkyToView(opt, v[0], v[1], v[2], axis[0], axis[1], axis[2], X, Y, Z);
    ZenithTurn(g.ZenithRotationCos, g.ZenithRotationSin, X, Y);
  } else {
    SkyToView(opt, v[0], v[1], v[2], axis[0], axis[1], axis[2], X, Y, Z);
  }
  double x, y;
  if (opt.PolarView == 0) {
    if (panned) {
      const double x0 = X;
      X = Z;
      Z = -x0;
    }
    const double r = std::max(std::sqrt(X * X + Y * Y), 1e-10);
    x = -ArcTan2(Y, X);
    y = std::atan(Z / r);
  } else if (!(Z > 0)) {
    // A direction 90 degrees or more from the axis gets no place in the polar view. Nearer ones
    // outside the field are still converted and can give pixels beyond the window.
    x = y = kPixelMarker;
  } else {
    const double r = std::max(std::sqrt(X * X + Y * Y), 1e-10);
    const double theta = Z < 0.999999999 ? std::acos(Z) : std::asin(r);
    x = -theta * Y / r;
    y = -theta * X / r;
  }
  // South up turns the picture about its centre, as the drawing does.
  if (g.SouthUp != 0 && opt.Horizon == 0 && x != kPixelMarker) {
    // The marker is excluded above so that its sign does not change.
    x = -x;
    y = -y;
  }
  // In a window 800 wide, x at half of FieldHalfWidth gives 400 * 1.5 = column 600. Rows count
  // downwards, hence the minus sign for y.
  column = PixelCoordinate(width / 2.0 * (1 + x / g.FieldHalfWidth));
  row = PixelCoordinate(height / 2.0 * (1 - y / g.FieldHalfHeight));
}

void PixelToSky(const GraphicState& g, const OptionFlags& opt, int32_t column, int32_t row,
                const Vec3& axis, double& x, double& y, double& z, double& angularDistance) {
  const double W = platform::GfxMetrics(2), H = platform::GfxMetrics(7);
  const double flip = g.SouthUp != 0 && opt.Horizon == 0 ? -1 : 1;  // south up
  // Inverts the scaling of SkyToPixel: column 600 of 800 gives 0.5 of the half width.
  const double px = flip * (2.0 * column / W - 1) * g.FieldHalfWidth;
  const double py = flip * (1 - 2.0 * row / H) * g.FieldHalfHeight;
  if (opt.Orthogonal != 0) {
    // An orthogonal view returns a point of the plane, with z 0, and leaves angularDistance
    // untouched.
    x = axis[0] + px;
    y = axis[1] + py;
    z = 0;
    return;
  }
  double a, b;
  if (opt.PolarView != 0) {
    b = kPiD / 2 - std::sqrt(px * px + py * py);
    // Together with b this undoes the polar projection: for a pixel straight above the centre px
    // is 0, a becomes pi, and the vector points to -X, the upward direction.
    a = ArcTan2(py, -px) + kPiD / 2;
  } else {
    a = -px;
    b = py;
  }
  double X = std::cos(a) * std::cos(b), Y = std::sin(a) * std::cos(b), Z = std::sin(b);
  // The view axis is Z in the polar form and X in the plain one, so the angle from the centre is
  // taken differently.
  angularDistance = opt.PolarView != 0 ? kPiD / 2 - b : ArcCos(X);
  if (opt.Horizon != 0 && g.ViewPanned != 0) {
    if (opt.PolarView == 0) {
      const double x0 = X;
      // Undoes the steps of SkyToPixel in reverse order: first the exchange of X and Z, then the
      // zenith turn, through the transposed rotation.
      X = -Z;
      Z = x0;
    }
    const double C = g.ZenithRotationCos, S = g.ZenithRotationSin;
    const double x0 = X;
    X = C * x0 + S * Y;
    Y = C * Y - S * x0;
  }
  ViewToSky(opt, X, Y, Z, axis[0], axis[1], axis[2], x, y, z);
}

void RotateToView(const GraphicState& g, double vx, double vy, double vz, double& x, double& y,
                  double& z) {
  const Vec3& a = g.ZenithAxis;
  // The floor prevents a division by 0 when the zenith lies along z.
  const double rho = std::max(std::sqrt(a[0] * a[0] + a[1] * a[1]), 1e-10);
  // The same change as FrameChange's pole form, about the zenith instead of the view axis, so z is
  // the component towards the zenith. The inputs are taken by value, so a caller may pass the same
  // variables for the results.
  x = (a[0] * vx + a[1] * vy) * a[2] / rho - rho * vz;
  y = (a[0] * vy - a[1] * vx) / rho;
  z = a[0] * vx + a[1] * vy + a[2] * vz;
}
