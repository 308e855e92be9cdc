// Little-endian integers and reals of the suite's binary files, read from and
// written to byte buffers whatever the machine's own order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline uint16_t LoadUint16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Bytes FE FF load as 65534, which the signed cast turns into -2.
inline int16_t LoadInt16(const unsigned char* p) { return static_cast<int16_t>(LoadUint16(p)); }
inline uint32_t LoadUint32(const unsigned char* p) {
  // The casts come before the shifts: p[3] promoted to a plain int could reach the sign bit when
  // shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t LoadInt32(const unsigned char* p) { return static_cast<int32_t>(LoadUint32(p)); }
inline uint64_t LoadUint64(const unsigned char* p) {
  return static_cast<uint64_t>(LoadUint32(p)) | (static_cast<uint64_t>(LoadUint32(p + 4)) << 32);
}
inline float LoadFloat(const unsigned char* p) {
  const uint32_t u = LoadUint32(p);
  float f;
  // Copies the bit pattern unchanged; a cast from u would convert its numeric value, so 0x3F800000
  // would give 1065353216 instead of 1.0.
  std::memcpy(&f, &u, sizeof f);
  return f;
}
inline double LoadDouble(const unsigned char* p) {
  const uint64_t u = LoadUint64(p);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

inline void StoreUint16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void StoreInt16(unsigned char* p, int16_t v) { StoreUint16(p, static_cast<uint16_t>(v)); }
inline void StoreUint32(unsigned char* p, uint32_t v) {
  // Byte k takes bits 8k to 8k+7 and the cast drops the higher ones: 0x12345678 is stored as 78 56
  // 34 12.
  for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
}
inline void StoreInt32(unsigned char* p, int32_t v) { StoreUint32(p, static_cast<uint32_t>(v)); }
inline void StoreUint64(unsigned char* p, uint64_t v) {
  // Low half first, the order LoadUint64 expects; the cast keeps the low 32 bits.
  StoreUint32(p, static_cast<uint32_t>(v));
  StoreUint32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void StoreFloat(unsigned char* p, float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  StoreUint32(p, u);
}
inline void StoreDouble(unsigned char* p, double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  StoreUint64(p, u);
}

// Appends the 2 or 4 bytes of a number to a byte string.
inline void AppendUint16(std::string& s, uint16_t v) {
  unsigned char b[2];
  StoreUint16(b, v);
  // The explicit length keeps zero bytes, at which a plain C string would end.
  s.append(reinterpret_cast<const char*>(b), 2);
}
inline void AppendUint32(std::string& s, uint32_t v) {
  unsigned char b[4];
  StoreUint32(b, v);
  s.append(reinterpret_cast<const char*>(b), 4);
}
