/*
 * Reads the command line and works out the prefix under which the data folders lie.
 * ParseCommandLine only returns the folder it finds; the caller has to change to it before
 * ResolveDataFolders, which looks at the current folder. That call may itself move the process
 * into USERDATA, so relative paths can mean another place afterwards.
 */
#include "services/home_folder.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/blank_text.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

namespace fs = std::filesystem;

static bool EndsWithUserData(const std::string& s) {
  const std::string u = UpperCase(s);
  return u.size() >= 8 && u.compare(u.size() - 8, 8, "USERDATA") == 0;
}

CommandLine ParseCommandLine(const std::string& raw) {
  CommandLine out;
  const std::string trimmed = TrimBlanks(raw);
  const std::string c = UpperCase(trimmed);
  // A folder: the drive form (characters 2 and 3 ":\") or an absolute path.
  // The folder keeps the spelling it was given, since names are case-sensitive.
  if ((c.size() >= 3 && c[1] == ':' && c[2] == '\\') || (!c.empty() && c[0] == '/'))
    out.Folder = trimmed;
  for (int n = 1; n <= 8; ++n) {
    // The whole line must consist of the letters: "xxx" gives 3, "XXX 20" gives no step option.
    if (c == std::string(static_cast<size_t>(n), 'X')) {
      out.StepOption = n;
      break;
    }
  }
  const Ext value = NumberValue(raw);
  // Values beyond the 32-bit range stay distinguishable as "too large".
  const Ext r = std::nearbyint(value);
  // The test is on the rounded value: 14.5 becomes 14 and so gives 16200, while 15.5 becomes 16
  // and is taken.
  if (r < 15)
    out.Capacity = 16200;
  else
    out.Capacity = r > 2147483647.0L ? INT32_MAX : static_cast<int32_t>(r);
  return out;
}

int32_t FileExists(const std::string& path) {
  std::error_code ec;
  if (path.empty()) return 0;
  // With the error_code form a lookup that fails counts as absent instead of throwing.
  return fs::exists(ResolvePath(path), ec) ? -1 : 0;
}

void FindHomeFolder(std::string& folder, const std::string& marker) {
  if (FileExists(marker)) return;
  const char* dir = std::getenv("ARVEN12DIR");
  folder = dir ? dir : "";
  std::replace(folder.begin(), folder.end(), '\\', '/');
  // A folder named with its closing "/" gets no second one.
  if (folder.empty() || folder.back() != '/') folder += "/";
}

DataFolders ResolveDataFolders(const std::string& command_folder) {
  DataFolders f;
  std::error_code ec;
  const std::string cwd = fs::current_path(ec).string();
  if (EndsWithUserData(TrimBlanks(command_folder)) || EndsWithUserData(cwd)) {
    f.DataPrefix = "../";
  } else {
    FindHomeFolder(f.DataPrefix);
    if (FileExists("USERDATA")) {
      const std::string dir = ResolvePath("USERDATA");
      // The prefix is relative to the current folder, so it changes only once chdir has succeeded;
      // otherwise the one from FindHomeFolder stays.
      if (chdir(dir.c_str()) == 0) f.DataPrefix = "../";
    }
  }
  f.BinFolder = f.DataPrefix + "BIN/";
  f.AscFolder = f.DataPrefix + "ASC/";
  f.ImgFolder = f.DataPrefix + "IMG/";
  f.CfgFolder = f.DataPrefix + "CFG/";
  f.HlpFolder = f.DataPrefix + "HLP/";
  return f;
}
