/*
 * Finds the file or folder a path means despite backslashes or different letter case, correcting
 * one component at a time against the directories on disk.
 */
#include "core/path_lookup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

static std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string ResolvePath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::error_code ec;
  if (p.empty() || fs::exists(p, ec)) return p;
  // Walk the components, replacing each missing one by a case-insensitive match.
  fs::path in(p);
  fs::path out = in.is_absolute() ? in.root_path() : fs::path();
  for (const auto& part : in.relative_path()) {
    const fs::path exact = out / part;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      out = exact;
      continue;
    }
    const std::string want = Upper(part.string());
    fs::path found;
    // An empty path cannot be listed, so "." stands in for it here while the result itself stays
    // relative.
    const fs::path dir = out.empty() ? fs::path(".") : out;
    // Of names differing only in case, the first one listed wins; a listing error ends the search
    // without throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (Upper(it->path().filename().string()) == want) {
        found = it->path().filename();
        break;
      }
    }
    // One unmatched component gives back the whole path with only its slashes changed.
    if (found.empty()) return p;
    out /= found;
  }
  return out.string();
}
