// The help files: packing a text source into page records (one record per
// key of the menu, in the order of its key string, in the console's code
// page), the faults that stop the build, and every shipped help file of every
// menu in every language, down to what its pages show in a message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_contents.h"
#include "data/help/help_menus.h"
#include "data/help/help_source.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/console_kit.h"
#include "platform/headless_console.h"
#include "services/help_pages.h"

namespace {

const std::string kKeys = std::string("A*") + '\x1B';

std::string Record(const std::string& bytes) {
  std::string r = bytes;
  r.resize(kHelpRecordLength, ' ');
  return r;
}

TEST(HelpSource, PagesBecomeRecordsInKeyOrderInTheConsoleCodePage) {
  const std::string source =
      "# comment before the pages\n"
      "@@ A\r\n"
      "\n"
      "Angolo.   \r\n"
      "Più lungo, più è preciso.\n"
      "\n"
      "@@ *\n"
      "Größe\n"
      "@@ Esc\n"
      "  Ende  \n";
  std::string file, error;
  ASSERT_TRUE(PackHelpFile(source, kKeys, file, error)) << error;
  EXPECT_EQ(file, Record("Angolo.\nPi\x97 lungo, pi\x97 \x8A preciso.") + Record("Gr\x94\xE1" "e") +
                      Record("  Ende"));
  // What the reader gives back is the page as written, in console bytes.
  std::string text;
  const std::string path = (std::filesystem::temp_directory_path() / "help_source_test.HLP").string();
  { std::ofstream(path, std::ios::binary) << file; }
  ASSERT_TRUE(ReadHelpPage(path, 2, text));
  EXPECT_EQ(platform::Cp437ToUtf8(text), "Größe");
  std::filesystem::remove(path);
}

TEST(HelpSource, APageFillsItsRecordCountedInConsoleBytes) {
  // 1152 console bytes from 2304 bytes of UTF-8 text fit exactly; one more
  // character does not.
  const std::string full(kHelpRecordLength / 2, 'x');
  std::string umlauts;
  for (int i = 0; i < kHelpRecordLength; ++i) umlauts += "ü";
  std::string file, error;
  EXPECT_TRUE(PackHelpFile("@@ A\n" + umlauts + "\n@@ *\n" + full + full + "\n@@ Esc\nq\n", kKeys, file,
                           error))
      << error;
  EXPECT_EQ(file.size(), 3u * kHelpRecordLength);
  EXPECT_FALSE(PackHelpFile("@@ A\na\n@@ *\n" + full + full + "y\n@@ Esc\nq\n", kKeys, file, error));
  EXPECT_NE(error.find("line 3: page of key \"*\": the page needs 1153 bytes"), std::string::npos)
      << error;
  EXPECT_TRUE(file.empty());
}

TEST(HelpSource, FaultySourcesAreRefusedWithTheLineAndKeyAtFault) {
  const struct {
    const char* name;
    std::string source;
    const char* message;
  } cases[] = {
      {"missing last page", "@@ A\na\n@@ *\nb\n", "no page for key \"Esc\" (page 3 of 3)"},
      {"missing middle page", "@@ A\na\n@@ Esc\nc\n",
       "line 3: page 2 is for key \"Esc\": expected the page of key \"*\" here; key \"Esc\" has page 3"},
      {"reordered pages", "@@ *\nb\n@@ A\na\n@@ Esc\nc\n",
       "line 1: page 1 is for key \"*\": expected the page of key \"A\" here"},
      {"repeated page", "@@ A\na\n@@ A\na\n@@ Esc\nc\n", "(a repeated page)"},
      {"extra page", "@@ A\na\n@@ *\nb\n@@ Esc\nc\n@@ A\nd\n", "the menu has only 3 keys"},
      {"key of another menu", "@@ A\na\n@@ Q\nb\n@@ Esc\nc\n",
       "line 3: page 2 is for key \"Q\": not a key of this menu (\"A* Esc\")"},
      {"empty page", "@@ A\na\n@@ *\n   \n\n@@ Esc\nc\n", "line 3: page 2 is for key \"*\": the page is empty"},
      {"mark without a key", "@@ A\na\n@@  \nb\n", "line 3: a page mark without its key"},
      {"character the console lacks", "@@ A\na\n@@ *\nb \xE2\x80\x94 c\n@@ Esc\nc\n",
       "line 3: page of key \"*\": the character \"\xE2\x80\x94\" is not in the console's code page"},
      {"text that is not UTF-8", "@@ A\na\n@@ *\nb\n@@ Esc\nPi\xF9\n",
       "line 5: page of key \"Esc\": the text is not UTF-8"},
      {"tabulator", "@@ A\na\tb\n@@ *\nb\n@@ Esc\nc\n", "line 1: page of key \"A\": a control character (code 9)"},
  };
  for (const auto& c : cases) {
    std::string file = "old", error;
    EXPECT_FALSE(PackHelpFile(c.source, kKeys, file, error)) << c.name;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(file.empty()) << c.name;
  }
}

// A console whose screen is kept as the program waits for the first key, so
// that a message box can be read while it is shown.
class WatchedBackend : public platform::HeadlessBackend {
 public:
  void Present(const platform::ScreenBuffer& screen, int row, int column, bool visible) override {
    last_ = screen;
    HeadlessBackend::Present(screen, row, column, visible);
  }
  void Poll(int timeout_ms, std::vector<platform::InputEvent>& out) override {
    if (!waited_) {
      waited_ = true;
      shown_ = last_;
    }
    HeadlessBackend::Poll(timeout_ms, out);
  }
  // The words inside the box's frame (character 179 on both sides), in
  // reading order, as UTF-8.
  std::vector<std::string> BoxWords() const {
    std::vector<std::string> words;
    for (int r = 1; r <= shown_.rows; ++r) {
      std::string row;
      for (int c = 1; c <= shown_.columns; ++c) row += static_cast<char>(shown_.At(r, c).ch);
      const size_t a = row.find('\xB3'), b = row.rfind('\xB3');
      if (a == std::string::npos || b == a) continue;
      std::istringstream in(platform::Cp437ToUtf8(row.substr(a + 1, b - a - 1)));
      for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
  }

 private:
  platform::ScreenBuffer last_, shown_;
  bool waited_ = false;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The words a help page shows in a message box of an 80 x 25 console, the
// smallest the programs run in, without the box's key prompt.
std::vector<std::string> ShownWords(const std::string& page) {
  auto owned = std::make_unique<WatchedBackend>();
  WatchedBackend* backend = owned.get();
  platform::Console console(std::move(owned), 80, 25);
  platform::SetCurrentConsole(&console);
  backend->Type("\r");
  platform::ConsoleMessageBox(page, 0, "Help message");
  platform::SetCurrentConsole(nullptr);
  std::vector<std::string> words = backend->BoxWords();
  const std::vector<std::string> prompt = {"Press", "a", "key"};
  if (words.size() >= 3 && std::equal(prompt.begin(), prompt.end(), words.end() - 3))
    words.resize(words.size() - 3);
  return words;
}

TEST(ShippedHelpFiles, EveryMenuHasAWholePagePerKeyInEveryLanguage) {
  const std::string home = std::string(SUITE_HOME) + "/HLP/";
  if (!std::filesystem::exists(home)) GTEST_SKIP() << "the home folder is not built: " << home;
  const std::string sources = std::string(SUITE_SOURCE_DIR) + "/data/help/";
  ASSERT_FALSE(HelpMenus().empty());
  for (const HelpMenu& menu : HelpMenus()) {
    std::vector<std::string> english;
    for (int32_t language = 0; language < kHelpLanguageCount; ++language) {
      const std::string stem = HelpFileStem(menu, language);
      SCOPED_TRACE(stem);
      // The source follows the menu's key string...
      std::string source, packed, error, shipped;
      ASSERT_TRUE(ReadFileContents(sources + stem + ".txt", source)) << "no text source";
      std::vector<HelpSourcePage> pages;
      ASSERT_TRUE(ParseHelpSource(source, pages, error)) << error;
      EXPECT_TRUE(CheckHelpPageOrder(pages, menu.Keys, error)) << error;
      // ...and the shipped file holds exactly its pages.
      ASSERT_TRUE(PackHelpFile(source, menu.Keys, packed, error)) << error;
      ASSERT_TRUE(ReadFileContents(home + HelpFileName(language, menu.Stem, menu.Number), shipped));
      EXPECT_EQ(shipped.size(), menu.Keys.size() * kHelpRecordLength);
      EXPECT_TRUE(shipped == packed);
      // Each key of the menu: a page at its place, not a copy of the English
      // one, whose every word a message box shows.
      for (size_t k = 0; k < menu.Keys.size(); ++k) {
        const std::string key(1, menu.Keys[k]);
        SCOPED_TRACE("key " + HelpKeyName(key));
        std::string text;
        ASSERT_TRUE(ReadHelpPage(home + HelpFileName(language, menu.Stem, menu.Number),
                                 HelpPageNumber(menu.Keys, key), text));
        ASSERT_FALSE(text.empty());
        if (language == 0) english.push_back(text);
        else EXPECT_NE(text, english[k]);
        std::string flat = text;
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        EXPECT_EQ(ShownWords(text), Words(platform::Cp437ToUtf8(flat)));
      }
    }
  }
}

}  // namespace
