// Picking asteroids from the element library by name, number, number range
// or list file, optionally as a cloud of clones drawn from the orbit's
// covariance, and writing them as the element set "AST.TMP" (with the list
// "FOUNDAST.LST" of what was taken and, for clones, "CLONEDEV.DAT").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/asteroid_library.h"
#include "core/command_line_setup.h"
#include "engine/run_tables.h"

namespace platform {
class Console;
}
struct RandomState;

// Library choices of the start menu.
inline constexpr int32_t kTwinLibrary = -1, kAverageLibrary = 0, kAstorbLibrary = 1,
                         kAstDysLibrary = 2, kNeoDysLibrary = 3;

// The asteroid numbers a call refuses: those of the planetary model's own
// asteroids (kept apart, so that they never count as bodies written) and
// those taken by this and the earlier calls of the run.
struct AsteroidList {
  std::vector<int32_t> Preloaded;
  std::vector<int32_t> Taken;
  bool Took(int32_t number) const;         // taken by this or an earlier call
  bool InPreloaded(int32_t number) const;  // one of the model's own
  int32_t Count() const { return static_cast<int32_t>(Preloaded.size() + Taken.size()); }
};

// Prepares the list for a call: the preloaded numbers of planetary set 1 (32)
// or 6 (13) unless the library is the NeoDyS one, none otherwise; the taken
// numbers are kept only when keep is set.
void StartAsteroidList(AsteroidList& list, bool keep, int32_t choice, int32_t model);

// One typed entry, options taken off.
struct AsteroidEntry {
  enum EntryKind { kEnd, kNumber, kName, kRange, kListFile } Kind = kEnd;
  int32_t First = 0, Last = 0;  // the number, or the range (cut to the record count)
  std::string Key;              // the entry in upper case without its options
  bool Filter = false;          // a range ending in "/F"
  int32_t Clones = 0;           // bodies asked for with "/C n" or "/K n" (at least 3), 0 none
  bool KeepNames = false;       // "/K": the clones keep the name without a number
  int32_t ColorCode = -1;       // "/L n" (808080 for "/L" alone or 0), -1 none
};

// Reads an entry against a library of recordCount records: "0" or empty
// ends; "N-M" is a range (with "/F" the filter is applied); a text holding
// ".LST" is a list file; a number within the library is that record;
// anything else (a text longer than 5 characters that is not just its
// number, or a number beyond the library) is a name. Clones are not offered
// with the twin library or for a number beyond the library.
AsteroidEntry ParseAsteroidEntry(const std::string& text, int32_t recordCount, int32_t choice);

// The search key of a name: its first 9 characters in upper case, blanks
// removed.
std::string AsteroidNameKey(const std::string& text);
// The first record whose name (upper case, blanks removed) equals the key,
// else the first that contains it; 0 when none does.
int32_t FindAsteroidByName(const AsteroidLibraryFile& library, const std::string& key);

// The name of clone c (c >= 2) of an asteroid: its first three characters,
// the clone number (none with keepNames) and its characters 4 to 6.
std::string CloneName(const std::string& name, int32_t c, bool keepNames);

// Elements of one body of a record: the record's fields, plus f times the
// scaled difference, plus the deviations dev(1..6) (a, e, i, Node, w, M);
// i, w, Node and M below 0 get 360 added once.
struct AsteroidBodyElements {
  double e = 0, i = 0, w = 0, Node = 0, a = 0, M = 0;
};
AsteroidBodyElements BodyElementsOf(const AsteroidRecord& r, const AsteroidDifference& d, int32_t f,
                                    const std::array<double, 8>& dev);

// What the dialog works on.
struct AsteroidLibraryContext {
  platform::Console& Con;
  BodyTable& Bodies;          // LastMajorBody, Capacity, FullNBody, BodyName
  OptionFlags& Options;       // KeepAsteroidList in, NonGravModel out
  RunState& Run;              // LibraryEpoch out
  const ModelTables& Model;   // NonGravAlpha
  const DataFolders& Folders;
  int32_t TextRows = 27;
  AsteroidList& List;
  RandomState& Random;        // the clones' generator, seeded once per run
  // Opens the filter file in the editor and waits (the system editor when empty).
  std::function<void(const std::string&)> EditFilter;
};

// The dialog. found: -1 when "AST.TMP" holds bodies at the end, else 0;
// cloneCount: the clone count of the last entry that asked for clones, else
// 0. choice: the library choice; model: the planetary model. The files are
// replaced through temporary names when the dialog ends; a file that cannot
// be written is reported (and without "AST.TMP", found is 0).
void AddAsteroids(AsteroidLibraryContext& ctx, int32_t& found, int32_t& cloneCount, int32_t choice,
                  int32_t model);
