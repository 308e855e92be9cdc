#include "common/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(LittleEndian, ReadsAndWritesTheLowByteFirst) {
  const unsigned char bytes[8] = {0x34, 0x12, 0xFE, 0xFF, 0x01, 0x00, 0x00, 0x80};
  EXPECT_EQ(LoadU16LE(bytes), 0x1234);
  EXPECT_EQ(LoadI16LE(bytes + 2), -2);
  EXPECT_EQ(LoadU32LE(bytes), 0xFFFE1234u);
  EXPECT_EQ(LoadI32LE(bytes + 4), INT32_MIN + 1);
  EXPECT_EQ(LoadU64LE(bytes), 0x80000001FFFE1234ull);

  unsigned char out[4];
  StoreU32LE(out, 0xA1B2C3D4u);
  EXPECT_EQ(LoadU32LE(out), 0xA1B2C3D4u);
  EXPECT_EQ(out[0], 0xD4);
  StoreU16LE(out, 0xBEEF);
  EXPECT_EQ(out[0], 0xEF);
  EXPECT_EQ(out[1], 0xBE);

  std::string s;
  AppendU16LE(s, 0x0102);
  AppendU32LE(s, 0x03040506u);
  EXPECT_EQ(s, std::string("\x02\x01\x06\x05\x04\x03", 6));
}

}  // namespace
