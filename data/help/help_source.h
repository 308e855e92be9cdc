// Help text sources: the readable form of a help file (data/help/*.txt).
//
// A source is UTF-8 text. Lines before the first page are comments. A line
// "@@ <key>" starts the page of one menu key (the key as typed; "Esc" stands
// for character 27); the lines after it, up to the next such line, are the
// page, line breaks kept. The pages follow the order of the menu's key
// string, one page per key. Packed, each page becomes one record of
// kHelpRecordLength bytes in the console's code page (437), padded with
// blanks, record k holding the page of the k-th key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HelpSourcePage {
  std::string key;   // the key, character 27 for Esc
  std::string text;  // UTF-8, blank lines and trailing blanks at both ends removed
  int32_t line = 0;  // line number of its "@@" line, from 1
};

// Splits source (UTF-8 text, LF or CRLF line ends) into its pages. False with
// a message (its line number first) when a "@@" line names no key.
bool ParseHelpSource(const std::string& source, std::vector<HelpSourcePage>& pages,
                     std::string& error);

// Tests pages against the menu's key string: exactly one page per key, in the
// order of the string, none empty. False with a message naming the first
// page or key at fault (a missing, extra, repeated or reordered page).
bool CheckHelpPageOrder(const std::vector<HelpSourcePage>& pages, const std::string& keyString,
                        std::string& error);

// Turns one page's UTF-8 text into console bytes. False with a message when
// the text is not valid UTF-8, holds a character the console's code page
// lacks or a control character other than the line break, or needs more than
// kHelpRecordLength bytes.
bool EncodeHelpPage(const std::string& utf8, std::string& record, std::string& error);

// The whole help file for source and the menu's key string: the records of
// every page, each padded with blanks to kHelpRecordLength. False with a
// message ("line N: ...") when the source is faulty in any way named above.
bool PackHelpFile(const std::string& source, const std::string& keyString, std::string& file,
                  std::string& error);

// The key as a source names it: "Esc" for character 27, else the key itself.
std::string HelpKeyName(const std::string& key);
