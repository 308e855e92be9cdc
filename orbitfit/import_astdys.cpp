#include "orbitfit/import_astdys.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "common/file_contents.h"
#include "common/number_text.h"
#include "common/replace_file.h"
#include "engine/math_constants.h"
#include "engine/time_scales.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "orbitfit/time_scale_table.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;

// One observation as it goes to the three files; sorted by time together.
struct Row {
  std::string pos;       // the ".POS" line
  std::string mag;       // its ".MAG" line, or empty
  std::string milresid;  // its "MILRESID.DAT" line without the line number
};

// The site text of a known station: rho sin phi', rho cos phi', longitude.
std::string SiteText(const StationEntry& st) {
  return FormatUsing("##.###### ##.###### ###.#####", st.RhoSinPhi, st.RhoCosPhi, st.Longitude);
}

// Splits seconds of time or arc into whole hours (degrees), whole minutes
// and seconds and packs them.
Ext PackSeconds(Ext t) {
  const Ext h = std::floor(t / 3600);
  const Ext m = std::floor((t - 3600 * h) / 60);
  return PackSexagesimal(h, m, t - 3600 * h - 60 * m);
}

}  // namespace

void ConvertAstDysText(const std::string& text, const std::string& fileName,
                       int32_t DiscardPoorObs, int32_t CatalogBiasCorrection,
                       const StationTable& stations, const TimeScaleTable& timeScale,
                       bool universalTime, std::string& pos, std::string& mag,
                       std::string& milresid, ImportReport& report) {
  std::vector<std::string_view> lines;
  ForEachLine(text, [&](std::string_view l, int) {
    lines.push_back(l);
    return true;
  });
  // The header runs to its end mark; the column headings after it begin
  // with "!". A file without the mark has the old fixed header of 7 lines.
  size_t k = 0;
  while (k < lines.size() && lines[k].rfind("END_OF_HEADER", 0) != 0) ++k;
  if (k < lines.size()) {
    ++k;
    while (k < lines.size() && !lines[k].empty() && lines[k][0] == '!') ++k;
  } else {
    k = std::min<size_t>(7, lines.size());
    report.Messages.push_back("No END_OF_HEADER line: the first 7 lines are taken as the header.");
  }

  std::vector<Row> rows;
  bool radar = false;
  const std::string_view empty;
  for (; k < lines.size(); ++k) {
    const std::string_view rec = lines[k];
    const int32_t lineNo = static_cast<int32_t>(k) + 1;
    if (!rec.empty() && rec[0] == '!') {
      if (!radar) {
        radar = true;
        ++k;  // the second heading line
      }
      continue;
    }
    if (rec.find_first_not_of(' ') == std::string_view::npos) continue;
    const std::string_view second = k + 1 < lines.size() ? lines[k + 1] : empty;
    Row row;
    if (radar) {
      Ext y = RecordNumber(rec, 18, 21), mo = RecordNumber(rec, 23, 24);
      Ext d = RecordNumber(rec, 26, 27) +
              (RecordNumber(rec, 29, 30) + RecordNumber(rec, 32, 33) / 60 +
               RecordNumber(rec, 35, 36) / 3600) / 24;
      Ext jd = 2451545 + JulianDayExt(y, mo, d);
      jd += UtcCorrectionSeconds(timeScale, universalTime, jd) / 86400;
      const Ext packed = PackedCalendarDate(jd);
      const bool range = RecordChar(rec, 12) == 'R';
      const Ext measured = RecordNumber(rec, 38, 52);
      const Ext rms = RecordNumber(rec, 64, 72) * 1.414L;
      const Ext resid = RecordNumber(rec, 90, 98) / (range ? 1e6L : 86400);
      const Ext value = range ? measured / 1e6L : std::fabs(measured) / 86400;
      // A blank always follows the time: a range of 100 Gm or more would
      // otherwise glue its sign to the time's last digit.
      std::string line = FormatUsing("#########.######## ", packed) +
                         FormatUsing("####.######### ", -value) +
                         (range ? std::string(" 0") : GeneralNumber(measured < 0 ? -1 : 1));
      if (line.size() < 41) line.resize(41, ' ');
      line += FormatUsing(" ##.#### ", rms);
      StationEntry receiver, transmitter;
      const std::string_view rxCode = RecordColumns(rec, 104, 106), txCode = RecordColumns(rec, 100, 102);
      const bool rxKnown = StationSite(stations, rxCode, receiver);
      if (!rxKnown || !StationSite(stations, txCode, transmitter)) {
        LeaveOut(report, lineNo, UnknownCodeText(rxKnown ? txCode : rxCode, stations), true);
        continue;
      }
      line += SiteText(receiver) + " " + SiteText(transmitter);
      row.pos = line;
      row.milresid = FormatUsing("#########.######## ", packed) +
                     FormatUsing(" ##.###^^^^", resid) + (range ? "R" : "V");
      ++report.Radar;
      rows.push_back(std::move(row));
      continue;
    }
    // Optical record: an observatory's site from the table (a satellite or
    // a rover gives its own in its second line).
    const std::string_view code = RecordColumns(rec, 181, 183);
    const bool roving = code == "247" || code == "270";
    StationEntry site;
    if (RecordChar(rec, 14) != 'S' && !roving && !StationSite(stations, code, site)) {
      LeaveOut(report, lineNo, UnknownCodeText(code, stations), true);
      continue;
    }
    Ext y = RecordNumber(rec, 18, 21), mo = RecordNumber(rec, 23, 24), d = RecordNumber(rec, 26, 35);
    Ext jd = 2451545 + JulianDayExt(y, mo, d);
    jd += UtcCorrectionSeconds(timeScale, universalTime, jd) / 86400;
    Ext packed = PackedCalendarDate(jd);
    const Ext rmsRa = std::fabs(RecordNumber(rec, 76, 82));
    const Ext rmsDec = std::fabs(RecordNumber(rec, 129, 135));
    const Ext w = std::sqrt((rmsRa * rmsRa + rmsDec * rmsDec) / 2);
    const bool rejected = RecordNumber(rec, 195, 195) == 0 && RecordChar(rec, 195) == '0';
    if (DiscardPoorObs != 0 && (rejected || w > 10)) {
      packed = -packed;
      ++report.Excluded;
    }
    const std::string timeText = FormatUsing("#########.####### ", packed);
    const Ext m = RecordNumber(rec, 157, 160);
    if (m != 0) row.mag = timeText + FormatUsing(" ##.#", m);

    const Ext decSign = RecordChar(rec, 104) == '-' ? -1 : 1;
    const Ext decDeg = RecordNumber(rec, 105, 106), decMin = RecordNumber(rec, 108, 109),
              decSec = RecordNumber(rec, 111, 115);
    Ext tRa = 3600 * RecordNumber(rec, 51, 52) + 60 * RecordNumber(rec, 54, 55) +
              RecordNumber(rec, 57, 62);
    Ext tDec = 3600 * decDeg + 60 * decMin + decSec;
    Ext sign = decSign;
    if (CatalogBiasCorrection != 0) {
      // The bias of the right ascension is an arc on the sky (cos(dec)
      // included): seconds of time = arcseconds / (15 cos(dec)).
      const Ext cosDec = std::cos(decSign * tDec / 3600 / DegPerRad);
      if (cosDec > 1e-9L) tRa -= RecordNumber(rec, 87, 93) / (15 * cosDec);
      if (tRa < 0) tRa += 86400;
      if (tRa >= 86400) tRa -= 86400;
      tDec -= sign * RecordNumber(rec, 140, 146);
      if (tDec < 0) {
        tDec = -tDec;
        sign = -sign;
      }
    }
    row.pos = timeText + FormatUsing("###.######## ", PackSeconds(tRa)) +
              FormatUsing("+##.####### ", sign * PackSeconds(tDec)) + FormatUsing("###.## ", w);
    row.milresid = timeText + FormatUsing(" ###.###", RecordNumber(rec, 95, 102)) +
                   FormatUsing(" ###.###", RecordNumber(rec, 148, 155));

    if (RecordChar(rec, 14) == 'S') {
      const bool au = RecordChar(second, 35) == '2';
      const Ext scale = au ? kAuInGm : 1e-6L;
      row.pos += FormatUsing(au ? "#####.######## " : "####.######### ",
                             RecordNumber(second, 37, 59) * scale + 1000,
                             RecordNumber(second, 61, 83) * scale,
                             RecordNumber(second, 85, 107) * scale);
      ++report.Satellite;
      ++k;
    } else if (roving) {
      // The rover's own site; the table's entry of its code stays as it is.
      Ext rhoSin = 0, rhoCos = 0;
      RovingSiteConstants(RecordNumber(second, 46, 55), RecordNumber(second, 58, 62), rhoSin,
                          rhoCos);
      row.pos += FormatUsing("##.###### ##.###### ###.#####", rhoSin, rhoCos,
                             RecordNumber(second, 35, 44));
      ++report.Roving;
      ++k;
    } else {
      row.pos += SiteText(site);
      ++report.Optical;
    }
    rows.push_back(std::move(row));
    CountObject(report, RecordColumns(rec, 1, 11));  // the object's designation
  }
  TellLeftOut(report);
  TellMixedObjects(report, fileName);

  // Time order: by the text of the lines from their second character on,
  // so that an excluded (negated) time sorts among the others.
  std::vector<size_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::string_view(rows[a].pos).substr(1) < std::string_view(rows[b].pos).substr(1);
  });
  pos = PositionsHeading(fileName, "from NeoDys Database", universalTime);
  mag.clear();
  milresid.clear();
  int32_t lineNo = 4;
  for (size_t i : order) {
    pos += rows[i].pos + "\n";
    if (!rows[i].mag.empty()) mag += rows[i].mag + "\n";
    milresid += FormatUsing("##### ", lineNo++) + rows[i].milresid + "\n";
  }
  pos += "0\n";
}

void ImportAstDys(std::string& fileName, int32_t DiscardPoorObs, int32_t CatalogBiasCorrection,
                  const ImportSettings& settings, ImportReport& report) {
  std::string text;
  StationTable stations;
  TimeScaleTable timeScale;
  if (!BeginImport(fileName, settings, kAstDysStationCapacity, text, stations, timeScale, report))
    return;
  std::string pos, mag, milresid;
  ConvertAstDysText(text, fileName, DiscardPoorObs, CatalogBiasCorrection, stations, timeScale,
                    settings.UniversalTime != 0, pos, mag, milresid, report);
  if (!ReplaceFileAtomically("MILRESID.DAT", milresid))
    report.Messages.push_back("Cannot write MILRESID.DAT.");
  FinishImport(fileName, text, pos, mag, report);
}
