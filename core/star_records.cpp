/*
 * Converts star and boundary records between structs and their fixed byte layouts, and packs and
 * unpacks the index word. Encoding a star checks its fields before writing: rates must already
 * have passed through StorableRate, because EncodeStarRecord refuses a rate that would not decode
 * to itself rather than adjusting it. The encode and decode pairs share byte offsets, so a layout
 * change has to be made in both.
 */
#include "core/star_records.h"

#include <cstdlib>

#include "common/little_endian.h"

namespace {

void PutI32(unsigned char* p, int32_t v) { StoreUint32(p, static_cast<uint32_t>(v)); }

// A split field: low part (signed 16-bit) then high byte.
void PutSplit(unsigned char* p, int32_t v) {
  const int32_t a = std::abs(v);
  // The sign travels in the low part alone: -40000 gives low -7232 and high byte 1, read back as
  // -32768 - 7232.
  const int32_t low = (v < 0 ? -1 : 1) * (a % 32768);
  StoreUint16(p, static_cast<uint16_t>(static_cast<int16_t>(low)));
  p[2] = static_cast<unsigned char>(a / 32768);
}

int32_t GetSplit(const unsigned char* p) {
  return DecodeSplitRate(static_cast<int16_t>(LoadUint16(p)), p[2]);
}

bool InSplitRange(int32_t v) { return v >= -kSplitFieldLimit && v <= kSplitFieldLimit; }

}  // namespace

int32_t StorableRate(int32_t r) {
  // 65536 becomes 65535, stored as low 32767 and high byte 1.
  if (r != 0 && r % 32768 == 0) return r > 0 ? r - 1 : r + 1;
  return r;
}

int32_t DecodeSplitRate(int16_t low, uint8_t high) {
  const int32_t sign = low > 0 ? 1 : (low < 0 ? -1 : 0);
  return sign * 32768 * static_cast<int32_t>(high) + low;
}

bool EncodeStarRecord(const StarRecordFields& f, unsigned char* out) {
  if (f.DistCode < 0 || f.DistCode > kSplitFieldLimit) return false;
  for (int32_t r : {f.RateX, f.RateY, f.RateZ})
    if (!InSplitRange(r) || StorableRate(r) != r) return false;
  if (f.DecField == 0) return false;  // a Dec field of 0 ends the library
  unsigned char b[kStarRecordBytes];
  PutI32(b + 0, f.RaField);
  PutI32(b + 4, f.DecField);
  PutSplit(b + 8, f.DistCode);
  PutSplit(b + 11, f.RateX);
  PutSplit(b + 14, f.RateY);
  PutSplit(b + 17, f.RateZ);
  StoreUint16(b + 20, f.ClassMagWord);
  PutI32(b + 22, f.IndexWord);
  for (int i = 0; i < kStarRecordBytes; ++i) out[i] = b[i];
  return true;
}

StarRecordFields DecodeStarRecord(const unsigned char* in) {
  StarRecordFields f;
  f.RaField = LoadInt32(in + 0);
  f.DecField = LoadInt32(in + 4);
  // Not GetSplit: a distance code is never negative, so the high byte counts even when the low
  // part is 0, and 32768 (low 0, high 1) survives.
  f.DistCode = static_cast<int32_t>(in[10]) * 32768 + static_cast<int16_t>(LoadUint16(in + 8));
  f.RateX = GetSplit(in + 11);
  f.RateY = GetSplit(in + 14);
  f.RateZ = GetSplit(in + 17);
  f.ClassMagWord = LoadUint16(in + 20);
  f.IndexWord = LoadInt32(in + 22);
  return f;
}

StarIndexParts SplitIndexWord(int32_t x) {
  StarIndexParts p;
  // |INT32_MIN| does not exist as a 32-bit value; the wider type holds it.
  const int64_t a = x < 0 ? -static_cast<int64_t>(x) : x;
  // 16780293 splits into scale 2 and remainder 3077, which is designation 3 and name 5.
  p.Name = static_cast<int32_t>((a % 8388608) % 1024);
  p.Designation = static_cast<int32_t>((a % 8388608) / 1024);
  p.Scale = static_cast<int32_t>(a / 8388608);
  p.SecondFlag = x < 0;
  return p;
}

int32_t MakeIndexWord(int32_t name, int32_t designation, int32_t scale, bool secondFlag) {
  // The largest parts (255, 8191, 1023) sum to exactly 2147483647, so in-range input fits 32 bits
  // with either sign.
  const int64_t a = static_cast<int64_t>(scale) * 8388608 + static_cast<int64_t>(designation) * 1024 + name;
  return static_cast<int32_t>(secondFlag ? -a : a);
}

std::string StarTextRecord(std::string_view text) {
  std::string s(text.substr(0, kStarTextBytes));
  s.resize(kStarTextBytes, ' ');
  return s;
}

void EncodeBoundaryRecord(const BoundaryRecord& r, unsigned char* out) {
  PutI32(out + 0, r.X);
  PutI32(out + 4, r.Y);
  PutI32(out + 8, r.Z);
  out[12] = r.Code;
}

BoundaryRecord DecodeBoundaryRecord(const unsigned char* in) {
  BoundaryRecord r;
  r.X = LoadInt32(in + 0);
  r.Y = LoadInt32(in + 4);
  r.Z = LoadInt32(in + 8);
  r.Code = in[12];
  return r;
}
