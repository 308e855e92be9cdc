/*
 * Checks the number, name and colour forms that body set files are written in, plus the ten-byte
 * form of an 80-bit value, on literal inputs without a file on disk. The reads of one
 * FileTextReader continue from where the last one stopped, so the order of those expectations
 * matters.
 */
#include "core/body_set_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/constant_tables.h"
#include "services/file_text.h"

namespace {

TEST(FreeFormatNumbersTest, GrammarCases) {
  struct Case {
    const char* text;
    long double value;
    bool ok;
  } cases[] = {
      {"1.5#", 1.5L, true},        {"1.5D+2", 150, true},      {"1.5d2", 150, true},
      {"-2.5E-3", -0.0025L, true}, {".5", 0.5L, true},         {"+7", 7, true},
      {"2451545.5", 2451545.5L, true}, {"abc", 0, false},      {"1.2.3", 0, false},
      {"12AB", 0, false},          {"1E99999", 0, false},       {"-", 0, false},
  };
  // A malformed number reads as 0 and is told apart by Malformed() alone. "1E99999" has a valid
  // form but exceeds the range of long double, and is refused too.
  for (const Case& c : cases) {
    FileTextReader in(std::string(c.text) + "\n");
    const long double v = in.ReadNumber();
    EXPECT_EQ(!in.Malformed(), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(v, c.value) << c.text;
    else EXPECT_EQ(v, 0) << c.text;
  }
}

TEST(FreeFormatNumbersTest, SeparatorsNameFieldsAndLineEnds) {
  FileTextReader in(" 1, 2\t3\r\n4 5 Ceres 000101, more\n6\n\"A, B\" x\n7");
  EXPECT_EQ(in.ReadNumber(), 1);
  EXPECT_EQ(in.ReadNumber(), 2);
  EXPECT_EQ(in.ReadNumber(), 3);
  EXPECT_EQ(in.Line(), 2);
  EXPECT_EQ(in.ReadNumber(), 4);
  EXPECT_EQ(in.ReadNumber(), 5);
  EXPECT_EQ(in.ReadText(), "Ceres 000101");  // a name field ends at a comma
  EXPECT_EQ(in.ReadRestOfLine(), " more");
  EXPECT_EQ(in.ReadNumber(), 6);
  EXPECT_EQ(in.ReadText(), "");  // the number ended its line: no name on it
  EXPECT_EQ(in.ReadText(), "A, B");
  EXPECT_EQ(in.ReadNumber(), 7);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadNumber(), 0);
  EXPECT_TRUE(in.PastEnd());
  EXPECT_EQ(in.ReadLine(), "");
}

TEST(NameFieldTest, ColourCodesAndNames) {
  struct Case {
    const char* field;
    const char* name;
    int32_t code;
  } cases[] = {
      {"2003/UB313 808080", "2003_UB31", 808080},
      {"ABCDE12345", "ABCDE1234", 0},       // exactly 10 characters: no code
      {"Ceres     000005", "Ceres", 0},  // a code of 5 or less is no colour
      {"Ceres     000006", "Ceres", 6},
      {"Ceres", "Ceres", 0},
      {"Hale-Bopp C/1995", "Hale-Bopp", 0},  // last six characters no number
      {"Vesta 102030   ", "Vesta 102", 102030},
  };
  // The name is cut to the first nine characters even where that runs into the code: "Vesta
  // 102030" gives "Vesta 102" and the code 102030.
  for (const Case& c : cases) {
    const NameField f = ParseNameField(c.field);
    EXPECT_EQ(f.Name, c.name) << c.field;
    EXPECT_EQ(f.ColorCode, c.code) << c.field;
  }
  // The values fit a rounded scaling of 0..99 to 0..255: 80 * 255 / 99 = 206.06 gives 206, and
  // back, 128 * 99 / 255 = 49.7 gives 50.
  const int32_t grey = ColorFromCode(808080);
  EXPECT_EQ(grey, Rgb(206, 206, 206));
  EXPECT_EQ(ColorFromCode(10203), Rgb(8, 5, 3));  // BBGGRR: red 03, green 02, blue 01
  EXPECT_EQ(ColorCodeText(grey), "808080");
  EXPECT_EQ(ColorCodeText(Rgb(255, 0, 128)), "500099");
  EXPECT_EQ(NameKeyOf("Ceres"), 'C' | ('e' << 8) | ('r' << 16) | ('e' << 24));
  EXPECT_EQ(NameKeyOf("Io"), 'I' | ('o' << 8));
}

TEST(NumberListTest, ListFieldForms) {
  std::array<double, 9> list{};
  EXPECT_EQ(ParseNumberList("-1 0.25", list), 2);
  EXPECT_EQ(list[0], -1);
  EXPECT_EQ(list[1], 0.25);
  EXPECT_EQ(list[2], 0);
  EXPECT_EQ(ParseNumberList("  -60000   0.1 0 -2e-3  ", list), 4);
  EXPECT_EQ(list[0], -60000);
  EXPECT_EQ(list[3], -0.002);
  EXPECT_EQ(ParseNumberList("-1 2 3 4 5 6 7 8 9", list), 9);
  EXPECT_EQ(list[8], 9);
  EXPECT_EQ(ParseNumberList("-1 2 3 4 5 6 7 8 9 10", list), -1);  // never past the list
}

TEST(ExtendedRecordTest, TenByteRoundTripIsExact) {
  const long double values[] = {1.0L, -0.1L, 149.597870691L, 1e-4940L,
                                std::numeric_limits<long double>::max(), 0.0L, -0.0L};
  // Bytes are compared because == takes -0.0 for 0.0; ten of them, as the rest of a long double is
  // padding.
  for (long double v : values) {
    unsigned char b[10];
    EncodeExtended(v, b);
    const long double back = DecodeExtended(b);
    EXPECT_EQ(std::memcmp(&back, &v, 10), 0);
  }
  unsigned char one[10];
  // A round trip passes with any byte order both functions share; this pins the order itself.
  EncodeExtended(1.0L, one);
  const unsigned char expect[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xff, 0x3f};
  EXPECT_EQ(std::memcmp(one, expect, 10), 0);
}

}  // namespace
