#include "orbitfit/import_mpc.h"

#include <string_view>
#include <vector>

#include "common/file_contents.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "common/replace_file.h"
#include "engine/time_scales.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "orbitfit/time_scale_table.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;

// The input's records: lines without their line ends, a line of two or more
// records joined split into 80-character records.
std::vector<std::string_view> Records(const std::string& text, std::vector<int32_t>& lineOf) {
  std::vector<std::string_view> out;
  ForEachLine(text, [&](std::string_view l, int line) {
    while (l.size() >= 160) {
      out.push_back(l.substr(0, 80));
      lineOf.push_back(line);
      l.remove_prefix(80);
    }
    out.push_back(l);
    lineOf.push_back(line);
    return true;
  });
  return out;
}

}  // namespace

void ConvertMpcText(const std::string& text, const std::string& fileName,
                    const StationTable& stations, const TimeScaleTable& timeScale,
                    bool universalTime, std::string& pos, std::string& mag,
                    ImportReport& report) {
  pos = PositionsHeading(fileName, "from MPC formatted data ", universalTime);
  mag.clear();
  std::vector<int32_t> lineOf;
  const std::vector<std::string_view> recs = Records(text, lineOf);
  const std::string_view empty;
  for (size_t k = 0; k < recs.size(); ++k) {
    const std::string_view rec = recs[k];
    if (rec.size() < 80) {
      if (k + 1 < recs.size() || !rec.empty())
        report.Messages.push_back("Line " + std::to_string(lineOf[k]) +
                                  " is shorter than 80 characters: the import ends there.");
      break;
    }
    const char type = RecordChar(rec, 15);
    const std::string_view second = k + 1 < recs.size() ? recs[k + 1] : empty;
    if (type == 'R' || type == 'r') {
      ++report.Radar;
      ++k;  // its second record
      continue;
    }
    // Time: UTC calendar date to TT (or UT1).
    Ext year = RecordNumber(rec, 16, 19), month = RecordNumber(rec, 21, 22), day = RecordNumber(rec, 24, 32);
    Ext jd = 2451545 + JulianDayExt(year, month, day);
    jd += UtcCorrectionSeconds(timeScale, universalTime, jd) / 86400;
    const Ext packed = PackedCalendarDate(jd);
    const std::string timeText = FormatUsing("#########.####### ", packed);
    pos += timeText;
    const Ext ra = PackSexagesimal(RecordNumber(rec, 33, 34), RecordNumber(rec, 36, 37), RecordNumber(rec, 39, 44));
    Ext dec = PackSexagesimal(RecordNumber(rec, 46, 47), RecordNumber(rec, 49, 50), RecordNumber(rec, 52, 56));
    if (RecordChar(rec, 45) == '-') dec = -dec;
    pos += FormatUsing("###.####### ", ra);
    pos += FormatUsing("+##.###### ", dec);
    pos += " 1.00 ";
    const Ext m = RecordNumber(rec, 66, 69);
    if (m != 0) mag += timeText + FormatUsing(" ##.#", m) + "\n";

    const std::string_view code = RecordColumns(rec, 78, 80);
    Ext rhoSin = 0, rhoCos = 0, longitude = 0;
    if (code == "247" || code == "270") {
      // The rover's own site; the table's entry of its code stays as it is.
      longitude = RecordNumber(second, 35, 44);
      RovingSiteConstants(RecordNumber(second, 46, 55), RecordNumber(second, 57, 61), rhoSin, rhoCos);
      ++report.Roving;
      ++k;
    } else {
      const int32_t e = FindStation(stations, code);
      if (e >= 0) {
        const StationEntry& s = stations.Entries[static_cast<size_t>(e)];
        rhoSin = s.RhoSinPhi;
        rhoCos = s.RhoCosPhi;
        longitude = s.Longitude;
      }
    }
    if (type == 'S') {
      Ext x, y, z;
      std::string mask;
      if (RecordChar(second, 33) == '2') {
        x = RecordNumber(second, 35, 45) * kAuInGm;
        y = RecordNumber(second, 47, 57) * kAuInGm;
        z = RecordNumber(second, 59, 69) * kAuInGm;
        mask = "#####.####### ";
      } else {
        x = RecordNumber(second, 36, 46) * 1e-6L * (RecordChar(second, 35) == '-' ? -1 : 1);
        y = RecordNumber(second, 48, 58) * 1e-6L * (RecordChar(second, 47) == '-' ? -1 : 1);
        z = RecordNumber(second, 60, 70) * 1e-6L * (RecordChar(second, 59) == '-' ? -1 : 1);
        mask = "####.######## ";
      }
      pos += FormatUsing(mask, x + 1000, y, z);
      ++report.Satellite;
      ++k;
    } else {
      pos += FormatUsing("##.###### ", rhoSin);
      pos += FormatUsing("##.###### ", rhoCos);
      pos += FormatUsing("##.#####", longitude);
      if (code != "247" && code != "270") ++report.Optical;
    }
    pos += "\n";
  }
  pos += "0\n";
}

void ImportMpc(std::string& fileName, const ImportSettings& settings, int32_t& DiscardPoorObs,
               ImportReport& report) {
  DiscardPoorObs = 0;
  std::string text;
  StationTable stations;
  TimeScaleTable timeScale;
  if (!BeginImport(fileName, settings, kMpcStationCapacity, text, stations, timeScale, report))
    return;
  std::string pos, mag;
  ConvertMpcText(text, fileName, stations, timeScale, settings.UniversalTime != 0, pos, mag,
                 report);
  if (report.Radar > 0)
    report.Messages.push_back(std::to_string(report.Radar) +
                              " radar records skipped (import radar data from AstDyS files).");
  FinishImport(fileName, pos, mag, report);
}
