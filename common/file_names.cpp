/*
 * Resolves a file path part by part against the folders on disk, and turns text from data into
 * something fit for a file name. Each resolved part is appended to the path, which is then the
 * folder searched for the next part, so the parts must be taken from left to right.
 */
#include "common/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool SafeInName(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         c == ' ' || c == '-' || c == '_' || c == '.' || c == '+' || c == '(' || c == ')' ||
         c == '\'' || c == '=' || c == ',' || c == '#' || c == '@';
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Folds ASCII letters only, so other bytes must be equal; the last test rejects an entry longer
// than the part.
bool SameNoCase(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (y == '\0') return false;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return b[i] == '\0';
}

// Given a directory path ("" for the current one) and one name; returns the
// matching entry's name, or an empty string.
std::string MatchInFolder(const std::string& dir, std::string_view part) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    // The first match in directory order wins when several entries differ only in case.
    if (SameNoCase(part, e->d_name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string FolderPath(std::string_view folder) {
  std::string s(folder);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string FindFileNoCase(std::string_view folder, std::string_view name) {
  std::string path = FolderPath(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  std::string rest = FolderPath(name);
  // Turns false at the first part without a match: nothing can be found below it, so the later
  // parts are appended as spelled.
  bool resolving = true;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t slash = rest.find('/', i);
    if (slash == std::string::npos) slash = rest.size();
    std::string part = rest.substr(i, slash - i);
    if (resolving && !part.empty() && part != "." && part != ".." && !Exists(path + part)) {
      std::string match = MatchInFolder(path.empty() ? "" : path, part);
      if (match.empty())
        resolving = false;
      else
        part = match;
    }
    path += part;
    if (slash < rest.size()) path += '/';
    i = slash + 1;
  }
  return path;
}

std::string SafeNamePart(std::string_view text) {
  std::string s(text);
  // Works byte by byte, so a two-byte UTF-8 letter becomes "__" and the length stays the same.
  for (char& c : s)
    if (!SafeInName(static_cast<unsigned char>(c))) c = '_';
  if (!s.empty() && s[0] == '.') s[0] = '_';
  return s;
}
