// Computed observations: the geocentric astrometric place of (1) Ceres from
// its Horizons vectors against an independent chain built from ERFA; the
// rules of light time, weights and radar values on simple geometries; the
// magnitude term.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "../support/horizons_rows.h"
#include "orbitfit/computed_observation.h"

namespace {

constexpr long double kAu = 149.5978707L;

// The working frame taken as the J2000 equator: no rotation to make, the
// ecliptic reached through the J2000 obliquity; sites at the geocentre.
class J2000Frame : public ObservationFrame {
 public:
  void SitePosition(Ext, Ext, int32_t, Ext, Ext, Ext, Ext pos[3], Ext vel[3], Ext acc[3]) override {
    for (int k = 0; k < 3; ++k) pos[k] = vel[k] = acc[k] = 0;
  }
  void ToObservationFrame(Ext, int32_t equatorial, Ext d[3]) override {
    if (equatorial) return;
    const Ext e = 84381.406L / 206264.806247096355L;
    const Ext y = std::cos(e) * d[1] + std::sin(e) * d[2];
    d[2] = std::cos(e) * d[2] - std::sin(e) * d[1];
    d[1] = y;
  }
};

// Five bodies: Sun 0, Earth 3, fitted body 4.
struct Bodies {
  Ext px[5]{}, py[5]{}, pz[5]{}, vx[5]{}, vy[5]{}, vz[5]{}, ax[5]{}, ay[5]{}, az[5]{};
  ObservationModel Model() {
    ObservationModel m;
    m.NBodies = 4;
    m.EarthIndex = 3;
    m.State = {px, py, pz, vx, vy, vz, ax, ay, az};
    return m;
  }
  void Set(int b, const double p[3], const double v[3]) {
    px[b] = p[0], py[b] = p[1], pz[b] = p[2];
    vx[b] = v[0], vy[b] = v[1], vz[b] = v[2];
  }
};

ObservationTable OneObservation(int32_t radarType = 0, long double weight = 1) {
  ObservationTable obs;
  obs.Resize(1);
  obs.LastObs = 0;
  obs.RadarType[0] = radarType;
  obs.RadarPresent = radarType != 0 ? -1 : 0;
  obs.ObsWeight[0] = weight;
  return obs;
}

}  // namespace

TEST(ComputeObservation, CeresAstrometricPlaceAgainstErfa) {
  const std::vector<double> row = test_support::HorizonsRow("ceres_vectors.txt");
  if (row.size() < 7) GTEST_SKIP() << "needs python3-astroquery's ceres_vectors.txt";
  const double jd = row[0];  // TDB, taken as TT
  // Ceres: heliocentric, ecliptic of J2000 (IAU 1976 obliquity) to the equator.
  double rc[3], vc[3];
  double ecl[2][3] = {{row[1], row[2], row[3]}, {row[4], row[5], row[6]}};
  double rm[3][3];
  eraIr(rm);
  eraRx(-84381.448 * ERFA_DAS2R, rm);
  eraRxp(rm, ecl[0], rc);
  eraRxp(rm, ecl[1], vc);
  // The Earth: heliocentric position and velocity from ERFA.
  double pvh[2][3], pvb[2][3];
  eraEpv00(jd, 0, pvh, pvb);

  Bodies bodies;
  double p[3], v[3];
  eraSxp(kAu, rc, p);
  eraSxp(kAu, vc, v);
  bodies.Set(4, p, v);
  eraSxp(kAu, pvh[0], p);
  eraSxp(kAu, pvh[1], v);
  bodies.Set(3, p, v);

  ObservationOptions opt;
  opt.AstrometricCoords = -1;
  ObservationTable obs = OneObservation();
  ComputedTable calc;
  calc.Resize(0);
  J2000Frame frame;
  ComputeObservation(bodies.Model(), 0, 0, jd - 2451545, obs, opt, frame, calc);
  double d[3] = {static_cast<double>(calc.A[0]), static_cast<double>(calc.B[0]),
                       static_cast<double>(calc.C[0])};
  EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 149.5978707, 1e-9);

  // The independent chain: light time iterated to convergence, Ceres moved
  // back along its heliocentric Kepler arc to second order.
  const double c = ERFA_CMPS * 86400 / ERFA_DAU, k2 = 0.01720209895 * 0.01720209895;  // Gauss's constant squared
  double tau = 0, back[3];
  for (int it = 0; it < 10; ++it) {
    const double r = eraPm(rc);
    for (int j = 0; j < 3; ++j)
      back[j] = rc[j] - vc[j] * tau - 0.5 * k2 * rc[j] / (r * r * r) * tau * tau - pvh[0][j];
    tau = eraPm(back) / c;
  }
  double ra, dec, raU, decU;
  eraC2s(back, &ra, &dec);
  eraC2s(d, &raU, &decU);
  const double sep = eraSepp(back, d) * ERFA_DR2AS;
  std::printf("Ceres %.1f: RA %.7f deg Dec %.7f deg (ERFA chain %.7f %.7f), %.5f arcsec apart\n",
              jd, eraAnp(raU) * ERFA_DR2D, decU * ERFA_DR2D, eraAnp(ra) * ERFA_DR2D,
              dec * ERFA_DR2D, sep);
  EXPECT_LT(sep, 0.01);
  // Without the astrometric correction the place is geometric: it moves by
  // the light time's worth of Ceres' motion (several arcseconds).
  opt.AstrometricCoords = 0;
  ComputeObservation(bodies.Model(), 0, 0, jd - 2451545, obs, opt, frame, calc);
  double g[3] = {static_cast<double>(calc.A[0]), static_cast<double>(calc.B[0]),
                       static_cast<double>(calc.C[0])};
  EXPECT_GT(eraSepp(back, g) * ERFA_DR2AS, 1.0);
}

TEST(ComputeObservation, WeightsSetsAndTheSunAsCentre) {
  Bodies bodies;
  bodies.px[4] = 3;  // the body at 3 Gm on x, the Earth at 1 Gm on y
  bodies.py[3] = 1;
  ObservationOptions opt;
  opt.AngularOnly = 0;
  ObservationTable obs = OneObservation(0, 2.5L);
  ComputedTable calc;
  calc.Resize(0);
  J2000Frame frame;
  ComputeObservation(bodies.Model(), 5, 0, 0, obs, opt, frame, calc);
  const size_t j = ComputedTable::At(0, 5);
  EXPECT_EQ(calc.A[j], 2.5L * 3);
  EXPECT_EQ(calc.B[j], 2.5L * -1);
  EXPECT_EQ(calc.A[0], 0);  // only set 5 written
  opt.GeocentricCoords = 0;  // seen from the Sun
  ComputeObservation(bodies.Model(), 0, 0, 0, obs, opt, frame, calc);
  EXPECT_EQ(calc.B[0], 0);
  // The ecliptic frame of the observations.
  opt.EquatorialCoords = 0;
  bodies.px[4] = 0, bodies.py[4] = 3;
  ComputeObservation(bodies.Model(), 0, 0, 0, obs, opt, frame, calc);
  EXPECT_NEAR(static_cast<double>(calc.B[0]), 2.5 * 3 * std::cos(84381.406 * ERFA_DAS2R), 1e-15);
}

TEST(ComputeObservation, RadarRangeAndDoppler) {
  // The body 10 Gm from the Earth on x, moving away at 0.5 Gm/day; both
  // stations at the geocentre.
  Bodies bodies;
  bodies.px[4] = 10;
  bodies.vx[4] = 0.5;
  ObservationOptions opt;
  opt.AstrometricCoords = -1;
  J2000Frame frame;
  ComputedTable calc;
  calc.Resize(0);
  ObservationTable range = OneObservation(-1);
  ComputeObservation(bodies.Model(), 0, 0, 100, range, opt, frame, calc);
  // The reflection one light time earlier: 10 - 0.5 LT.
  const double c = 25902.06837, lt = 10 / (c + 0.5);
  EXPECT_NEAR(static_cast<double>(calc.A[0]), 10 - 0.5 * lt, 1e-9);
  EXPECT_EQ(calc.A[0], calc.C[0]);  // every component holds the value
  ObservationTable doppler = OneObservation(1);
  ComputeObservation(bodies.Model(), 0, 0, 100, doppler, opt, frame, calc);
  EXPECT_NEAR(static_cast<double>(calc.A[0]), 0.5 / 0.0864, 0.5 / 0.0864 * 1e-4);  // km/s
}

TEST(MagnitudeGeometryTerm, DistancesAndPhase) {
  Bodies bodies;
  bodies.px[3] = kAu;      // the Earth at 1 AU
  bodies.px[4] = 3 * kAu;  // opposition: phase 0
  const ObservationModel m = bodies.Model();
  // At phase 0 the term is 5 log10(r Delta) in magnitudes, up to a constant.
  const double far = MagnitudeGeometryTerm(4, 3, m.State);
  bodies.px[4] = 1.5 * kAu;
  const double near = MagnitudeGeometryTerm(4, 3, m.State);
  EXPECT_NEAR(2.1715 * (far - near), 5 * std::log10(6.0 / 0.75), 1e-4);
  // Away from opposition the phase adds -ln sqrt(c exp(c^4 - 1)).
  bodies.px[4] = kAu;
  bodies.py[4] = kAu;  // r = sqrt(2) AU, Delta = 1 AU, phase 45 degrees
  const double r = std::sqrt(2.0), delta = 1, cosA = (delta * delta + r * r - 1) / (2 * r * delta);
  const double cc = (1 + cosA) / 2;
  EXPECT_NEAR(MagnitudeGeometryTerm(4, 3, m.State) - near,
              std::log(r * delta / 0.75) - 0.5 * std::log(cc * std::exp(std::pow(cc, 4) - 1)), 1e-12);
  // Behind the Sun (phase 180): the term is held finite.
  bodies.px[4] = -2 * kAu;
  bodies.px[3] = 0;
  bodies.px[0] = -kAu;  // Sun between Earth and body
  EXPECT_TRUE(std::isfinite(MagnitudeGeometryTerm(4, 3, m.State)));
}
