// Monte Carlo clones of a fitted orbit: the statistics of 20,000 clones of a
// correlated covariance (their sample covariance and chi-square increments),
// the layouts of the clone files for the fitted-parameter sets, the single
// perturbed start, and what a covariance that is not positive definite or a
// missing input leaves on disc (nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "engine/random_numbers.h"
#include "orbitfit/chol_dec.h"
#include "orbitfit/fit_startup.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/monte_carlo_clones.h"
#include "orbitfit/normal_equations.h"
#include "services/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs MakeClones on made-up fits and reads back the files it leaves in a temporary folder. A
// fixture writes the covariance file and the normal matrix from one matrix, so the clones drawn
// and the chi-square logged can both be checked against that matrix. A test writes its start files
// and sets the state's options, then calls Fit, then MakeClones, and parses the results with
// ReadClones and LogLines. Fixed seeds make the statistical checks repeatable. The Cholesky
// factorisation is also tested by itself, on good and on bad matrices.
constexpr const char* kF = "##.#################^^^^ ";

// A fitted orbit as the fit report leaves it: the start files, the
// covariance file and the normal matrix.
struct CloneFixture {
  TempFolder dir;
  std::unique_ptr<FitState> s = std::make_unique<FitState>();
  RandomState rng;
  // Position a in 1..m of the covariance stands for parameter freeParams[a-1]; the two numberings
  // differ as soon as a parameter is skipped.
  std::vector<int32_t> freeParams;
  ParamMatrix cov{};  // covariance of the free parameters, 1..m

  CloneFixture() {
    // MakeClones is given no folder, so the working directory is what leads it to this fixture's
    // files. The directory belongs to the whole process: of two fixtures alive at once, the later
    // one's folder would serve both.
    std::filesystem::current_path(dir.Path());
    SetStartupDefaults(*s);
    // Set after the defaults so that they cannot overwrite it. 13 is the highest parameter number
    // fitted below, in the case with a second body.
    s->NParams = 13;
    // A value other than 1 makes the scaling visible: the saved normal matrix is 0.5625 times the
    // inverse covariance, and the logged increments come out right only if that factor is taken
    // out again.
    s->CovarianceScale = 0.75L;
    // With fixed seeds the same clones are drawn in every run, so the tolerances on the sample
    // statistics cannot fail by chance from one run to the next.
    SeedRandom(rng, 123456789, 987654321);
  }
  int32_t m() const { return static_cast<int32_t>(freeParams.size()); }

  // Fits the parameters listed, with the covariance c (1..m).
  void Fit(std::vector<int32_t> params, const ParamMatrix& c) {
    freeParams = std::move(params);
    // Clears the flags up to the bound first, so that a parameter free in an earlier call does not
    // stay free. A flag of -1 means fitted, 0 means held.
    for (int32_t i = 0; i <= s->ParamBound; ++i) s->FitParamFlags[static_cast<size_t>(i)] = 0;
    for (int32_t i : freeParams) s->FitParamFlags[static_cast<size_t>(i)] = -1;
    s->NFree = m();
    cov = c;
    // "CovarExt.dat": covariances on and above the diagonal, correlations below.
    std::string text;
    for (int32_t a = 1; a <= m(); ++a) {
      // The diagonal goes with the covariances, so the variances are in the file in full
      // precision. The correlations below it lie between -1 and 1 and need no exponent.
      for (int32_t b = 1; b <= m(); ++b)
        text += a <= b ? FormatUsing("##.###############^^^^ ", c[a][b])
                       : FormatUsing("##.###############     ", c[a][b] / std::sqrt(c[a][a] * c[b][b]));
      text += "\n";
    }
    dir.Write("CovarExt.dat", text);
    // The normal matrix: scale^2 times the inverse of the covariance.
    ParamMatrix inv = c;
    // The inversion works on the packed positions 1..m, all of them marked free, and not on the
    // parameter numbers. Entry 0 is unused because the matrix counts from 1.
    std::vector<int32_t> flags(static_cast<size_t>(kParamBound) + 1, 0);
    for (int32_t a = 1; a <= m(); ++a) flags[static_cast<size_t>(a)] = -1;
    // ASSERT_TRUE returns from the function it stands in, which is why Fit has to return void.
    ASSERT_TRUE(InvertMatrix(m(), inv, flags));
    // Spreads the packed inverse over the real parameter numbers. With parameters {1, 2, 3, 7},
    // inv[4][1] goes to row 7, column 1; rows of parameters that are not fitted are not written.
    for (int32_t a = 1; a <= m(); ++a)
      for (int32_t b = 1; b <= m(); ++b)
        s->SavedNormalMatrix[static_cast<size_t>(freeParams[a - 1])]
                            [static_cast<size_t>(freeParams[b - 1])] =
            s->CovarianceScale * s->CovarianceScale * inv[a][b];
  }
  std::string Read(const std::string& name) const { return dir.Read(name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

// A state-form start: epoch, body line, position, velocity, non-gravitational line.
const std::string kStart0 =
    " 2459000.5 \n"
    " 0  0  15.3  1.00000001E+00  12893\n" +
    FormatUsing(kF, 152.314159265358979L, -41.2718281828459045L, -17.1414213562373095L) + "\n" +
    FormatUsing(kF, 10.1234567890123456L, 24.5678901234567890L, 11.9876543210987654L) + "\n" +
    " 1.5E-09  -2.5E-10  0  .111262 \n";

// An element-form start: negative epoch, e i w / Node a M and two more.
const std::string kStartEl0 =
    "-2459000.5 \n"
    " 0  0  15.3  1  12893\n" +
    FormatUsing(kF, 0.23456789L, 11.123456789L, 123.456789L) + "\n" +
    FormatUsing(kF, 45.6789L, 2.34567890123L, 201.23456789L) + "  0  0\n" +
    " 0  0  0  .111262 \n";

// A covariance with strong correlations: C = S A A' S.
ParamMatrix CorrelatedCovariance(const std::vector<Ext>& sigmas) {
  const int32_t m = static_cast<int32_t>(sigmas.size());
  // Zeroed because the loop below fills A on and under the diagonal alone, while the product sums
  // over whole rows.
  ParamMatrix a{}, c{};
  // The unit diagonal of a triangular A makes A A' positive definite whatever stands below it, so
  // the result can be factored. For example a[2][1] = 0.9/2 - 0.1 = 0.35 and a[3][2] = 0.9/2 - 0.2
  // = 0.25.
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= i; ++j) a[i][j] = i == j ? 1.0L : 0.9L / (i - j + 1) - 0.1L * j;
  for (int32_t i = 1; i <= m; ++i)
    for (int32_t j = 1; j <= m; ++j) {
      Ext sum = 0;
      for (int32_t k = 1; k <= m; ++k) sum += a[i][k] * a[j][k];
      // The sigmas are scales and not exact standard deviations: the first variance is sigma1^2,
      // but the second is (0.35^2 + 1) sigma2^2 = 1.1225 sigma2^2. Tests must therefore compare
      // with the matrix and not with the sigmas.
      c[i][j] = sigmas[static_cast<size_t>(i - 1)] * sigmas[static_cast<size_t>(j - 1)] * sum;
    }
  return c;
}

ParamMatrix Diagonal(const std::vector<Ext>& sigmas) {
  ParamMatrix c{};
  // Takes standard deviations, stores variances and shifts to counting from 1: {1, 2, 3} gives 1,
  // 4, 9 at [1][1], [2][2], [3][3].
  for (size_t i = 0; i < sigmas.size(); ++i) c[i + 1][i + 1] = sigmas[i] * sigmas[i];
  return c;
}

// One body of a clone file as written.
struct CloneBody {
  std::vector<Ext> body;  // the four numbers of the body line
  // The name with the clone's number, blanks, then a colour code of six digits. The number follows
  // the first four characters of the name, so "12893" becomes "12890" for clone 0 and "128920000"
  // for clone 20000.
  std::string nameField;
  // The order depends on the form: position then velocity in the state form, e i w Node a M in the
  // element form. There values[0] is e and values[4] is a.
  std::vector<Ext> values;  // the six state or element values
  // As many numbers as the line holds: four as a rule, seven when an impulse is written.
  std::vector<Ext> nonGrav;
};

// Reads a clone file: its epoch and bodies (element form: the two extra
// numbers of the second line are read and dropped).
std::vector<CloneBody> ReadClones(const std::string& text, Ext& epoch) {
  FileTextReader in(text);
  // The sign tells the form of the whole file: a negative epoch means elements.
  epoch = in.ReadNumber();
  std::vector<CloneBody> out;
  for (;;) {
    CloneBody b;
    for (int i = 0; i < 4; ++i) b.body.push_back(in.ReadNumber());
    // The end shows only after a read has gone past it, so the test stands behind the four numbers
    // and before anything is stored; otherwise an empty body would be added.
    if (in.PastEnd()) break;
    b.nameField = in.ReadText();
    for (int i = 0; i < 6; ++i) b.values.push_back(in.ReadNumber());
    // Drops the rest of the Node a M line. Left there, the two extra numbers would be taken for
    // the non-gravitational line. In the state form nothing is left over, and a skip would swallow
    // that line instead.
    if (epoch < 0) in.ReadLine();
    // Read as a line and then split, because the count of numbers varies and a fixed count would
    // run into the next body.
    std::istringstream ng(in.ReadLine());
    std::string t;
    while (ng >> t) b.nonGrav.push_back(NumberValue(t));
    out.push_back(b);
  }
  return out;
}

// The data lines of a log (its header dropped).
std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string l;
  // With the header gone, the first entry is clone 1 in DChi2.LOG but clone 0 in the logs of
  // elements, non-gravitational terms and impulses. Hence log[k - 1] for the one and el[k] for the
  // others.
  std::getline(in, l);
  while (std::getline(in, l)) lines.push_back(l);
  return lines;
}

}  // namespace

TEST(CholDec, FactorsAndRefuses) {
  // A 5 x 5 covariance: L L' gives it back, the part above the diagonal of L
  // is left alone.
  const ParamMatrix c = CorrelatedCovariance({1e-6L, 2e-6L, 5e-7L, 3e-9L, 1e-8L});
  ParamMatrix a = c, l{};
  l[1][2] = 42;
  // Neither 0 nor -1, so the check proves that CholDec sets the flag on success as well.
  int32_t fail = 7;
  CholDec(5, a, l, fail);
  EXPECT_EQ(fail, 0);
  EXPECT_EQ(l[1][2], 42);
  for (int32_t i = 1; i <= 5; ++i)
    for (int32_t j = 1; j <= 5; ++j) {
      Ext sum = 0;
      // Stops at the smaller index because L is zero beyond it in theory, but not in the array:
      // for i = 1, j = 2 a further term would bring in the 42.
      for (int32_t k = 1; k <= std::min(i, j); ++k) sum += l[i][k] * l[j][k];
      // Both sides are divided by the sigmas. The raw entries go down to about 1e-17, where a
      // tolerance of 1e-15 would accept anything.
      EXPECT_NEAR(static_cast<double>(sum / std::sqrt(c[i][i] * c[j][j])),
                  static_cast<double>(c[i][j] / std::sqrt(c[i][i] * c[j][j])), 1e-15);
    }
  // Not positive definite: a zero or negative pivot, and a NaN.
  for (const Ext bad : {Ext{0}, Ext{-1e-12L}, std::numeric_limits<Ext>::quiet_NaN()}) {
    ParamMatrix b = Diagonal({1, 2, 3});
    // The second pivot is spoilt, so the first step succeeds and the failure comes midway. The NaN
    // needs its own case because it compares false with everything: a test for "at most zero"
    // would let it through.
    b[2][2] = bad;
    CholDec(3, b, l, fail);
    EXPECT_EQ(fail, -1);
  }
  ParamMatrix r{};  // rank 1
  // The diagonal 1, 4, 9 looks sound; the fault appears in the elimination, where the second pivot
  // is 4 - 2 * 2 = 0. The numbers are small integers, so the zero is exact.
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 3; ++j) r[i][j] = i * j;
  CholDec(3, r, l, fail);
  EXPECT_EQ(fail, -1);
}

TEST(MakeClones, TwentyThousandClonesFollowTheCovariance) {
  CloneFixture f;
  f.dir.Write("START0.DAT", kStart0);
  // Stretches the deviations by 1.5, hence the covariance by 2.25. With a factor of 1 a forgotten
  // weight would go unnoticed.
  f.s->WeightFactor = 1.5L;
  f.Fit({1, 2, 3, 4, 5, 6}, CorrelatedCovariance({2e-6L, 1e-6L, 3e-6L, 4e-8L, 2e-8L, 5e-8L}));
  const int32_t n = 20000;
  // An empty string means success. The 0 asks for a clone set, where a 1 asks for the single
  // perturbed start.
  ASSERT_EQ(MakeClones(*f.s, n, 0, f.rng), "");

  Ext epoch = 0;
  const std::vector<CloneBody> clones = ReadClones(f.Read("Clones.QVX"), epoch);
  ASSERT_EQ(clones.size(), static_cast<size_t>(n) + 1);
  EXPECT_EQ(epoch, 2459000.5L);
  // Clone 0 is the nominal orbit, green.
  const CloneBody& nominal = clones[0];
  EXPECT_EQ(nominal.nameField, "12890      009900");
  // Exact equality matters here: deviations of about 1e-6 are later found by subtracting these
  // values, so a nominal orbit changed by writing would shift them all.
  EXPECT_EQ(nominal.values[0], 152.314159265358979L);
  EXPECT_EQ(nominal.values[5], 11.9876543210987654L);
  EXPECT_EQ(clones[n].nameField.substr(0, 9), "128920000");

  // Sample covariance of the deviations against WeightFactor^2 C.
  const int32_t m = 6;
  const Ext w2 = f.s->WeightFactor * f.s->WeightFactor;
  std::vector<Ext> mean(m, 0);
  // Averages the deviations and not the values, which keeps numbers of about 1e-6 from being lost
  // in sums of numbers near 150.
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t a = 0; a < m; ++a) mean[a] += (clones[k].values[a] - nominal.values[a]) / n;
  // InvertMatrix works in place, so it gets a copy and f.cov stays whole for the comparison below.
  ParamMatrix inv = f.cov;
  std::vector<int32_t> flags(kParamBound + 1, 0);
  for (int32_t a = 1; a <= m; ++a) flags[a] = -1;
  ASSERT_TRUE(InvertMatrix(m, inv, flags));
  std::vector<std::vector<Ext>> sample(m, std::vector<Ext>(m, 0));
  std::vector<Ext> dChi2(n + 1, 0);
  for (int32_t k = 1; k <= n; ++k) {
    std::vector<Ext> d(m);
    for (int32_t a = 0; a < m; ++a) d[a] = clones[k].values[a] - nominal.values[a];
    for (int32_t a = 0; a < m; ++a)
      for (int32_t b = 0; b < m; ++b) {
        sample[a][b] += (d[a] - mean[a]) * (d[b] - mean[b]) / (n - 1);
        // Uses the deviation from the nominal orbit, not from the sample mean, as the log does.
        // Dividing by WeightFactor^2 takes the stretch out, which leaves a chi-square with 6
        // degrees of freedom.
        dChi2[k] += d[a] * inv[a + 1][b + 1] * d[b] / w2;
      }
  }
  double worst = 0;
  for (int32_t a = 0; a < m; ++a)
    for (int32_t b = 0; b < m; ++b) {
      const Ext expected = w2 * f.cov[a + 1][b + 1];
      const Ext scale = w2 * std::sqrt(f.cov[a + 1][a + 1] * f.cov[b + 1][b + 1]);
      worst = std::max(worst, static_cast<double>(std::fabs(sample[a][b] - expected) / scale));
    }
  // Relative to the sigmas, an entry of the sample covariance scatters by at most about sqrt(2 /
  // 20000) = 0.01, so the limit is three times that.
  EXPECT_LT(worst, 0.03);
  std::cout << "largest difference of the sample covariance, relative to the sigmas: " << worst
            << "\n";

  // The increments of the log: each clone's quadratic form, mean m, variance 2m.
  const std::vector<std::string> log = LogLines(f.Read("DChi2.LOG"));
  ASSERT_EQ(log.size(), static_cast<size_t>(n));
  double sum = 0, sum2 = 0;
  for (int32_t k = 1; k <= n; ++k) {
    std::istringstream line(log[k - 1]);
    int32_t index = 0;
    double logged = 0, running = 0;
    std::string code;
    // The columns are the clone's number, its increment, the running mean and the colour code. The
    // code is read as text to keep its leading zeros.
    line >> index >> logged >> running >> code;
    ASSERT_EQ(index, k);
    // The tolerance is just above half a unit of the third decimal.
    EXPECT_NEAR(logged, static_cast<double>(dChi2[k]), 6e-4);
    EXPECT_EQ(code.size(), 6u);
    // The colour in the log must be the one the clone carries in its own file.
    EXPECT_EQ(clones[k].nameField.substr(clones[k].nameField.size() - 6), code);
    sum += static_cast<double>(dChi2[k]);
    sum2 += static_cast<double>(dChi2[k] * dChi2[k]);
    if (k == n) {
      // Checked at the last clone, where the running mean covers them all and sum / n is the same
      // quantity.
      EXPECT_NEAR(running, sum / n, 6e-4);
    }
  }
  const double meanChi2 = sum / n, varChi2 = sum2 / n - meanChi2 * meanChi2;
  std::cout << "mean Delta chi^2 " << meanChi2 << " (6), variance " << varChi2 << " (12)\n";
  // The mean of 20,000 such values scatters by sqrt(12 / 20000), about 0.025, so the limit is
  // about four times that.
  EXPECT_NEAR(meanChi2, m, 0.1);
  // The sample variance scatters by about 0.17, so this limit too is about four times the scatter.
  EXPECT_NEAR(varChi2, 2 * m, 0.7);
}

TEST(MakeClones, DiagonalCovarianceScalesEachDeviationByItsSigma) {
  // With a diagonal covariance each deviation is sigma z WeightFactor, so the
  // logged increment is the sum of (deviation / sigma / WeightFactor)^2.
  CloneFixture f;
  f.dir.Write("START0.DAT", kStart0);
  f.s->WeightFactor = 2;
  const std::vector<Ext> sigmas = {1e-5L, 2e-5L, 3e-5L, 1e-7L, 2e-7L, 3e-7L};
  f.Fit({1, 2, 3, 4, 5, 6}, Diagonal(sigmas));
  ASSERT_EQ(MakeClones(*f.s, 50, 0, f.rng), "");
  Ext epoch = 0;
  const std::vector<CloneBody> clones = ReadClones(f.Read("Clones.QVX"), epoch);
  const std::vector<std::string> log = LogLines(f.Read("DChi2.LOG"));
  ASSERT_EQ(clones.size(), 51u);
  for (size_t k = 1; k < clones.size(); ++k) {
    double chi2 = 0;
    for (size_t a = 0; a < 6; ++a) {
      const Ext z = (clones[k].values[a] - clones[0].values[a]) / sigmas[a] / 2;
      chi2 += static_cast<double>(z * z);
    }
    // The increment stands right-aligned under its heading in columns 8 to 15. A change of the
    // log's column widths has to be followed here.
    EXPECT_NEAR(std::stod(log[k - 1].substr(7, 8)), chi2, 6e-4);
  }
}

TEST(MakeClones, FileLayoutsOfTheParameterSets) {
  struct Case {
    const char* what;
    // Plain function pointers, so the lambdas can capture nothing and share data through the
    // fixture alone. An ASSERT that fails in setUp ends that lambda, and check still runs.
    void (*setUp)(CloneFixture&);
    void (*check)(CloneFixture&);
  };
  const Case cases[] = {
      {"no clone: the nominal orbit alone",
       [](CloneFixture& f) {
         f.dir.Write("START0.DAT", kStart0);
         f.Fit({1, 2, 3, 4, 5, 6}, Diagonal({1e-6L, 1e-6L, 1e-6L, 1e-8L, 1e-8L, 1e-8L}));
         ASSERT_EQ(MakeClones(*f.s, 0, 0, f.rng), "");
       },
       [](CloneFixture& f) {
         EXPECT_EQ(f.Read("DChi2.LOG"), " Clone    DChi2   ChiMed  ColCod\n");
         // The nominal orbit is written even without clones. Numbers on the body and
         // non-gravitational lines come out in plain decimals: 1.5E-09 is read and .0000000015 is
         // written.
         EXPECT_EQ(f.Read("Clones.QVX"),
                   " 2459000.5 \n 0  0  15.3  1.00000001  12890      009900\n" +
                       FormatUsing(kF, 152.314159265358979L, -41.2718281828459045L,
                                   -17.1414213562373095L) +
                       "\n" +
                       FormatUsing(kF, 10.1234567890123456L, 24.5678901234567890L,
                                   11.9876543210987654L) +
                       "\n .0000000015 -.00000000025  0  .111262 \n");
         EXPECT_FALSE(f.Exists("NONGRAV.DAT"));
         EXPECT_FALSE(f.Exists("CLONEL.LOG"));
       }},
      {"a custom colour on every clone, the nominal one too",
       [](CloneFixture& f) {
         f.dir.Write("START0.DAT", kStart0);
         f.s->CustomColor = 4567;
         f.Fit({1, 2, 3, 4, 5, 6}, Diagonal({1e-6L, 1e-6L, 1e-6L, 1e-8L, 1e-8L, 1e-8L}));
         ASSERT_EQ(MakeClones(*f.s, 3, 0, f.rng), "");
       },
       [](CloneFixture& f) {
         Ext epoch = 0;
         for (const CloneBody& b : ReadClones(f.Read("Clones.QVX"), epoch))
           EXPECT_EQ(b.nameField.substr(b.nameField.size() - 6), "004567");
       }},
      {"elements with the non-gravitational terms fitted",
       [](CloneFixture& f) {
         f.dir.Write("STARTEL0.DAT", kStartEl0);
         // Selects the element form, so the start is taken from STARTEL0.DAT and not from
         // START0.DAT.
         f.s->FitKeplerElements = -1;
         f.Fit({1, 2, 3, 4, 5, 6, 7, 8, 9},
               Diagonal({1e-7L, 1e-5L, 1e-5L, 1e-5L, 1e-8L, 1e-5L, 1e-10L, 1e-11L, 1e-12L}));
         ASSERT_EQ(MakeClones(*f.s, 4, 0, f.rng), "");
       },
       [](CloneFixture& f) {
         Ext epoch = 0;
         const std::vector<CloneBody> clones = ReadClones(f.Read("Clones.QVX"), epoch);
         EXPECT_EQ(epoch, -2459000.5L);
         ASSERT_EQ(clones.size(), 5u);
         // M is near 201, so it ends in E+02, and the two extra numbers of the start must follow
         // it on the same line.
         EXPECT_NE(f.Read("Clones.QVX").find("E+02 0  0\n"), std::string::npos);
         const std::vector<std::string> el = LogLines(f.Read("CLONEL.LOG"));
         const std::vector<std::string> ng = LogLines(f.Read("NONGRAV.DAT"));
         ASSERT_EQ(el.size(), 5u);  // clones 0..4
         ASSERT_EQ(ng.size(), 5u);
         for (size_t k = 1; k <= 4; ++k) {
           std::istringstream line(el[k]);
           double index, a, e;
           // The log puts a before e, while the clone file has e first and a fifth.
           line >> index >> a >> e;
           EXPECT_EQ(index, k);
           EXPECT_NEAR(a, static_cast<double>(clones[k].values[4]), 1e-8);  // a first
           EXPECT_NEAR(e, static_cast<double>(clones[k].values[0]), 1e-8);
           // The terms A1..A3 of the clone and of the companion agree.
           EXPECT_NEAR(std::stod(ng[k].substr(0, 16)), static_cast<double>(clones[k].nonGrav[0]),
                       1e-16);
           // The nominal A1 is 0 in this start, so a value other than 0 shows that the term was
           // really varied.
           EXPECT_NE(clones[k].nonGrav[0], 0);
         }
       }},
      {"an impulse: its components fitted and written beside the clones",
       [](CloneFixture& f) {
         // The last line holds seven numbers: three zeros, the time of the impulse with its sign
         // reversed, and the three components.
         f.dir.Write("START0.DAT", " 2459000.5 \n 0  0  15.3  1  12893\n 100  0  0 \n 0  20  0 \n"
                                   " 0  0  0 -58000.5  1E-03  2E-03  3E-03 \n");
         f.s->ImpulseMode = -1;
         f.s->NonGravA4 = -58000.5L;
         f.Fit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
               Diagonal({1e-6L, 1e-6L, 1e-6L, 1e-8L, 1e-8L, 1e-8L, 1e-5L, 1e-5L, 1e-5L, 0.5L}));
         ASSERT_EQ(MakeClones(*f.s, 2, 0, f.rng), "");
       },
       [](CloneFixture& f) {
         // The set-up fills in NonGravA4 alone; the components have to reach the state from the
         // start file's line.
         EXPECT_EQ(f.s->ImpulseRadial, 1e-3L);
         EXPECT_EQ(f.s->ImpulseNormal, 3e-3L);
         Ext epoch = 0;
         const std::vector<CloneBody> clones = ReadClones(f.Read("Clones.QVX"), epoch);
         ASSERT_EQ(clones.size(), 3u);
         EXPECT_EQ(clones[0].nonGrav.size(), 7u);
         EXPECT_EQ(clones[0].nonGrav[3], -58000.5L);
         EXPECT_EQ(clones[0].nonGrav[4], 1e-3L);
         const std::vector<std::string> imp = LogLines(f.Read("IMPULSE.DAT"));
         ASSERT_EQ(imp.size(), 3u);
         for (size_t k = 0; k < 3; ++k) {
           std::istringstream line(imp[k]);
           double t, p1;
           line >> t >> p1;
           // The companion gives the time as a positive number: -58000.5 in the clone file is
           // 58000.5 here.
           EXPECT_NEAR(t, -static_cast<double>(clones[k].nonGrav[3]), 1e-3);
           EXPECT_NEAR(p1, static_cast<double>(clones[k].nonGrav[4]), 1e-10);
         }
         EXPECT_NE(clones[1].nonGrav[3], -58000.5L);
       }},
      {"a second body: its elements and mass in CLONESX.QVX and CLONELX.LOG",
       [](CloneFixture& f) {
         f.dir.Write("STARTEL0.DAT", kStartEl0);
         f.dir.Write("START0X.QVX", "-2459000.5 \n 0.5  0  12  1  Comp\n .1  5  60 \n 70  3  10  0  0 \n"
                                    " 0  0  0  1 \n");
         f.s->FitKeplerElements = -1;
         f.s->FitExtended = -1;
         // With a second body, parameters 7 to 13 belong to it and no longer to the
         // non-gravitational terms. This is why the first body's last line must stay as it was.
         f.Fit({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
               Diagonal({1e-7L, 1e-5L, 1e-5L, 1e-5L, 1e-8L, 1e-5L, 1e-6L, 1e-6L, 1e-4L, 1e-4L,
                         1e-4L, 1e-4L, 1e-3L}));
         ASSERT_EQ(MakeClones(*f.s, 3, 0, f.rng), "");
       },
       [](CloneFixture& f) {
         Ext epoch = 0;
         const std::vector<CloneBody> second = ReadClones(f.Read("CLONESX.QVX"), epoch);
         EXPECT_EQ(epoch, -2459000.5L);
         ASSERT_EQ(second.size(), 4u);
         EXPECT_EQ(second[0].nameField, "Comp0      009900");
         EXPECT_EQ(second[0].body[0], 0.5L);
         EXPECT_EQ(second[0].values[4], 3);  // a'
         const std::vector<std::string> lx = LogLines(f.Read("CLONELX.LOG"));
         ASSERT_EQ(lx.size(), 4u);  // clones 0..3
         std::istringstream line(lx[3]);
         double index, a;
         line >> index >> a;
         EXPECT_NEAR(a, static_cast<double>(second[3].values[4]), 1e-8);
         EXPECT_NE(second[3].body[0], 0.5L);  // the mass varies too
         // The first body's non-gravitational line is not varied.
         const std::vector<CloneBody> first = ReadClones(f.Read("Clones.QVX"), epoch);
         EXPECT_EQ(first[3].nonGrav[3], 0.111262L);
       }},
      // The start of a date's clone is written alone: the clone set made
      // before it and its logs stay as they were drawn together.
      {"the single perturbed start after a clone set",
       [](CloneFixture& f) {
         f.dir.Write("START0.DAT", kStart0);
         // Parameter 7 is fitted so that the set includes NONGRAV.DAT, which the single start must
         // leave alone too.
         f.Fit({1, 2, 3, 4, 5, 6, 7}, Diagonal({1e-6L, 1e-6L, 1e-6L, 1e-8L, 1e-8L, 1e-8L, 1e-12L}));
         ASSERT_EQ(MakeClones(*f.s, 3, 0, f.rng), "");
         // Kept in a file because check receives nothing but the fixture.
         f.dir.Write("before", f.Read("Clones.QVX") + f.Read("DChi2.LOG") + f.Read("NONGRAV.DAT"));
         ASSERT_EQ(MakeClones(*f.s, 1, 1, f.rng), "");
       },
       [](CloneFixture& f) {
         EXPECT_EQ(f.Read("Clones.QVX") + f.Read("DChi2.LOG") + f.Read("NONGRAV.DAT"), f.Read("before"));
         EXPECT_EQ(LogLines(f.Read("DChi2.LOG")).size(), 3u);
         Ext epoch = 0;
         const std::vector<CloneBody> one = ReadClones(f.Read("INCRVECT.DAT"), epoch);
         // No nominal orbit goes with it: the one body is clone 1, hence "12891".
         ASSERT_EQ(one.size(), 1u);
         EXPECT_EQ(one[0].nameField.substr(0, 5), "12891");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case gives it an empty folder and a fresh state, so a file that must
    // not exist cannot be left from the case before.
    CloneFixture f;
    c.setUp(f);
    c.check(f);
  }
}

TEST(MakeClones, SinglePerturbedStartIsAboutOneSigmaPerParameter) {
  // Over many single starts the deviations of a diagonal covariance are
  // +-1 sigma with a spread of 0.25 sigma: mean |z| 1, both signs.
  CloneFixture f;
  f.dir.Write("START0.DAT", kStart0);
  const std::vector<Ext> sigmas = {1e-6L, 2e-6L, 3e-6L, 1e-8L, 2e-8L, 3e-8L};
  f.Fit({1, 2, 3, 4, 5, 6}, Diagonal(sigmas));
  double sumAbs = 0, sumSq = 0;
  int positive = 0, count = 0;
  for (int run = 0; run < 300; ++run) {
    ASSERT_EQ(MakeClones(*f.s, 1, 1, f.rng), "");
    Ext epoch = 0;
    const CloneBody b = ReadClones(f.Read("INCRVECT.DAT"), epoch)[0];
    // INCRVECT.DAT holds no nominal body, so the reference values are parsed from the start text
    // itself.
    const CloneBody n = ReadClones(kStart0, epoch)[0];
    for (size_t a = 0; a < 6; ++a) {
      const double z = static_cast<double>((b.values[a] - n.values[a]) / sigmas[a]);
      sumAbs += std::fabs(z);
      // Squared distance of |z| from 1, so that the root of its mean is the spread around one
      // sigma on either side.
      sumSq += (std::fabs(z) - 1) * (std::fabs(z) - 1);
      positive += z > 0;
      ++count;
    }
  }
  // 300 runs of 6 parameters give 1800 values. Their mean scatters by 0.25 / sqrt(1800), about
  // 0.006, and the share of positive signs by about 0.012, so the limits are four to five times
  // the scatter.
  EXPECT_NEAR(sumAbs / count, 1.0, 0.03);
  EXPECT_NEAR(std::sqrt(sumSq / count), 0.25, 0.02);
  EXPECT_NEAR(static_cast<double>(positive) / count, 0.5, 0.05);
}

TEST(MakeClones, NothingIsWrittenWithoutAUsableCovariance) {
  struct Case {
    const char* what;
    void (*spoil)(CloneFixture&);
    const char* message;
  };
  const Case cases[] = {
      // Not positive definite: no clone file and no companion either.
      {"a negative variance",
       [](CloneFixture& f) {
         // Has the right size, 4 x 4, so it passes the reading and is refused only at the
         // factorisation, at its second pivot.
         f.dir.Write("CovarExt.dat", " 1E-12  0  0  0 \n 0 -1E-12  0  0 \n 0  0  1E-20  0 \n 0  0  0  1E-20 \n");
       },
       "CholDec Fails!"},
      {"a missing covariance", [](CloneFixture& f) { std::filesystem::remove(f.dir / "CovarExt.dat"); },
       "The file CovarExt.dat is missing: no clones without it."},
      {"a covariance of another fit",
       [](CloneFixture& f) { f.dir.Write("CovarExt.dat", " 1E-12  0 \n 0  1E-12 \n"); },
       "The file CovarExt.dat does not hold the 4 x 4 covariances of the fitted parameters."},
      {"a missing start", [](CloneFixture& f) { std::filesystem::remove(f.dir / "START0.DAT"); },
       "The file START0.DAT is missing: no clones without it."},
      {"a start cut short", [](CloneFixture& f) { f.dir.Write("START0.DAT", " 2459000.5 \n 0 0 0 1 X\n 1 2 3\n"); },
       "The file START0.DAT ends before its non-gravitational line."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CloneFixture f;
    f.dir.Write("START0.DAT", kStart0);
    // Stands for an earlier result: a run that fails must not have opened or emptied it.
    f.dir.Write("Clones.QVX", "old clones\n");
    // Parameter 7 is among the four, so a successful run would write NONGRAV.DAT and its absence
    // below means something.
    f.Fit({1, 2, 3, 7}, Diagonal({1e-6L, 1e-6L, 1e-6L, 1e-10L}));
    // Comes after good inputs have been written, so that one thing is wrong in each case and the
    // message can be tied to it.
    c.spoil(f);
    EXPECT_EQ(MakeClones(*f.s, 10, 0, f.rng), c.message);
    EXPECT_EQ(f.Read("Clones.QVX"), "old clones\n");
    for (const char* name : {"DChi2.LOG", "NONGRAV.DAT", "INCRVECT.DAT"}) EXPECT_FALSE(f.Exists(name)) << name;
  }
}
