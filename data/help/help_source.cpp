/*
 * Turns a readable help source into fixed-length records in the console's code page. PackHelpFile
 * runs the steps in order: ParseHelpSource splits the text into pages, CheckHelpPageOrder compares
 * them with the key string, and EncodeHelpPage converts each page. The order check matters because
 * a record carries no key; its position alone ties it to one. Each step stops at its first fault
 * and leaves a message in error.
 */
#include "data/help/help_source.h"

#include "common/blank_text.h"
#include "platform/code_page.h"
#include "services/help_pages.h"

namespace {

// The blank is part of the mark, and ParseHelpSource cuts the key at its length of 3. A line "@@"
// without the blank is ordinary text.
const char* const kPageMark = "@@ ";
// The page's lines joined by line breaks, without empty lines at either end
// and without trailing blanks on any line.
std::string JoinPage(const std::vector<std::string>& lines) {
  // The page is the half-open range first..last. If every line is blank the two meet and the text
  // is empty, which CheckHelpPageOrder then refuses.
  size_t first = 0, last = lines.size();
  while (first < last && TrimTrailingBlanks(lines[first]).empty()) ++first;
  while (last > first && TrimTrailingBlanks(lines[last - 1]).empty()) --last;
  std::string text;
  for (size_t i = first; i < last; ++i) {
    if (i > first) text += '\n';
    text += TrimTrailingBlanks(lines[i]);
  }
  return text;
}

std::string LineText(int32_t line) { return "line " + std::to_string(line) + ": "; }

// A key string as a message shows it, Esc spelled out.
std::string KeyStringText(const std::string& keys) {
  std::string text;
  for (char c : keys) text += c == '\x1B' ? std::string(" Esc") : std::string(1, c);
  return text;
}

}  // namespace

std::string HelpKeyName(const std::string& key) { return key == "\x1B" ? "Esc" : key; }

bool ParseHelpSource(const std::string& source, std::vector<HelpSourcePage>& pages,
                     std::string& error) {
  pages.clear();
  error.clear();
  std::vector<std::string> lines;
  int32_t lineNumber = 0;
  size_t start = 0;
  // Gives the collected lines to the last page, so it must run before the next page is added and
  // once more after the loop.
  auto closePage = [&]() {
    if (!pages.empty()) pages.back().text = JoinPage(lines);
    lines.clear();
  };
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    // A last line without a line break still counts; start then passes the end of source and the
    // loop stops.
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    ++lineNumber;
    // rfind from position 0 can match only at the start of the line.
    if (line.rfind(kPageMark, 0) == 0) {
      closePage();
      std::string key = TrimTrailingBlanks(line.substr(3));
      if (key == "Esc") key = "\x1B";
      if (key.empty()) {
        error = LineText(lineNumber) + "a page mark without its key";
        return false;
      }
      pages.push_back({key, "", lineNumber});
    } else if (!pages.empty()) {
      lines.push_back(line);
    }
  }
  closePage();
  return true;
}

bool CheckHelpPageOrder(const std::vector<HelpSourcePage>& pages, const std::string& keyString,
                        std::string& error) {
  error.clear();
  for (size_t k = 0; k < pages.size(); ++k) {
    const HelpSourcePage& p = pages[k];
    const std::string where = LineText(p.line) + "page " + std::to_string(k + 1) + " is for key \"" +
                              HelpKeyName(p.key) + "\": ";
    // Keys are single characters, so a longer name other than "Esc" is refused here.
    if (p.key.size() != 1 || keyString.find(p.key[0]) == std::string::npos) {
      error = where + "not a key of this menu (\"" + KeyStringText(keyString) + "\")";
      return false;
    }
    // The key itself is known at this point, so this is a surplus page. The test also keeps
    // keyString[k] below within range.
    if (k >= keyString.size()) {
      error = where + "the menu has only " + std::to_string(keyString.size()) + " keys";
      return false;
    }
    if (p.key[0] != keyString[k]) {
      // Page numbers count from 1. For keys "ABC" and pages A, C the second page is wrong, and the
      // message says that C has page 3.
      const size_t wanted = keyString.find(p.key[0]) + 1;
      error = where + "expected the page of key \"" + HelpKeyName(std::string(1, keyString[k])) +
              "\" here; key \"" + HelpKeyName(p.key) + "\" has page " + std::to_string(wanted);
      // All pages before k matched, so a key whose place is at or before k has had its page
      // already: with keys "ABC" and pages A, A, wanted is 1 and k is 1.
      if (wanted <= k) error += " (a repeated page)";
      return false;
    }
    if (p.text.empty()) {
      error = where + "the page is empty";
      return false;
    }
  }
  // Every page so far matched its key, so the first key without a page is the one at index
  // pages.size().
  if (pages.size() < keyString.size()) {
    error = "no page for key \"" + HelpKeyName(std::string(1, keyString[pages.size()])) +
            "\" (page " + std::to_string(pages.size() + 1) + " of " +
            std::to_string(keyString.size()) + ")";
    return false;
  }
  return true;
}

bool EncodeHelpPage(const std::string& utf8, std::string& record, std::string& error) {
  record.clear();
  error.clear();
  const std::u32string text = platform::DecodeWindowText(utf8);
  // The decoder reads text that is not UTF-8 byte by byte; only text that
  // turns back into the same bytes was UTF-8.
  std::string again;
  for (char32_t u : text) platform::AppendUtf8(again, u);
  if (again != utf8) {
    error = "the text is not UTF-8";
    return false;
  }
  for (char32_t u : text) {
    uint8_t b = 0;
    if (u == U'\n') {
      record += '\n';
    } else if (u < 32 || u == 127) {
      error = "a control character (code " + std::to_string(static_cast<uint32_t>(u)) + ")";
      return false;
    } else if (u < 128) {
      record += static_cast<char>(u);
    } else if (platform::UnicodeToCp437(u, b) && b >= 128) {
      // Only codes from 128 up are accepted from the table, since the lower ones were dealt with
      // above and could act as control characters.
      record += static_cast<char>(b);
    } else {
      std::string c;
      platform::AppendUtf8(c, u);
      error = "the character \"" + c + "\" is not in the console's code page";
      return false;
    }
  }
  // The limit applies to the converted bytes, line breaks included: "é" takes two bytes in UTF-8
  // but one here.
  if (record.size() > static_cast<size_t>(kHelpRecordLength)) {
    error = "the page needs " + std::to_string(record.size()) + " bytes, more than the " +
            std::to_string(kHelpRecordLength) + " of a record";
    return false;
  }
  return true;
}

bool PackHelpFile(const std::string& source, const std::string& keyString, std::string& file,
                  std::string& error) {
  file.clear();
  std::vector<HelpSourcePage> pages;
  if (!ParseHelpSource(source, pages, error) || !CheckHelpPageOrder(pages, keyString, error))
    return false;
  for (const HelpSourcePage& p : pages) {
    std::string record;
    if (!EncodeHelpPage(p.text, record, error)) {
      // The line number is that of the page's mark, not of the faulty character.
      error = LineText(p.line) + "page of key \"" + HelpKeyName(p.key) + "\": " + error;
      file.clear();
      return false;
    }
    // EncodeHelpPage has refused longer texts, so this only pads. Equal lengths put record k at k
    // * kHelpRecordLength, counting from 0.
    record.resize(kHelpRecordLength, ' ');
    file += record;
  }
  return true;
}
