// Files of labelled lines, as the suite's settings files are written: on
// each line a value, blanks, then the label that names it. Both the main
// program and the orbit-fit programs read "TULIK.CFG" this way.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/extended.h"

// The value at the head of a line of the file (blanks before it skipped, a
// blank, tab or comma after it); false when the line starts with none.
bool LeadingNumberOfLine(const std::string& line, Ext& value);

// A setting of a file of labelled lines: a value, blanks, then its label.
struct LabelledSetting {
  enum class State {
    kMissing,     // no line carries the label
    kRead,        // value holds the number of its line
    kUnreadable,  // its line holds no finite number before the label
    kGlued,       // its line runs into another setting's line
    kRepeated,    // two lines carry the label (line and repeatLine)
    kOutOfRange,  // its line holds a number (value) outside least..most
  };
  const char* label;  // as written in the file
  // The values the setting may take (every finite number when not given).
  Ext least = -std::numeric_limits<Ext>::max();
  Ext most = std::numeric_limits<Ext>::max();
  State state = State::kMissing;
  int32_t line = 0;        // the line it stands on (1 = the first), 0 when missing
  int32_t repeatLine = 0;  // the second line of a repeated label
  Ext value = 0;
};

// Reads settings from the text of a file of labelled lines. Blank lines and
// comment lines (an apostrophe first) are passed over. A line whose end is
// one of the labels (leading and trailing blanks ignored; the longest label
// that fits) gives that setting the number before the label when that text
// is one finite number within the setting's least..most (kOutOfRange for one
// outside); when that text holds another label the line is two settings run
// together and both are kGlued; otherwise kUnreadable. A line
// that does not end in a label but holds one makes that setting kUnreadable.
// A value is taken only from its own label's line, wherever that line
// stands. The numbers of the lines that carry no label at all (the first
// line excepted, which is the file's heading) go to strayLines.
void ReadLabelledSettings(const std::string& text, std::vector<LabelledSetting>& settings,
                          std::vector<int32_t>& strayLines);

// "" when every setting was read and no line was stray; otherwise one text
// that starts with fileName + ": ", names every line that is glued,
// unreadable, out of its setting's range (with the value and the range),
// repeated or stray and every label that no line carries, and ends with
// `consequence` (what becomes of those settings).
std::string LabelledSettingsFault(const std::string& fileName,
                                  const std::vector<LabelledSetting>& settings,
                                  const std::vector<int32_t>& strayLines,
                                  const std::string& consequence);
