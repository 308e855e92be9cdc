// Loading the shipped tables: the long-term precession table
// "PRECDATN.BIN", the first 32 body colours "COLORS.DAT" and the title lines
// "TITLE.123". A missing or short file leaves zeros (or empty lines) where
// nothing could be read; nothing here stops the program.
#pragma once

#include <string>

#include "core/constant_tables.h"
#include "engine/suite_state.h"

// First and last index of the precession table rows kept in the file, and the
// bounds the table is created with (a margin of three rows either side).
constexpr int kPrecessionFirst = -10010, kPrecessionLast = 10000;
constexpr int kPrecessionLow = -10013, kPrecessionHigh = 10012;

// Creates model.PrecessionTable for indices kPrecessionLow..kPrecessionHigh
// (row index - kPrecessionLow) and fills -10010..10000 from the 16-byte
// records of "PRECDATN.BIN" in bin_folder (four little-endian signed 32-bit
// integers each). Records beyond 20011 are ignored; missing ones stay 0.
// Returns the number of records read.
int LoadPrecessionTable(ModelTables& model, const std::string& bin_folder);

// The precession table row of index k (-10013..10012).
inline const std::array<int32_t, 4>& PrecessionRow(const ModelTables& model, int k) {
  return model.PrecessionTable[static_cast<size_t>(k - kPrecessionLow)];
}

// Body colours 0..31 from "COLORS.DAT" in asc_folder: three free-format
// numbers red, green, blue per entry, rounded and limited to 0..255. Entries
// beyond the body table's size are not stored.
void LoadBodyColors(BodyTable& bodies, const std::string& asc_folder);

// TitleLines 1..4 from the first four lines of "TITLE.123" in asc_folder.
void ReadTitleLines(ConstantTables& c, const std::string& asc_folder);
