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
constexpr int kLineWidth = 78;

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
  h.resize(48, ' ');
  if (equatorial != 0)
    return h + Fit("  dRA*" + u, 10) + Fit("  dDec " + u, 10) + Fit("  dAng " + u, 10);
  return h + Fit(" dLon " + u + " ", 10) + Fit(" dLat " + u, 10) + Fit("  dAng " + u, 10);
}

}  // namespace

void ComputeResiduals(ObservationTable& obs, const ObservationOptions& opt, int32_t NFree,
                      Ext NominalAngularRms, const ComputedTable& calc, const ObservedVectors& o,
                      std::vector<int32_t>& ObsStatus, int32_t& ResidualShowCount,
                      ResidualStats& st, const std::string& folder, FailedWriteList& failed) {
  const Ext arcsecPerRad = 3600 * DegPerRad;
  const int32_t last = obs.LastObs;
  Ext sumWD2 = 0, sumW2 = 0, sumV2 = 0, sumV2S2 = 0, sumDRho2 = 0, sumV2S2mc = 0;
  Ext sumLon2 = 0, sumLat2 = 0, sumAng2 = 0;
  int32_t used = 0, radarCount = 0;
  std::vector<Ext> rank(static_cast<size_t>(last + 2), 0);
  std::string resid = Fit(Heading(opt.EquatorialCoords), kLineWidth) + "\r\n" +
                      std::string(kLineWidth, ' ') + "\r\n";
  std::string calcd;
  if (obs.CalendarDates != 0) calcd += "1 ";
  calcd += "Calculated Positions of " + obs.ObservedBodyName + "\n";
  calcd += obs.ParallaxStations != 0 ? "-1\n" : obs.StationMode > 0 ? "1\n" : " \n";
  calcd += " \n";

  for (int32_t j = 0; j <= last; ++j) {
    const size_t k = static_cast<size_t>(j) + 1;
    const bool excluded = obs.ExcludedFlag[j] != 0;
    const int32_t radar = obs.RadarType[j];
    Ext w = obs.ObsWeight[j];
    const Ext v = obs.ObsWeight2[j];
    if (radar != 0) ++radarCount;
    const size_t c0 = ComputedTable::At(j, 0);
    const Ext cx = calc.A[c0] / w, cy = calc.B[c0] / w, cz = calc.C[c0] / w;
    const Ext ox = o.WorkObsA[j], oy = o.WorkObsB[j], oz = o.WorkObsC[j];
    const Ext dx = ox - cx, dy = oy - cy, dz = oz - cz;
    const Ext rc = std::sqrt(cx * cx + cy * cy + cz * cz);
    const Ext ro = std::sqrt(ox * ox + oy * oy + oz * oz);
    Ext D2 = dx * dx + dy * dy + dz * dz;
    Ext w2 = w * w;
    if (radar != 0) {
      D2 = SafeDiv(kAuInGm * kAuInGm * D2, ox * ox);
      w2 = ox * ox * w2 / (kAuInGm * kAuInGm);
    }
    D2 = w2 * D2;
    if (!excluded) rank[k] = D2;
    const Ext cosTheta = SafeDiv(ox * cx + oy * cy + oz * cz, ro * rc);
    auto sinSq = [&](Ext ax, Ext ay, Ext az, Ext ra) {
      if (radar != 0) {
        const Ext q = SafeDiv(cx - ax, ax);
        return q * q;
      }
      const Ext x = ay * cz - az * cy, y = az * cx - ax * cz, z = ax * cy - ay * cx;
      return SafeDiv(x * x + y * y + z * z, ra * ra * rc * rc);
    };
    const Ext s2 = sinSq(ox, oy, oz, ro);
    Ext dRho = rc - ro;
    if (!excluded) {
      sumWD2 += D2;
      sumW2 += w2;
      sumV2 += v * v;
      sumV2S2 += v * v * s2;
      sumDRho2 += dRho * dRho;
      ++used;
      if (opt.MonteCarloRuns != 0) {
        const Ext R0 = o.ObsVecA[j], R1 = o.ObsVecB[j], R2 = o.ObsVecC[j];
        sumV2S2mc += v * v * sinSq(R0, R1, R2, std::sqrt(R0 * R0 + R1 * R1 + R2 * R2));
      }
    }
    if (last < 2) continue;
    if (radar != 0) dRho = cx - ox;
    const Ext epoch = obs.ObsTime[j];
    std::string line = Fit(FormatUsing("####", obs.ObsLineNo[j]), 4) + (excluded ? "-" : " ") +
                       Fit(FormatUsing("########.###### ", PackedCalendarDate(epoch + 2451545)), 16) +
                       (excluded ? "-" : " ") +
                       Fit(FormatUsing("#######.######", epoch + 2451545), 14) +
                       Fit(FormatUsing(" ##.###^^^^", static_cast<float>(-dRho)), 11) +
                       (radar == -1 ? "R" : radar == 1 ? "V" : " ");
    const Ext calDate = obs.CalendarDates != 0 ? PackedCalendarDate(epoch + 2451545) : epoch + 2451545;
    std::string cline = std::string(excluded ? "-" : " ") + FormatUsing("########.###### ", calDate);
    if (opt.OrthogonalCoords != 0) {
      cline += FormatUsing("##.#########^^^^ ", cx) + FormatUsing("##.#########^^^^ ", cy) +
               FormatUsing("##.#########^^^^ ", cz);
      if (opt.MonteCarloRuns != 0 && opt.RandomRunActive == 0) {
        obs.ObsA[j] = cx;
        obs.ObsB[j] = cy;
        obs.ObsC[j] = cz;
      }
    }
    Ext lc = ArcTan2Ext(cy, cx) * DegPerRad, bc = ArcSinExt(SafeDiv(cz, rc));
    Ext lo = ArcTan2Ext(oy, ox) * DegPerRad;
    const Ext bo = ArcSinExt(SafeDiv(oz, ro));
    ReduceAngleExt(lc);
    ReduceAngleExt(lo);
    Ext dl = lo - lc;
    if (std::fabs(dl) > 180) dl -= 360 * (dl < 0 ? -1 : 1);
    const Ext dlStar = 3600 * dl * std::cos(bo);
    const Ext db = (bo - bc) * arcsecPerRad;
    const Ext dTheta = s2 < static_cast<Ext>(0.01f) ? std::sqrt(s2) * arcsecPerRad
                                                     : ArcCosExt(cosTheta) * arcsecPerRad;
    if (!excluded) {
      sumLon2 += dlStar * dlStar;
      sumLat2 += db * db;
      sumAng2 += dTheta * dTheta;
    }
    line += ResidualField(dlStar) + ResidualField(db) + ResidualField(dTheta);
    resid += Fit(line, kLineWidth) + "\r\n";
    if (opt.OrthogonalCoords == 0) {
      if (!excluded) rank[k] = dTheta;
      cline += FormatUsing("###.###### ", lc) + FormatUsing("###.###### ", bc * DegPerRad);
      cline += opt.AngularOnly != 0 ? std::string(" 1") : FormatUsing("###.#######", rc / kAuInGm);
      if (obs.StationMode != 0) {
        // Parallax constants unchanged with the longitude in degrees, or
        // latitude and longitude in degrees with the height in metres; a
        // space-borne observer's coordinates are written back as they are.
        Ext a = obs.StationA[j], b = obs.StationB[j], c = obs.StationC[j];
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
      if (opt.MonteCarloRuns != 0 && opt.RandomRunActive == 0 && opt.AngularOnly != 0 &&
          radar == 0) {
        obs.ObsA[j] = lc;
        obs.ObsB[j] = bc * DegPerRad;
        obs.ObsC[j] = rc;
      }
    }
    calcd += cline + "\n";
  }

  // Statistics; with no observation in use every value is 0.
  const Ext n = used;
  Ext f = opt.AngularOnly != 0 ? 2 * n - NFree - opt.FixSemiMajorAxis
                               : 3 * n - NFree - opt.FixSemiMajorAxis;
  if (last == 2) f = 1;
  if (f == 0) f = 1e-12L;
  if (opt.WeightedFitting != 0) f = 2 * sumW2;
  st.NObsUsed = used;
  st.FitRms = used == 0 ? 0 : std::sqrt(SafeDiv(sumWD2, f));
  st.AngularRms = std::sqrt(SafeDiv(sumV2S2, sumV2));
  st.RmsRange = std::sqrt(SafeDiv(sumDRho2, obs.RadarPresent != 0 ? radarCount : n));
  st.Sigma = DegPerRad * st.AngularRms;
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
  std::string rms = "  RMS ------------------------------ " +
                    Fit(FormatUsing("##.###^^^^ ", static_cast<float>(st.RmsRange)), 11) +
                    ResidualField(st.RmsLon) + ResidualField(st.RmsLat) + ResidualField(st.RmsAngle);
  resid += Fit(rms, kLineWidth) + "\r\n" + std::string(72, ' ') + "\r\n";
  calcd += "0\n";
  WriteFitFiles({{folder + "RESID.DAT", resid}, {folder + "CALCD.DAT", calcd}}, failed);
  SortObservationIndex(last, ResidualShowCount, rank, ObsStatus);
}

void SortObservationIndex(int32_t last, int32_t& count, std::vector<Ext>& V,
                          std::vector<int32_t>& I) {
  const int32_t n = last + 1;
  int32_t m = count;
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
