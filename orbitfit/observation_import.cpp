#include "orbitfit/observation_import.h"

#include "common/file_names.h"
#include "orbitfit/time_scale_table.h"

void LoadImportTables(const ImportSettings& settings, int32_t capacity, StationTable& stations,
                      TimeScaleTable& timeScale, ImportReport& report) {
  const std::string codes = StationFileName(settings.Columns);
  if (!ReadStationTable(FindFileNoCase(settings.CfgFolder, codes), settings.Columns, capacity,
                        stations))
    report.Messages.push_back(codes + " missing: every site is the geocentre.");
  else if (stations.Dropped > 0)
    report.Messages.push_back(codes + ": " + std::to_string(stations.Dropped) +
                              " observatories beyond the table's room are not used.");
  const bool ut = settings.UniversalTime != 0;
  const std::string scale = ut ? "DUT1.DAT" : "LEAPSECS.DAT";
  if (!ReadTimeScaleTable(FindFileNoCase(settings.CfgFolder, scale), ut ? 0 : 32.184L, timeScale))
    report.Messages.push_back(scale + " missing: " +
                              (ut ? "no UT1 - UTC correction." : "Delta T is used for TT - UTC."));
}
