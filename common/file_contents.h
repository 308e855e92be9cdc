// A whole file read into memory, bytes as they are.
#pragma once

#include <string>

// Given a path; puts the file's whole content into content and returns true,
// or returns false (content then empty) when the file cannot be opened or a
// read fails (a folder given as path among them).
bool ReadFileContents(const std::string& path, std::string& content);
