// The constants of the non-gravitational law A (r/r_o)^-m [1 + b (r/r_o)^n]^-k
// that the main program takes from the orbit-determination program's
// configuration file "TULIK.CFG", and the reading of that file's labelled
// lines, which both programs share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/suite_state.h"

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
  };
  const char* label;  // as written in the file
  State state = State::kMissing;
  int32_t line = 0;        // the line it stands on (1 = the first), 0 when missing
  int32_t repeatLine = 0;  // the second line of a repeated label
  Ext value = 0;
};

// Reads settings from the text of a file of labelled lines. Blank lines and
// comment lines (an apostrophe first) are passed over. A line whose end is
// one of the labels (leading and trailing blanks ignored; the longest label
// that fits) gives that setting the number before the label when that text
// is one finite number; when that text holds another label the line is two
// settings run together and both are kGlued; otherwise kUnreadable. A line
// that does not end in a label but holds one makes that setting kUnreadable.
// A value is taken only from its own label's line, wherever that line
// stands. The numbers of the lines that carry no label at all (the first
// line excepted, which is the file's heading) go to strayLines.
void ReadLabelledSettings(const std::string& text, std::vector<LabelledSetting>& settings,
                          std::vector<int32_t>& strayLines);

// "" when every setting was read and no line was stray; otherwise one text
// that starts with fileName + ": ", names every line that is glued,
// unreadable, repeated or stray and every label that no line carries, and
// ends with `consequence` (what becomes of those settings).
std::string LabelledSettingsFault(const std::string& fileName,
                                  const std::vector<LabelledSetting>& settings,
                                  const std::vector<int32_t>& strayLines,
                                  const std::string& consequence);

// Defaults: r_o, m, b, n, k = 2.808, 2.15, 1, 5.093, 4.6142 (each the
// single-precision value of that decimal) and A = 0.111262.
void ResetOrbitFitParams(ModelTables& model);

// Reads r_o, m, b, n, k and A from the lines of "TULIK.CFG" in cfg_folder
// whose labels are theirs ("r_o (default is 2.808)" ... "k (default is
// 4.6142)", "A in non-g law above (default is 0.111262)"), wherever those
// lines stand. A missing file changes nothing. A constant whose line is
// missing, unreadable, run together with another or repeated keeps its
// value, and an A of 0 becomes 0.111262 again. False on such a fault; fault
// (when given) then names the lines, else it is emptied.
bool ReadOrbitFitConfig(ModelTables& model, const std::string& cfg_folder,
                        std::string* fault = nullptr);
