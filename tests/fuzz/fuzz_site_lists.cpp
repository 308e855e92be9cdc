// The observatory and site lists: observatory codes as the main program and
// the orbit fit read them, the named sites "GEOSITES.DAT", the map sites
// "SITES.CRD", and the time-scale tables "LEAPSECS.DAT" and "DUT1.DAT".
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/observatory_codes.h"
#include "groundmap/path_config.h"
#include "orbitfit/station_table.h"
#include "orbitfit/time_scale_table.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* code : {"500", "568", "G96", "   "}) {
    double lat = 0, lon = 0, h = 0, e2 = 0;
    std::string name;
    int32_t found = 0;
    LookupObservatoryCodeText(text, code, lat, lon, h, name, found, e2);
  }
  GeoSiteTable sites;
  int32_t count = 0;
  ParseGeoSites(text, sites, count);
  ParseSiteList(text);
  for (StationColumns columns : {StationColumns::kShipped, StationColumns::kPublished}) {
    StationTable stations;
    ParseStationTable(text, columns, kAstDysStationCapacity, stations);
    FindStation(stations, "568");
  }
  TimeScaleTable table;
  ParseTimeScaleTable(text, 0, table);
  Ext seconds = 0;
  for (Ext jd : {2400000.5L, 2451545.0L, 2460000.5L}) TimeScaleCorrection(table, jd, seconds);
  return 0;
}
