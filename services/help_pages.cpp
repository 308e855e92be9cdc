/*
 * Finds and shows the help page that belongs to one key of a menu. ShowHelpPage turns the key into
 * a page number, builds the file name, reads the record at that place and hands its text to the
 * message box. No state is kept between calls, so the file is opened anew for every read.
 */
#include "services/help_pages.h"

#include <fstream>

#include "common/blank_text.h"
#include "services/message_box.h"
#include "services/path_lookup.h"

std::string HelpFileName(int32_t language, int32_t menu) { return HelpFileName(language, "HELP", menu); }

std::string HelpFileName(int32_t language, const std::string& stem, int32_t menu) {
  const char* prefix = language == 1 ? "I" : (language == 2 ? "D" : "");
  return std::string(prefix) + stem + std::to_string(menu) + ".HLP";
}

int32_t HelpPageNumber(const std::string& keyString, const std::string& key) {
  if (key.size() != 1) return 0;
  // The first match counts: in "1231" the key "1" gives page 1, never 4.
  const size_t p = keyString.find(key[0]);
  return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

bool ReadHelpPage(const std::string& path, int32_t page, std::string& text) {
  text.clear();
  if (page < 1) return false;
  std::ifstream in(ResolvePath(path), std::ios::binary);
  if (!in) return false;
  std::string record(kHelpRecordLength, ' ');
  // Page 3 starts at byte 2 * 1152 = 2304. A seek past the end need not fail, so the gcount test
  // below is what catches a page beyond the last record.
  in.seekg(static_cast<std::streamoff>(page - 1) * kHelpRecordLength);
  if (!in) return false;
  in.read(record.data(), kHelpRecordLength);
  const std::streamsize got = in.gcount();
  if (got <= 0) return false;
  record.resize(static_cast<size_t>(got));  // a short last record: what is there
  text = TrimBlanks(record);
  return true;
}

bool ShowHelpPage(const std::string& hlpFolder, int32_t language, int32_t menu,
                  const std::string& keyString, const std::string& key, const std::string& stem) {
  const int32_t page = HelpPageNumber(keyString, key);
  if (page == 0) return false;
  std::string text;
  // A language whose file or page is missing shows the English page rather
  // than nothing.
  const std::string file = HelpFileName(language, stem, menu), english = HelpFileName(0, stem, menu);
  if (!ReadHelpPage(hlpFolder + file, page, text) || text.empty()) {
    // When the first file was already the English one, a second read would only repeat the
    // failure.
    if (file == english || !ReadHelpPage(hlpFolder + english, page, text) || text.empty())
      return false;
  }
  ShowMessageBox(text, 0, "Help message");
  return true;
}
