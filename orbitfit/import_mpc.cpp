#include "orbitfit/import_mpc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/file_contents.h"
#include "common/free_format.h"
#include "common/number_text.h"
#include "common/replace_file.h"
#include "engine/calendar.h"
#include "engine/time_scales.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "orbitfit/time_scale_table.h"

namespace {

constexpr Ext kAuInGm = 149.5978707L;

// One record of the input and the line it stands on (1 = the first).
struct Record {
  std::string_view text;
  int32_t line;
};

// The input's records: lines without their line ends, a line of two or more
// records joined split into 80-character records.
std::vector<Record> Records(const std::string& text) {
  std::vector<Record> out;
  ForEachLine(text, [&](std::string_view l, int line) {
    while (l.size() >= 160) {
      out.push_back({l.substr(0, 80), line});
      l.remove_prefix(80);
    }
    out.push_back({l, line});
    return true;
  });
  return out;
}

bool Blank(std::string_view r) { return r.find_first_not_of(" \t") == std::string_view::npos; }

// Hours (degrees) of at most `most`, minutes and seconds below 60, in the
// columns first..last ("hh mm ss.sss", the seconds from first + 6 to last);
// the value in hours (degrees).
bool SexagesimalField(std::string_view rec, size_t first, size_t last, Ext most, Ext& value) {
  Ext h, m, sec;
  if (!RecordDigits(rec, first, first + 1, h) || RecordChar(rec, first + 2) != ' ' ||
      !RecordDigits(rec, first + 3, first + 4, m) || RecordChar(rec, first + 5) != ' ' ||
      !RecordDecimal(rec, first + 6, last, sec))
    return false;
  value = h + m / 60 + sec / 3600;
  return m < 60 && sec < 60 && value <= most;
}

// Whether a record has a calendar date "yyyy mm dd" in columns 16-25; the
// day (columns 24-32 read as a decimal number when `fraction`, else the
// two digits of 24-25 only, as a radar record's clock follows them).
bool HasDate(std::string_view rec, bool fraction) {
  Ext y, m, d;
  if (!RecordDigits(rec, 16, 19, y) || RecordChar(rec, 20) != ' ' || !RecordDigits(rec, 21, 22, m) ||
      RecordChar(rec, 23) != ' ')
    return false;
  if (fraction ? !RecordDecimal(rec, 24, 32, d) : !RecordDigits(rec, 24, 25, d)) return false;
  return IsCalendarDate(static_cast<int64_t>(y), static_cast<int32_t>(m), d);
}

// Why a record has no date "yyyy mm dd.ddddd" in columns 16-32, or "" when
// it has one.
std::string DateFault(std::string_view rec) {
  return HasDate(rec, true) ? std::string() : "no date \"yyyy mm dd.ddddd\" in columns 16-32";
}

// Why the first record of an observation cannot be read, or "" when its
// date (columns 16-32), right ascension (33-44), declination (45-56) and
// observatory code (78-80) are what the format says.
std::string RecordFault(std::string_view rec) {
  if (std::string fault = DateFault(rec); !fault.empty()) return fault;
  Ext v;
  if (!SexagesimalField(rec, 33, 44, 24, v) || v >= 24)
    return "no right ascension \"hh mm ss.sss\" in columns 33-44";
  const char sign = RecordChar(rec, 45);
  if ((sign != '+' && sign != '-' && sign != ' ') || !SexagesimalField(rec, 46, 56, 90, v))
    return "no declination \"sdd mm ss.ss\" in columns 45-56";
  for (size_t c = 78; c <= 80; ++c)
    if (!std::isalnum(static_cast<unsigned char>(RecordChar(rec, c))))
      return "no observatory code in columns 78-80";
  return {};
}

// The second record of a roving observer: longitude (degrees east, 0-360),
// geodetic latitude (degrees) and height (metres); false when they are not
// numbers in their ranges.
bool RovingSite(std::string_view second, Ext& longitude, Ext& latitude, Ext& height) {
  return RecordDecimal(second, 35, 44, longitude) && longitude <= 360 &&
         RecordDecimal(second, 46, 55, latitude, true) && std::fabs(latitude) <= 90 &&
         RecordDecimal(second, 57, 61, height, true);
}

// The second record of a satellite observation: the observer's geocentric
// X, Y, Z in Gm (AU in columns 35-45, 47-57, 59-69 when column 33 is "2",
// else km with the signs in columns 35, 47, 59); mask the one to write them
// with. False when they are not numbers.
bool SatellitePosition(std::string_view second, Ext xyz[3], std::string& mask) {
  const bool au = RecordChar(second, 33) == '2';
  for (int i = 0; i < 3; ++i) {
    const size_t c = 35 + 12 * static_cast<size_t>(i);
    if (au) {
      if (!RecordDecimal(second, c, c + 10, xyz[i], true)) return false;
      xyz[i] *= kAuInGm;
    } else {
      const char sign = RecordChar(second, c);
      if ((sign != '+' && sign != '-' && sign != ' ') || !RecordDecimal(second, c + 1, c + 11, xyz[i]))
        return false;
      xyz[i] *= 1e-6L * (sign == '-' ? -1 : 1);
    }
  }
  mask = au ? "#####.####### " : "####.######## ";
  return true;
}

// One observation as it goes to the two files.
struct Row {
  Ext time;         // packed calendar date, the sort key
  std::string pos;  // its ".POS" line
  std::string mag;  // its ".MAG" line, or empty
};

}  // namespace

void ConvertMpcText(const std::string& text, const std::string& fileName,
                    const StationTable& stations, const TimeScaleTable& timeScale,
                    bool universalTime, std::string& pos, std::string& mag,
                    ImportReport& report) {
  const std::vector<Record> recs = Records(text);
  std::vector<Row> rows;
  for (size_t k = 0; k < recs.size(); ++k) {
    const std::string_view rec = recs[k].text;
    const int32_t line = recs[k].line;
    if (Blank(rec)) continue;
    if (rec.size() < 80) {
      LeaveOut(report, line, "shorter than 80 characters", false);
      continue;
    }
    const char type = RecordChar(rec, 15);
    // The record after this one, when it is this one's second record (its
    // type letter in lower case).
    auto secondOf = [&](char letter) -> std::string_view {
      if (k + 1 >= recs.size() || RecordChar(recs[k + 1].text, 15) != letter) return {};
      return recs[k + 1].text;
    };
    if (type == 'R' || type == 'r') {
      // A radar record is not read, but one without a date is no record.
      if (!HasDate(rec, false)) {
        LeaveOut(report, line, "no date \"yyyy mm dd\" in columns 16-25", false);
        continue;
      }
      ++report.Radar;
      if (type == 'R' && !secondOf('r').empty()) ++k;
      continue;
    }
    if (type == 's' || type == 'v') {
      LeaveOut(report, line, "a second record without its first", false);
      continue;
    }
    if (const std::string fault = RecordFault(rec); !fault.empty()) {
      LeaveOut(report, line, fault, false);
      continue;
    }
    const std::string_view code = RecordColumns(rec, 78, 80);
    const bool roving = code == "247" || code == "270";
    const bool satellite = type == 'S';
    std::string_view second;
    if (roving || satellite) {
      second = secondOf(roving ? 'v' : 's');
      if (second.empty()) {
        LeaveOut(report, line, std::string("its second record (\"") + (roving ? 'v' : 's') +
                                   "\" in column 15) does not follow", false);
        continue;
      }
    }
    Ext rhoSin = 0, rhoCos = 0, longitude = 0, xyz[3] = {0, 0, 0};
    std::string satelliteMask;
    if (satellite) {
      if (!SatellitePosition(second, xyz, satelliteMask)) {
        LeaveOut(report, recs[k + 1].line, "no observer's position in the second record", false);
        ++k;
        continue;
      }
    } else if (roving) {
      // The rover's own site; the table's entry of its code stays as it is.
      Ext latitude = 0, height = 0;
      if (!RovingSite(second, longitude, latitude, height)) {
        LeaveOut(report, recs[k + 1].line, "no longitude, latitude and height in the second record",
                 false);
        ++k;
        continue;
      }
      RovingSiteConstants(latitude, height, rhoSin, rhoCos);
    } else {
      StationEntry site;
      if (!StationSite(stations, code, site)) {
        LeaveOut(report, line, UnknownCodeText(code, stations), true);
        continue;
      }
      rhoSin = site.RhoSinPhi;
      rhoCos = site.RhoCosPhi;
      longitude = site.Longitude;
    }
    if (roving || satellite) ++k;

    Row row;
    // Time: UTC calendar date to TT (or UT1).
    Ext year = RecordNumber(rec, 16, 19), month = RecordNumber(rec, 21, 22), day = RecordNumber(rec, 24, 32);
    Ext jd = 2451545 + JulianDayExt(year, month, day);
    jd += UtcCorrectionSeconds(timeScale, universalTime, jd) / 86400;
    row.time = PackedCalendarDate(jd);
    const std::string timeText = FormatUsing("#########.####### ", row.time);
    const Ext ra = PackSexagesimal(RecordNumber(rec, 33, 34), RecordNumber(rec, 36, 37), RecordNumber(rec, 39, 44));
    Ext dec = PackSexagesimal(RecordNumber(rec, 46, 47), RecordNumber(rec, 49, 50), RecordNumber(rec, 52, 56));
    if (RecordChar(rec, 45) == '-') dec = -dec;
    row.pos = timeText + FormatUsing("###.####### ", ra) + FormatUsing("+##.###### ", dec) + " 1.00 ";
    const Ext m = RecordNumber(rec, 66, 69);
    if (m != 0) row.mag = timeText + FormatUsing(" ##.#", m);
    if (satellite) {
      row.pos += FormatUsing(satelliteMask, xyz[0] + 1000, xyz[1], xyz[2]);
      ++report.Satellite;
    } else {
      row.pos += FormatUsing("##.###### ", rhoSin) + FormatUsing("##.###### ", rhoCos) +
                 FormatUsing("##.#####", longitude);
      ++(roving ? report.Roving : report.Optical);
    }
    rows.push_back(std::move(row));
    // The object: its number (columns 1-5), else its provisional
    // designation (columns 6-12).
    const std::string_view number = RecordColumns(rec, 1, 5);
    CountObject(report, Blank(number) ? RecordColumns(rec, 6, 12) : number);
  }
  TellLeftOut(report);
  TellMixedObjects(report, fileName);

  // Time order, which the fit needs; records of the same time keep theirs.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.time < b.time; });
  pos = PositionsHeading(fileName, "from MPC formatted data ", universalTime);
  mag.clear();
  for (const Row& r : rows) {
    pos += r.pos + "\n";
    if (!r.mag.empty()) mag += r.mag + "\n";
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
  FinishImport(fileName, text, pos, mag, report);
}
