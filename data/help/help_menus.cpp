/*
 * Keeps the single list of menus and maps between a menu and its help file stems. HelpMenuOfFile
 * has no table of its own: it builds the stem of every menu in every language with HelpFileStem
 * and compares, so both directions follow HelpFileName.
 */
#include "data/help/help_menus.h"

#include "core/elements_screen.h"
#include "core/integration_options.h"
#include "core/search_dialogs.h"
#include "core/text_toggles.h"
#include "orbitfit/fit_help_keys.h"
#include "output/graphic_menu.h"
#include "services/help_pages.h"

const std::vector<HelpMenu>& HelpMenus() {
  // The key strings are the menus' own, so that a menu whose keys change
  // fails the build until its pages follow.
  static const std::vector<HelpMenu> menus = {
      {"HELP", 1, kOptionHelpKeys},
      {"HELP", 2, kStartMenuHelpKeys},
      {"HELP", 3, kGraphicKeyList},
      {"HELP", kElementHelpMenu, kElementKeys},
      {"HELP", kIntegrationHelpMenu, kIntegrationHelpKeys},
      {"HELP", kSearchHelpMenu, kSearchHelpKeys},
      {kFitHelpStem, kOptionsHelpMenu, kOptionsHelpKeys},
      {kFitHelpStem, kRunMenuHelpMenu, kRunMenuHelpKeys},
  };
  return menus;
}

std::string HelpFileStem(const HelpMenu& menu, int32_t language) {
  const std::string name = HelpFileName(language, menu.Stem, menu.Number);
  return name.substr(0, name.size() - 4);  // without ".HLP"
}

const HelpMenu* HelpMenuOfFile(const std::string& fileStem) {
  for (const HelpMenu& menu : HelpMenus())
    for (int32_t language = 0; language < kHelpLanguageCount; ++language)
      if (HelpFileStem(menu, language) == fileStem) return &menu;
  return nullptr;
}
