/*
 * Reads settings whose lines end in a label, and words whatever went wrong as one message.
 * ReadLabelledSettings sorts the lines by the labels found in them, and Mark records the outcome
 * in the setting itself. LabelledSettingsFault then turns those states and the stray lines into
 * text. The reader neither resets the states nor empties strayLines, so it needs fresh settings
 * and an empty list.
 */
#include "services/labelled_settings.h"

#include <algorithm>

#include "common/blank_text.h"
#include "common/number_text.h"
#include "services/file_text.h"

bool LeadingNumberOfLine(const std::string& line, Ext& value) {
  const size_t b = line.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  const size_t e = line.find_first_of(" \t,", b);
  bool ok = false;
  // Just the first word is tried: "2.15, m" hands over "2.15". The caller's value is written on
  // success alone, so a default set beforehand survives a bad line.
  const Ext v = NumberValue(line.substr(b, e == std::string::npos ? std::string::npos : e - b), &ok);
  if (ok) value = v;
  return ok;
}

namespace {

using State = LabelledSetting::State;

// Marks a setting as found on `line` in `state`; a setting already read
// from another line becomes repeated.
void Mark(LabelledSetting& set, State state, int32_t line, Ext value = 0) {
  if (set.state == State::kMissing) {
    set.state = state;
    set.line = line;
    set.value = value;
  } else if (set.line != line) {
    if (set.state != State::kRepeated) set.repeatLine = line;
    set.state = State::kRepeated;
  }
}

}  // namespace

void ReadLabelledSettings(const std::string& text, std::vector<LabelledSetting>& settings,
                          std::vector<int32_t>& strayLines) {
  std::vector<std::string> labels;
  // Labels are trimmed because the lines are: a blank left at a label's end would keep it from
  // matching. labels[k] belongs to settings[k].
  for (const LabelledSetting& set : settings) labels.push_back(TrimBlanks(set.label));
  FileTextReader in(text);
  // Blank and comment lines are counted too, so the numbers in the message are those of the file.
  for (int32_t lineNo = 1; !in.AtEnd(); ++lineNo) {
    const std::string line = TrimBlanks(in.ReadLine());
    if (line.empty() || line[0] == '\'') continue;
    // The label that ends the line (the longest, so that no label is taken
    // for the end of a longer one).
    LabelledSetting* own = nullptr;
    size_t ownSize = 0;
    for (size_t k = 0; k < settings.size(); ++k)
      if (labels[k].size() > ownSize && line.ends_with(labels[k])) {
        own = &settings[k];
        ownSize = labels[k].size();
      }
    // What is left should be the value alone: "2.15 m (default is 2.15)" leaves "2.15 ".
    const std::string before = own ? line.substr(0, line.size() - ownSize) : line;
    // Other labels on the line: settings run into it, or into each other.
    std::vector<LabelledSetting*> others;
    // The search covers the text before the line's own label, so a shorter label contained in that
    // label is not taken for a second setting. In "2.15 m (default is 2.15) 1 b (default is 1)"
    // the line belongs to b, m is found before it, and both become kGlued.
    for (size_t k = 0; k < settings.size(); ++k)
      if (&settings[k] != own && before.find(labels[k]) != std::string::npos)
        others.push_back(&settings[k]);
    if (own != nullptr && others.empty()) {
      bool ok = false;
      const Ext v = NumberValue(TrimBlanks(before), &ok);
      // The range is tested only after a number was read. Both limits belong to it: with 0 to 100,
      // the value 100 is taken and 101 is kOutOfRange, its value kept for the message.
      const State state = !ok                                  ? State::kUnreadable
                          : v < own->least || v > own->most ? State::kOutOfRange
                                                              : State::kRead;
      Mark(*own, state, lineNo, v);
    } else if (own != nullptr) {
      Mark(*own, State::kGlued, lineNo);
      for (LabelledSetting* o : others) Mark(*o, State::kGlued, lineNo);
    } else if (!others.empty()) {
      // The label stands inside the line but other text follows it, so the number before it is not
      // trusted.
      for (LabelledSetting* o : others) Mark(*o, State::kUnreadable, lineNo);
    } else if (lineNo > 1) {
      // The first line is excused only when it holds no label; a setting written there is read
      // like the rest.
      strayLines.push_back(lineNo);
    }
  }
}

std::string LabelledSettingsFault(const std::string& fileName,
                                  const std::vector<LabelledSetting>& settings,
                                  const std::vector<int32_t>& strayLines,
                                  const std::string& consequence) {
  std::vector<std::string> parts;
  // Lines run together: one part per line, its labels in file order.
  std::vector<int32_t> gluedLines;
  // Several settings can share a glued line, so its number is collected once. A glued setting that
  // turns up again on another line is kRepeated by now and is named further down instead.
  for (const LabelledSetting& set : settings)
    if (set.state == State::kGlued && std::find(gluedLines.begin(), gluedLines.end(), set.line) == gluedLines.end())
      gluedLines.push_back(set.line);
  for (const int32_t line : gluedLines) {
    std::string labels;
    for (const LabelledSetting& set : settings)
      if (set.state == State::kGlued && set.line == line)
        labels += (labels.empty() ? "" : ", ") + TrimBlanks(set.label);
    parts.push_back("line " + std::to_string(line) + " holds settings run together (" + labels + ")");
  }
  // A number in its general form, with a 0 before a point that begins it.
  auto number = [](Ext v) {
    std::string t = TrimBlanks(GeneralNumber(v));
    // The point is looked for after a minus sign: "-.5" becomes "-0.5", ".01" becomes "0.01", and
    // "12" stays as it is.
    const size_t point = t[0] == '-' ? 1 : 0;
    if (t.compare(point, 1, ".") == 0) t.insert(point, "0");
    return t;
  };
  for (const LabelledSetting& set : settings) {
    if (set.state == State::kUnreadable)
      parts.push_back("no value can be read on line " + std::to_string(set.line) + " (" + TrimBlanks(set.label) + ")");
    else if (set.state == State::kOutOfRange)
      parts.push_back("line " + std::to_string(set.line) + " (" + TrimBlanks(set.label) + ") holds " +
                      number(set.value) + ", outside " + number(set.least) + " to " + number(set.most));
    else if (set.state == State::kRepeated)
      parts.push_back("lines " + std::to_string(set.line) + " and " + std::to_string(set.repeatLine) +
                      " both carry " + TrimBlanks(set.label));
  }
  std::string missing;
  for (const LabelledSetting& set : settings)
    if (set.state == State::kMissing) missing += (missing.empty() ? "" : ", ") + TrimBlanks(set.label);
  // All missing labels share one phrase, unlike the faults above, which get one for each setting.
  if (!missing.empty()) parts.push_back("no line carries " + missing);
  for (const int32_t line : strayLines)
    parts.push_back("line " + std::to_string(line) + " carries no setting's label");
  if (parts.empty()) return {};
  std::string text = fileName + ": ";
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : "; ") + parts[i];
  // A label that ends in a point ends the sentence with it.
  return text + (text.back() == '.' ? " " : ". ") + consequence;
}
