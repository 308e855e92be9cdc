#include "common/file_contents.h"

#include <cstdio>

bool ReadFileContents(const std::string& path, std::string& content) {
  content.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) content.append(chunk, got);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) content.clear();
  return ok;
}
