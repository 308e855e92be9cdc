// Loading the shipped tables: the long-term precession table
// "PRECDATN.BIN", the first 32 body colours "COLORS.DAT" and the title lines
// "TITLE.123". A missing or short file leaves zeros (or empty lines) where
// nothing could be read; nothing here stops the program.
#pragma once

#include <string>

#include "core/constant_tables.h"
#include "engine/run_tables.h"

// First and last index of the precession table rows.
constexpr int kPrecessionFirst = -10010, kPrecessionLast = 10000;

// Creates model.PrecessionTable for the indices -10010..10000 (row k at
// position k + 10010) and fills it from the 16-byte records of
// "PRECDATN.BIN" in bin_folder (four little-endian signed 32-bit integers
// each). Records beyond 20011 are ignored; missing ones stay 0. Returns the
// number of records read.
int LoadPrecessionTable(ModelTables& model, const std::string& bin_folder);

// The precession table row of index k; rows outside the table read 0.
std::array<int32_t, 4> PrecessionRow(const ModelTables& model, int k);

// Body colours 0..31 from "COLORS.DAT" in asc_folder: three free-format
// numbers red, green, blue per entry, rounded and limited to 0..255. Entries
// beyond the body table's size are not stored.
void LoadBodyColors(BodyTable& bodies, const std::string& asc_folder);

// TitleLines 1..4 from the first four lines of "TITLE.123" in asc_folder.
void ReadTitleLines(ConstantTables& c, const std::string& asc_folder);
