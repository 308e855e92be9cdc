#include "common/free_format.h"
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

TEST(NumericValue, LeadingPartOfText) {
  const struct {
    const char* text;
    long double value;
  } cases[] = {
      {"12abc", 12},      {"abc", 0},        {"", 0},          {".", 0},
      {"-", 0},           {"+7", 7},         {"  -.5e1x", -5}, {"\t2", 2},
      {"1D-2", 0.01L},    {"2.5d+2", 250},   {"1E", 1},        {"1e+", 1},
      {"1.5#", 1.5},      {"3!", 3},         {"3,4", 3},       {"1 2", 1},
      {"0x10", 0},        {"inf", 0},        {"nan", 0},       {"- 5", 0},
      {"5.", 5},          {"-0.125E+3", -125},
  };
  for (const auto& c : cases) EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumericValue, FullPrecisionForEachWidth) {
  EXPECT_EQ(NumericValue("0.1"), 0.1L);
  EXPECT_EQ(NumericValue("0.1234567890123456789012"), 0.1234567890123456789012L);
  EXPECT_EQ(NumericValueSingle("0.01"), 0.01f);
  // Just above the midpoint between 1 and the next double: strtold gives
  // the midpoint itself, which would round to even (1.0) as a double.
  const char* above_mid = "1.00000000000000011102230246251565404236316680908203125001";
  EXPECT_EQ(NumericValueDouble(above_mid), std::nextafter(1.0, 2.0));
  EXPECT_EQ(static_cast<double>(NumericValue(above_mid)), 1.0);
}

TEST(FreeFormatReader, NumbersEndAtBlanksCommasAndLineEnds) {
  auto r = FreeFormatReader::FromText("1.5, 2D3 -4.25E-1,,7\n  3\r\n\r\n\n  4 5#\t6!\n8 , 9,\n");
  const long double expect[] = {1.5L, 2000, -0.425L, 0, 7, 3, 4, 5, 6, 8, 9};
  for (long double v : expect) EXPECT_EQ(r.ReadNumber(), v);
  // Only a line end is left: it is no data, the next number is past the end.
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadNumber(), 0);
  EXPECT_TRUE(r.AtEnd());
  // Past the end: numbers read 0, texts and lines empty.
  EXPECT_EQ(r.ReadNumber(), 0);
  EXPECT_EQ(r.ReadDouble(), 0);
  EXPECT_EQ(r.ReadText(), "");
  EXPECT_EQ(r.ReadLine(), "");
  EXPECT_TRUE(r.AtEnd());
}

TEST(FreeFormatReader, TextsAndLines) {
  auto r = FreeFormatReader::FromText(
      " 45.5 9.25 120 Milano, Italy\n"
      "\"a, b\" , c\r\n"
      "5\n"
      "rest of line  \r\n"
      "1 2 tail, more\n"
      "\n"
      "last");
  EXPECT_EQ(r.ReadNumber(), 45.5L);
  EXPECT_EQ(r.ReadDouble(), 9.25);
  EXPECT_EQ(r.ReadSingle(), 120.0f);
  EXPECT_EQ(r.ReadText(), "Milano");
  EXPECT_EQ(r.ReadText(), "Italy");
  EXPECT_EQ(r.ReadText(), "a, b");
  EXPECT_EQ(r.ReadText(), "c");
  // The line end after a number is consumed: the next line is read whole.
  EXPECT_EQ(r.ReadNumber(), 5);
  EXPECT_EQ(r.ReadLine(), "rest of line  ");
  EXPECT_EQ(r.ReadNumber(), 1);
  EXPECT_EQ(r.ReadNumber(), 2);
  EXPECT_EQ(r.ReadLine(), "tail, more");
  EXPECT_EQ(r.ReadText(), "");  // an empty line is an empty text
  EXPECT_FALSE(r.AtEnd());
  EXPECT_EQ(r.ReadLine(), "last");  // no line end at the end of the file
  EXPECT_TRUE(r.AtEnd());
}

TEST(FreeFormatReader, Files) {
  std::string path = std::string(::testing::TempDir()) + "free_format_test." + std::to_string(::getpid());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("2451545.5\r\n-1.25D-3, 7\r\n2.5 -1\r\n", f);
  std::fclose(f);
  auto r = FreeFormatReader::FromFile(path);
  EXPECT_TRUE(r.IsOpen());
  EXPECT_EQ(r.ReadNumber(), 2451545.5L);
  EXPECT_EQ(r.ReadNumber(), -1.25e-3L);
  EXPECT_EQ(r.ReadNumber(), 7);
  EXPECT_EQ(r.ReadInt32(), 2);  // halves to even, as every real-to-integer assignment
  EXPECT_EQ(r.ReadInt32(), -1);
  EXPECT_TRUE(r.AtEnd());
  std::remove(path.c_str());

  // A file that cannot be read behaves as an empty one.
  auto missing = FreeFormatReader::FromFile(path);
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_TRUE(missing.AtEnd());
  EXPECT_EQ(missing.ReadNumber(), 0);
  EXPECT_EQ(missing.ReadLine(), "");
}

}  // namespace

namespace {

// Sets a locale whose decimal separator is a comma: an installed one, or
// one built into the test's temporary folder; returns false when neither
// is possible.
bool SetDecimalCommaLocale() {
  for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8"})
    if (std::setlocale(LC_ALL, n)) return true;
  std::string dir = std::string(::testing::TempDir()) + "comma_locale." + std::to_string(::getpid());
  std::string cmd = "localedef -i de_DE -f ISO-8859-1 '" + dir + "/de_DE' >/dev/null 2>&1";
  if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0) return false;
  std::system(cmd.c_str());  // warnings give a non-zero status with a usable locale
  setenv("LOCPATH", dir.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE") != nullptr;
}

TEST(NumberTexts, IgnoreTheProgramsLocale) {
  // A program that sets a locale with a decimal comma (for its terminal)
  // still writes and reads points.
  if (!SetDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(NumericValue("1.5"), 1.5L);
  auto r = FreeFormatReader::FromText("2.25 3,5");
  EXPECT_EQ(r.ReadDouble(), 2.25);
  EXPECT_EQ(r.ReadSingle(), 3.0f);
  EXPECT_EQ(GeneralNumber(0.5), " .5");
  EXPECT_EQ(FormatUsing("##.##", 1.5), " 1.50");
  EXPECT_EQ(FormatFullExt(1.5L), " 1.50000000000000000000E+00");
  std::setlocale(LC_ALL, "C");
  if (const char* built = std::getenv("LOCPATH")) std::system(("rm -rf '" + std::string(built) + "'").c_str());
  unsetenv("LOCPATH");
}

}  // namespace
