// The menus that have help files, each with the key string whose order its
// pages follow. The build packs a text source only for a menu listed here,
// and the tests walk every menu of the list in every help language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HelpMenu {
  std::string Stem;    // "HELP" for the main program's menus
  int32_t Number = 0;  // the menu's help file number
  std::string Keys;    // the menu's key string: record k is the page of its k-th key
};

// Every menu with help files.
const std::vector<HelpMenu>& HelpMenus();

// File stem of a menu's help file in a help language (0 to
// kHelpLanguageCount - 1), such as "IHELP5".
std::string HelpFileStem(const HelpMenu& menu, int32_t language);

// The menu whose help file (in any language) has the stem fileStem, such as
// "DHELP1"; null when no listed menu has it.
const HelpMenu* HelpMenuOfFile(const std::string& fileStem);
