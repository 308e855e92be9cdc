#include "orbitfit/observation_import.h"

#include "common/file_contents.h"
#include "common/file_names.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/time_scale_table.h"

bool BeginImport(const std::string& fileName, const ImportSettings& settings, int32_t capacity,
                 std::string& text, StationTable& stations, TimeScaleTable& timeScale,
                 ImportReport& report) {
  report = ImportReport{};
  if (!ReadFileContents(fileName, text)) return false;
  report.InputFound = true;
  const std::string codes = StationFileName(settings.Columns);
  if (!ReadStationTable(FindFileNoCase(settings.CfgFolder, codes), settings.Columns, capacity,
                        stations))
    report.Messages.push_back(codes + " missing: only geocentric (500) and space-borne or roving "
                                      "observers' observations can be placed.");
  else if (stations.Dropped > 0)
    report.Messages.push_back(codes + ": " + std::to_string(stations.Dropped) +
                              " observatories beyond the table's room are not used.");
  const bool ut = settings.UniversalTime != 0;
  const std::string scale = ut ? "DUT1.DAT" : "LEAPSECS.DAT";
  if (!ReadTimeScaleTable(FindFileNoCase(settings.CfgFolder, scale), ut ? 0 : 32.184L, timeScale))
    report.Messages.push_back(scale + " missing: " +
                              (ut ? "no UT1 - UTC correction." : "Delta T is used for TT - UTC."));
  return true;
}

void FinishImport(std::string& fileName, const std::string& pos, const std::string& mag,
                  ImportReport& report) {
  const std::string posName = CompanionName(fileName, ".POS");
  const std::string magName = CompanionName(fileName, ".MAG");
  FailedWriteList failed;
  if (!WriteFitFiles({{posName, pos}, {magName, mag}}, failed))
    report.Messages.push_back(FailedWritesText(failed) + ".");
  fileName = posName;
}

namespace {

// Lines told one by one; the others are only counted.
constexpr int32_t kToldLeftOut = 10;

}  // namespace

void LeaveOut(ImportReport& report, int32_t line, const std::string& why, bool unknownSite) {
  const int32_t before = report.Unreadable + report.UnknownSite;
  (unknownSite ? report.UnknownSite : report.Unreadable) += 1;
  if (before < kToldLeftOut)
    report.Messages.push_back("Line " + std::to_string(line) + ": " + why + "; left out.");
}

void TellLeftOut(ImportReport& report) {
  const int32_t n = report.Unreadable + report.UnknownSite;
  if (n == 0) return;
  std::string text = std::to_string(n) + (n == 1 ? " observation" : " observations") + " left out";
  if (n > kToldLeftOut) text += " (the first " + std::to_string(kToldLeftOut) + " above)";
  text += ": " + std::to_string(report.Unreadable) + " unreadable, " +
          std::to_string(report.UnknownSite) + " of unknown observatories.";
  report.Messages.push_back(text);
}

std::string UnknownCodeText(std::string_view code, const StationTable& stations) {
  return "observatory code \"" + std::string(code) + "\" is not in " +
         (stations.FileName.empty() ? std::string("the observatory table") : stations.FileName);
}
