#include "common/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Writes content to "<path>.tmp" and flushes it to disk; 0 or the errno of
// the step that failed (the temporary file is then removed).
int WriteTemporary(const std::string& path, const std::string& content) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = 0;
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = w < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(w);
  }
  // The data is on disk before the name changes, so a crash leaves either
  // the old file or the whole new one.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) std::remove(tmp.c_str());
  return error;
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
  for (size_t k = 0; k < files.size(); ++k) {
    const int error = WriteTemporary(files[k].first, files[k].second);
    if (error == 0) continue;
    for (size_t j = 0; j < k; ++j) std::remove((files[j].first + ".tmp").c_str());
    if (failed != nullptr) *failed = files[k].first;
    if (why != nullptr) *why = std::strerror(error);
    return false;
  }
  for (size_t k = 0; k < files.size(); ++k) {
    if (std::rename((files[k].first + ".tmp").c_str(), files[k].first.c_str()) == 0) continue;
    const int error = errno;
    for (size_t j = k; j < files.size(); ++j) std::remove((files[j].first + ".tmp").c_str());
    if (failed != nullptr) *failed = files[k].first;
    if (why != nullptr) *why = std::strerror(error);
    return false;
  }
  return true;
}

int RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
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
