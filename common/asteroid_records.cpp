/*
 * Finds an asteroid's name by seeking straight to its fixed-size record and cutting off the
 * padding; every failure gives an empty string.
 */
#include "common/asteroid_records.h"

#include <fstream>

std::string AsteroidRecordName(const unsigned char* record) {
  std::string name(reinterpret_cast<const char*>(record), kAsteroidNameLength);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

std::string LibraryAsteroidName(const std::string& path, int32_t number) {
  if (number < 1) return "";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  unsigned char record[kAsteroidRecordBytes];
  // Number 3 starts at 10 + 40 * 2 = 90; numbers below 1 must be gone by here, as the cast would
  // make a negative huge.
  in.seekg(static_cast<std::streamoff>(kAsteroidHeaderBytes +
                                       kAsteroidRecordBytes * static_cast<size_t>(number - 1)));
  if (!in.read(reinterpret_cast<char*>(record), kAsteroidRecordBytes)) return "";
  return AsteroidRecordName(record);
}
