// The nine-character body name field of the suite's state files and listings.
#pragma once

#include <string>
#include <string_view>

// Given a body name; returns its first nine characters, padded with blanks
// to nine when it is shorter.
std::string Name9(const std::string& name);

// Given two body names; true when they name the same body: the same
// letters without the blanks around them and without regard to letter case,
// the longer one taken as cut to the shorter one's length when that is 8 or
// 9 characters (the name fields of the files keep 9 characters, the heading
// of an observations file 8: "EUPHROSYNE", "Euphrosyn" and "EUPHROSY" are
// one body).
bool SameBodyName(std::string_view a, std::string_view b);
