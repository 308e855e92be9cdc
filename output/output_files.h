// The files of a file-output run: one ".OUT" file per body, named after the
// body, and the common log "OUTPUT.LOG". Lines are collected during one
// output epoch and appended when the epoch is done: each file is opened,
// appended to and closed again, so that a run over thousands of bodies
// never holds more than one file open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"

struct OutputFiles {
  std::string Folder;                  // folder of the files; empty: the working folder
  std::vector<std::string> FileNames;  // by file number (the bodies' OutputSelect)
  std::vector<std::string> Pending;    // text waiting to be appended, by file number
  std::string LogName = "OUTPUT.LOG";
  std::string LogPending;
  bool LogActive = false;  // the log was created for this run
  // The first file of the run that could not be written and the system's
  // words for why ("File too large"). From then on the run writes nothing
  // more: the caller tells the user and ends the file output.
  std::string FailedFile, FailedWhy;
};

// True once a file of the run could not be written.
inline bool OutputFilesFailed(const OutputFiles& files) { return !files.FailedFile.empty(); }

// Given a body name; returns the stem of its ".OUT" file: its first eight
// characters without leading and trailing blanks, in upper case, with every
// character that does not belong in a file name (path separators, wildcards,
// quotes, controls, bytes above 127) replaced by "_", and a leading "." too;
// "_" for a name of blanks.
std::string BodyFileStem(const std::string& name);

// Starts the files of a run for bodies first..last: every earlier file is
// forgotten, OutputSelect(i) is set to the body's file number, and the
// ".OUT" file of each body whose HiddenFlag is non-zero is created empty
// (overwriting an older one). Two bodies whose stems agree get distinct
// files: the later body's stem gets "_" and its index. The body `centre`,
// the centre of the output, has no rows: it gets no file. A failure of an
// earlier run is forgotten. Returns false when a file could not be created:
// it is named in FailedFile and no further file is created.
bool CreateBodyFiles(OutputFiles& files, BodyTable& bodies, int32_t first, int32_t last,
                     int32_t centre = -1);

// Creates "OUTPUT.LOG" empty and marks it active for this run. False when
// it cannot be created (or a file of the run failed before): the failure
// is then in FailedFile.
bool CreateLogFile(OutputFiles& files);

// Queues a line (a line end is added) for file number k or for the log.
void QueueBodyLine(OutputFiles& files, int32_t k, const std::string& line);
void QueueLogLine(OutputFiles& files, const std::string& line);

// Appends every queued text to its file (open, append, close), each whole
// or not at all: a file that cannot take all of its text is cut back to
// what it held. Returns false when a file could not be written: it is named
// in FailedFile, and this and every later flush of the run writes nothing
// (the queued text is dropped).
bool FlushOutputFiles(OutputFiles& files);

// Path of a file of the run.
std::string OutputPath(const OutputFiles& files, const std::string& name);
