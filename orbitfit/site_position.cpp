/*
 * Places an observing station relative to the Earth's centre for the integrator. SitePosition
 * picks one of three readings of A, B and C, turns ground sites by the angle from
 * SiderealTimePolynomial, then derives their velocity and acceleration from that one rotation.
 */
#include "orbitfit/site_position.h"

#include <cmath>

#include "orbitfit/fit_frame.h"

namespace {

constexpr Ext kRotation = 6.3003881L;          // radians per day
constexpr Ext kRotationSquared = 39.69489021L;

}  // namespace

Ext SiderealTimePolynomial(Ext T, Ext longitude) {
  const Ext degrees = 280.46061837L + T * (360.98564736629L + T * (2.907879e-13L - 5.3016e-22L * T));
  return degrees * 3.14159265358979323846264338327950288L / 180 + longitude;
}

void SitePosition(const FitDynamics& d, Ext ut, Ext h, int32_t apparent, int32_t parallaxStations,
                  Ext A, Ext B, Ext C, Ext& x, Ext& y, Ext& z, Ext& vx, Ext& vy, Ext& vz, Ext& ax,
                  Ext& ay, Ext& az) {
  // Zeroed first because neither early return below sets the accelerations.
  ax = ay = az = 0;
  const Ext R = d.EarthRadius;
  if (parallaxStations != 0 && std::fabs(A) >= 1) {
    x = A - 1000;
    y = B;
    z = C;
    RotateVectorIntoFrame(d, x, y, z, -1);
    vx = vy = vz = 0;
    return;
  }
  if (parallaxStations != 0) {
    const Ext theta = SiderealTimePolynomial(ut, C) + apparent * d.EquationOfEquinoxes;
    x = R * B * std::cos(theta);
    y = R * B * std::sin(theta);
    z = R * A;
  } else {
    if (A == 0 && B == 0) {
      x = y = z = vx = vy = vz = 0;
      return;
    }
    const Ext theta = SiderealTimePolynomial(ut, B) + apparent * d.EquationOfEquinoxes;
    const Ext sinLat = std::sin(A), cosLat = std::cos(A);
    const Ext k = std::sqrt(1 - d.EarthEccSq * sinLat * sinLat);
    x = std::cos(theta) * cosLat * (R / k + C);
    y = std::sin(theta) * cosLat * (R / k + C);
    // The factor 1 - e^2 belongs to z alone: at the pole with C = 0, z comes to R sqrt(1 - e^2),
    // the polar radius.
    z = ((1 - d.EarthEccSq) * R / k + C) * sinLat;
  }
  // StepDirection enters the velocity only; in the acceleration a sign of 1 or -1 would be squared
  // away.
  const Ext rate = d.StepDirection * kRotation * h;
  vx = -y * rate;
  vy = x * rate;
  vz = 0;
  ax = -x * kRotationSquared * h * h;
  ay = -y * kRotationSquared * h * h;
}
