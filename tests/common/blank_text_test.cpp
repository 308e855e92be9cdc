/*
 * Checks that trimming strips spaces, tabs, CR and LF only at the ends of a text, and that
 * upper-casing touches ASCII letters alone.
 */
#include "common/blank_text.h"

#include <gtest/gtest.h>

namespace {

TEST(BlankText, TrimsSpacesTabsAndLineEndsButNothingInside) {
  struct Case {
    const char* text;
    const char* both;
    // `trailing` keeps leading blanks: "  EARTH  \r\n" gives "  EARTH" there, but "EARTH" in
    // `both`.
    const char* trailing;
  } cases[] = {
      {"", "", ""},
      {" \t\r\n", "", ""},
      {"  EARTH  \r\n", "EARTH", "  EARTH"},
      {"\tA B\t", "A B", "\tA B"},
      {"2003 UB313", "2003 UB313", "2003 UB313"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBlanks(c.text), c.both) << c.text;
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailing) << c.text;
  }
}

TEST(BlankText, UpperCaseChangesOnlyAsciiLetters) {
  EXPECT_EQ(UpperCase("finstat.qvf"), "FINSTAT.QVF");
  EXPECT_EQ(UpperCase("a1/z_"), "A1/Z_");
  // The degree sign and other UTF-8 bytes stay as they are.
  EXPECT_EQ(UpperCase("45\xC2\xB0n"), "45\xC2\xB0N");
}

}  // namespace
