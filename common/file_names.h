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

// Given a text taken from data (a body name, a catalogue number); returns it
// fit to be part of a file name in the working folder: every character other
// than ASCII letters, digits, blanks and - _ . + ( ) ' = , # @ becomes "_"
// (so no "/" can lead out of the folder), and a leading "." becomes "_" (no
// hidden file, no "." or ".."). An empty text stays empty.
std::string SafeNamePart(std::string_view text);
