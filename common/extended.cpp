/*
 * Converts through a zeroed array of the value's full size, so decoding reads just the 10 stored
 * bytes.
 */
#include "common/extended.h"

#include <cstring>

void EncodeExtended(Ext x, unsigned char* out10) {
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, &x, sizeof(Ext));
  std::memcpy(out10, bytes, 10);
}

Ext DecodeExtended(const unsigned char* in10) {
  Ext x = 0;
  unsigned char bytes[sizeof(Ext)] = {};
  std::memcpy(bytes, in10, 10);
  std::memcpy(&x, bytes, sizeof(Ext));
  return x;
}
