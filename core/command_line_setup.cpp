/*
 * Turns the raw command line and the clock into the state the program starts from. StartUp drives
 * the rest in a fixed order: the change of folder comes before the data folders are resolved, and
 * these before the star files are measured in one of them. The results gather in StartupValues,
 * DataFolders and BodyTable. Only the creation of the body tables can make StartUp fail, and by
 * then the working folder and part of the values are already set.
 */
#include "core/command_line_setup.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "common/blank_text.h"
#include "services/file_text.h"
#include "services/path_lookup.h"

namespace fs = std::filesystem;

double ComputeTimeZone(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // Standard and summer offsets of this year, from the middle of January and
  // of July (one of them is summer time where the zone has any).
  long standard = local.tm_gmtoff, summer = local.tm_gmtoff;
  // The first probe without summer time fixes the standard offset, so in a zone without summer
  // time the January value stands.
  bool have_standard = false;
  for (int month : {0, 6}) {
    std::tm probe{};
    probe.tm_year = local.tm_year;
    probe.tm_mon = month;
    probe.tm_mday = 15;
    probe.tm_hour = 12;
    // With -1 mktime itself works out whether summer time applies on that day.
    probe.tm_isdst = -1;
    const std::time_t t = std::mktime(&probe);
    std::tm got{};
    localtime_r(&t, &got);
    if (got.tm_isdst > 0) {
      summer = got.tm_gmtoff;
    } else if (!have_standard) {
      standard = got.tm_gmtoff;
      have_standard = true;
    }
  }
  // Both probes were in summer time: equal offsets make the shift below zero.
  if (!have_standard) standard = summer;
  double zone = standard / 3600.0;
  const int month = local.tm_mon + 1;
  // With offsets of 3600 and 7200 seconds, May gives 1 + 1 = 2 hours and December stays at 1.
  if (month > 3 && month < 11) zone += (summer - standard) / 3600.0;
  return zone;
}

static int64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for a value it cannot tell; 16 GB is then assumed, which lets the tables take
  // up to 8 GB.
  if (pages <= 0 || size <= 0) return int64_t{1} << 34;
  return static_cast<int64_t>(pages) * size;
}

bool CreateBodyTables(BodyTable& bodies, StartupValues& values, int64_t capacity,
                      std::string& message) {
  const int64_t need = (capacity + 3) * BytesPerBody;
  const int64_t have = PhysicalMemoryBytes();
  // The first test keeps Capacity + 2, stored below as ArrayBound, within 32 bits; the second
  // allows the tables half of the physical memory. The default 16200 bodies need 16203 * 1024
  // bytes, about 16 MB.
  if (capacity > INT32_MAX - 3 || need > have / 2) {
    message = "A capacity of " + std::to_string(capacity) +
              " bodies is too large: the body tables would need about " +
              std::to_string(need >> 20) + " MB of memory, more than this machine can give (" +
              std::to_string(have >> 20) + " MB).";
    return false;
  }
  // Sized apart and moved in only on success, so a failed allocation touches neither bodies nor
  // values.
  BodyTable fresh;
  try {
    fresh.Resize(static_cast<int32_t>(capacity));
  } catch (const std::bad_alloc&) {
    message = "The body tables for " + std::to_string(capacity) +
              " bodies cannot be allocated: not enough memory.";
    return false;
  } catch (const std::length_error&) {
    message = "The body tables for " + std::to_string(capacity) + " bodies are too large.";
    return false;
  }
  bodies = std::move(fresh);
  // Set after the move, which replaces the whole table. RestoreCapacity later takes the full
  // capacity from here.
  bodies.ArrayBoundCopy = static_cast<int32_t>(capacity);
  values.Capacity = static_cast<int32_t>(capacity);
  values.ArrayBoundCopy = values.Capacity;
  values.ArrayBound = values.Capacity + 2;
  return true;
}

static int64_t FileLength(const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(ResolvePath(path), ec);
  return ec ? 0 : static_cast<int64_t>(n);
}

void ReadStarLibrarySizes(const std::string& bin_folder, StartupValues& values) {
  // Whole records only, plus 10 spare places: 2600 bytes give 100 + 10 = 110, a missing file gives
  // 10.
  values.StarCapacity = static_cast<int32_t>(FileLength(bin_folder + "STARS3D.BIN") / 26 + 10);
  values.StarNameCount = static_cast<int32_t>(FileLength(bin_folder + "STNAMS3D.BIN") / 16);
  values.StarDesigCount = static_cast<int32_t>(FileLength(bin_folder + "STDES3D.BIN") / 16);
}

void RestoreCapacity(BodyTable& bodies) {
  if (bodies.ArrayBoundCopy > 0) bodies.Capacity = bodies.ArrayBoundCopy;
}

bool StartUp(const std::string& raw_command_line, std::time_t now, StartupValues& values,
             DataFolders& folders, BodyTable& bodies, std::string& message) {
  values.MaxTextRows = 2048;
  values.BoundaryAngleUnit = 1.0 / 200000000.0;
  values.SearchFirstBody = -1;
  values.TimeZone = ComputeTimeZone(now);
  const CommandLine cl = ParseCommandLine(raw_command_line);
  if (!cl.Folder.empty()) {
    // A folder that does not exist leaves the current folder unchanged.
    const std::string dir = ResolvePath(cl.Folder);
    [[maybe_unused]] const int failed = chdir(dir.c_str());
  }
  folders = ResolveDataFolders(cl.Folder);
  values.StepOption = cl.StepOption;
  ReadStarLibrarySizes(folders.BinFolder, values);
  if (!CreateBodyTables(bodies, values, cl.Capacity, message)) return false;
  values.TextWidth = 108;
  values.StartWidth = 81;
  values.TextRows = 27;
  values.BoundaryCapacity = 13046;
  return true;
}
