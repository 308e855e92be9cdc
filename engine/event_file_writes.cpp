/*
 * Writes the event text of a run and remembers what could not be written, all in the
 * EventFileWrites that the caller passes. WriteEventText tries a file until its first failure;
 * from then on its text goes only to the lines kept for the results page. StartEventFiles must
 * clear that state before a run, and TellEventFileFailures reads it at the end.
 */
#include "engine/event_file_writes.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "common/replace_file.h"

void StartEventFiles(EventFileWrites& w, const std::string& shownFile) {
  w.Failed.clear();
  w.ShownFile = shownFile;
  w.ShownLines.clear();
  w.ShownFileOld = false;
}

namespace {

// Appends text to path, or replaces the file by it (whole or not at all).
bool WriteWhole(const std::string& path, const std::string& text, bool replace, std::string& why) {
  if (replace) return ReplaceFileAtomically(path, text, &why);
  std::error_code ec;
  // Must be asked before the append, which may itself create the file; afterwards the two cases
  // look alike.
  const bool existed = std::filesystem::exists(path, ec);
  if (AppendWhole(path, text, &why)) return true;
  // A file the failed write created holds nothing: it is not left behind.
  if (!existed) std::filesystem::remove(path, ec);
  return false;
}

void KeepShownLines(EventFileWrites& w, const std::string& file, const std::string& text,
                    bool replace) {
  if (file != w.ShownFile) return;
  if (replace) {
    // The page shows the lines of this run only.
    w.ShownFileOld = true;
    w.ShownLines.clear();
  }
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) w.ShownLines.push_back(line);
}

}  // namespace

bool WriteEventText(EventFileWrites* w, const std::string& file, const std::string& text,
                    bool replace) {
  std::string why;
  if (w == nullptr) return WriteWhole(file, text, replace, why);
  const bool failedBefore =
      std::any_of(w->Failed.begin(), w->Failed.end(),
                  [&file](const FailedEventFile& f) { return f.File == file; });
  if (!failedBefore) {
    if (WriteWhole(file, text, replace, why)) return true;
    w->Failed.push_back({file, why});
  }
  // Reached on the first failure and on each later call for that file, so the page misses none of
  // its lines.
  KeepShownLines(*w, file, text, replace);
  return false;
}

bool TellEventFileFailures(EventFileWrites& w) {
  // Causes keep the order of their first failure. If A and C fail for one cause and B for another,
  // Tell gets "A, C" and then "B".
  std::vector<std::string> causes;
  for (const FailedEventFile& f : w.Failed)
    if (std::find(causes.begin(), causes.end(), f.Why) == causes.end()) causes.push_back(f.Why);
  for (const std::string& why : causes) {
    std::string files;
    for (const FailedEventFile& f : w.Failed)
      if (f.Why == why) files += (files.empty() ? "" : ", ") + f.File;
    if (w.Tell) w.Tell(files, why);
  }
  return !w.Failed.empty();
}
