#include "orbitfit/monte_carlo_clones.h"

#include <array>
#include <cmath>
#include <vector>

#include "common/number_text.h"
#include "engine/random_numbers.h"
#include "orbitfit/chol_dec.h"
#include "orbitfit/clone_colour_ramp.h"
#include "orbitfit/computed_table.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/normal_equations.h"
#include "services/file_text.h"
#include "services/home_folder.h"

namespace {

constexpr const char* kStateMask = "##.#################^^^^ ";  // states and elements
constexpr const char* kLogMask = "####.######## ";               // element logs
constexpr const char* kCompanionMask = "##.#######^^^^  ";       // impulse and non-grav files

// A start file as the fit report writes it: the epoch (negative for the
// element form), the body line's four numbers and name, the state (six
// values) or the elements (e, i, w, Node, a, M and two more), and the
// non-gravitational line A1..A4 with the impulse components that a negative
// A4 may announce.
struct StartRecord {
  Ext Epoch = 0;
  std::array<Ext, 4> Body{};
  std::string Name;
  std::array<Ext, 8> Values{};
  std::array<Ext, 4> NonGrav{};
  std::array<Ext, 3> Impulse{};
  bool ImpulseRead = false;

  bool ElementForm() const { return Epoch < 0; }
};

// Reads a start file; withImpulse asks for the three impulse components
// after a negative A4. Returns "" or what is wrong with the file.
std::string ReadStart(const std::string& name, bool withImpulse, StartRecord& r) {
  if (!FileExists(name)) return "The file " + name + " is missing: no clones without it.";
  FileTextReader in;
  if (!in.Open(name)) return "The file " + name + " cannot be read.";
  r.Epoch = in.ReadNumber();
  for (Ext& b : r.Body) b = in.ReadNumber();
  r.Name = in.ReadText();
  const size_t values = r.ElementForm() ? 8 : 6;
  for (size_t i = 0; i < values; ++i) r.Values[i] = in.ReadNumber();
  for (Ext& a : r.NonGrav) a = in.ReadNumber();
  if (in.PastEnd()) return "The file " + name + " ends before its non-gravitational line.";
  if (withImpulse && r.NonGrav[3] < 0) {
    for (Ext& p : r.Impulse) p = in.ReadNumber();
    r.ImpulseRead = !in.PastEnd();
  }
  if (in.Malformed())
    return "The file " + name + ": line " + std::to_string(in.MalformedLine()) + " holds no number.";
  return "";
}

// Reads the m x m covariances of "CovarExt.dat" into C (1..m), the upper
// triangle as written and the lower one mirrored from it.
std::string ReadCovariance(int32_t m, ParamMatrix& C) {
  const std::string name = "CovarExt.dat";
  if (!FileExists(name)) return "The file " + name + " is missing: no clones without it.";
  FileTextReader in;
  if (!in.Open(name)) return "The file " + name + " cannot be read.";
  std::vector<Ext> numbers;
  for (;;) {
    const Ext v = in.ReadNumber();
    if (in.PastEnd()) break;
    numbers.push_back(v);
  }
  if (in.Malformed() || numbers.size() != static_cast<size_t>(m) * static_cast<size_t>(m))
    return "The file " + name + " does not hold the " + std::to_string(m) + " x " +
           std::to_string(m) + " covariances of the fitted parameters.";
  for (int32_t a = 1; a <= m; ++a)
    for (int32_t b = a; b <= m; ++b)
      C[a][b] = numbers[static_cast<size_t>((a - 1) * m + (b - 1))];
  for (int32_t a = 1; a <= m; ++a)
    for (int32_t b = 1; b < a; ++b) C[a][b] = C[b][a];
  return "";
}

std::string Num(Ext x) { return GeneralNumberPrinted(x); }
std::string Code(int32_t c) { return FormatPicture(c, "000000"); }

// The body line of clone k: the four numbers, the first four characters of
// the name followed by k, six blanks and the colour code.
std::string BodyLine(Ext b1, const StartRecord& r, int32_t k, int32_t code) {
  return Num(b1) + Num(r.Body[1]) + Num(r.Body[2]) + Num(r.Body[3]) + " " + r.Name.substr(0, 4) +
         std::to_string(k) + "      " + Code(code) + "\n";
}

// Blanks from a text's end to the start of the next 14-column print zone.
std::string NextZone(const std::string& text) { return std::string(14 - text.size() % 14, ' '); }

}  // namespace

std::string MakeClones(FitState& s, int32_t n, int32_t mode, RandomState& rng,
                       std::vector<std::string>* written) {
  const bool cloneSet = mode == 0;
  const bool extended = s.FitExtended != 0 && cloneSet;

  // The free parameters, in parameter order.
  const int32_t nParams = std::min<int32_t>(
      std::min<int32_t>(s.NParams, kParamBound), static_cast<int32_t>(s.FitParamFlags.size()) - 1);
  std::vector<int32_t> freeParams;
  for (int32_t i = 1; i <= nParams; ++i)
    if (s.FitParamFlags[static_cast<size_t>(i)] != 0) freeParams.push_back(i);
  const int32_t m = static_cast<int32_t>(freeParams.size());
  if (m == 0) return "No parameter is fitted: no clones.";
  auto fitted = [&](int32_t i) {
    return i <= nParams && s.FitParamFlags[static_cast<size_t>(i)] != 0;
  };

  // 1. The nominal start, and the second body's.
  StartRecord r, x;
  const std::string startName = s.FitKeplerElements != 0 ? "STARTEL0.DAT" : "START0.DAT";
  if (std::string e = ReadStart(startName, s.ImpulseMode != 0, r); !e.empty()) return e;
  if (extended)
    if (std::string e = ReadStart("START0X.QVX", false, x); !e.empty()) return e;

  // 3-5. The reduced normal matrix, the covariance and its factor. The
  // factor comes first: a failure writes no file at all.
  ParamMatrix Ns{}, C{}, L{};
  for (int32_t k = 1; k <= m; ++k)
    for (int32_t l = 1; l <= m; ++l)
      Ns[k][l] = s.SavedNormalMatrix[static_cast<size_t>(freeParams[k - 1])]
                                    [static_cast<size_t>(freeParams[l - 1])];
  if (std::string e = ReadCovariance(m, C); !e.empty()) return e;
  int32_t fail = 0;
  CholDec(m, C, L, fail);
  if (fail != 0) return "CholDec Fails!";

  if (r.ImpulseRead) {
    s.ImpulseRadial = r.Impulse[0];
    s.ImpulseTransverse = r.Impulse[1];
    s.ImpulseNormal = r.Impulse[2];
  }
  const Ext P1 = s.ImpulseRadial, P2 = s.ImpulseTransverse, P3 = s.ImpulseNormal;
  const Ext A1 = r.NonGrav[0], A2 = r.NonGrav[1], A3 = r.NonGrav[2], A4 = r.NonGrav[3];

  // 2, 6. The files with their first lines.
  const bool impulseFile = s.ImpulseMode == -1 && s.NonGravA4 < 0;
  const bool nonGravFile = !impulseFile && (fitted(7) || fitted(8) || fitted(9));
  std::string companion = impulseFile ? "     Timp         P1          P2          P3\n"
                          : nonGravFile ? "      A1          A2          A3          Tau\n"
                                        : "";
  std::string clones = Num(r.Epoch) + "\n";
  std::string dchi2 = " Clone    DChi2   ChiMed  ColCod\n";
  std::string clonesx = extended ? Num(x.Epoch) + "\n" : "";
  const bool elementLog = cloneSet && s.FitKeplerElements != 0;
  const bool elementLogX = elementLog && extended;
  std::string clonel =
      elementLog ? " #           a             e             i              w             Node             M0\n"
                 : "";
  std::string clonelx = elementLogX ? " #           a             e             i              w      "
                                      "       Node             M0          Mass\n"
                                    : "";

  // 7. Clone 0 is the nominal orbit; mode 1 makes the one perturbed start.
  Ext sum = 0;
  ParamVector z{}, w{}, u{}, f{};
  for (int32_t k = mode; k <= n; ++k) {
    w.fill(0);
    if (k > 0) {
      for (int32_t a = 1; a <= m; ++a) {
        long double one = 1;
        if (cloneSet) {
          z[a] = GaussianRandomExt(rng, one);
        } else {
          int32_t flag = 0;
          const Ext uniform = UniformRandomExt(rng, flag);
          const Ext sign = uniform < 0.5L ? 1 : uniform > 0.5L ? -1 : 0;
          z[a] = sign + 0.25L * GaussianRandomExt(rng, one);
        }
      }
      for (int32_t a = 1; a <= m; ++a)
        for (int32_t b = 1; b <= a; ++b) w[a] += L[a][b] * z[b];
    }
    u = w;
    for (int32_t a = 1; a <= m; ++a) w[a] *= s.WeightFactor;
    const Ext dChi2 = ScaledQuadraticForm(m, s.CovarianceScale, Ns, u);
    const int32_t code = CloneColorCode(dChi2, m, s.CustomColor, s.CloneColorIndex);
    if (k > 0) {
      sum += dChi2;
      dchi2 += FormatUsing("#####  ####.### ####.###  ", k, dChi2, sum / k) + Code(code) + "\n";
    }
    clones += BodyLine(r.Body[0], r, k, code);
    f.fill(0);
    for (int32_t a = 1; a <= m; ++a) f[freeParams[a - 1]] = w[a];

    if (extended) {
      clonesx += BodyLine(x.Body[0] + f[13], x, k, code);
      const auto& e = x.Values;  // e', i', w', Node', a', M'
      clonesx += FormatUsing(kStateMask, e[0] + f[8], e[1] + f[9], e[2] + f[10]) + "\n";
      clonesx += FormatUsing(kStateMask, e[3] + f[11], e[4] + f[7], e[5] + f[12]) + "0  0\n";
      clonesx += Num(x.NonGrav[0]) + Num(x.NonGrav[1]) + Num(x.NonGrav[2]) + Num(x.NonGrav[3]) + "\n";
      if (elementLogX)
        clonelx += FormatUsing("##### ", k) +
                   FormatUsing(kLogMask, e[4] + f[7], e[0] + f[8], e[1] + f[9], e[2] + f[10],
                               e[3] + f[11], e[5] + f[12]) +
                   FormatUsing("####.### ", x.Body[0] + f[13]) + FormatUsing("###.##", dChi2) + "\n";
    }

    const auto& v = r.Values;
    if (!r.ElementForm()) {
      clones += FormatUsing(kStateMask, v[0] + f[1], v[1] + f[2], v[2] + f[3]) + "\n";
      clones += FormatUsing(kStateMask, v[3] + f[4], v[4] + f[5], v[5] + f[6]) + "\n";
    } else {  // e, i, w, Node, a, M
      clones += FormatUsing(kStateMask, v[0] + f[1], v[1] + f[2], v[2] + f[3]) + "\n";
      clones += FormatUsing(kStateMask, v[3] + f[4], v[4] + f[5], v[5] + f[6]) + "0  0\n";
      if (elementLog)
        clonel += FormatUsing("##### ", k) +
                  FormatUsing(kLogMask, v[4] + f[5], v[0] + f[1], v[1] + f[2], v[2] + f[3],
                              v[3] + f[4], v[5] + f[6]) +
                  FormatUsing("###.##", dChi2) + "\n";
    }

    // The non-gravitational line.
    if (s.ImpulseMode > 0)
      clones += Num(A1 + f[7]) + Num(A2 + f[8]) + Num(A3 + f[9]) + Num(A4) + Num(P1) + Num(P2) + Num(P3);
    else if (s.ImpulseMode < 0)
      clones += Num(A1) + Num(A2) + Num(A3) + Num(A4 + f[10]) + Num(P1 + f[7]) + Num(P2 + f[8]) +
                Num(P3 + f[9]);
    else if (s.AsymmetricNonGrav != 0)
      clones += Num(A1 + f[7]) + Num(A2 + f[8]) + Num(A3 + f[9]) + " -1 " + Num(s.AsymmetryDT + f[10]);
    else if (extended)
      clones += Num(A1) + Num(A2) + Num(A3) + Num(A4);
    else
      clones += Num(A1 + f[7]) + Num(A2 + f[8]) + Num(A3 + f[9]) + Num(A4);
    clones += "\n";

    // The companion file.
    if (impulseFile) {
      // Parameter 10 is A4 itself (minus the impulse's modified Julian date):
      // the impulse time of the clone is -(A4 + f(10)).
      companion += FormatUsing(kCompanionMask, -(A4 + f[10]), P1 + f[7], P2 + f[8], P3 + f[9]) + "\n";
    } else if (nonGravFile) {
      std::string line = FormatUsing(kCompanionMask, A1 + f[7], A2 + f[8], A3 + f[9]);
      if (s.AsymmetricNonGrav != 0) line += NextZone(line) + Num(s.AsymmetryDT + f[10]);
      companion += line + "\n";
    }
  }

  // 8. Every file, replaced together: the clones and their logs always
  // come from one draw. The single start is written alone: the logs of the
  // last clone set stay with that set.
  std::vector<std::pair<std::string, std::string>> files = {
      {cloneSet ? "Clones.QVX" : "INCRVECT.DAT", clones}};
  if (cloneSet) files.push_back({"DChi2.LOG", dchi2});
  if (impulseFile && cloneSet) files.push_back({"IMPULSE.DAT", companion});
  if (nonGravFile && cloneSet) files.push_back({"NONGRAV.DAT", companion});
  if (extended) files.push_back({"CLONESX.QVX", clonesx});
  if (elementLog) files.push_back({"CLONEL.LOG", clonel});
  if (elementLogX) files.push_back({"CLONELX.LOG", clonelx});
  FailedWriteList failed;
  if (!WriteFitFiles(files, failed)) return FailedWritesText(failed);
  if (written != nullptr) {
    written->clear();
    for (const auto& f : files) written->push_back(f.first);
  }
  return "";
}
