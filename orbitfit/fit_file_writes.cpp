/*
 * Writes the fit's files and collects the writes that fail, so that a caller can go on and the
 * user is told later. The writers return true on success; otherwise they append the file names and
 * the cause to the caller's list and return false. The two telling functions turn that list into a
 * message box and leave it empty. Clearing leftover temporaries from a folder is separate from
 * this and reports nothing but a count.
 */
#include "orbitfit/fit_file_writes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "common/blank_text.h"
#include "common/replace_file.h"
#include "services/failed_write.h"
#include "services/message_box.h"

bool WriteFitFile(const std::string& name, const std::string& text, FailedWriteList& failed) {
  std::string why;
  if (ReplaceFileAtomically(name, text, &why)) return true;
  failed.push_back({{name}, why});
  return false;
}

bool WriteFitFiles(const std::vector<std::pair<std::string, std::string>>& files,
                   FailedWriteList& failed) {
  std::string which, why;
  if (ReplaceFilesTogether(files, &which, &why)) return true;
  // One entry carries every name of the group under the one cause, so the message lists them all.
  FailedWrite f{{}, why};
  for (const auto& file : files) f.Files.push_back(file.first);
  failed.push_back(f);
  return false;
}

bool AppendFitFile(const std::string& name, const std::string& text, FailedWriteList& failed) {
  std::string why;
  if (AppendWhole(name, text, &why)) return true;
  failed.push_back({{name}, why});
  return false;
}

std::string FailedWritesText(const FailedWriteList& failed) {
  // The causes in the order met, each with its files named once.
  std::vector<std::pair<std::string, std::vector<std::string>>> causes;
  // Failures of A (cause x), B (cause y), then A and C (cause x) give two parts: x with "A, C",
  // then y with "B".
  for (const FailedWrite& f : failed) {
    auto it = causes.begin();
    while (it != causes.end() && it->first != f.Why) ++it;
    if (it == causes.end()) it = causes.insert(causes.end(), {f.Why, {}});
    for (const std::string& name : f.Files)
      if (std::find(it->second.begin(), it->second.end(), name) == it->second.end()) it->second.push_back(name);
  }
  std::string text;
  for (const auto& [why, names] : causes) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    text += (text.empty() ? "" : "\n") + FailedWriteText(list, why);
  }
  return text;
}

void TellFailedWrites(FailedWriteList& failed) {
  if (failed.empty()) return;
  const std::string text = FailedWritesText(failed);
  failed.clear();
  ShowMessageBox(text, 0, "File not written");
}

// Shows only failures not yet in toldInRun and returns the names of the repeated ones,
// comma-separated, or an empty string. A repeat has the same files in the same order and the same
// cause; a known file with a new cause is shown again.
std::string TellFailedWritesOfRun(FailedWriteList& failed, FailedWriteList& toldInRun) {
  FailedWriteList fresh, again;
  for (FailedWrite& f : failed) {
    const bool told = std::any_of(toldInRun.begin(), toldInRun.end(), [&](const FailedWrite& t) {
      return t.Files == f.Files && t.Why == f.Why;
    });
    // Copied before f is moved away below; a duplicate later in the same list therefore already
    // counts as told.
    if (!told) toldInRun.push_back(f);
    (told ? again : fresh).push_back(std::move(f));
  }
  failed.clear();
  if (!fresh.empty())
    ShowMessageBox(FailedWritesText(fresh) + ".\nThe run goes on; these files are not told again in it.", 0,
                   "File not written");
  std::vector<std::string> names;
  for (const FailedWrite& f : again)
    for (const std::string& n : f.Files)
      if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return list;
}

int RemoveFitTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  int removed = RemoveStaleTemporaries(folder);
  static const char* const kExtensions[] = {".POS", ".MAG", ".REJ", ".QVX", ".QVF", ".DAT", ".LOG", ".CFG"};
  std::error_code ec;
  // Paths are gathered first and removed after the loop, since deleting while iterating leaves it
  // unspecified what the iterator still sees.
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    // "resid.dat.tmp" becomes "RESID.DAT" and matches ".DAT"; ".tmp" itself is matched in lower
    // case only.
    const std::string target = UpperCase(name.substr(0, name.size() - 4));
    for (const char* ext : kExtensions) {
      const size_t n = std::strlen(ext);
      if (target.size() > n && target.compare(target.size() - n, n, ext) == 0) stale.push_back(it->path());
    }
  }
  for (const fs::path& p : stale) {
    // A file that cannot be removed is skipped and not counted, and the others are still tried.
    std::error_code file_ec;
    if (fs::is_regular_file(p, file_ec) && fs::remove(p, file_ec)) ++removed;
  }
  return removed;
}
