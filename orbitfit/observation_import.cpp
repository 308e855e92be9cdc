/*
 * Opens an observation import, keeps the account of its lines and objects, and writes its results
 * as one set. ImportReport is the shared state: BeginImport clears it, so it has to run before
 * anything is counted, and FinishImport builds the list of left-out lines from it, so it has to
 * run after the last LeaveOut. The Tell functions turn the counts reached so far into messages and
 * belong after the last record. FinishImport replaces fileName on success, so a message that
 * should name the input must be made before it.
 */
#include "orbitfit/observation_import.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "common/file_contents.h"
#include "common/file_names.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "orbitfit/time_scale_table.h"

// Only an unreadable input stops the import here. A missing table adds its message and the result
// is still true, so the caller must cope with empty tables.
bool BeginImport(const std::string& fileName, const ImportSettings& settings, int32_t capacity,
                 std::string& text, StationTable& stations, TimeScaleTable& timeScale,
                 ImportReport& report) {
  report = ImportReport{};
  std::string refused;
  if (!ReadFileContents(fileName, text, kObservationFile, &refused)) {
    report.Messages.push_back((refused.empty() ? fileName + " cannot be read" : refused) + ".");
    return false;
  }
  // An editor's byte-order mark is no part of the first record.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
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
  // The offset must go with the table chosen above: LEAPSECS.DAT needs 32.184 s on top because TT
  // - UTC is the leap-second total plus that constant, for example 37 + 32.184 = 69.184 s.
  if (!ReadTimeScaleTable(FindFileNoCase(settings.CfgFolder, scale), ut ? 0 : 32.184L, timeScale))
    report.Messages.push_back(scale + " missing: " +
                              (ut ? "no UT1 - UTC correction." : "Delta T is used for TT - UTC."));
  return true;
}

void FinishImport(std::string& fileName, const std::string& input, const std::string& pos,
                  const std::string& mag, ImportReport& report) {
  // The three names, and the heading of the list below, come from the input's name, so they are
  // formed before fileName is overwritten.
  const std::string posName = CompanionName(fileName, ".POS");
  const std::string magName = CompanionName(fileName, ".MAG");
  const std::string rejName = CompanionName(fileName, ".REJ");
  std::vector<std::pair<std::string, std::string>> files = {{posName, pos}, {magName, mag}};
  if (!report.LeftOut.empty()) files.push_back({rejName, LeftOutText(fileName, input, report.LeftOut)});
  FailedWriteList failed;
  if (!WriteFitFiles(files, failed)) {
    report.Messages.push_back(FailedWritesText(failed) + ".");
    return;
  }
  report.Written = true;
  fileName = posName;
  if (!report.LeftOut.empty()) {
    report.Messages.push_back("Every line left out is listed with its reason in " + rejName + ".");
  } else {
    // No list of another import's lines stays beside this one.
    std::error_code ec;
    // Done only after the new set is written, so a failed write leaves the old list in place. The
    // error code keeps a failed removal from throwing, and its value is ignored.
    std::filesystem::remove(FindFileNoCase("", rejName), ec);
  }
}

std::string LeftOutText(const std::string& fileName, const std::string& input,
                        const std::vector<ImportReport::LeftOutLine>& leftOut) {
  std::vector<const ImportReport::LeftOutLine*> byLine;
  for (const auto& l : leftOut) byLine.push_back(&l);
  // Pointers are sorted, so the report keeps its own order. Being stable, the sort leaves several
  // reasons for one line in the order they were recorded.
  std::stable_sort(byLine.begin(), byLine.end(), [](auto a, auto b) { return a->Line < b->Line; });
  std::string out = "Lines of " + fileName + " left out of the import: the line's number, why, and the "
                    "line as it stands.\n";
  size_t k = 0;
  ForEachLine(input, [&](std::string_view line, int number) {
    // Both sequences ascend, so one pass over the input is enough. Entries with a number below the
    // current line are passed over without output, and the reading stops once the last entry is
    // used.
    for (; k < byLine.size() && byLine[k]->Line <= number; ++k)
      if (byLine[k]->Line == number)
        out += "Line " + std::to_string(number) + ": " + byLine[k]->Why + "\n" + std::string(line) + "\n";
    return k < byLine.size();
  });
  return out;
}

namespace {

// Lines told one by one; the others are only counted.
constexpr int32_t kToldLeftOut = 10;

}  // namespace

void LeaveOut(ImportReport& report, int32_t line, const std::string& why, bool unknownSite) {
  // A line of several records (or of junk read as several) is one line.
  if (!report.LeftOut.empty() && report.LeftOut.back().Line == line) return;
  report.LeftOut.push_back({line, why});
  // Taken before the increment: the tenth line finds 9 here and is told, the eleventh finds 10 and
  // is only counted.
  const int32_t before = report.Unreadable + report.UnknownSite;
  (unknownSite ? report.UnknownSite : report.Unreadable) += 1;
  if (before < kToldLeftOut)
    report.Messages.push_back("Line " + std::to_string(line) + ": " + why + "; left out.");
}

// With 9 unreadable lines and 3 of unknown sites the message reads "12 lines left out (the first
// 10 above)", then the two counts.
void TellLeftOut(ImportReport& report) {
  const int32_t n = report.Unreadable + report.UnknownSite;
  if (n == 0) return;
  std::string text = std::to_string(n) + (n == 1 ? " line" : " lines") + " left out";
  if (n > kToldLeftOut) text += " (the first " + std::to_string(kToldLeftOut) + " above)";
  text += ": " + std::to_string(report.Unreadable) + " unreadable, " +
          std::to_string(report.UnknownSite) + " of unknown observatories.";
  report.Messages.push_back(text);
}

void CountObject(ImportReport& report, std::string_view designation) {
  const size_t a = designation.find_first_not_of(' ');
  const size_t b = designation.find_last_not_of(' ');
  // For "  433 " a is 2 and b is 4, which gives the three characters "433". An all-blank
  // designation has no first character, and taking substr at npos would throw, so it becomes the
  // empty name.
  const std::string name(a == std::string_view::npos ? std::string_view() : designation.substr(a, b - a + 1));
  auto& objects = report.Objects;
  auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == name; });
  if (it == objects.end()) objects.push_back({name, 1});
  else ++it->second;
}

void TellMixedObjects(ImportReport& report, const std::string& fileName) {
  const auto& objects = report.Objects;
  if (objects.size() < 2) return;
  // The first few by name, the rest counted.
  constexpr size_t kNamed = 4;
  std::string list;
  for (size_t i = 0; i < objects.size() && i < kNamed; ++i) {
    const auto& [name, count] = objects[i];
    list += (i == 0 ? "" : ", ") + (name.empty() ? std::string("no designation") : name) + " (" +
            std::to_string(count) + (count == 1 ? " observation)" : " observations)");
  }
  // With six objects, four are named and " and 2 more" follows. Observations with a blank
  // designation count as one object of their own.
  if (objects.size() > kNamed) list += " and " + std::to_string(objects.size() - kNamed) + " more";
  report.Messages.push_back(fileName + " mixes the observations of " + std::to_string(objects.size()) +
                            " objects: " + list + ". A fit needs those of one body: keep its lines in " +
                            fileName + " and import it again.");
}

std::string UnknownCodeText(std::string_view code, const StationTable& stations) {
  return "observatory code \"" + std::string(code) + "\" is not in " +
         (stations.FileName.empty() ? std::string("the observatory table") : stations.FileName);
}
