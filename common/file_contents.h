// A whole file read into memory, bytes as they are, never more of it than a
// file of its kind can sensibly hold: a file far larger than that (a disk
// image or a video given by mistake, a list run wild) is refused by its size
// before any of it is read, so that it neither takes the machine's memory
// nor keeps the program busy for minutes, and a read that the memory cannot
// hold is refused in words instead of ending the program.
#pragma once

#include <cstdint>
#include <string>

// A kind of file and the largest size that makes sense for it.
struct FileLimit {
  std::string kind;  // "a settings file", for the words of a refusal
  uint64_t most;     // bytes
};

// The settings files of a few lines (ARVEN.CFG, TULIK.CFG as the main
// program reads it, DELTAT.COF, GEOLOC.CRD).
inline const FileLimit kSettingsFile{"a settings file", uint64_t{1} << 20};
// A list typed by the user, one entry a line (the asteroid lists): every
// asteroid of a library of millions, by name, is a few tens of MB.
inline const FileLimit kListFile{"an asteroid list", uint64_t{64} << 20};
// The observations of one body (MPC and AstDyS files): millions of records.
inline const FileLimit kObservationFile{"an observation file", uint64_t{256} << 20};
// Anything else the programs read whole: the suite's libraries and
// planetary files, and the files the programs write for themselves.
inline const FileLimit kDataFile{"a data file", uint64_t{1} << 30};

// A body set for a body table of `capacity` bodies (the program's capacity,
// which its command line sets): a kilobyte a body is several times the
// longest body a body-set file holds (four lines of numbers and a name), so
// a set the table could not take is refused by its size alone.
FileLimit BodySetLimit(int64_t capacity);

// Given a path; puts the file's whole content into content and returns true,
// or returns false with content empty. A file that does not exist gives
// false and leaves *refusal (when given) empty, so that a caller may take
// its defaults quietly; a file that exists but is not read sets *refusal to
// the words that tell the user why, naming the file (the last part of the
// path): a folder, a file larger than limit.most (told with its size and
// the limit), a read that fails, or more than the memory can hold.
bool ReadFileContents(const std::string& path, std::string& content,
                      const FileLimit& limit = kDataFile, std::string* refusal = nullptr);

// A size for people to read: "12 bytes", "900 KB", "64 MB", "4.0 GB".
std::string SizeText(uint64_t bytes);
