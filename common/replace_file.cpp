#include "common/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Writes all of content to the open file fd; 0 or the errno of the write
// that failed.
int WriteAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return w < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(w);
  }
  return 0;
}

// Writes content to path and flushes it to disk; 0 or the errno of the step
// that failed (the file is then removed).
int WriteFlushed(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteAll(fd, content);
  // The data is on disk before the name changes, so a crash leaves either
  // the old file or the whole new one.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) std::remove(path.c_str());
  return error;
}

// Writes content to "<path>.tmp" and flushes it to disk; 0 or the errno of
// the step that failed (the temporary file is then removed).
int WriteTemporary(const std::string& path, const std::string& content) {
  return WriteFlushed(path + ".tmp", content);
}

constexpr const char* kSetRecordSuffix = ".tmpset";
constexpr const char* kSetRecordEnd = "end";

// The folder part of a path ("" for a bare name) and the name after it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The set record of files that all lie in one folder: its path and content
// (the names, one a line, then the end line); an empty path when the files
// lie in different folders.
std::pair<std::string, std::string> SetRecord(
    const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string folder = FolderOf(files.front().first);
  std::string content;
  for (const auto& f : files) {
    if (FolderOf(f.first) != folder) return {};
    content += NameOf(f.first) + "\n";
  }
  return {files.front().first + kSetRecordSuffix, content + kSetRecordEnd + "\n"};
}

// A name read from a set record that stays in the record's folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& content,
                           std::string* why) {
  int error = WriteTemporary(path, content);
  if (error == 0 && std::rename((path + ".tmp").c_str(), path.c_str()) != 0) {
    error = errno;
    std::remove((path + ".tmp").c_str());
  }
  if (error != 0 && why != nullptr) *why = std::strerror(error);
  return error == 0;
}

bool ReplaceFilesTogether(const std::vector<std::pair<std::string, std::string>>& files,
                          std::string* failed, std::string* why) {
  if (files.empty()) return true;
  auto give_up = [&](size_t written, const std::string& record, const std::string& file, int error) {
    for (size_t j = 0; j < written; ++j) std::remove((files[j].first + ".tmp").c_str());
    if (!record.empty()) std::remove(record.c_str());
    if (failed != nullptr) *failed = file;
    if (why != nullptr) *why = std::strerror(error);
    return false;
  };
  for (size_t k = 0; k < files.size(); ++k) {
    const int error = WriteTemporary(files[k].first, files[k].second);
    if (error != 0) return give_up(k, "", files[k].first, error);
  }
  // Every new file is on disk: the record of the set says so before the
  // first name changes.
  std::string record;
  if (files.size() > 1) {
    const auto [path, content] = SetRecord(files);
    if (!path.empty()) {
      if (const int error = WriteFlushed(path, content); error != 0)
        return give_up(files.size(), "", files.front().first, error);
      record = path;
    }
  }
  for (size_t k = 0; k < files.size(); ++k) {
    if (std::rename((files[k].first + ".tmp").c_str(), files[k].first.c_str()) == 0) continue;
    const int error = errno;
    for (size_t j = k; j < files.size(); ++j) std::remove((files[j].first + ".tmp").c_str());
    return give_up(0, record, files[k].first, error);
  }
  if (!record.empty()) std::remove(record.c_str());
  return true;
}

bool AppendWhole(const std::string& path, const std::string& text, std::string* why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    struct stat before{};
    const off_t size = ::fstat(fd, &before) == 0 ? before.st_size : -1;
    error = WriteAll(fd, text);
    // A line written in part would spoil the file for its readers.
    if (error != 0 && size >= 0) {
      const int cut = ::ftruncate(fd, size);
      (void)cut;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
  }
  if (error != 0 && why != nullptr) *why = std::strerror(error);
  return error == 0;
}

int CompleteInterruptedSets(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  std::vector<fs::path> records;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string suffix = kSetRecordSuffix;
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      records.push_back(it->path());
  }
  int finished = 0;
  for (const fs::path& record : records) {
    std::vector<std::string> names;
    {
      std::ifstream in(record, std::ios::binary);
      for (std::string line; std::getline(in, line);) names.push_back(line);
    }
    const bool whole = !names.empty() && names.back() == kSetRecordEnd;
    if (whole) names.pop_back();
    for (const std::string& name : names) {
      if (!PlainName(name)) continue;
      const fs::path tmp = dir / (name + ".tmp");
      std::error_code file_ec;
      if (!fs::is_regular_file(tmp, file_ec)) continue;
      if (whole)
        fs::rename(tmp, dir / name, file_ec);
      else
        fs::remove(tmp, file_ec);
    }
    std::error_code file_ec;
    fs::remove(record, file_ec);
    if (whole) ++finished;
  }
  return finished;
}

int RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  CompleteInterruptedSets(folder);
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    const std::string target = name.substr(0, name.size() - 4);
    if (target.find('.') == std::string::npos) continue;
    bool suite_name = true;
    for (char c : target)
      if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.'))
        suite_name = false;
    std::error_code file_ec;
    if (suite_name && it->is_regular_file(file_ec) && fs::remove(it->path(), file_ec)) ++removed;
  }
  return removed;
}
