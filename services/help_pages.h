// Help pages of the menus: one random-access file per menu and language,
// 1152-byte records, record k holding the page of the k-th key of the menu's
// key string. A right click on a menu line shows that key's page.
#pragma once

#include <cstdint>
#include <string>

// Bytes of one page record.
constexpr int32_t kHelpRecordLength = 1152;

// Key string of the start menu (menu 2): its keys, then Esc.
inline const std::string kStartMenuHelpKeys = std::string("123456789MF*@0XH") + '\x1B';

// Help languages with files of their own: 0 English, 1 Italian, 2 German.
constexpr int32_t kHelpLanguageCount = 3;

// File name of a menu's help file for a help language: "HELPn.HLP" for 0
// (English), "IHELPn.HLP" for 1 (Italian), "DHELPn.HLP" for 2 (German). The
// other values that the configuration lets through (3 to 5) use the English
// pages.
std::string HelpFileName(int32_t language, int32_t menu);

// The same for a program whose help files have another stem than "HELP".
std::string HelpFileName(int32_t language, const std::string& stem, int32_t menu);

// Page number of key in keyString (1-based position), 0 when the key is not
// in it (or is not a single character).
int32_t HelpPageNumber(const std::string& keyString, const std::string& key);

// Reads record page of the help file path into text, blanks and line ends
// trimmed at both ends. False when the file cannot be opened for reading or
// the record lies beyond its end; the file is never created or changed.
bool ReadHelpPage(const std::string& path, int32_t page, std::string& text);

// Shows the page of key in the menu's help file (in hlpFolder, ending in
// "/") with ShowMessageBox, style 0, title "Help message". When the help
// language's file, or its page of key, is missing or blank, the English page
// is shown instead. A key without a page, or no page in English either,
// shows nothing. True when a page was shown.
bool ShowHelpPage(const std::string& hlpFolder, int32_t language, int32_t menu,
                  const std::string& keyString, const std::string& key,
                  const std::string& stem = "HELP");
