// The nine-character body name field of the suite's state files and listings.
#pragma once

#include <string>

// Given a body name; returns its first nine characters, padded with blanks
// to nine when it is shorter.
std::string Name9(const std::string& name);
