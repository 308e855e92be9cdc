#include "common/file_contents.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// The file's name as the user knows it: the last part of the path.
std::string ShownName(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The words of a file refused by its size: "is 4.0 GB," for a file of known
// size, "gives" for a device or a pipe that gives too much.
std::string TooLarge(const std::string& name, const std::string& what, const FileLimit& limit) {
  return name + " " + what + " more than " + limit.kind + " holds (at most " +
         SizeText(limit.most) + "): it is not read";
}

// The size of a file beyond the limit, in bytes where the rounded sizes
// would read the same.
std::string SizeBeyond(uint64_t size, const FileLimit& limit) {
  const std::string text = SizeText(size);
  return text == SizeText(limit.most) ? std::to_string(size) + " bytes" : text;
}

}  // namespace

FileLimit BodySetLimit(int64_t capacity) {
  const int64_t n = std::max<int64_t>(capacity, 0);
  return {"a body set for the capacity of " + std::to_string(n) + " bodies",
          (uint64_t{64} << 10) + ((static_cast<uint64_t>(n) + 3) << 10)};
}

std::string SizeText(uint64_t bytes) {
  char text[32];
  if (bytes < 1000)
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  else if (bytes < (uint64_t{1000} << 10))
    std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>((bytes + 512) >> 10));
  else if (bytes < (uint64_t{1000} << 20))
    std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>((bytes + (1 << 19)) >> 20));
  else
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / (1 << 30));
  return text;
}

bool ReadFileContents(const std::string& path, std::string& content, const FileLimit& limit,
                      std::string* refusal) {
  content.clear();
  if (refusal != nullptr) refusal->clear();
  const std::string name = ShownName(path);
  auto refuse = [&](const std::string& words) {
    std::string().swap(content);  // the memory of a read cut short goes back
    if (refusal != nullptr) *refusal = words;
    return false;
  };
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return false;
    return refuse(name + " cannot be read (" + std::strerror(error) + ")");
  }
  // A regular file is judged by its size before a byte is read; a device
  // or a pipe by what it gives.
  struct stat st {};
  const bool known = ::fstat(::fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return refuse(name + " is a folder, not a file");
  }
  const bool regular = known && S_ISREG(st.st_mode);
  if (regular && static_cast<uint64_t>(st.st_size) > limit.most) {
    std::fclose(f);
    const std::string size = SizeBeyond(static_cast<uint64_t>(st.st_size), limit);
    return refuse(TooLarge(name, "is " + size + ",", limit));
  }
  bool tooLarge = false, failed = false;
  int error = 0;
  try {
    if (regular) content.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
      if (content.size() + got > limit.most) {
        tooLarge = true;
        break;
      }
      content.append(chunk, got);
    }
    if (std::ferror(f)) {
      failed = true;
      error = errno;
    }
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return refuse(name + " (" + SizeText(regular ? static_cast<uint64_t>(st.st_size) : content.size()) +
                  ") cannot be read: not enough memory");
  } catch (const std::length_error&) {
    std::fclose(f);
    return refuse(name + " cannot be read: not enough memory");
  }
  std::fclose(f);
  if (tooLarge) return refuse(TooLarge(name, "gives", limit));
  if (failed)
    return refuse(name + " cannot be read (" +
                  (error != 0 ? std::string(std::strerror(error)) : std::string("read error")) + ")");
  return true;
}
