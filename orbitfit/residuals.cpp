/*
 * Compares observed with computed places and turns the differences into statistics, two text files
 * and a ranking of the largest residuals. ComputeResiduals runs ResidualOfObservation over the
 * table, adds the rows in use to its squared sums, writes the files and then has
 * SortObservationIndex order the ranks. ShowResidualFiles works later from the written RESID.DAT,
 * finding lines by byte offset, so it needs both the fixed line length and the index list left by
 * the ranking. Excluded observations are still compared, but add nothing to the squared sums.
 */
#include "orbitfit/residuals.h"

#include <cmath>
#include <fstream>

#include "common/file_contents.h"
#include "common/number_text.h"
#include "engine/elementary.h"
#include "engine/math_constants.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "platform/console.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;
// A line of 78 characters plus CR LF makes 80 bytes; ShowResidualFiles multiplies line numbers by
// 80, so the two must change together.
constexpr int kLineWidth = 78;

// A zero divisor gives 0, so empty sums and zero-length vectors yield 0 rather than a NaN.
Ext SafeDiv(Ext a, Ext b) { return b == 0 ? 0 : a / b; }

// A field of exactly width characters: a value that does not fit shows
// asterisks, so that every line keeps its length and its byte offset.
std::string Fit(std::string text, size_t width) {
  if (text.size() > width) return std::string(width, '*');
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string ResidualField(Ext v) {
  return Fit(std::fabs(v) > 9999 ? FormatUsing("   #######", v) : FormatUsing("######.###", v), 10);
}

std::string Heading(int32_t equatorial) {
  const std::string u = "(\")";
  std::string h = "  No      Date           Time         dRho (Gm)  ";
  // The fields before the three residual columns take 4 + 1 + 16 + 1 + 14 + 11 + 1 = 48
  // characters, and three columns of 10 complete the 78.
  h.resize(48, ' ');
  if (equatorial != 0)
    return h + Fit("  dRA*" + u, 10) + Fit("  dDec " + u, 10) + Fit("  dAng " + u, 10);
  return h + Fit(" dLon " + u + " ", 10) + Fit(" dLat " + u, 10) + Fit("  dAng " + u, 10);
}

// sin^2 of the angle between o (length ro) and c (length rc); for a radar
// observation the squared relative error of its x.
Ext SineSquare(const Ext o[3], Ext ro, const Ext c[3], Ext rc, int32_t radar) {
  if (radar != 0) {
    const Ext q = SafeDiv(c[0] - o[0], o[0]);
    return q * q;
  }
  // The cross product has length ro rc sin(angle), so its square over ro^2 rc^2 is the squared
  // sine.
  const Ext x = o[1] * c[2] - o[2] * c[1], y = o[2] * c[0] - o[0] * c[2],
            z = o[0] * c[1] - o[1] * c[0];
  return SafeDiv(x * x + y * y + z * z, ro * ro * rc * rc);
}

// "RESID.DAT" and "CALCD.DAT" of the residuals (a line per observation only
// with three observations or more), written together.
void WriteResidualFiles(const ObservationTable& obs, const ObservationOptions& opt,
                        const std::vector<ObservationResidual>& residuals, const ResidualStats& st,
                        const std::string& folder, FailedWriteList& failed) {
  const int32_t last = obs.LastObs;
  std::string resid = Fit(Heading(opt.EquatorialCoords), kLineWidth) + "\r\n" +
                      std::string(kLineWidth, ' ') + "\r\n";
  std::string calcd;
  if (obs.CalendarDates != 0) calcd += "1 ";
  calcd += "Calculated Positions of " + obs.ObservedBodyName + "\n";
  calcd += obs.ParallaxStations != 0 ? "-1\n" : obs.StationMode > 0 ? "1\n" : " \n";
  calcd += " \n";
  for (int32_t j = 0; last >= 2 && j <= last; ++j) {
    const ObservationResidual& r = residuals[static_cast<size_t>(j)];
    const bool excluded = obs.ExcludedFlag[j] != 0;
    const int32_t radar = obs.RadarType[j];
    // ObsTime counts days from Julian date 2451545, which is added back wherever a date is
    // printed.
    const Ext epoch = obs.ObsTime[j];
    // The range is negated so that its column, like the three angles, reads observed minus
    // computed.
    std::string line = Fit(FormatUsing("####", obs.ObsLineNo[j]), 4) + (excluded ? "-" : " ") +
                       Fit(FormatUsing("########.###### ", PackedCalendarDate(epoch + 2451545)), 16) +
                       (excluded ? "-" : " ") +
                       Fit(FormatUsing("#######.######", epoch + 2451545), 14) +
                       Fit(FormatUsing(" ##.###^^^^", static_cast<float>(-r.RangeShown)), 11) +
                       (radar == -1 ? "R" : radar == 1 ? "V" : " ");
    line += ResidualField(r.DLon) + ResidualField(r.DLat) + ResidualField(r.DAngle);
    resid += Fit(line, kLineWidth) + "\r\n";

    const Ext calDate = obs.CalendarDates != 0 ? PackedCalendarDate(epoch + 2451545) : epoch + 2451545;
    std::string cline = std::string(excluded ? "-" : " ") + FormatUsing("########.###### ", calDate);
    if (opt.OrthogonalCoords != 0) {
      for (const Ext x : r.Computed) cline += FormatUsing("##.#########^^^^ ", x);
    } else {
      // Longitude is already in degrees, latitude still in radians; with angles only, a 1 stands
      // in place of the distance in AU.
      cline += FormatUsing("###.###### ", r.ComputedLon) +
               FormatUsing("###.###### ", r.ComputedLat * DegPerRad);
      cline += opt.AngularOnly != 0 ? std::string(" 1")
                                    : FormatUsing("###.#######", r.ComputedRange / kAuInGm);
      if (obs.StationMode != 0) {
        // Parallax constants unchanged with the longitude in degrees, or
        // latitude and longitude in degrees with the height in metres; a
        // space-borne observer's coordinates are written back as they are.
        Ext a = obs.StationA[j], b = obs.StationB[j], c = obs.StationC[j];
        // A space-borne X carries an added 1000, so a first value below 1 in size points to
        // parallax constants, whose longitude is held in radians.
        if (obs.StationMode < 0) {
          if (std::fabs(a) < 1) c *= DegPerRad;
        } else {
          a *= DegPerRad;
          b *= DegPerRad;
          c *= 1e9L;
        }
        cline += FormatUsing("  ###.#####", a) + FormatUsing("  ###.#####", b) +
                 FormatUsing("#####.#####", c);
      }
    }
    calcd += cline + "\n";
  }
  std::string rms = "  RMS ------------------------------ " +
                    Fit(FormatUsing("##.###^^^^ ", static_cast<float>(st.RmsRange)), 11) +
                    ResidualField(st.RmsLon) + ResidualField(st.RmsLat) + ResidualField(st.RmsAngle);
  resid += Fit(rms, kLineWidth) + "\r\n" + std::string(72, ' ') + "\r\n";
  calcd += "0\n";
  WriteFitFiles({{folder + "RESID.DAT", resid}, {folder + "CALCD.DAT", calcd}}, failed);
}

}  // namespace

ObservationResidual ResidualOfObservation(const Ext o[3], const Ext c[3], Ext w, int32_t radar) {
  const Ext arcsecPerRad = 3600 * DegPerRad;
  ObservationResidual r;
  const Ext cx = c[0], cy = c[1], cz = c[2];
  const Ext ox = o[0], oy = o[1], oz = o[2];
  r.Computed[0] = cx, r.Computed[1] = cy, r.Computed[2] = cz;
  const Ext dx = ox - cx, dy = oy - cy, dz = oz - cz;
  const Ext rc = std::sqrt(cx * cx + cy * cy + cz * cz);
  const Ext ro = std::sqrt(ox * ox + oy * oy + oz * oz);
  Ext D2 = dx * dx + dy * dy + dz * dz;
  Ext w2 = w * w;
  // The radar factors AU^2 / o_x^2 and o_x^2 / AU^2 cancel in WeightedSquare, which stays w^2 |o -
  // c|^2 as for a direction; WeightSquare keeps its factor. With o_x = 0 both become 0.
  if (radar != 0) {
    D2 = SafeDiv(kAuInGm * kAuInGm * D2, ox * ox);
    w2 = ox * ox * w2 / (kAuInGm * kAuInGm);
  }
  r.WeightedSquare = w2 * D2;
  r.WeightSquare = w2;
  const Ext cosTheta = SafeDiv(ox * cx + oy * cy + oz * cz, ro * rc);
  r.SineSquare = SineSquare(o, ro, c, rc, radar);
  r.RangeDifference = rc - ro;
  r.RangeShown = radar != 0 ? cx - ox : r.RangeDifference;
  r.ComputedRange = rc;
  Ext lc = ArcTan2Ext(cy, cx) * DegPerRad;
  const Ext bc = ArcSinExt(SafeDiv(cz, rc));
  Ext lo = ArcTan2Ext(oy, ox) * DegPerRad;
  const Ext bo = ArcSinExt(SafeDiv(oz, ro));
  ReduceAngleExt(lc);
  ReduceAngleExt(lo);
  r.ComputedLon = lc;
  r.ComputedLat = bc;
  Ext dl = lo - lc;
  // Takes the short way round the circle: 359.9 observed against 0.1 computed differs by 359.8,
  // which becomes -0.2 degrees, or -720 arcseconds before the cosine factor.
  if (std::fabs(dl) > 180) dl -= 360 * (dl < 0 ? -1 : 1);
  r.DLon = 3600 * dl * std::cos(bo);
  r.DLat = (bo - bc) * arcsecPerRad;
  // Below a sine of 0.1 (about 5.7 degrees) the sine itself serves as the angle, because an arc
  // cosine loses digits when the cosine is close to 1.
  r.DAngle = r.SineSquare < static_cast<Ext>(0.01f) ? std::sqrt(r.SineSquare) * arcsecPerRad
                                                    : ArcCosExt(cosTheta) * arcsecPerRad;
  return r;
}

void ComputeResiduals(ObservationTable& obs, const ObservationOptions& opt, int32_t NFree,
                      Ext NominalAngularRms, const ComputedTable& calc, const ObservedVectors& o,
                      std::vector<int32_t>& ObsStatus, int32_t& ResidualShowCount,
                      ResidualStats& st, const std::string& folder, FailedWriteList& failed) {
  const int32_t last = obs.LastObs;
  Ext sumWD2 = 0, sumW2 = 0, sumV2 = 0, sumV2S2 = 0, sumDRho2 = 0, sumV2S2mc = 0;
  Ext sumLon2 = 0, sumLat2 = 0, sumAng2 = 0;
  int32_t used = 0, radarCount = 0;
  // Ranks are 1-based, observation j at j + 1, as SortObservationIndex expects; an excluded row
  // keeps rank 0 and so falls behind rows with a positive residual.
  std::vector<Ext> rank(static_cast<size_t>(last + 2), 0);
  std::vector<ObservationResidual> residuals(static_cast<size_t>(last + 1));

  for (int32_t j = 0; j <= last; ++j) {
    const size_t k = static_cast<size_t>(j) + 1;
    const bool excluded = obs.ExcludedFlag[j] != 0;
    const int32_t radar = obs.RadarType[j];
    const Ext w = obs.ObsWeight[j];
    const Ext v = obs.ObsWeight2[j];
    if (radar != 0) ++radarCount;
    const size_t c0 = ComputedTable::At(j, 0);
    // Set 0 holds the components multiplied by the weight; dividing restores Gm, so the weight
    // must not be 0, even for an excluded row.
    const Ext c[3] = {calc.A[c0] / w, calc.B[c0] / w, calc.C[c0] / w};
    const Ext ov[3] = {o.WorkObsA[j], o.WorkObsB[j], o.WorkObsC[j]};
    const ObservationResidual& r = residuals[static_cast<size_t>(j)] =
        ResidualOfObservation(ov, c, w, radar);
    if (!excluded) {
      rank[k] = r.WeightedSquare;
      sumWD2 += r.WeightedSquare;
      sumW2 += r.WeightSquare;
      sumV2 += v * v;
      sumV2S2 += v * v * r.SineSquare;
      sumDRho2 += r.RangeDifference * r.RangeDifference;
      ++used;
      // The computed place is measured a second time, against the vectors without synthetic
      // errors, for the Monte Carlo sigma and chi-square.
      if (opt.MonteCarloRuns != 0) {
        const Ext R[3] = {o.ObsVecA[j], o.ObsVecB[j], o.ObsVecC[j]};
        const Ext rR = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
        sumV2S2mc += v * v * SineSquare(R, rR, c, r.ComputedRange, radar);
      }
    }
    // With fewer than three observations the longitude, latitude and angle sums stay 0, the
    // ranking keeps the weighted square, and the observations are not replaced.
    if (last < 2) continue;
    if (!excluded) {
      sumLon2 += r.DLon * r.DLon;
      sumLat2 += r.DLat * r.DLat;
      sumAng2 += r.DAngle * r.DAngle;
      if (opt.OrthogonalCoords == 0) rank[k] = r.DAngle;
    }
    // The first run of a Monte Carlo series observes the computed places.
    if (opt.MonteCarloRuns != 0 && opt.RandomRunActive == 0) {
      if (opt.OrthogonalCoords != 0) {
        obs.ObsA[j] = c[0];
        obs.ObsB[j] = c[1];
        obs.ObsC[j] = c[2];
      } else if (opt.AngularOnly != 0 && radar == 0) {
        obs.ObsA[j] = r.ComputedLon;
        obs.ObsB[j] = r.ComputedLat * DegPerRad;
        obs.ObsC[j] = r.ComputedRange;
      }
    }
  }

  // Statistics; with no observation in use every value is 0.
  const Ext n = used;
  // Each observation counts two angles or three coordinates: 10 used with angles only, 6 free
  // parameters and no fixed axis leave 20 - 6 = 14. Three table rows force 1, and weighted fitting
  // later overrides either value.
  Ext f = opt.AngularOnly != 0 ? 2 * n - NFree - opt.FixSemiMajorAxis
                               : 3 * n - NFree - opt.FixSemiMajorAxis;
  if (last == 2) f = 1;
  // SafeDiv would turn a zero divisor into a perfect fit of 0; a tiny one lets remaining residuals
  // show as a huge value.
  if (f == 0) f = 1e-12L;
  if (opt.WeightedFitting != 0) f = 2 * sumW2;
  st.NObsUsed = used;
  st.FitRms = used == 0 ? 0 : std::sqrt(SafeDiv(sumWD2, f));
  st.AngularRms = std::sqrt(SafeDiv(sumV2S2, sumV2));
  st.RmsRange = std::sqrt(SafeDiv(sumDRho2, obs.RadarPresent != 0 ? radarCount : n));
  st.Sigma = DegPerRad * st.AngularRms;
  // Without weighted fitting this reduces to 2 sum v^2 for any nonzero residuals, since
  // AngularRms^2 is itself sum v^2 s^2 / sum v^2. The Monte Carlo value below divides by the
  // nominal rms instead and so varies from run to run.
  st.ChiSquare = opt.WeightedFitting != 0 ? sumV2S2 : SafeDiv(2 * sumV2S2, st.AngularRms * st.AngularRms);
  st.RmsLon = std::sqrt(SafeDiv(sumLon2, n));
  st.RmsLat = std::sqrt(SafeDiv(sumLat2, n));
  st.RmsAngle = std::sqrt(SafeDiv(sumAng2, n));
  if (opt.MonteCarloRuns != 0) {
    st.MonteCarloSigma = DegPerRad * std::sqrt(SafeDiv(sumV2S2mc, sumV2));
    st.MonteCarloChiSquare = opt.WeightedFitting != 0
                                 ? sumV2S2mc
                                 : SafeDiv(2 * sumV2S2mc, NominalAngularRms * NominalAngularRms);
  }
  WriteResidualFiles(obs, opt, residuals, st, folder, failed);
  SortObservationIndex(last, ResidualShowCount, rank, ObsStatus);
}

void SortObservationIndex(int32_t last, int32_t& count, std::vector<Ext>& V,
                          std::vector<int32_t>& I) {
  const int32_t n = last + 1;
  int32_t m = count;
  // When all n values are wanted, n - 1 passes are enough, as the last value falls into place by
  // itself.
  if (n <= count) {
    count = n;
    m = n - 1;
  }
  if (V.size() < static_cast<size_t>(n) + 1) V.resize(static_cast<size_t>(n) + 1, 0);
  if (I.size() < static_cast<size_t>(n) + 2) I.resize(static_cast<size_t>(n) + 2, 0);
  for (int32_t k = 1; k <= n; ++k) I[k] = k;
  for (int32_t a = 1; a <= m; ++a)
    for (int32_t b = a + 1; b <= n; ++b)
      if (V[a] < V[b]) {
        std::swap(V[a], V[b]);
        std::swap(I[a], I[b]);
      }
}

void ShowResidualFiles(platform::Console& con, int32_t FixSemiMajorAxis, int32_t ResidualShowCount,
                       int32_t LastObs, const std::vector<int32_t>& ObsStatus, int32_t ConsoleRows,
                       const std::string& folder) {
  std::string text;
  ReadFileContents(folder + "RESID.DAT", text);
  auto lineAt = [&](size_t offset) {
    return offset < text.size() ? text.substr(offset, kLineWidth) : std::string();
  };
  auto clear = [&](int width) {
    for (int r = 12; r < ConsoleRows; ++r) con.PrintAt(r, 1, std::string(static_cast<size_t>(width), ' '));
  };
  clear(82);
  int row = 12;
  con.PrintAt(row, 1, lineAt(0));
  // ObsStatus holds the observation's index plus 1 and its line number is the index plus 2, hence
  // the further 1: observation 0 has status 1 and starts at byte 160.
  for (int32_t i = 1; i <= ResidualShowCount && static_cast<size_t>(i) < ObsStatus.size(); ++i)
    con.PrintAt(++row, 1, lineAt(80 * static_cast<size_t>(ObsStatus[i] + 1)));
  con.PrintAt(++row, 1, lineAt(80 * static_cast<size_t>(LastObs + 3)));
  con.WaitKey();
  clear(83);
  con.Locate(12, 1);
  if (FixSemiMajorAxis == 0) {
    std::string cov;
    ReadFileContents(folder + "CovMat.DAT", cov);
    ForEachLine(cov, [&](std::string_view l, int) {
      if (l.size() >= 83) con.Print(l.substr(0, 83));
      else con.PrintLine(l);
      return true;
    });
    con.WaitKey();
  }
  clear(83);
}
