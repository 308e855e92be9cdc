#include "orbitfit/starting_conditions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/blank_text.h"
#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/random_numbers.h"
#include "engine/time_scales.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/orbit_elements.h"
#include "orbitfit/site_position.h"
#include "platform/console.h"
#include "services/typed_answers.h"

namespace {

constexpr const char* kStateMask = "##.#################^^^^ ";
constexpr Ext kSatelliteEpoch = 90000000;
constexpr double kMostStartingValue = 1e9;

Ext Uniform() {
  int32_t flag = 0;
  return UniformRandomExt(flag);
}

std::string Num(Ext x) { return GeneralNumberPrinted(x); }

// The observations near the first one that show its motion: those within
// this many days of it (or the first one at another time, when it comes
// within kLongestMotionSpan), and the least span of times that shows it.
constexpr Ext kMotionWindow = 30;        // days
constexpr Ext kLongestMotionSpan = 100;  // days
constexpr Ext kShortestMotionSpan = 0.02L;  // days, half an hour

// The rate of change (per day) of the observation vector at the first
// observation: the derivative at its time of a polynomial in time (a
// straight line for two times, a parabola for more) fitted by least squares
// to the optical observations in use near it. False when no other time near
// it shows the motion.
bool ObservedRate(const FitState& s, Ext rate[3]) {
  const Ext t0 = s.ObsTime[0];
  auto usable = [&](int32_t j) { return s.RadarType[j] == 0 && s.ExcludedFlag[j] == 0; };
  Ext window = kMotionWindow;
  for (int32_t j = 1; j <= s.LastObs; ++j) {
    const Ext tau = std::fabs(s.ObsTime[j] - t0);
    if (tau > kLongestMotionSpan) break;
    if (usable(j) && tau >= kShortestMotionSpan) {
      window = std::max(window, tau);
      break;
    }
  }
  // Normal equations of c0 + c1 tau + c2 tau^2 for each component, with the
  // times of the observations in the window.
  std::vector<int32_t> used;
  Ext span = 0;
  std::vector<Ext> times;
  for (int32_t j = 0; j <= s.LastObs && std::fabs(s.ObsTime[j] - t0) <= window; ++j) {
    if (!usable(j) && j > 0) continue;
    used.push_back(j);
    const Ext tau = s.ObsTime[j] - t0;
    span = std::max(span, std::fabs(tau));
    if (std::none_of(times.begin(), times.end(), [&](Ext t) { return std::fabs(t - tau) < kShortestMotionSpan; }))
      times.push_back(tau);
  }
  if (span < kShortestMotionSpan || times.size() < 2) return false;
  const int n = times.size() >= 3 ? 3 : 2;
  Ext m[3][3] = {}, b[3][3] = {};  // b[component][power]
  const std::vector<Ext>* obs[3] = {&s.WorkObsA, &s.WorkObsB, &s.WorkObsC};
  for (int32_t j : used) {
    const Ext tau = s.ObsTime[j] - t0;
    const Ext pw[3] = {1, tau, tau * tau};
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) m[r][c] += pw[r] * pw[c];
      for (int k = 0; k < 3; ++k) b[k][r] += pw[r] * (*obs[k])[static_cast<size_t>(j)];
    }
  }
  // Gaussian elimination with the same matrix for the three components.
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[pivot][c])) pivot = r;
    if (m[pivot][c] == 0) return false;
    std::swap(m[c], m[pivot]);
    for (int k = 0; k < 3; ++k) std::swap(b[k][c], b[k][pivot]);
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const Ext f = m[r][c] / m[c][c];
      for (int q = 0; q < n; ++q) m[r][q] -= f * m[c][q];
      for (int k = 0; k < 3; ++k) b[k][r] -= f * b[k][c];
    }
  }
  for (int k = 0; k < 3; ++k) rate[k] = b[k][1] / m[1][1];
  return std::isfinite(rate[0]) && std::isfinite(rate[1]) && std::isfinite(rate[2]);
}

// The first velocity (Gm/day, in the integration's frame) of a body at p,
// placed along the first observation: the velocity of the observer's body
// (the Earth, or the Sun; a site's turning with the Earth, under 0.5 km/s,
// is left to the fit) plus the observed motion at that distance. When only the direction is observed,
// the rate of the distance is the one that gives the orbit about the Sun
// the speed of a circular orbit at its distance (of the two such rates the
// one whose motion is the more nearly across the radius), or, where no rate
// gives that speed, the one nearest to it.
void ObservedMotionVelocity(const FitState& s, Ext D, int32_t observer, const Ext p[3], Ext v[3]) {
  const Ext unit = s.VelocityUnit / s.KmsToGmPerDay;  // stored velocity per Gm/day
  Ext rate[3] = {0, 0, 0};
  ObservedRate(s, rate);
  for (int k = 0; k < 3; ++k) {
    const std::vector<Ext>& vel = k == 0 ? s.VelX : k == 1 ? s.VelY : s.VelZ;
    v[k] = vel[static_cast<size_t>(observer)] / unit + D * rate[k];
  }
  if (s.AngularOnly == 0 || s.OrthogonalCoords != 0) return;
  const Ext w0[3] = {s.WorkObsA[0], s.WorkObsB[0], s.WorkObsC[0]};
  const Ext wl = std::sqrt(w0[0] * w0[0] + w0[1] * w0[1] + w0[2] * w0[2]);
  const Ext r[3] = {p[0] - s.PosX[0], p[1] - s.PosY[0], p[2] - s.PosZ[0]};
  const Ext rl = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  if (!(wl > 0) || !(rl > 0)) return;
  const Ext sun[3] = {s.VelX[0] / unit, s.VelY[0] / unit, s.VelZ[0] / unit};
  Ext u[3], w[3];  // the direction, and the velocity about the Sun
  for (int k = 0; k < 3; ++k) {
    u[k] = w0[k] / wl;
    w[k] = v[k] - sun[k];
  }
  auto dot = [](const Ext a[3], const Ext b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const Ext b = dot(w, u);
  const Ext c = dot(w, w) - s.GMSun / rl;
  const Ext disc = b * b - c;
  Ext rangeRate = -b;
  if (disc > 0) {
    // The radial part of the heliocentric velocity of each root.
    const Ext q = std::sqrt(disc);
    auto radial = [&](Ext dd) { return std::fabs(dot(w, r) + dd * dot(u, r)); };
    rangeRate = radial(-b + q) <= radial(-b - q) ? -b + q : -b - q;
  }
  for (int k = 0; k < 3; ++k) v[k] += rangeRate * u[k];
}

// The name field of a body line: the rest of the line, 9 characters kept.
std::string NameField(const std::string& rest) {
  std::string n = rest;
  const size_t a = n.find_first_not_of(' ');
  n = a == std::string::npos ? std::string() : n.substr(a);
  n.resize(9, ' ');
  return n;
}

}  // namespace

void ReadNonGravLine(FitDynamics& d, FreeFormatReader& in) {
  d.NonGravA1 = in.ReadNumber();
  d.NonGravA2 = in.ReadNumber();
  d.NonGravA3 = in.ReadNumber();
  d.NonGravA4 = in.ReadNumber();
  if (d.NonGravA4 >= 1) d.NonGravA1 = d.NonGravA2 = d.NonGravA3 = 0;
  if (d.NonGravA4 < 0 && !in.AtEnd()) {
    if (d.NonGravA4 == -1) {
      d.AsymmetryDT = in.ReadNumber();
      d.AsymmetryFromFile = -1;
      d.ImpulseFromFile = 0;
      d.ImpulseMode = 0;
    } else {
      d.ImpulseRadial = in.ReadNumber();
      d.ImpulseTransverse = in.ReadNumber();
      d.ImpulseNormal = in.ReadNumber();
      d.ImpulseEpoch = -d.NonGravA4 - 51544.5L;
      d.ImpulseFromFile = -1;
      d.AsymmetryFromFile = 0;
      d.AsymmetricNonGrav = 0;
      d.AsymmetryDT = 0;
    }
  }
}

std::string StartingFileBodyName() {
  FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", "STARTING.DAT"));
  if (!in.IsOpen()) return "";
  for (int k = 0; k < 5; ++k) in.ReadNumber();  // the epoch and the body line's numbers
  return NameField(in.ReadLine());
}

bool RewriteNumbersFile(FitDynamics& d, std::string& fileName, FailedWriteList& failed) {
  FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", fileName));
  Ext E = std::fabs(in.ReadNumber());
  const bool satellite = E > kSatelliteEpoch;
  if (satellite) {
    E -= kSatelliteEpoch;
    d.EarthSatellite = -1;
  }
  std::string out = Num(E) + "\n";
  while (!in.AtEnd()) {
    const Ext mass = in.ReadNumber();
    const Ext c1 = in.ReadNumber();
    const Ext c2 = in.ReadNumber();
    const std::string rest = in.ReadLine();
    if (in.AtEnd()) break;
    Ext v[8];
    for (Ext& x : v) x = in.ReadNumber();
    if (satellite) {
      v[4] /= 1000 * d.AuInGm;
      v[6] /= 1000 * d.AuInGm;
    }
    Ext x, y, z, vx, vy, vz;
    const Ext m = d.BodyMass[0] != 0 ? mass / d.BodyMass[0] : 0;
    ElementsToStateVector(d, E, m, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], x, y, z, vx, vy,
                          vz);
    out += Num(mass) + Num(c1) + Num(c2) + rest + "\n";
    out += FormatUsing(kStateMask, x, y, z) + "\n";
    out += FormatUsing(kStateMask, vx, vy, vz) + "\n";
    if (in.AtEnd()) break;
    d.NonGravA1 = in.ReadNumber();
    d.NonGravA2 = in.ReadNumber();
    d.NonGravA3 = in.ReadNumber();
    d.NonGravA4 = in.ReadNumber();
    out += Num(d.NonGravA1) + Num(d.NonGravA2) + Num(d.NonGravA3) + Num(d.NonGravA4) + "\n";
    if (d.NonGravA4 < 0 && !in.AtEnd()) {
      const Ext p1 = in.ReadNumber(), p2 = in.ReadNumber(), p3 = in.ReadNumber();
      out += Num(p1) + Num(p2) + Num(p3) + Num(d.NonGravA4) + "\n";
    }
  }
  fileName = "DAT.TMP";
  if (WriteFitFile("DAT.TMP", out, failed)) return true;
  // An older conversion must not pass for this one.
  std::remove("DAT.TMP");
  return false;
}

std::string SetStartingConditions(FitState& s, Ext& fourthNumber) {
  const int32_t N = s.NBodies;
  const Ext D = s.OrthogonalCoords != 0 ? 1 : s.StartingDistance;
  s.ImpulseFromFile = 0;
  s.AsymmetryFromFile = 0;
  s.ReferenceBody = s.GeocentricCoords != 0 ? s.EarthIndex : 0;
  const int32_t r = s.ReferenceBody;
  const bool sat = s.EarthSatellite != 0;
  const Ext refPos[3] = {sat ? 0 : s.PosX[r], sat ? 0 : s.PosY[r], sat ? 0 : s.PosZ[r]};
  if (!sat) {
    s.NonGravA1 = s.NonGravA2 = s.NonGravA3 = 0;
    s.NonGravA4 = 0.111262L;
  }
  Ext site[3] = {0, 0, 0};
  if (s.TopocentricCoords != 0 && s.LastObs >= 0) {
    Ext vx, vy, vz, ax, ay, az;
    const Ext ut = OrbitFitTtToUt(s.CurrentEpoch);
    SitePosition(s, ut, s.Step, 1, s.ParallaxStations, s.StationA[0], s.StationB[0], s.StationC[0],
                 site[0], site[1], site[2], vx, vy, vz, ax, ay, az);
  }
  s.NonGravA1 = s.NonGravA2 = 0;
  s.ImpulseRadial = s.ImpulseTransverse = s.ImpulseNormal = 0;

  if (s.AutoStartingCond != 0) {
    fourthNumber = 0;
    const Ext px = D * s.WorkObsA[0] + refPos[0] + site[0];
    const Ext py = D * s.WorkObsB[0] + refPos[1] + site[1];
    const Ext pz = D * s.WorkObsC[0] + refPos[2] + site[2];
    if (s.FitKeplerElements != 0) {
      Ext e = 0.001L, i = 0.0001L, w = 0, node = 0, a = D, q = 0;
      Ext M = ArcTan2Ext(py, px) * s.DegPerRad;
      Ext x, y, z, vx, vy, vz;
      const Ext m = s.BodyMass[0] != 0 ? s.BodyMass[N] / s.BodyMass[0] : 0;
      ElementsToStateVector(s, 0, m, e, i, w, node, a, M, q, 0, x, y, z, vx, vy, vz);
      s.PosX[N] = x;
      s.PosY[N] = y;
      s.PosZ[N] = z;
      s.VelX[N] = vx * s.VelocityUnit;
      s.VelY[N] = vy * s.VelocityUnit;
      s.VelZ[N] = vz * s.VelocityUnit;
    } else {
      s.PosX[N] = px;
      s.PosY[N] = py;
      s.PosZ[N] = pz;
      // A random velocity of up to 1 km/s per component: about the
      // reference body's for a satellite, else about the velocity that the
      // observed motion gives at the starting distance.
      Ext base[3] = {0, 0, 0};
      if (sat) {
        base[0] = s.VelX[r], base[1] = s.VelY[r], base[2] = s.VelZ[r];
      } else {
        const Ext p[3] = {px, py, pz};
        ObservedMotionVelocity(s, D, r, p, base);
        for (Ext& b : base) b *= s.VelocityUnit / s.KmsToGmPerDay;
      }
      s.VelX[N] = (2 * Uniform() - 1) * s.VelocityUnit + base[0];
      s.VelY[N] = (2 * Uniform() - 1) * s.VelocityUnit + base[1];
      s.VelZ[N] = (2 * Uniform() - 1) * s.VelocityUnit + base[2];
    }
  } else {
    std::string name = "STARTING.DAT";
    const std::string path = FindFileNoCase("", name);
    std::string text;
    if (!ReadFileContents(path, text) || TrimBlanks(text).empty())
      return "STARTING.DAT is missing: switch the automatic starting conditions on, or write the file";
    FreeFormatReader probe = FreeFormatReader::FromText(text);
    FailedWriteList unwritten;
    if (probe.ReadNumber() < 0 && !RewriteNumbersFile(s, name, unwritten)) return FailedWritesText(unwritten);
    FreeFormatReader in = FreeFormatReader::FromFile(FindFileNoCase("", name));
    in.ReadNumber();
    s.FittedBodyMass = in.ReadNumber();
    s.BodyMass[N] = s.FittedBodyMass;
    s.FittedBodyRadius = in.ReadNumber();
    s.FittedBodyMagnitude = in.ReadNumber();
    fourthNumber = in.ReadNumber();
    s.BodyName[N] = NameField(in.ReadLine());
    Ext p[6];
    for (Ext& v : p) v = in.ReadNumber();
    if (in.AtEnd() && p[0] == 0 && p[1] == 0 && p[2] == 0)
      return "STARTING.DAT holds no starting state";
    ReadNonGravLine(s, in);
    const Ext f = sat ? 0 : 1;
    s.PosX[N] = p[0] + f * s.PosX[0];
    s.PosY[N] = p[1] + f * s.PosY[0];
    s.PosZ[N] = p[2] + f * s.PosZ[0];
    s.VelX[N] = p[3] * s.VelocityUnit + f * s.VelX[0];
    s.VelY[N] = p[4] * s.VelocityUnit + f * s.VelY[0];
    s.VelZ[N] = p[5] * s.VelocityUnit + f * s.VelZ[0];
  }

  // An impulse is kept only inside the observations 2 .. LastObs - 2; with
  // fewer than five observations there is no such window.
  if (s.ImpulseFromFile == 0) s.ImpulseMode = 0;
  if (s.ImpulseMode != 0) {
    bool inside = false;
    if (s.LastObs >= 4) {
      const Ext t1 = std::min(s.ObsTime[2], s.ObsTime[s.LastObs - 2]);
      const Ext t2 = std::max(s.ObsTime[2], s.ObsTime[s.LastObs - 2]);
      inside = !(s.ImpulseEpoch < t1 || s.ImpulseEpoch > t2);
    }
    if (!inside) {
      s.ImpulseMode = 0;
      s.ImpulseFromFile = 0;
      s.ParamLabels[7] = " A1";
      s.ParamLabels[8] = " A2";
      s.ParamLabels[9] = " A3";
      for (int32_t k = 7; k <= 10; ++k) s.FitParamFlags[k] = 0;
    }
  }
  if (s.AsymmetricNonGrav == -1 && s.FitParamFlags[10] != 0 && s.NonGravA1 == 0 &&
      s.NonGravA2 == 0 && s.NonGravA3 == 0) {
    s.NonGravA1 = Uniform() * 1e-10L;
    s.NonGravA2 = Uniform() * 1e-10L;
  }
  return {};
}

void EditStartingValue(FitState& s, platform::Console& con, int32_t row) {
  const int32_t k = row - 17;
  if (k < 1 || k > 13) return;
  const bool dat = row < 24;
  if (!dat && !(s.FitExtended != 0 || k == 13)) {
    s.FitParamFlags[k] = ~s.FitParamFlags[k];
    return;
  }
  const std::string name = dat ? "STARTING.DAT" : "STARTING.QVX";
  const std::string path = FindFileNoCase("", name);
  std::string text;
  if (!ReadFileContents(path, text)) return;
  auto notice = [&](const char* form) {
    con.PrintAt(row, 2, " File " + name + " ");
    con.PrintAt(row + 1, 2, form);
    con.WaitKey();
    s.FitParamFlags[k] = ~s.FitParamFlags[k];
  };
  FreeFormatReader in = FreeFormatReader::FromText(text);
  const Ext epoch = in.ReadNumber();
  if (dat && epoch > 0 && s.FitKeplerElements != 0) return notice(" is Pos&Vel vector ");
  if (dat && epoch < 0 && s.FitKeplerElements == 0) return notice(" is Kepl. elements ");
  if (!dat && epoch > 0 && k != 13) return notice(" is Pos&Vel vector ");
  Ext body[4];
  for (Ext& b : body) b = in.ReadNumber();
  const std::string bodyName = in.ReadLine();
  Ext v[14] = {};
  const int32_t first = dat ? 1 : 7;
  for (int32_t j = 0; j < 6; ++j) v[first + j] = in.ReadNumber();
  // The element form holds e, i, w, node, a, M0: in parameter order a comes first.
  const bool reorder = !dat && epoch < 0;
  if (!dat) v[13] = body[0];
  if (reorder) {
    const Ext e = v[7], i = v[8], w = v[9], node = v[10], a = v[11], M = v[12];
    v[7] = a, v[8] = e, v[9] = i, v[10] = w, v[11] = node, v[12] = M;
  }
  // The rest of the fourth line (element form) and the whole fifth line are
  // kept for the rewrite, in the state form as in the element form.
  std::string lineRest;
  if (epoch < 0) lineRest = in.ReadLine();
  const std::string fifthLine = in.ReadLine();
  // Further bodies of the file stay as they are.
  const std::string further = text.substr(std::min(in.Position(), text.size()));

  const std::string label = s.ParamLabels[k];
  con.PrintAt(row, 2, std::string(25, ' '));
  con.PrintAt(row, 2, label + " =" + GeneralNumber(v[k]));
  con.PrintAt(row + 1, 2, std::string(25, ' '));
  con.PrintAt(row + 1, 2, label + "=?");
  con.ShowCursor(true);
  // Every parameter's value in its unit (Gm, km/s, degrees, AU, the
  // impulse's date, a mass) lies well within 1e9; text that is no number,
  // or a number beyond, is refused and asked again.
  const TypedNumber answer =
      AskNumberWithin(con, NumberQuestion(row + 1, 8, kMostStartingValue, row + 2, 2, "-1e9 to 1e9", 18));
  con.ShowCursor(false);
  if (!answer.Empty) {
    v[k] = answer.Value;
    if (k == 13) body[0] = v[13];
    Ext w[7];
    for (int32_t j = 0; j < 6; ++j) w[j + 1] = v[first + j];
    if (reorder) {
      // Back to the file's order e, i, w, node, a, M0.
      const Ext a = w[1], e = w[2], i = w[3], ww = w[4], node = w[5], M = w[6];
      w[1] = e, w[2] = i, w[3] = ww, w[4] = node, w[5] = a, w[6] = M;
    }
    std::string out = Num(epoch) + "\n";
    out += Num(body[0]) + Num(body[1]) + Num(body[2]) + Num(body[3]) + " " + TrimBlanks(bodyName) + "\n";
    out += Num(w[1]) + Num(w[2]) + Num(w[3]) + "\n";
    out += Num(w[4]) + Num(w[5]) + Num(w[6]) + (epoch < 0 ? lineRest : std::string()) + "\n";
    out += fifthLine + "\n" + further;
    WriteFitFile(path, out, s.FailedWrites);
    TellFailedWrites(s.FailedWrites);
  }
  s.FitParamFlags[k] = ~s.FitParamFlags[k];
}
