/*
 * Collects the lines of an output epoch in memory and appends them to the run's files in one go.
 * FileNames and Pending run in parallel, indexed by the number that CreateBodyFiles puts in
 * OutputSelect. CreateBodyFiles has to come before CreateLogFile, because it switches the log off
 * and forgets earlier failures. After that, the first name noted in FailedFile blocks further
 * writing until the next CreateBodyFiles.
 */
#include "output/output_files.h"

#include "common/blank_text.h"
#include "common/file_names.h"
#include "common/replace_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Creates an empty file (or empties an existing one). False with the cause
// in why when it cannot be created.
bool CreateEmpty(const std::string& path, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr && std::fclose(f) == 0) return true;
  why = std::strerror(errno);
  return false;
}

// Notes the first failure of the run; always false.
bool Failed(OutputFiles& files, const std::string& name, const std::string& why) {
  if (files.FailedFile.empty()) {
    files.FailedFile = name;
    files.FailedWhy = why;
  }
  return false;
}

}  // namespace

std::string BodyFileStem(const std::string& name) {
  // The cut comes before the trim, so leading blanks use up some of the eight characters: two
  // blanks and "JUPITER" give "JUPITE".
  std::string s = TrimBlanks(name.substr(0, 8));
  if (s.empty()) return "_";
  for (char& c : s)
    if (static_cast<unsigned char>(c) >= 128) c = '_';
  return SafeNamePart(UpperCase(s));
}

std::string OutputPath(const OutputFiles& files, const std::string& name) {
  if (files.Folder.empty()) return name;
  return files.Folder.back() == '/' ? files.Folder + name : files.Folder + "/" + name;
}

bool CreateBodyFiles(OutputFiles& files, BodyTable& bodies, int32_t first, int32_t last,
                     int32_t centre) {
  files.FileNames.clear();
  files.Pending.clear();
  files.LogActive = false;
  files.LogPending.clear();
  files.FailedFile.clear();
  files.FailedWhy.clear();
  bool ok = true;
  std::set<std::string> taken;
  for (int32_t i = first; i <= last; ++i) {
    // File numbers count from 0 whatever first is. A body without a file still takes a slot, with
    // an empty name, which keeps both vectors aligned.
    const auto k = static_cast<int32_t>(files.FileNames.size());
    bodies.OutputSelect[i] = k;
    std::string name;
    if (bodies.HiddenFlag[i] != 0 && i != centre) {
      const std::string stem = BodyFileStem(bodies.BodyName[i]);
      name = stem + ".OUT";
      // If "MARS.OUT" is taken, body 12 tries "MARS_12.OUT", then "MARS_12_1.OUT", since another
      // body's own stem may already look like that.
      for (int n = 0; taken.count(name) != 0; ++n)
        name = stem + "_" + std::to_string(i) + (n > 0 ? "_" + std::to_string(n) : "") + ".OUT";
      taken.insert(name);
      std::string why;
      if (ok && !CreateEmpty(OutputPath(files, name), why)) ok = Failed(files, name, why);
    }
    files.FileNames.push_back(name);
    files.Pending.emplace_back();
  }
  return ok;
}

bool CreateLogFile(OutputFiles& files) {
  files.LogActive = true;
  files.LogPending.clear();
  if (OutputFilesFailed(files)) return false;
  std::string why;
  return CreateEmpty(OutputPath(files, files.LogName), why) || Failed(files, files.LogName, why);
}

void QueueBodyLine(OutputFiles& files, int32_t k, const std::string& line) {
  // A number outside the current run is ignored and its line dropped.
  if (k < 0 || static_cast<size_t>(k) >= files.Pending.size()) return;
  files.Pending[k] += line;
  files.Pending[k] += '\n';
}

void QueueLogLine(OutputFiles& files, const std::string& line) {
  files.LogPending += line;
  files.LogPending += '\n';
}

bool FlushOutputFiles(OutputFiles& files) {
  auto flush = [&](const std::string& name, std::string& text) {
    // Nothing more is written once a file failed: the files hold the
    // records up to the failure, each line whole.
    std::string why;
    if (!text.empty() && !name.empty() && !OutputFilesFailed(files) &&
        !AppendWhole(OutputPath(files, name), text, &why))
      Failed(files, name, why);
    text.clear();  // a hidden body has no file: its text goes nowhere
  };
  if (files.LogActive)
    flush(files.LogName, files.LogPending);
  else
    files.LogPending.clear();
  // The log went first, so its failure also stops these files; the loop still runs to empty their
  // queued text.
  for (size_t k = 0; k < files.Pending.size(); ++k) flush(files.FileNames[k], files.Pending[k]);
  return !OutputFilesFailed(files);
}
