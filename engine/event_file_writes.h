// Writing the event and path files of a search run. The files are written
// line by line as the events are found, each line whole or not at all. A
// file that cannot take a line is noted with the system's words for why and
// takes no more lines in the run (so that it holds no gap); after the first
// such failure no path file is begun (a full disk or a size limit would
// leave one empty file per event). The lines meant for the file that the
// results page shows are kept when that file cannot take them, so that the
// page still lists every event of the run. The failures are told once, at
// the end of the run.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FailedEventFile {
  std::string File, Why;
};

struct EventFileWrites {
  std::vector<FailedEventFile> Failed;  // in the order they failed, each file once
  // The file the results page shows ("MINDIST.DAT", or the extremum file)
  // and its lines that were not written, in order. ShownFileOld: the file
  // could not be created for this run and still holds an earlier one.
  std::string ShownFile;
  std::vector<std::string> ShownLines;
  bool ShownFileOld = false;
  // Tells the user that files (names joined by ", ") cannot be written, and
  // why; kept from run to run.
  std::function<void(const std::string& files, const std::string& why)> Tell;
};

// Forgets the failures and the kept lines of an earlier run; shownFile is
// the file the results page of this run shows.
void StartEventFiles(EventFileWrites& w, const std::string& shownFile);

// True once an event or path file of the run could not be written.
inline bool EventFilesFailed(const EventFileWrites& w) { return !w.Failed.empty(); }

// Given the run's writes (null: nothing noted, as in a single search call),
// a file name in the working folder and text of whole lines (each ended by
// a line end, the last one perhaps not); appends the text to the file, or
// with replace replaces the file by it. False when it was not written (now
// or at an earlier failure of the file): the file keeps what it held (a
// file that the failed append would have created is removed), the failure
// is noted and, for the shown file, the lines are kept.
bool WriteEventText(EventFileWrites* w, const std::string& file, const std::string& text,
                    bool replace = false);

// Tells the failures of the run through Tell, the files of one cause
// together; true when there was one.
bool TellEventFileFailures(EventFileWrites& w);
