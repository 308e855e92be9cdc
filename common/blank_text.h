// Blanks and letter case of the suite's texts: typed answers, name fields and
// the lines of its text files. A blank is a space, a tab, or the carriage
// return and line feed that a line of a CRLF file may still carry.
#pragma once

#include <string>
#include <string_view>

// Given a text; returns it without the blanks at either end.
std::string TrimBlanks(std::string_view text);

// Given a text; returns it without the blanks at its end.
std::string TrimTrailingBlanks(std::string_view text);

// Given a text; returns it with the ASCII letters a-z turned to A-Z (other
// bytes, UTF-8 sequences included, unchanged).
std::string UpperCase(std::string_view text);
