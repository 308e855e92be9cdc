/*
 * Builds and splits integers by shifts on byte values, low byte first, so the result is the same
 * on machines of either byte order. The wider loads combine narrower ones, and the appends go
 * through the stores.
 */
#include "common/little_endian.h"

uint16_t LoadU16LE(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (static_cast<uint16_t>(p[1]) << 8));
}

int16_t LoadI16LE(const unsigned char* p) { return static_cast<int16_t>(LoadU16LE(p)); }

uint32_t LoadU32LE(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t LoadI32LE(const unsigned char* p) { return static_cast<int32_t>(LoadU32LE(p)); }

uint64_t LoadU64LE(const unsigned char* p) {
  // Each half is widened before the shift, since shifting a 32-bit value by 32 is undefined; the
  // high half comes from bytes 4 to 7.
  return static_cast<uint64_t>(LoadU32LE(p)) | (static_cast<uint64_t>(LoadU32LE(p + 4)) << 32);
}

void StoreU16LE(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void StoreU32LE(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

void AppendU16LE(std::string& s, uint16_t v) {
  unsigned char b[2];
  StoreU16LE(b, v);
  s.append(reinterpret_cast<const char*>(b), 2);
}

void AppendU32LE(std::string& s, uint32_t v) {
  unsigned char b[4];
  StoreU32LE(b, v);
  s.append(reinterpret_cast<const char*>(b), 4);
}
