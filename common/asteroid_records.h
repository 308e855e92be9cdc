// The records of the asteroid element libraries ("ASTEREL2.BIN",
// "NEODYS.BIN"): a header of kAsteroidHeaderBytes, then one record of
// kAsteroidRecordBytes per asteroid, record N for asteroid number N, its
// name in the first kAsteroidNameLength bytes (blank padded). The main
// program reads the whole records; the orbit-fit programs read the names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kAsteroidHeaderBytes = 10;
inline constexpr size_t kAsteroidRecordBytes = 40;
inline constexpr size_t kAsteroidNameLength = 9;

// Given the bytes of a record; returns its name without the blanks and zero
// bytes that pad it ("" for a record that holds no asteroid).
std::string AsteroidRecordName(const unsigned char* record);

// Given a library file and an asteroid number; returns the name of that
// asteroid's record, or "" when the file cannot be read or holds no such
// record.
std::string LibraryAsteroidName(const std::string& path, int32_t number);
