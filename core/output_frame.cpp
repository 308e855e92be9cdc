// The output states of a pass: the integrator's states (frame of FrameEpoch,
// step-scaled velocities, the Moon relative to the Earth) turned into 64-bit
// tables for the chosen centre, corrections and reference frame. Every
// temporary change of the integration state or of the frame angles is undone
// before the pass ends.
#include <cmath>

#include "core/output_frame.h"
#include "core/star_handover.h"
#include "engine/earth_orientation.h"
#include "engine/frame_states.h"
#include "engine/integrals.h"
#include "engine/observer.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"

namespace {

std::span<double> S(std::vector<double>& v) { return {v.data(), v.size()}; }

// Adds (sign +1) or removes (sign -1) the Earth's state to the bodies stored
// relative to it: the Moon unless the model has none, and the minor bodies of
// a geocentric set.
void ShiftGeocentricBodies(MainProgram& m, int32_t n, int sign) {
  BodyTable& b = m.Bodies;
  const int32_t e = b.EarthIndex;
  auto shift = [&](int32_t i) {
    b.PosX[i] += sign * b.PosX[e];
    b.PosY[i] += sign * b.PosY[e];
    b.PosZ[i] += sign * b.PosZ[e];
    b.VelX[i] += sign * b.VelX[e];
    b.VelY[i] += sign * b.VelY[e];
    b.VelZ[i] += sign * b.VelZ[e];
  };
  if (b.NoMoonModel == 0 && b.MoonIndex <= n) shift(b.MoonIndex);
  if (m.Options.MinorBodiesGeocentric != 0)
    for (int32_t i = b.LastMajorBody + 1; i <= n; ++i) shift(i);
}

// Copies the states of bodies 0..last into the 64-bit output tables.
void CopyToOutput(BodyTable& b, int32_t last) {
  for (int32_t i = 0; i <= last; ++i) {
    b.OutPosX[i] = static_cast<double>(b.PosX[i]);
    b.OutPosY[i] = static_cast<double>(b.PosY[i]);
    b.OutPosZ[i] = static_cast<double>(b.PosZ[i]);
    b.OutVelX[i] = static_cast<double>(b.VelX[i]);
    b.OutVelY[i] = static_cast<double>(b.VelY[i]);
    b.OutVelZ[i] = static_cast<double>(b.VelZ[i]);
  }
}

}  // namespace

void PrepareOutputFrame(MainProgram& m) {
  BodyTable& b = m.Bodies;
  OptionFlags& o = m.Options;
  RunState& run = m.Run;
  const int32_t n = m.LastBody;

  // The mean plane of the system, or a body's orbit plane in the graphic
  // window, as a reference plane: its orientation from the total angular
  // momentum (or the body's heliocentric state), in the ecliptic that the
  // output will use.
  const int32_t orbitPlane = o.GraphicWindow != 0 ? m.Graphic.OrbitPlane : 0;
  const bool meanPlaneWanted = o.MeanPlane != 0 || o.ElementPlane == 2;
  if (meanPlaneWanted || (orbitPlane > 0 && orbitPlane <= n)) {
    CopyToOutput(b, n);
    RotateAllBack(m.Frame, n, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ));
    RotateAllBack(m.Frame, n, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ));
    double s = static_cast<double>(m.Model.Obliquity1976Sin);
    double c = static_cast<double>(m.Model.Obliquity1976Cos);
    // The elements screen takes the plane in the axes of its own equinox.
    const bool elements = o.OscElements != 0;
    const bool ofDate =
        elements ? m.ElementScreen.Switches.EquinoxOfDate != 0 : o.Precession != 0;
    if (ofDate) {
      const double equinox = m.RefYear == 0 ? static_cast<double>(m.T) : m.RefEquinoxJD;
      EarthOrientation(o, m.Frame, m.Model, b, equinox, 0, 0, m.PlanetaryModel, n, -1);
      s = static_cast<double>(m.Frame.SinObliq);
      c = static_cast<double>(m.Frame.CosObliq);
      RotateRangeForward(m.Frame, 0, n, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ), 0);
      RotateRangeForward(m.Frame, 0, n, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ), 0);
      EarthOrientation(o, m.Frame, m.Model, b, run.FrameEpoch, 1, 0, m.PlanetaryModel, n, 0);
    } else if (!elements) {
      s = static_cast<double>(m.Model.ObliquitySin);
      c = static_cast<double>(m.Model.ObliquityCos);
    }
    double magnitude = 0, nx = 0, ny = 0, nz = 1;
    if (meanPlaneWanted) {
      MeanPlaneOrientation(m.Ctx, b.OutPosX.data(), b.OutPosY.data(), b.OutPosZ.data(),
                           b.OutVelX.data(), b.OutVelY.data(), b.OutVelZ.data(), magnitude, nx,
                           ny, nz, s, c);
    } else {
      const int32_t k = orbitPlane;
      PlaneOrientation(m.Ctx, b.OutPosX[k] - b.OutPosX[0], b.OutPosY[k] - b.OutPosY[0],
                       b.OutPosZ[k] - b.OutPosZ[0], b.OutVelX[k] - b.OutVelX[0],
                       b.OutVelY[k] - b.OutVelY[0], b.OutVelZ[k] - b.OutVelZ[0], nx, ny, nz, s, c);
    }
    // Kept as cos and sin of the node longitude and of the inclination.
    const double sinIncl = std::sqrt(nx * nx + ny * ny);
    const std::array<double, 4> orientation =
        sinIncl > 0 ? std::array<double, 4>{-ny / sinIncl, nx / sinIncl, nz, sinIncl}
                    : std::array<double, 4>{1, 0, nz, 0};
    if (meanPlaneWanted)
      m.Frame.MeanPlaneOrientation = orientation;
    else
      m.Frame.PlaneOrientation = orientation;
  }

  int32_t c = o.Geocentric != 0 ? b.EarthIndex : 0;
  if (o.Planetocentric != 0) c = b.CentreBody;

  // The light-time correction of the rates reads the accelerations of the
  // state shown: those of the last step when it ended here, else computed
  // for it (from the states as stored, before the shift below).
  if (o.LightTime != 0)
    EnsureEpochAccelerations(m.Ctx, m.Integration.Work.Force, m.Integration.Driver, n, m.T,
                             b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                             b.VelY.data(), b.VelZ.data());

  // The bodies held relative to the Earth become absolute for this pass;
  // their stored states are kept and put back exactly below.
  std::vector<Ext> saved;
  auto keep = [&](int32_t i) {
    for (Ext v : {b.PosX[i], b.PosY[i], b.PosZ[i], b.VelX[i], b.VelY[i], b.VelZ[i]})
      saved.push_back(v);
  };
  if (b.NoMoonModel == 0 && b.MoonIndex <= n) keep(b.MoonIndex);
  if (o.MinorBodiesGeocentric != 0)
    for (int32_t i = b.LastMajorBody + 1; i <= n; ++i) keep(i);
  ShiftGeocentricBodies(m, n, +1);

  double px = 0, py = 0, pz = 0, vx = 0, vy = 0, vz = 0, ux = 0, uy = 0, uz = 0;
  // The frame of the epoch shown (precession and the one-term nutation, as
  // the held frame is made). The site at the epoch's UT (the automatic
  // Delta T when the output has none) is placed in it and carried into the
  // frame the states are held in.
  FrameAngles shown{};
  FrameAnglesOfDate(o, m.Model, static_cast<double>(m.T), 1, 0, 0, shown);
  ObserverInHeldFrame(o, run, m.Site, shown, m.Frame, static_cast<double>(TdbToUt(run, m.T)), m.Site.SiteHeight, px, py,
                      pz, vx, vy, vz, ux, uy, uz);
  run.ObserverPos = {px, py, pz};
  run.ObserverVel = {vx, vy, vz};
  if (o.Topocentric != 0 && o.Geocentric != 0) m.ZenithDirection = {ux, uy, uz};

  for (int32_t i = 0; i <= n; ++i) {
    const bool fromEarth = (i == b.MoonIndex && b.NoMoonModel == 0) ||
                           (o.MinorBodiesGeocentric != 0 && i > b.LastMajorBody);
    const int32_t ref = fromEarth ? b.EarthIndex : c;
    const double rx = static_cast<double>(b.PosX[i] - b.PosX[ref]) - px;
    const double ry = static_cast<double>(b.PosY[i] - b.PosY[ref]) - py;
    const double rz = static_cast<double>(b.PosZ[i] - b.PosZ[ref]) - pz;
    const double wx = static_cast<double>(b.VelX[i] - b.VelX[ref]) - vx;
    const double wy = static_cast<double>(b.VelY[i] - b.VelY[ref]) - vy;
    const double wz = static_cast<double>(b.VelZ[i] - b.VelZ[ref]) - vz;
    const double r = std::sqrt(rx * rx + ry * ry + rz * rz);
    m.ObserverDist[i] = r;
    m.ObserverRadialRate[i] = r > 0 ? (wx * rx + wy * ry + wz * rz) / r : 0;
  }

  if (o.Aberration != 0 || o.LightTime != 0) {
    ConvertFrameStates(m.Ctx, n + 1, b.PosX.data(), b.PosY.data(), b.PosZ.data(), b.VelX.data(),
                       b.VelY.data(), b.VelZ.data(), b.OutPosX.data(), b.OutPosY.data(),
                       b.OutPosZ.data(), m.ObserverDist.data(), m.ObserverRadialRate.data(),
                       b.OutVelX.data(), b.OutVelY.data(), b.OutVelZ.data(),
                       m.Integration.Driver.EndAccX.data(), m.Integration.Driver.EndAccY.data(),
                       m.Integration.Driver.EndAccZ.data(),
                       c);
    const double f = run.StepDirection / static_cast<double>(run.Step);
    m.ObserverMotionX[0] = (vx + static_cast<double>(b.VelX[b.CentreBody])) * f;
    m.ObserverMotionY[0] = (vy + static_cast<double>(b.VelY[b.CentreBody])) * f;
    m.ObserverMotionZ[0] = (vz + static_cast<double>(b.VelZ[b.CentreBody])) * f;
  } else {
    CopyToOutput(b, n + 1);
  }

  // Slot n+2 is the Earth's own state. It is filled on every pass, also
  // without corrections: it is turned to the output frame below, and a stale
  // copy would be turned again on every redraw.
  {
    const int32_t e = b.EarthIndex;
    b.OutPosX[n + 2] = static_cast<double>(b.PosX[e]);
    b.OutPosY[n + 2] = static_cast<double>(b.PosY[e]);
    b.OutPosZ[n + 2] = static_cast<double>(b.PosZ[e]);
    b.OutVelX[n + 2] = static_cast<double>(b.VelX[e]);
    b.OutVelY[n + 2] = static_cast<double>(b.VelY[e]);
    b.OutVelZ[n + 2] = static_cast<double>(b.VelZ[e]);
  }

  // The stored states go back exactly as they were.
  size_t k = 0;
  auto restore = [&](int32_t i) {
    b.PosX[i] = saved[k++];
    b.PosY[i] = saved[k++];
    b.PosZ[i] = saved[k++];
    b.VelX[i] = saved[k++];
    b.VelY[i] = saved[k++];
    b.VelZ[i] = saved[k++];
  };
  if (b.NoMoonModel == 0 && b.MoonIndex <= n) restore(b.MoonIndex);
  if (o.MinorBodiesGeocentric != 0)
    for (int32_t i = b.LastMajorBody + 1; i <= n; ++i) restore(i);

  if (o.Geocentric != 0) {
    const int32_t e = b.EarthIndex;
    b.OutPosX[e] += px;
    b.OutPosY[e] += py;
    b.OutPosZ[e] += pz;
    b.OutVelX[e] += vx;
    b.OutVelY[e] += vy;
    b.OutVelZ[e] += vz;
  }

  RotateAllBack(m.Frame, n + 2, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ));
  RotateAllBack(m.Frame, n + 2, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ));
  {
    std::span<double> mx(m.ObserverMotionX.data(), 2), my(m.ObserverMotionY.data(), 2),
        mz(m.ObserverMotionZ.data(), 2);
    RotateAllBack(m.Frame, 0, mx, my, mz);
  }
  // The stars of date, when they are shown (and the boundary points).
  const bool starsRefreshed = RefreshOutputStars(m);

  // The mean plane is the reference of a text run only.
  const bool meanPlane = o.MeanPlane != 0 && o.GraphicWindow == 0;
  const auto& mp = m.Frame.MeanPlaneOrientation;
  auto intoMeanPlane = [&] {
    for (int32_t i = 0; i <= n + 2; ++i)
      RotateVectorAndRate(b.OutPosX[i], b.OutPosY[i], b.OutPosZ[i], b.OutVelX[i], b.OutVelY[i],
                          b.OutVelZ[i], mp[0], mp[1], mp[2], mp[3]);
  };
  if (o.Ecliptic != 0 || o.Precession != 0) {
    double equinox = m.RefYear == 0 ? static_cast<double>(m.T) : m.RefEquinoxJD;
    if (o.Precession == 0) equinox = 0;
    EarthOrientation(o, m.Frame, m.Model, b, equinox, 0, o.Nutation, m.PlanetaryModel, n, -1);
    m.Graphic.DisplayObliquityCos = static_cast<double>(m.Frame.CosObliq);
    m.Graphic.DisplayObliquitySin = static_cast<double>(m.Frame.SinObliq);
    const int32_t ecliptic = meanPlane ? -1 : o.Ecliptic;
    RotateRangeForward(m.Frame, 0, n + 2, S(b.OutPosX), S(b.OutPosY), S(b.OutPosZ), ecliptic);
    RotateRangeForward(m.Frame, 0, n + 2, S(b.OutVelX), S(b.OutVelY), S(b.OutVelZ), ecliptic);
    if (meanPlane) intoMeanPlane();
    if (starsRefreshed) RotateOutputStars(m);
    // The integration frame's rotation of FrameEpoch is restored.
    EarthOrientation(o, m.Frame, m.Model, b, run.FrameEpoch, 1, 0, m.PlanetaryModel, n, 0);
  } else {
    if (meanPlane) {
      intoMeanPlane();
      EarthOrientation(o, m.Frame, m.Model, b, run.FrameEpoch, 1, 0, m.PlanetaryModel, n, 0);
    }
    if (o.GraphicWindow != 0) {
      // The J2000 equator is shown; the graphic menu's ecliptic key turns the
      // view by the obliquity the ecliptic of J2000 would be shown with.
      FrameAngles j2000;
      FrameAnglesOfDate(o, m.Model, 0, 0, o.Nutation, -1, j2000);
      m.Graphic.DisplayObliquityCos = static_cast<double>(j2000.CosObliq);
      m.Graphic.DisplayObliquitySin = static_cast<double>(j2000.SinObliq);
    }
  }
  // The listings' sidereal times (the status line's, the horizontal
  // coordinates', the rise and set times') are of the epoch shown, not of
  // the held frame's epoch; the integration reads the held frame's own.
  m.Frame.EquationOfEquinoxes = shown.EquationOfEquinoxes;
}
