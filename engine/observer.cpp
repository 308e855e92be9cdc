/*
 * Places an observer on the rotating ellipsoid and derives from that what is seen there.
 * ObserverPosition is the base: ObserverInHeldFrame turns its result into another frame, and
 * RiseTransitSet calls it in each pass for the site at the estimated event time. They share the
 * RunState: RiseTransitSet leaves ObserverPos and ObserverVel at the last time it tried, and
 * ComputeMagnitude reads ObserverPos, so that field must suit the instant before a magnitude is
 * asked for.
 */
#include "engine/observer.h"

#include <cmath>
#include <cstdio>

#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/physical_constants.h"
#include "engine/rotations.h"
#include "engine/time_scales.h"
#include "common/number_text.h"

namespace {

constexpr double kSunRadius = 0.69595;           // Gm

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// -SGN(a_y b_x - a_x b_y), with +1 for 0.
double SideSign(const Vec& a, const Vec& b) { return (a[1] * b[0] - a[0] * b[1]) > 0 ? -1 : 1; }

}  // namespace

void ObserverPosition(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                      const FrameAngles& frame, Ext t, double h, double& px, double& py,
                      double& pz, double& vx, double& vy, double& vz, double& ux, double& uy,
                      double& uz) {
  if (opt.Topocentric == 0 || opt.Geocentric == 0) {
    px = py = pz = 0;
    vx = vy = vz = 0;
    // The light-time correction of the rates reads the acceleration: the
    // Earth's centre has none of a site's, whatever view came before.
    run.ObserverAccel = {0, 0, 0};
    return;
  }
  const double s = (run.EpochJump != 0 || opt.Nutation != 0) ? 1 : 0;
  const double a = kEarthRadius;
  run.LocalSiderealAngle =
      s * frame.EquationOfEquinoxes + SiderealTime(static_cast<double>(t), site.SiteLongitude);
  const double phi = site.SiteLatitude, theta = run.LocalSiderealAngle;
  const double sp = std::sin(phi), cp = std::cos(phi);
  // a / n is the ellipsoid's radius of curvature across the meridian. At the equator the distance
  // from the axis is a + h; at the pole n = sqrt(1 - e^2), so pz is the polar radius a * sqrt(1 -
  // e^2) plus h.
  const double n = std::sqrt(1 - kEarthEccSq * sp * sp);
  px = std::cos(theta) * cp * (a / n + h);
  py = std::sin(theta) * cp * (a / n + h);
  pz = sp * ((1 - kEarthEccSq) * a / n + h);
  ux = a * std::cos(theta) * cp;
  uy = a * std::sin(theta) * cp;
  uz = a * sp;
  const double step = static_cast<double>(run.Step);
  // Rotation about the z axis: the velocity is the rate times (-py, px), scaled from days to steps
  // and signed by the direction. The acceleration points to the axis with the rate squared
  // (6.3003881^2 = 39.69489), so the direction's sign drops out.
  vx = -py * run.StepDirection * 6.3003881 * step;
  vy = px * run.StepDirection * 6.3003881 * step;
  vz = 0;
  run.ObserverAccel = {-px * 39.69489021 * step * step, -py * 39.69489021 * step * step, 0};
}

void ObserverInHeldFrame(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                         const FrameAngles& own, const FrameAngles& held, Ext t, double h,
                         double& px, double& py, double& pz, double& vx, double& vy, double& vz,
                         double& ux, double& uy, double& uz) {
  ObserverPosition(opt, run, site, own, t, h, px, py, pz, vx, vy, vz, ux, uy, uz);
  // The vectors are all zero here, and no rotation would change them.
  if (opt.Topocentric == 0 || opt.Geocentric == 0) return;
  auto intoHeld = [&](double& x, double& y, double& z) {
    Ext X = x, Y = y, Z = z;
    RotateVectorBack(own, X, Y, Z);
    RotateVectorForward(held, X, Y, Z, 0);
    x = static_cast<double>(X);
    y = static_cast<double>(Y);
    z = static_cast<double>(Z);
  };
  // Position, velocity and acceleration must all be turned, or later sums would mix two frames.
  intoHeld(px, py, pz);
  intoHeld(vx, vy, vz);
  intoHeld(run.ObserverAccel[0], run.ObserverAccel[1], run.ObserverAccel[2]);
}

void ComputeMagnitude(const OptionFlags& opt, RunState& run, const BodyTable& bodies,
                      const ModelTables& model, std::span<const int32_t> radiusFlag, int32_t k,
                      const Vec& B, const Vec& O, const Vec& S, const Vec& L, double H,
                      double& illum, double& mag, double& elong, double& moonElong, double K) {
  const double deg = static_cast<double>(DegPerRad);
  const double au = static_cast<double>(model.AuInGm);
  if (opt.Planetocentric != 0) run.ObserverPos = {0, 0, 0};
  const Vec A = Sub(B, O), W = Sub(O, S);
  const double delta = Norm(A);

  if (bodies.NoMoonModel == 0 && (opt.GraphicWindow != 0 || opt.Horizon != 0)) {
    const Vec M = Sub(O, L);
    // M points from the Moon to the observer, hence the minus sign in the cosine; the same holds
    // for W and the Sun below.
    moonElong = SideSign(A, M) * ArcCos(-Dot(A, M) / (Norm(A) * Norm(M))) * deg;
  }

  // The Sun is settled first because the formulas below divide by the body's distance from the
  // Sun. At 2 au its magnitude is -26.86 + 1.51 = -25.35.
  if (k == 0) {
    mag = -26.86 + 5 * std::log10(Norm(W) / au);
    elong = 0;
    illum = 1;
    return;
  }

  const double r = Norm(Sub(B, S));
  // Ac and G serve only the shadow test, which needs the body's direction from the Earth's centre;
  // adding the site's position to A leads back to it.
  const Vec G = Sub(W, run.ObserverPos);
  const Vec Ac = Add(A, run.ObserverPos);
  const double w2 = Dot(W, W);
  // Law of cosines in the triangle Sun, body, observer, giving the phase angle at the body. An
  // angle of 0 makes illum 1, one of 90 degrees makes it 0.5.
  const double cosI = (delta * delta + r * r - w2) / (2 * r * delta);
  const double ac = Norm(Ac);
  const double cosIg = (ac * ac + r * r - Dot(G, G)) / (2 * r * ac);

  elong = SideSign(A, W) * ArcCos(-Dot(A, W) / (delta * std::sqrt(w2))) * deg;
  illum = (1 + cosI) / 2;

  const double c = k == 1 ? static_cast<double>(-1.5f) : k == 2 ? static_cast<double>(-0.8f) : -1.0;
  const bool radiusSet =
      k >= 0 && static_cast<size_t>(k) < radiusFlag.size() && radiusFlag[k] != 0;
  if (radiusSet) {
    mag = H + 5 * std::log10(delta / au) + K * std::log10(r / au);
  } else {
    const double i4 = illum * illum * illum * illum;
    // 2.1715 times the natural logarithm is 5 log10. r and delta are in Gm: at 149.6 each the
    // product with 4.46e-5 is 0.998, so a fully lit body there has nearly magnitude H.
    mag = H + static_cast<double>(2.1715f) *
                  std::log(r * delta * 4.46e-5 / std::sqrt(illum * std::exp(c * (1 - i4))));
  }
  // A body in the Earth's shadow: the Earth's and the Sun's apparent radii
  // seen from it exceed the angle between them.
  if (opt.MinorBodiesGeocentric != 0 && std::cos(kEarthRadius / ac + kSunRadius / r) < cosIg)
    mag = 99.9;
  // The float 99.9 is slightly above the double 99.9, so the value set for a shadowed body passes
  // unchanged.
  const double limit = static_cast<double>(99.9f);
  if (!(mag <= limit)) mag = limit;  // also a magnitude that is not a number
}

void RiseTransitSet(const OptionFlags& opt, RunState& run, const ObserverSite& site,
                    const FrameAngles& frame, int32_t kind, Ext T, double dT, double tanLat,
                    const Vec& P, const Vec& V, double theta, double hourAngle, double& offset,
                    std::string& altText, std::string& timeText, std::string& shortText,
                    double corr, double sinLat, double cosLat, std::string& azText,
                    int32_t noTurn) {
  const double pi = static_cast<double>(Pi), twoPi = static_cast<double>(TwoPi);
  double H0 = 0, delta = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // offset is an angle and tau the same span in days. The incoming offset is the first guess;
    // the second pass repeats the work with the body and site moved to the time just found.
    const double tau = offset / kEarthRotation;
    const Ext t = T + tau;
    double ux, uy, uz;
    ObserverPosition(opt, run, site, frame, t - dT, site.SiteHeight, run.ObserverPos[0],
                     run.ObserverPos[1], run.ObserverPos[2], run.ObserverVel[0],
                     run.ObserverVel[1], run.ObserverVel[2], ux, uy, uz);
    Vec Q;
    for (int i = 0; i < 3; ++i) Q[i] = P[i] + tau * V[i] - run.ObserverPos[i];
    const double alpha = ArcTan2(Q[1], Q[0]);
    delta = std::atan(Q[2] / std::sqrt(Q[0] * Q[0] + Q[1] * Q[1]));
    if (kind != 0) {
      // Hour angle at which the altitude is zero. Beyond 1 in size the body stays up or down all
      // day, and the return leaves the time texts as they were.
      const double cosH = -std::tan(delta) * tanLat;
      if (std::fabs(cosH) > 1) {
        azText = "       ";
        return;
      }
      H0 = -kind * ArcCos(cosH);
    } else {
      // corr has two roles: at transit it is the hour angle aimed at, at rise or set a time in
      // days that is divided by sin(H0) below.
      H0 = corr;
    }
    double d = alpha + H0 - theta;
    // Keeps the event within half a turn of the last estimate, so that a pass does not jump a day:
    // offset 3 and d = -3 give d = 3.28.
    if (std::fabs(d - offset) > pi) d -= (d - offset > 0 ? 1 : -1) * twoPi;
    offset = d;
  }

  Ext t = T + offset / kEarthRotation;
  // sin(H0) is negative at rise and positive at set, so a positive corr makes the rise earlier and
  // the set later. offset gets the same shift as an angle below.
  if (kind != 0) t += corr / std::sin(H0);
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string dateText;
  JulianToCalendar(opt, site, t + 0.5L - dT, year, month, day, hour, minute, second, dateText,
                   timeText, thousandths, shortText);

  const double deg = static_cast<double>(DegPerRad);
  if (kind != 0) {
    offset += kEarthRotation * corr / std::sin(H0);
    double A = hourAngle + offset;
    if (noTurn == 0) {
      if (kind == 1 && hourAngle > 0) A -= twoPi;
      if (kind == -1 && hourAngle <= 0) A += twoPi;
    }
    const double y = -std::cos(delta) * std::sin(A);
    const double x = -std::sin(delta) * cosLat + sinLat * std::cos(delta) * std::cos(A);
    // For a body on the equator setting at A = 90 degrees, y = -1 and x = 0 give 90, west; rising
    // at A = -90 gives -90, wrapped to 270, east.
    double Az = -deg * ArcTan2(y, x);
    if (Az < 0) Az += 360;
    azText = FormatUsing("###.#  ", Az);
  } else {
    // Latitude 50 and declination 20 degrees give an altitude of 60.
    altText = FormatUsing("###.##   ", 90 - (site.SiteLatitude - delta) * deg);
  }
}
