// Help pages: records read from the language's file, the English page where
// a translation is missing.
#include "services/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/shown_boxes.h"
#include "tests/support/temp_folder.h"

namespace {

std::string Page(const std::string& text) {
  std::string r = text;
  r.resize(kHelpRecordLength, ' ');
  return r;
}

TEST(HelpPages, RecordIsReadTrimmedAndMissingOnesShowNothingNorCreateAFile) {
  TempFolder t;
  t.Write("HLP/IHELP6.HLP", Page("  first page\n") + Page("second\nline two   ") + "short");
  ShownBoxes shown;
  const std::string folder = t.Path() + "/HLP/";
  EXPECT_TRUE(ShowHelpPage(folder, 1, 6, "SAME*XC", "A"));
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0], (std::pair<std::string, std::string>{"Help message", "second\nline two"}));
  std::string text;
  EXPECT_TRUE(ReadHelpPage(folder + "IHELP6.HLP", 3, text));  // a short last record
  EXPECT_EQ(text, "short");

  // Neither the language's page nor an English one: nothing is shown.
  EXPECT_FALSE(ShowHelpPage(folder, 1, 6, "SAME*XC", "X"));  // record 6: past the end
  EXPECT_FALSE(ShowHelpPage(folder, 0, 6, "SAME*XC", "S"));  // no English file
  EXPECT_FALSE(ShowHelpPage(folder, 1, 6, "SAME*XC", "Z"));  // no such key
  EXPECT_EQ(shown.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder + "HELP6.HLP"));
}

TEST(HelpPages, AMissingTranslationShowsTheEnglishPage) {
  TempFolder t;
  // English pages for all seven keys; Italian only the first two, the
  // second of them blank; no German file at all.
  std::string english;
  for (const char* p : {"Spatial", "Angular", "Moon-Planets", "Moon-Sun", "Stars", "Moon-Stars", "Custom"})
    english += Page(p);
  t.Write("HLP/HELP6.HLP", english);
  t.Write("HLP/IHELP6.HLP", Page("Spaziale") + Page("   \n  "));
  const std::string folder = t.Path() + "/HLP/";
  ShownBoxes shown;
  const struct {
    int32_t language;
    const char* key;
    const char* shown;
  } table[] = {
      {1, "S", "Spaziale"},      // the translated page
      {1, "A", "Angular"},       // a blank translated page
      {1, "C", "Custom"},        // a page past the end of the translation
      {2, "M", "Moon-Planets"},  // no file for the language
      {4, "E", "Moon-Sun"},      // a language without files of its own
  };
  for (const auto& c : table) {
    shown.boxes.clear();
    EXPECT_TRUE(ShowHelpPage(folder, c.language, 6, "SAME*XC", c.key)) << c.language << c.key;
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].second, c.shown);
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "DHELP6.HLP"));
}

}  // namespace
