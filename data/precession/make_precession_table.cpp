// Computes the long-term precession and obliquity table "PRECDATN.BIN" from
// the long-term precession model of Vondrak, Capitaine and Wallace (2011,
// A&A 534, A22): the ecliptic pole (P_A, Q_A) and the equator pole (X_A, Y_A)
// as polynomials plus periodic terms in Julian centuries from J2000.0.
//
// From the two poles of a date the program derives the four angles of the
// ecliptic precession of that date: the inclination pi_A and the node
// longitude Pi_A of the ecliptic of date on the J2000 ecliptic, the mean
// obliquity eps_A (the angle between the poles) and the general precession
// in longitude p_A (the node's longitude counted from the equinox of date,
// less Pi_A).
//
// Output: 20011 records of four little-endian signed 32-bit integers, record
// r for index k = r - 10010, i.e. tau = k / 10 Julian millennia from J2000.0
// (-1001 to +1000 millennia). Columns, in units of 0.1 arcsecond:
//   1  10 eps_A - 839388.6
//   2  10 p_A - 36000 (2.5377 + 14.013107 tau)
//   3  10 pi_A
//   4  10 Pi_A
// The model is valid within +-200 millennia; beyond that every column keeps
// its value at the nearer end of that range.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/little_endian.h"

using Real = long double;

namespace {

const Real kPi = 3.14159265358979323846264338327950288L;
const Real kArcsec = kPi / 648000;
const Real kEps0 = 84381.406L * kArcsec;  // J2000 obliquity of the model

// Ecliptic pole: polynomial coefficients of P_A and Q_A (arcseconds, powers
// of T in centuries) and periodic terms (period in centuries; cosine
// amplitudes of P and Q, sine amplitudes of P and Q).
const Real kEclPoly[4][2] = {{5851.607687L, -1600.886300L},
                             {-0.1189000L, 1.1689818L},
                             {-0.00028913L, -0.00000020L},
                             {0.000000101L, -0.000000437L}};
const Real kEclPeriodic[8][5] = {
    {708.15L, -5486.751211L, -684.661560L, 667.666730L, -5523.863691L},
    {2309.00L, -17.127623L, 2446.283880L, -2354.886252L, -549.747450L},
    {1620.00L, -617.517403L, 399.671049L, -428.152441L, -310.998056L},
    {492.20L, 413.442940L, -356.652376L, 376.202861L, 421.535876L},
    {1183.00L, 78.614193L, -186.387003L, 184.778874L, -36.776172L},
    {622.00L, -180.732815L, -316.800070L, 335.321713L, -145.278396L},
    {882.00L, -87.676083L, 198.296701L, -185.138669L, -34.744450L},
    {547.00L, 46.140315L, 101.135679L, -120.972830L, 22.885731L}};

// Equator pole: the same for X_A and Y_A.
const Real kEquPoly[4][2] = {{5453.282155L, -73750.930350L},
                             {0.4252841L, -0.7675452L},
                             {-0.00037173L, -0.00018725L},
                             {-0.000000152L, 0.000000231L}};
const Real kEquPeriodic[14][5] = {
    {256.75L, -819.940624L, 75004.344875L, 81491.287984L, 1558.515853L},
    {708.15L, -8444.676815L, 624.033993L, 787.163481L, 7774.939698L},
    {274.20L, 2600.009459L, 1251.136893L, 1251.296102L, -2219.534038L},
    {241.45L, 2755.175630L, -1102.212834L, -1257.950837L, -2523.969396L},
    {2309.00L, -167.659835L, -2660.664980L, -2966.799730L, 247.850422L},
    {492.20L, 871.855056L, 699.291817L, 639.744522L, -846.485643L},
    {396.10L, 44.769698L, 153.167220L, 131.600209L, -1393.124055L},
    {288.90L, -512.313065L, -950.865637L, -445.040117L, 368.526116L},
    {231.10L, -819.415595L, 499.754645L, 584.522874L, 749.045012L},
    {1610.00L, -538.071099L, -145.188210L, -89.756563L, 444.704518L},
    {620.00L, -189.793622L, 558.116553L, 524.429630L, 235.934465L},
    {157.87L, -402.922932L, -23.923029L, -13.549067L, 374.049623L},
    {220.30L, 179.516345L, -165.405086L, -210.157124L, -171.330180L},
    {1200.00L, -9.814756L, 9.344131L, -44.919798L, -22.899655L}};

using Vec = std::array<Real, 3>;

Real Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec Unit(const Vec& a) {
  const Real n = std::sqrt(Dot(a, a));
  return {a[0] / n, a[1] / n, a[2] / n};
}

// Two series of a pole (radians) at T Julian centuries from J2000.0.
template <size_t N>
void PoleSeries(Real T, const Real (&poly)[4][2], const Real (&periodic)[N][5], Real& a, Real& b) {
  a = b = 0;
  for (const auto& term : periodic) {
    const Real w = 2 * kPi * T / term[0];
    a += term[1] * std::cos(w) + term[3] * std::sin(w);
    b += term[2] * std::cos(w) + term[4] * std::sin(w);
  }
  Real power = 1;
  for (const auto& c : poly) {
    a += c[0] * power;
    b += c[1] * power;
    power *= T;
  }
  a *= kArcsec;
  b *= kArcsec;
}

struct Angles {
  Real eps, p, pi, node;  // arcseconds; p and node still modulo one turn
};

// The four angles at tau Julian millennia, in the J2000 ecliptic frame.
Angles AnglesAt(Real tau) {
  const Real T = 10 * tau;
  Real P, Q, X, Y;
  PoleSeries(T, kEclPoly, kEclPeriodic, P, Q);
  PoleSeries(T, kEquPoly, kEquPeriodic, X, Y);
  // Ecliptic pole of date in the J2000 ecliptic: (sin pi sin Pi, -sin pi cos Pi, cos pi).
  const Vec ecl = {P, -Q, std::sqrt(std::fmax(1 - P * P - Q * Q, 0.0L))};
  // Equator pole of date, from the J2000 equator to the J2000 ecliptic.
  const Real Z = std::sqrt(std::fmax(1 - X * X - Y * Y, 0.0L));
  const Real c = std::cos(kEps0), s = std::sin(kEps0);
  const Vec equ = {X, c * Y + s * Z, -s * Y + c * Z};
  Angles out;
  out.pi = std::asin(std::sqrt(P * P + Q * Q)) / kArcsec;
  out.node = std::atan2(P, Q) / kArcsec;
  out.eps = std::acos(Dot(ecl, equ)) / kArcsec;
  // The equinox of date, and the node of the ecliptic of date on the J2000
  // ecliptic; the node's longitude from the equinox is Pi_A + p_A.
  const Vec equinox = Unit(Cross(equ, ecl));
  const Real nr = out.node * kArcsec;
  const Vec node = {std::cos(nr), std::sin(nr), 0};
  const Real lambda = std::atan2(Dot(ecl, Cross(equinox, node)), Dot(equinox, node));
  out.p = lambda / kArcsec - out.node;
  return out;
}

// The value of a + k half turns nearest to target (arcseconds); odd is set
// when k is odd.
Real NearestHalfTurn(Real a, Real target, bool& odd) {
  const Real half = 648000;
  const Real k = std::nearbyint((target - a) / half);
  odd = std::fmod(std::fabs(k), 2.0L) == 1;
  return a + half * k;
}

// The value of a + k turns nearest to target (arcseconds).
Real NearestTurn(Real a, Real target) {
  const Real turn = 1296000;
  return a + turn * std::nearbyint((target - a) / turn);
}

int32_t Quantize(Real tenth_arcsec) { return static_cast<int32_t>(std::nearbyint(tenth_arcsec)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_precession_table OUTPUT\n");
    return 2;
  }
  constexpr int kFirst = -10010, kLast = 10000, kLimit = 2000;  // 200 millennia
  std::vector<std::array<int32_t, 4>> rows(kLast - kFirst + 1);
  // Pi_A is followed outward from J2000.0 in both directions so that it stays
  // continuous; at J2000.0 itself the ecliptics coincide and the model's
  // node longitude is taken. The pair (pi_A, Pi_A) equals (-pi_A, Pi_A + 180
  // degrees): where the node is continued through a half turn, pi_A changes
  // sign (it is negative before J2000.0, as in the precession polynomials).
  const Real node0 = 629546.7936L;
  for (int dir : {-1, 1}) {
    Real node_prev = node0;
    for (int k = dir; k * dir <= kLimit; k += dir) {
      const Real tau = k / 10.0L;
      Angles a = AnglesAt(tau);
      bool flipped = false;
      const Real node = NearestHalfTurn(a.node, node_prev, flipped);
      if (flipped) a.pi = -a.pi;
      node_prev = node;
      // The node's longitude from the equinox turns by a half turn with the
      // node itself, so p_A does not depend on the choice.
      const Real trend = 3600 * (2.5377L + 14.013107L * tau);  // arcseconds
      const Real p = NearestTurn(a.p, trend);
      rows[static_cast<size_t>(k - kFirst)] = {Quantize(10 * a.eps - 839388.6L),
                                               Quantize(10 * p - 10 * trend),
                                               Quantize(10 * a.pi), Quantize(10 * node)};
    }
  }
  rows[static_cast<size_t>(-kFirst)] = {Quantize(10 * 84381.406L - 839388.6L),
                                        Quantize(-36000 * 2.5377L), 0, Quantize(10 * node0)};
  // Beyond the model's range every column keeps its end value.
  for (int k = kFirst; k <= kLast; ++k) {
    if (k < -kLimit) rows[static_cast<size_t>(k - kFirst)] = rows[static_cast<size_t>(-kLimit - kFirst)];
    if (k > kLimit) rows[static_cast<size_t>(k - kFirst)] = rows[static_cast<size_t>(kLimit - kFirst)];
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  for (const auto& row : rows) {
    unsigned char bytes[16];
    for (int c = 0; c < 4; ++c) StoreUint32(bytes + 4 * c, static_cast<uint32_t>(row[static_cast<size_t>(c)]));
    if (std::fwrite(bytes, 1, 16, out) != 16) {
      std::perror(argv[1]);
      std::fclose(out);
      return 1;
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
