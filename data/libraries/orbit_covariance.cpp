/*
 * Reads an orbit record with its covariance and supplies the 6x6 matrix work around it.
 * ReadSbdbOrbit sorts the source matrix by label into the order e, q, tp, node, peri, i, then
 * PerihelionToLibraryJacobian and Transform bring it to the library's a, e, i, Node, w, M.
 * Cholesky and InverseOfPositive report a matrix that is not positive definite by returning false,
 * while a record without an orbit or covariance throws. UncertaintyOfCovariance reduces a matrix
 * in library order to two lengths in km.
 */
#include "data/libraries/orbit_covariance.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "data/libraries/json_value.h"

namespace {

constexpr double kGauss = 0.01720209895;  // rad/day
constexpr double kKmPerAu = 149597870.7;

// Source parameter order of the database's covariances.
int SourceIndex(const std::string& label) {
  // The positions must agree with the enum in PerihelionToLibraryJacobian. Any other label gives
  // -1, and its row and column are skipped.
  static const char* const kLabels[6] = {"e", "q", "tp", "node", "peri", "i"};
  for (int k = 0; k < 6; ++k)
    if (label == kLabels[k]) return k;
  return -1;
}

AsteroidSource ElementsOf(const JsonValue& list, double epochJd) {
  AsteroidSource a;
  a.EpochJd = epochJd;
  double q = 0, tp = 0;
  for (const JsonValue& el : list.Items) {
    const std::string& n = el["name"].Text;
    const double v = el["value"].Number();
    if (n == "e") a.e = v;
    else if (n == "a") a.a = v;
    else if (n == "q") q = v;
    else if (n == "i") a.i = v;
    else if (n == "om") a.Node = v;
    else if (n == "w") a.w = v;
    else if (n == "ma") a.M = v;
    else if (n == "tp") tp = v;
  }
  // Here 0 stands for an element the list did not give. The relation a = q / (1 - e) holds for
  // ellipses only, hence the test on e.
  if (a.a == 0 && q > 0 && a.e < 1) a.a = q / (1 - a.e);
  if (a.M == 0 && tp != 0 && a.a > 0) {
    const double n = kGauss / std::pow(a.a, 1.5) * 180 / std::numbers::pi;
    // fmod keeps the sign, so an epoch before perihelion needs the added 360. With a = 1, n is
    // 0.9856 degrees a day, and 10 days before perihelion M is -9.856 + 360 = 350.144.
    a.M = std::fmod(n * (epochJd - tp), 360.0);
    if (a.M < 0) a.M += 360;
  }
  return a;
}

}  // namespace

SbdbOrbit ReadSbdbOrbit(const std::string& path) {
  const JsonValue doc = ReadJsonFile(path);
  const JsonValue& object = doc["object"];
  const JsonValue& orbit = doc["orbit"];
  const JsonValue& cov = orbit["covariance"];
  if (orbit.IsNull() || cov.IsNull()) throw std::runtime_error(path + ": no orbit with a covariance");
  SbdbOrbit r;
  r.Asteroid = object["kind"].Text.rfind("a", 0) == 0;
  r.Elements = ElementsOf(orbit["elements"], orbit["epoch"].Number());
  const std::string& des = object["des"].Text;
  r.Elements.Number = r.Asteroid ? std::atoi(des.c_str()) : 0;
  // "99942 Apophis (2004 MN4)": the name after the number.
  std::string full = object["fullname"].Text;
  size_t k = full.find_first_not_of("0123456789 ");
  std::string name = k == std::string::npos ? "" : full.substr(k);
  if (const size_t paren = name.find(" ("); paren != std::string::npos) name.erase(paren);
  r.Elements.Name = AsteroidListName(name);
  for (const JsonValue& p : doc["phys_par"].Items) {
    const std::string& n = p["name"].Text;
    if (n == "H") r.Elements.H = p["value"].Number();
    if (n == "diameter") r.Elements.DiameterKm = p["value"].Number();
    if (n == "albedo") r.Elements.Albedo = p["value"].Number();
  }

  r.CovarianceEpochJd = cov["epoch"].Number();
  // The covariance's own elements when it belongs to another epoch.
  const JsonValue& covElements = cov["elements"].IsNull() ? orbit["elements"] : cov["elements"];
  // ElementsOf does not hand back q and tp, which the Jacobian needs, so they are picked out here.
  double e = 0, q = 0, tp = 0;
  for (const JsonValue& el : covElements.Items) {
    const std::string& n = el["name"].Text;
    if (n == "e") e = el["value"].Number();
    if (n == "q") q = el["value"].Number();
    if (n == "tp") tp = el["value"].Number();
  }
  r.CovarianceElements = ElementsOf(covElements, r.CovarianceEpochJd);
  r.CovarianceElements.Number = r.Elements.Number;
  if (r.CovarianceElements.a == 0 && e < 1) r.CovarianceElements.a = q / (1 - e);

  // The source covariance in (e, q, tp, node, peri, i); further parameters
  // (non-gravitational) are left out.
  Matrix6 source{};
  const JsonValue& labels = cov["labels"];
  const JsonValue& data = cov["data"];
  // Rows and columns are placed by label, so the record's order does not matter. Leaving a
  // parameter's row and column out does not change the variances and covariances of the others.
  for (size_t row = 0; row < labels.Items.size() && row < data.Items.size(); ++row) {
    const int a = SourceIndex(labels.Items[row].Text);
    if (a < 0) continue;
    for (size_t col = 0; col < labels.Items.size() && col < data.Items[row].Items.size(); ++col) {
      const int b = SourceIndex(labels.Items[col].Text);
      if (b >= 0) source[static_cast<size_t>(a)][static_cast<size_t>(b)] = data.Items[row].Items[col].Number();
    }
  }
  r.Covariance = Transform(PerihelionToLibraryJacobian(e, q, tp, r.CovarianceEpochJd), source);
  return r;
}

Matrix6 PerihelionToLibraryJacobian(double e, double q, double tp, double epochJd) {
  // Source order: e, q, tp, node, peri, i.
  enum { E, Q, TP, NODE, PERI, I };
  Matrix6 J{};
  // Needs e below 1. M = n (epoch - tp) and n goes as a^-1.5, so M depends on e and q through a,
  // which gives the chain rule products below. For q = 0.9 and e = 0.1, a is 1, both derivatives
  // of a are 1.111, and M changes by -0.9856 degrees per day of tp.
  const double a = q / (1 - e);
  const double dadE = q / ((1 - e) * (1 - e)), dadQ = 1 / (1 - e);
  const double n = kGauss / std::pow(a, 1.5) * 180 / std::numbers::pi;  // degrees per day
  const double dMda = -1.5 * n * (epochJd - tp) / a;
  J[kParamA][E] = dadE;
  J[kParamA][Q] = dadQ;
  J[kParamE][E] = 1;
  J[kParamI][I] = 1;
  J[kParamNode][NODE] = 1;
  J[kParamW][PERI] = 1;
  J[kParamM][E] = dMda * dadE;
  J[kParamM][Q] = dMda * dadQ;
  J[kParamM][TP] = -n;
  return J;
}

// Forms J C J'. The second product reads J[c][k], the transpose, and both results must start at
// zero because the loops add to them.
Matrix6 Transform(const Matrix6& J, const Matrix6& C) {
  Matrix6 JC{}, out{};
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 6; ++c)
      for (size_t k = 0; k < 6; ++k) JC[r][c] += J[r][k] * C[k][c];
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 6; ++c)
      for (size_t k = 0; k < 6; ++k) out[r][c] += JC[r][k] * J[c][k];
  return out;
}

// Finds the lower triangular L with L L' = C, column by column, reading only the lower triangle of
// C. A pivot that is not positive, NaN included, gives false and leaves L partly filled. C and L
// must be different objects, as L is cleared first. A leading block 4, 2 / 2, 5 gives 2, 0 / 1, 2.
bool Cholesky(const Matrix6& C, Matrix6& L) {
  L = {};
  for (size_t j = 0; j < 6; ++j) {
    double d = C[j][j];
    for (size_t k = 0; k < j; ++k) d -= L[j][k] * L[j][k];
    if (!(d > 0)) return false;
    L[j][j] = std::sqrt(d);
    for (size_t i = j + 1; i < 6; ++i) {
      double s = C[i][j];
      for (size_t k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
      L[i][j] = s / L[j][j];
    }
  }
  return true;
}

bool InverseOfPositive(const Matrix6& C, Matrix6& inverse) {
  // Scaled to unit diagonal first: the elements differ by many orders of
  // magnitude.
  std::array<double, 6> s{};
  for (size_t k = 0; k < 6; ++k) {
    // The scale factors are square roots and divisors, so each variance must be positive. The
    // inverse is not touched when the function returns false.
    if (!(C[k][k] > 0)) return false;
    s[k] = std::sqrt(C[k][k]);
  }
  Matrix6 R{};
  for (size_t r = 0; r < 6; ++r)
    for (size_t c = 0; c < 6; ++c) R[r][c] = C[r][c] / (s[r] * s[c]);
  Matrix6 L;
  if (!Cholesky(R, L)) return false;
  // Columns of R^-1 from L L' x = unit vectors.
  for (size_t col = 0; col < 6; ++col) {
    // Forward substitution solves L y = unit vector, then backward substitution solves L' x = y.
    std::array<double, 6> y{}, x{};
    for (size_t i = 0; i < 6; ++i) {
      double v = i == col ? 1 : 0;
      for (size_t k = 0; k < i; ++k) v -= L[i][k] * y[k];
      y[i] = v / L[i][i];
    }
    // The test comes before the decrement takes effect, so the unsigned index runs from 5 down to
    // 0 without wrapping.
    for (size_t i = 6; i-- > 0;) {
      double v = y[i];
      for (size_t k = i + 1; k < 6; ++k) v -= L[k][i] * x[k];
      x[i] = v / L[i][i];
    }
    // Undoes the scaling: as R = C / (s s'), the inverse of C is the inverse of R divided by the
    // same factors.
    for (size_t r = 0; r < 6; ++r) inverse[r][col] = x[r] / (s[r] * s[col]);
  }
  return true;
}

void UncertaintyOfCovariance(const Matrix6& C, double a, double& atEpochKm, double& perYearKm) {
  const double deg = std::numbers::pi / 180;
  // The variance of the sum Node + w + M: adding all nine entries counts the covariances, which
  // largely cancel where the single angles are poorly fixed but their sum is not.
  double lambdaVar = 0;
  for (size_t r : {kParamNode, kParamW, kParamM})
    for (size_t c : {kParamNode, kParamW, kParamM}) lambdaVar += C[r][c];
  const double aKm = a * kKmPerAu;
  const double n = kGauss / std::pow(a, 1.5);                                   // rad/day
  // From n proportional to a^-1.5, a relative error in a gives 1.5 times that in n.
  const double sigmaN = 1.5 * n * std::sqrt(std::max(0.0, C[kParamA][kParamA])) / a;  // rad/day
  // Negative variances are cut to 0 before the root, and neither result goes below 1 km. With a =
  // 1, a deviation of 1e-6 degrees in the sum is 2.6 km, and one of 1e-8 AU in a is 14.1 km a
  // year.
  atEpochKm = std::max(1.0, aKm * std::sqrt(std::max(0.0, lambdaVar)) * deg);
  perYearKm = std::max(1.0, aKm * sigmaN * 365.25);
}
