// The event files created when a run with event searches starts: which files
// the chosen searches need, their header lines, and the removal of the path
// files of earlier runs. Files are written in the working folder, in UTF-8
// with LF line ends (the degree sign is "°").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/event_file_writes.h"
#include "engine/run_tables.h"

// What the headers are built from besides the option switches.
struct RunStartInputs {
  const OptionFlags& Options;
  const BodyTable& Bodies;
  const ObserverSite& Site;
  double RefEquinoxJD = 0;  // fixed reference equinox, printed "######.##"
  double RefYear = 0;       // 0: equinox of date
  double LimitAngle = 0;    // the conjunction/sky-event limit with its Moon margin, radians
  std::array<double, 3> CustomPointDir{1, 0, 0};  // unit direction of the custom point
  bool TimesInUt = false;  // the records' times are UT (EventTimesInUt), else TT
};

// The run's time label: " UT" for times in UT, else " TT".
std::string RunTimeLabel(bool timesInUt);

// The settings line of the extremum and custom-point headers.
std::string SettingsLine(const RunStartInputs& in);

// The extremum file's name for the switches ("" when SearchExtremum is off).
std::string ExtremumFileName(const OptionFlags& o);

// Each event file the switches call for, in creation order, with its whole
// header text (line ends included). The extremum file comes first when on.
std::vector<std::pair<std::string, std::string>> EventFileHeaders(const RunStartInputs& in);

// Deletes every "*.OCC" file of the working folder (after creating an empty
// "TMP.OCC", so the pattern always has something to remove).
void DeletePathFiles();

// Creates the event files with their headers through writes (path files
// deleted first when a pair search is on). Every file is closed again; the
// records are appended later.
void CreateRunStartFiles(const RunStartInputs& in, EventFileWrites* writes);
