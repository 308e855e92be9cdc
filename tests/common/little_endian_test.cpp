/*
 * Pins the byte order of the load, store and append helpers with fixed byte patterns, so the
 * result does not hang on the byte order of the machine.
 */
#include "common/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(LittleEndian, ReadsAndWritesTheLowByteFirst) {
  const unsigned char bytes[8] = {0x34, 0x12, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x80};
  EXPECT_EQ(LoadUint16(bytes), 0x1234);
  EXPECT_EQ(LoadInt16(bytes + 2), -2);
  EXPECT_EQ(LoadUint32(bytes), 0xFFFE1234u);
  // Bytes 01 00 00 80 make 0x80000001, which is INT32_MIN + 1 when signed.
  EXPECT_EQ(LoadInt32(bytes + 4), INT32_MIN + 1);
  EXPECT_EQ(LoadUint64(bytes), 0x80000001FFFE1234ull);

  unsigned char out[4];
  StoreUint32(out, 0xA1B2C3D4u);
  EXPECT_EQ(LoadUint32(out), 0xA1B2C3D4u);
  EXPECT_EQ(out[0], 0xD4);
  StoreUint16(out, 0xBEEF);
  EXPECT_EQ(out[0], 0xEF);
  EXPECT_EQ(out[1], 0xBE);

  std::string s;
  AppendUint16(s, 0x0102);
  AppendUint32(s, 0x03040506u);
  EXPECT_EQ(s, std::string("\x02\x01\x06\x05\x04\x03", 6));
}

}  // namespace
