/*
 * Loads a fixed-column table of observatory codes and finds a station's parallax constants by
 * code. ReadStationTable hands the file's text to ParseStationTable, and StationSite searches the
 * result through FindStation. RovingSiteConstants needs no table: it computes the two constants
 * from a latitude and height.
 */
#include "orbitfit/station_table.h"

#include <cmath>
#include <filesystem>

#include "common/file_contents.h"
#include "common/free_format.h"
#include "engine/math_constants.h"
#include "engine/physical_constants.h"
#include "orbitfit/record_columns.h"


std::string StationFileName(StationColumns columns) {
  return columns == StationColumns::kPublished ? "OBSCODES.PUB" : "OBSCODES.TXT";
}

void ParseStationTable(const std::string& text, StationColumns columns, int32_t capacity,
                       StationTable& t) {
  t = StationTable{};
  const bool published = columns == StationColumns::kPublished;
  ForEachLine(text, [&](std::string_view line, int lineNumber) {
    if (lineNumber == 1) return true;  // the heading
    // Lines beyond capacity are counted, not stored, so the walk goes on: capacity 2 and five
    // lines after the heading give Dropped 3.
    if (static_cast<int32_t>(t.Entries.size()) >= capacity) {
      ++t.Dropped;
      return true;
    }
    StationEntry e;
    e.Code = std::string(RecordColumns(line, 1, 3));
    e.Code.resize(3, ' ');
    e.Longitude = NumericValue(RecordColumns(line, 5, 13));
    // Outside the published layout the cosine starts one column later and the sine two.
    e.RhoCosPhi = NumericValue(published ? RecordColumns(line, 14, 21) : RecordColumns(line, 15, 22));
    e.RhoSinPhi = NumericValue(published ? RecordColumns(line, 22, 30) : RecordColumns(line, 24, 32));
    if (e.Code == "500" && t.GeocentreEntry == 0) t.GeocentreEntry = static_cast<int32_t>(t.Entries.size());
    t.Entries.push_back(std::move(e));
    return true;
  });
}

bool ReadStationTable(const std::string& path, StationColumns columns, int32_t capacity,
                      StationTable& t) {
  std::string text;
  if (!ReadFileContents(path, text)) {
    t = StationTable{};
    return false;
  }
  ParseStationTable(text, columns, capacity, t);
  // Set after parsing, since ParseStationTable resets the whole table.
  t.FileName = std::filesystem::path(path).filename().string();
  return true;
}

int32_t FindStation(const StationTable& t, std::string_view code) {
  // Cut and padded to three characters like the stored codes; the first of duplicate rows wins.
  std::string key(code.substr(0, 3));
  key.resize(3, ' ');
  for (size_t i = 0; i < t.Entries.size(); ++i)
    if (t.Entries[i].Code == key) return static_cast<int32_t>(i);
  return -1;
}

bool StationSite(const StationTable& t, std::string_view code, StationEntry& site) {
  const int32_t e = FindStation(t, code);
  if (e >= 0) {
    site = t.Entries[static_cast<size_t>(e)];
    return true;
  }
  // Code 500 succeeds even with an empty table; other unknown codes leave site untouched.
  if (code != "500") return false;
  site = StationEntry{};
  site.Code = "500";
  return true;
}

void RovingSiteConstants(Ext latitudeDeg, Ext heightMetres, Ext& rhoSinPhi, Ext& rhoCosPhi) {
  const Ext a = static_cast<Ext>(kEarthRadius);
  const Ext e2 = static_cast<Ext>(kEarthEccSq);
  const Ext phi = latitudeDeg / DegPerRad;
  // Metres to Gm, as a and h must share a unit: 1000 m becomes 1e-6.
  const Ext h = heightMetres / 1e9L;
  const Ext s = std::sin(phi);
  const Ext n = std::sqrt(1 - e2 * s * s);
  rhoSinPhi = (a * (1 - e2) / n + h) * s / a;
  rhoCosPhi = (a / n + h) * std::cos(phi) / a;
}
