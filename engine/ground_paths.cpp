#include "engine/ground_paths.h"

#include <cmath>

#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"

namespace {

constexpr double kEccSq = 0.006694378;

double Sgn(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double Sigma(const BodyTable& b, int32_t i, double y) {
  if (i < 0 || static_cast<size_t>(i) >= b.NonGravA2.size()) return 0;
  return b.NonGravA2[i] + y * b.NonGravA3[i];
}

}  // namespace

GroundSpot FindSpot(const FindSpotInputs& in, double ut, int32_t A, int32_t B,
                    const std::array<double, 3>& N, const std::array<double, 3>& F, double RN,
                    double RF) {
  const BodyTable& bt = in.Bodies;
  const bool star = in.Options.SearchConjunction == 0 && in.Options.SearchSkyEvents != 0;
  const double degPerRad = static_cast<double>(DegPerRad);
  const double R = bt.BodyRadius[bt.CentreBody];
  GroundSpot g;
  g.AxisOnEarth = true;
  const double years = std::fabs(ut - in.LibraryEpoch) / 365.25;

  std::array<double, 3> u;
  double D = 0;
  if (star) {
    const double f = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);
    u = {F[0] / f, F[1] / f, F[2] / f};
  } else {
    const std::array<double, 3> d{F[0] - N[0], F[1] - N[1], F[2] - N[2]};
    D = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    u = {d[0] / D, d[1] / D, d[2] / D};
  }
  const double dN = std::sqrt(N[0] * N[0] + N[1] * N[1] + N[2] * N[2]);
  const double dF = std::sqrt(F[0] * F[0] + F[1] * F[1] + F[2] * F[2]);

  // The line N + s u on the flattened Earth, on the side facing the bodies.
  const double alpha = 1 + kEccSq * u[2] * u[2];
  const double beta = N[0] * u[0] + N[1] * u[1] + N[2] * u[2] * (1 + kEccSq);
  const double gamma = dN * dN - R * R + kEccSq * N[2] * N[2];
  const double delta = beta * beta - gamma * alpha;
  if (delta < 0) {
    g.AxisOnEarth = false;
    return g;
  }
  const double s = (-beta + Sgn(beta) * std::sqrt(delta)) / alpha;
  const std::array<double, 3> P{N[0] + s * u[0], N[1] + s * u[1], N[2] + s * u[2]};
  auto dist = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };
  const double DN = dist(N, P), DF = star ? 0 : dist(F, P);

  const double rho = std::sqrt(P[0] * P[0] + P[1] * P[1]);
  const double pLen = std::sqrt(rho * rho + P[2] * P[2]);
  const double phiC = ArcSin(P[2] / pLen);
  const double phi = std::atan((1 + kEccSq) * std::tan(phiC));
  // At a pole the right ascension has no meaning: 0 is taken.
  const double alphaP = rho > 0 ? ArcCos(P[0] / rho) * (P[1] < 0 ? -1 : 1) : 0;
  const double G = SiderealTime(ut - 0.5, 0) + in.EquationOfEquinoxes;
  double lon = degPerRad * (alphaP - G) + 360;
  ReduceAngle(lon);
  if (lon > 180) lon -= 360;
  g.Longitude = lon;
  g.Latitude = degPerRad * phi;

  const double r = star ? RN : (RN * DF - RF * DN) / (DF - DN);
  const double rs = R * ArcSin(r / R);

  const double deltaU = ArcSin(u[2]), alphaU = ArcTan2(u[1], u[0]);
  const double H = lon / degPerRad + G - alphaU;
  double sinH = std::sin(deltaU) * std::sin(phi) + std::cos(deltaU) * std::cos(phi) * std::cos(H);
  if (std::fabs(sinH) > 1) sinH = Sgn(sinH);
  const double cosH = std::sqrt(1 - sinH * sinH);
  if (cosH != 0) {
    g.Azimuth = -degPerRad * ArcTan2(-std::cos(deltaU) * std::sin(H) / cosH,
                                     -(std::cos(phi) * std::sin(deltaU) -
                                       std::sin(phi) * std::cos(deltaU) * std::cos(H)) /
                                         cosH);
    if (g.Azimuth < 0) g.Azimuth += 360;
  }
  const double h = cosH != 0 ? std::atan(sinH / cosH) : Sgn(sinH) * M_PI / 2;
  double c1 = cosH - rs / R, c2 = cosH + rs / R;
  if (std::fabs(c1) > 1) c1 = Sgn(c1);
  if (std::fabs(c2) > 1) c2 = Sgn(c2);
  g.HWmin = R * (ArcCos(c1) - h) * 1e6;
  g.HWmax = R * (h - ArcCos(c2)) * 1e6;
  g.Wmin = 2 * rs * 1e6;

  if (star) {
    g.HWerr = std::pow(2.0, in.StarScaleCode / 10.0) * 0.005 * dN + Sigma(bt, A, years);
  } else {
    const double sA = Sigma(bt, A, years), sB = Sigma(bt, B, years);
    const bool aNearer = !(dF < dN);
    const double d1 = aNearer ? dN : dF;
    const double s1 = aNearer ? sA : sB, s2 = aNearer ? sB : sA;
    g.HWerr = std::sqrt(s1 * s1 + s2 * s2) * d1 / D + s1;
  }
  g.Altitude = degPerRad * h;
  return g;
}

std::string SolarPathFileName(int32_t counter) {
  return "SuMo" + FormatPicture(counter, "00090") + ".OCC";
}
