// Choice of an observation file: a scrolling list of the working folder's
// files with one extension (keyboard and mouse) or a typed name. An MPC file
// (".MPC") or an AstDyS file (".RWO") is converted at once into a positions
// file, and the options such data need are set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "orbitfit/observation_import.h"
#include "orbitfit/observation_table.h"

namespace platform {
class Console;
}

// Puts the entry equal to current (trailing blanks ignored) among entries
// 1..count at place 0 (exchanging it with entry 0), then sorts entries
// 1..count in ascending order. Entry 0 is not sorted.
void SortNames(int32_t count, const std::string& current, std::vector<std::string>& list);

// A name shown in room columns: as it is, or, when it is longer, its start,
// "~" and its end (the extension, at most half the room; the start alone
// below 4 columns).
std::string FittedName(const std::string& name, size_t room);

// How the list shows a name in its 12 columns: FittedName's form
// ("GOLEVKA_ALL.MPC" gives "GOLEVKA~.MPC").
std::string ListCell(const std::string& name);

// The list window's limits after a move: top the first entry shown, sel the
// highlighted one, count the last entry.
void ClampSelection(int32_t count, int32_t& top, int32_t& sel);

// The options and import settings the selection reads and sets.
struct SelectionSettings {
  ImportSettings Import;
  int32_t DiscardPoorObs = 0;
  int32_t CatalogBiasCorrection = 0;
  ImportReport Report;  // of the last import
};

// The dialog: the prompt "Data File Name ? " on row promptRow at column
// promptColumn + 6, the list at rows 7..26, column 68. A typed name is taken
// whole, its field scrolling within the room the row leaves; a name (with
// its extension) of more than 248 characters (its files could not be
// written through their temporaries), or one that names no file, brings the
// list back with a note on row 32. fileName holds the current name on entry
// and the chosen file (or the positions file an import wrote; the current
// one when an import wrote nothing) on return; header receives its first three lines (48
// characters each); cancel is -1 when the user pressed Esc (nothing changed).
void SelectObservationFile(platform::Console& con, const std::string& extension,
                           int32_t promptRow, int32_t promptColumn, std::string& fileName,
                           std::array<std::string, 3>& header, int32_t& cancel,
                           ObservationOptions& opt, SelectionSettings& settings);
