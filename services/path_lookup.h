// Paths of the suite's data files: "\" in folder strings becomes "/", and a
// name whose exact spelling is missing is looked up without regard to case,
// one path component at a time (the data files are named in upper case).
#pragma once

#include <string>

// The path to open: the existing file that matches path (exact spelling
// first, then any case), or path with "/" separators when none matches.
std::string ResolvePath(const std::string& path);
