#include "output/output_files.h"

#include "common/blank_text.h"
#include "common/file_names.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace {

// Creates an empty file (or empties an existing one).
bool CreateEmpty(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  return std::fclose(f) == 0;
}

bool Append(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

}  // namespace

std::string BodyFileStem(const std::string& name) {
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
  bool ok = true;
  std::set<std::string> taken;
  for (int32_t i = first; i <= last; ++i) {
    const auto k = static_cast<int32_t>(files.FileNames.size());
    bodies.OutputSelect[i] = k;
    std::string name;
    if (bodies.HiddenFlag[i] != 0 && i != centre) {
      const std::string stem = BodyFileStem(bodies.BodyName[i]);
      name = stem + ".OUT";
      for (int n = 0; taken.count(name) != 0; ++n)
        name = stem + "_" + std::to_string(i) + (n > 0 ? "_" + std::to_string(n) : "") + ".OUT";
      taken.insert(name);
      if (!CreateEmpty(OutputPath(files, name))) {
        ++files.WriteFailures;
        files.LastFailure = name;
        ok = false;
      }
    }
    files.FileNames.push_back(name);
    files.Pending.emplace_back();
  }
  return ok;
}

bool CreateLogFile(OutputFiles& files) {
  files.LogActive = true;
  files.LogPending.clear();
  if (CreateEmpty(OutputPath(files, files.LogName))) return true;
  ++files.WriteFailures;
  files.LastFailure = files.LogName;
  return false;
}

void QueueBodyLine(OutputFiles& files, int32_t k, const std::string& line) {
  if (k < 0 || static_cast<size_t>(k) >= files.Pending.size()) return;
  files.Pending[k] += line;
  files.Pending[k] += '\n';
}

void QueueLogLine(OutputFiles& files, const std::string& line) {
  files.LogPending += line;
  files.LogPending += '\n';
}

bool FlushOutputFiles(OutputFiles& files) {
  bool ok = true;
  auto flush = [&](const std::string& name, std::string& text) {
    if (text.empty()) return;
    if (name.empty()) {  // a hidden body has no file
      text.clear();
      return;
    }
    if (!Append(OutputPath(files, name), text)) {
      ++files.WriteFailures;
      files.LastFailure = name;
      ok = false;
    }
    text.clear();
  };
  if (files.LogActive)
    flush(files.LogName, files.LogPending);
  else
    files.LogPending.clear();
  for (size_t k = 0; k < files.Pending.size(); ++k) flush(files.FileNames[k], files.Pending[k]);
  return ok;
}
