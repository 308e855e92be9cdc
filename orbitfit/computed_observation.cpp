/*
 * Computes what an observation should have measured from the integrated states and stores it,
 * weighted, for the fit. The observer's place and the geometric vector come first, then the
 * correction for light time, with aberration in apparent mode. Radar observations go on to a
 * second, upward leg and end in one number; the others keep a vector, which may be scaled to a
 * fixed length and is turned into the observations' frame. Velocities are per step, so times
 * inside the model are counted in steps.
 */
#include "orbitfit/computed_observation.h"

#include <algorithm>
#include <cmath>

#include "engine/physical_constants.h"
#include "engine/time_scales.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;

struct Vec {
  Ext x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Ext s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
Ext Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Ext Norm(Vec a) { return std::sqrt(Dot(a, a)); }

Vec Pos(const StateView& s, int32_t b) { return {s.PosX[b], s.PosY[b], s.PosZ[b]}; }
Vec Vel(const StateView& s, int32_t b) { return {s.VelX[b], s.VelY[b], s.VelZ[b]}; }
Vec Acc(const StateView& s, int32_t b) {
  // Accelerations are optional: without them the Doppler terms treat the velocity as constant.
  // Only AccX is tested, so the three pointers must be set together.
  if (!s.AccX) return {};
  return {s.AccX[b], s.AccY[b], s.AccZ[b]};
}

}  // namespace

void ComputeObservation(const ObservationModel& m, int32_t k, int32_t i, Ext epoch,
                        const ObservationTable& obs, const ObservationOptions& opt,
                        ObservationFrame& frame, ComputedTable& calc) {
  const StateView& s = m.State;
  const int32_t b = m.NBodies;
  const int32_t centre = opt.GeocentricCoords != 0 ? m.EarthIndex : 0;
  // In satellite mode the body's position is already relative to the Earth, so the centre's own
  // position must not be subtracted again.
  const Ext centreFactor = opt.EarthSatellite != 0 ? 0 : 1;
  const Ext dir = m.StepDirection;
  const Ext lightPerStep = m.Step * static_cast<Ext>(kLightSpeed);
  const int32_t radar = obs.RadarType[i];
  const Ext astrometric = opt.AstrometricCoords;  // -1 on: the body is moved back

  // 1. Observer. The UT epoch also dates the second radar station, so it is
  // formed whether or not the site enters.
  const Ext ut = OrbitFitTtToUt(epoch);
  Vec sitePos, siteVel;
  if (opt.TopocentricCoords != 0) {
    Ext p[3], v[3], a[3];
    frame.SitePosition(ut, m.Step, 1, obs.StationA[i], obs.StationB[i], obs.StationC[i], p, v, a);
    sitePos = {p[0], p[1], p[2]};
    siteVel = {v[0], v[1], v[2]};
  }
  const Vec O = centreFactor * Pos(s, centre) + sitePos;
  // 2. Geometric vector and light time in steps.
  Vec D = Pos(s, b) - O;
  Ext R = Norm(D);
  Ext LT = R / lightPerStep;
  const Vec vb = Vel(s, b);
  // Step L: the body moved back by the light time (astrometric), or left.
  auto lightStep = [&](Ext lt) {
    const Vec P = Pos(s, b) + (dir * astrometric * lt) * vb;
    D = P - O;
    return P;
  };
  // 3. Range rate for Doppler.
  Vec OV;
  Ext RR = 0;
  if (radar == 1) {
    OV = centreFactor * Vel(s, centre) + siteVel;
    RR = Dot(D, vb - OV) / R;
  }
  // 4. Light time and aberration.
  Vec P;
  if (opt.ApparentCoords != 0 && obs.RadarPresent == 0) {
    // Using the velocity relative to the observer covers light time and aberration in one move, so
    // the light step is not applied as well.
    P = Pos(s, b) - (dir * LT) * (vb - Vel(s, centre) - siteVel);
    D = P - O;
  } else {
    P = lightStep(LT);
  }
  Ext value = 0;
  if (radar != 0) {
    // 5. Radar: down leg, reflection, up leg to the second station.
    for (int pass = 0; pass < 2; ++pass) {
      // The range depends on where the body was when the signal left it, and that on the range, so
      // each pass moves the body by the latest light time and measures again.
      LT = R / lightPerStep;
      P = lightStep(LT);
      R = Norm(D);
      LT = R / lightPerStep;
    }
    Vec PV = vb;
    if (radar == 1) {
      for (int pass = 0; pass < 2; ++pass) {
        // The light time itself changes at the rate f, so by the product rule the velocity of the
        // moved-back body has a term in LT times the acceleration and one in f times the velocity.
        const Ext f = RR / lightPerStep;
        PV = vb + (astrometric * dir) * (LT * Acc(s, b) + f * vb);
        RR = Dot(D, PV - OV) / R;
      }
    }
    Vec U, secondVel;
    // Twice the down leg is the first guess of the total travel time; the first upLeg call gives a
    // better one, and the second places the sending station by it.
    Ext T = 2 * LT, Ulen = 0;
    auto upLeg = [&] {
      Ext p[3], v[3], a[3];
      // T counts steps back from reception, so the site's time needs Step but not StepDirection;
      // the centre's velocity carries that sign and needs dir.
      frame.SitePosition(ut - m.Step * T, m.Step, 1, obs.SecondStationA[i],
                         obs.SecondStationB[i], obs.SecondStationC[i], p, v, a);
      const Vec S = Pos(s, centre) - (dir * T) * Vel(s, centre) + Vec{p[0], p[1], p[2]};
      secondVel = {v[0], v[1], v[2]};
      U = P - S;
      Ulen = Norm(U);
    };
    upLeg();
    T = Ulen / lightPerStep + LT;
    upLeg();
    if (radar == -1) {
      value = (R + Ulen) / 2;
    } else {
      Ext upRR = RR;
      for (int pass = 0; pass < 2; ++pass) {
        // T covers both legs, so its rate is the sum of both range rates; the down-leg rate serves
        // as the first guess for the up leg.
        const Ext f2 = (RR + upRR) / lightPerStep;
        const Vec SV = Vel(s, centre) - dir * (T * Acc(s, centre) + f2 * Vel(s, centre)) + secondVel;
        upRR = Dot(U, PV - SV) / Ulen;
      }
      const Ext radarValueScale = kKmsPerGmDay * dir * m.Step;
      value = (RR + upRR) / (2 * radarValueScale);
    }
  }
  // 6. Angular mode: a fixed length, or the radar value in every component.
  if (opt.AngularOnly != 0) {
    if (radar != 0) {
      D = {value, value, value};
    } else {
      // At a common length, differences between components measure angles: at 149.5978707 Gm one
      // arcsecond is about 0.000725 Gm.
      const Ext length = opt.EarthSatellite != 0 ? 0.01L : kAuInGm;
      D = (length / Norm(D)) * D;
    }
  }
  // 7. Frame of the observations.
  if ((opt.ApparentCoords == 0 || obs.RadarPresent != 0) && radar == 0) {
    const Ext ref = opt.RefEquinox == -1 ? epoch : opt.RefEquinox == 1 ? opt.CustomEquinoxEpoch : 0;
    Ext d[3] = {D.x, D.y, D.z};
    frame.ToObservationFrame(ref, opt.EquatorialCoords, d);
    D = {d[0], d[1], d[2]};
  }
  // 8. Weighted into the table.
  const size_t j = ComputedTable::At(i, k);
  const Ext w = obs.ObsWeight[i];
  calc.A[j] = w * D.x;
  calc.B[j] = w * D.y;
  calc.C[j] = w * D.z;
}

double MagnitudeGeometryTerm(int32_t NBodies, int32_t EarthIndex, const StateView& s) {
  const Vec b = Pos(s, NBodies), e = Pos(s, EarthIndex), sun = Pos(s, 0);
  const Ext delta2 = Dot(b - e, b - e), r2 = Dot(b - sun, b - sun), R2 = Dot(e - sun, e - sun);
  const Ext rDelta = std::sqrt(delta2 * r2);
  // The law of cosines gives the phase angle at the body: r = 2, Delta = 1 and R = 1 give (1 + 4 -
  // 1) / 4 = 1, so c = 1. The upper clamp takes off rounding above 1.
  const Ext cosAlpha = (delta2 + r2 - R2) / (2 * rDelta);
  const Ext c = std::clamp((1 + cosAlpha) / 2, 1e-12L, 1.0L);
  return static_cast<double>(std::log(rDelta * 0.0000446 / std::sqrt(c * std::exp(c * c * c * c - 1))));
}
