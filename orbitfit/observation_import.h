// What the two observation importers share: where they find their tables
// and what they tell the caller about an import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbitfit/station_table.h"

struct ImportSettings {
  std::string CfgFolder;  // folder of the observatory and time-scale tables ("" = current)
  StationColumns Columns = StationColumns::kPublished;  // tulik, or tulikx
  int32_t UniversalTime = 0;  // -1: times in UT1 (DUT1.DAT), else TT (LEAPSECS.DAT)
};

struct ImportReport {
  int32_t Optical = 0;      // ground-based observatories
  int32_t Satellite = 0;    // space-borne observers
  int32_t Roving = 0;       // roving observers (codes 247 and 270)
  int32_t Radar = 0;        // radar records written (AstDyS) or skipped (MPC)
  int32_t Excluded = 0;     // written as excluded
  int32_t Unreadable = 0;   // lines left out: a field that is not what it must be
  int32_t UnknownSite = 0;  // lines left out: an observatory code not in the table
  std::vector<std::string> Messages;  // what the user should know, one line each
  struct LeftOutLine {
    int32_t Line;  // 1 = the input's first line
    std::string Why;
  };
  std::vector<LeftOutLine> LeftOut;  // every line left out, with its first reason
  // The objects whose observations were read: each designation (as the
  // input writes it) and its number of observations, in the order met.
  std::vector<std::pair<std::string, int32_t>> Objects;
  bool Written = false;  // the positions file (and its companions) was written
};

struct TimeScaleTable;

// Starts an import: clears report, reads the input file into text (false
// when it cannot be read, with a message: nothing is to be written; a file
// that is there but not read, a folder or one far beyond any observation
// file, is said so; a UTF-8 byte-order mark at its start is taken off), the
// observatory table
// of the layout (up to capacity entries) and the time-scale table (DUT1.DAT
// with UniversalTime, else LEAPSECS.DAT with 32.184 s added) from the
// configuration folder; a missing table is left empty with a message.
bool BeginImport(const std::string& fileName, const ImportSettings& settings, int32_t capacity,
                 std::string& text, StationTable& stations, TimeScaleTable& timeScale,
                 ImportReport& report);

// Ends an import: writes the ".POS" and ".MAG" files beside the input and,
// when lines of it were left out, the ".REJ" file that lists every one of
// them (its number, why, and the line of input as it stands), together (a
// failure keeps the old files and adds a message naming them); an old
// ".REJ" of an import that leaves nothing out is removed. When the files
// are written, Written is set and fileName becomes the ".POS" name; else
// fileName stays the input's.
void FinishImport(std::string& fileName, const std::string& input, const std::string& pos,
                  const std::string& mag, ImportReport& report);

// The text of the ".REJ" file of fileName's import: a heading, then for each
// line left out (in line order) "Line n: why" and the line of input itself.
std::string LeftOutText(const std::string& fileName, const std::string& input,
                        const std::vector<ImportReport::LeftOutLine>& leftOut);

// Leaves a line of the input out of an import: counts it once (as of an
// unknown site, or as unreadable), however many records it holds, keeps it
// for the ".REJ" file and, for the first few, tells its line number (1 =
// the file's first line) and why.
void LeaveOut(ImportReport& report, int32_t line, const std::string& why, bool unknownSite);

// Ends the account of the lines left out with their count, when any were.
void TellLeftOut(ImportReport& report);

// Counts an observation read of the object named by designation (blanks
// around it ignored).
void CountObject(ImportReport& report, std::string_view designation);

// When the observations of more than one object were read: a message that
// names them with their counts and says that a fit needs those of one
// body, and how to get them. A fit of a mixed file never settles.
void TellMixedObjects(ImportReport& report, const std::string& fileName);

// Why an observation of an observatory code that the table does not list
// is left out.
std::string UnknownCodeText(std::string_view code, const StationTable& stations);
