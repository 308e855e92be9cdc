// File names of the suite's data: upper-case names looked up without regard
// to case, and folder strings written with "\" turned into paths.
#pragma once

#include <string>
#include <string_view>

// Given a folder string such as "BIN\" or "..\USERDATA\ASC\"; returns it with
// every "\" turned into "/".
std::string FolderPath(std::string_view folder);

// Given a folder (empty for the current one; "\" accepted) and a file name
// (which may hold subfolders); returns folder + name where each part of the
// name is the existing entry that matches it without regard to ASCII case
// (an exact match first), or is left as spelled when none matches.
std::string FindFileNoCase(std::string_view folder, std::string_view name);
