// Key strings of the fit program's menus that have help pages: the page of a
// key is the record of its 1-based position in the string, in the help files
// "HELPTU1.HLP" (options menu) and "HELPTU2.HLP" (run menu), with "I" or "D"
// in front for the Italian and German pages.
#pragma once

#include <cstdint>
#include <string>

// The stem of the fit program's help files.
inline const std::string kFitHelpStem = "HELPTU";

// Options menu: its main column, its constraints, "!" for the fitted
// parameters, then the keys Y, ^ and <.
inline constexpr int32_t kOptionsHelpMenu = 1;
inline const std::string kOptionsHelpKeys = "OGQPMATNRSZWDU*-#I$EFXBCLVK+!Y^<";

// Run menu of a full report.
inline constexpr int32_t kRunMenuHelpMenu = 2;
inline const std::string kRunMenuHelpKeys = "MGRISBDKCX";
