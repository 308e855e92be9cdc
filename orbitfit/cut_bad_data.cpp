/*
 * Marks observations of the positions file with a leading "-" when their residuals are large, or
 * takes such marks off again when they are small. The dialogue asks for a new file name and two
 * thresholds, reads the positions file and RESID.DAT, and passes their text to MarkObservations,
 * which works on strings alone. The result is written under the new name with a copy of the
 * magnitudes, and the fit state then refers to the new file. Residuals are matched to observations
 * by line position, so RESID.DAT must come from the observations now loaded.
 */
#include "orbitfit/cut_bad_data.h"

#include <cmath>

#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/blank_text.h"
#include "common/number_text.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/positions_file.h"
#include "orbitfit/record_columns.h"
#include "platform/console.h"
#include "services/message_box.h"
#include "services/typed_answers.h"

namespace {

// lastEnded tells whether the text ended in a newline, which the list of lines no longer shows and
// the rebuilt file has to repeat.
std::vector<std::string> Lines(const std::string& text, bool& lastEnded) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view l, int) {
    lines.emplace_back(l);
    return true;
  });
  lastEnded = !text.empty() && text.back() == '\n';
  return lines;
}

std::string LeftTrimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// The first comma-separated item of a typed line, leading blanks skipped.
std::string FirstItem(const std::string& typed) {
  // A typed "  abc , def" gives "abc".
  std::string t = LeftTrimmed(typed);
  const size_t comma = t.find(',');
  if (comma != std::string::npos) t = t.substr(0, comma);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string Ask(platform::Console& con, int row, const std::string& prompt) {
  con.Color(14);
  con.PrintAt(row, 40, std::string(40, ' '));
  con.PrintAt(row, 40, prompt);
  // The answer gets what the prompt leaves of the 40 columns, but at least 8: the 20 characters of
  // the name question leave 20.
  return con.LineInput(40 - static_cast<int>(prompt.size()) > 8 ? 40 - static_cast<int>(prompt.size()) : 8);
}

void Cut(FitState& s, platform::Console& con, bool restore) {
  const int nameRow = 28;
  // When cutting, the RA question takes over the row of the name question; when restoring, it goes
  // below it.
  const int raRow = restore ? 29 : 28;
  // A name asked again is told why, on the row below the questions.
  const int noteRow = 31;
  std::string name;
  for (;;) {
    name = FirstItem(Ask(con, nameRow, "New .POS Filename ? "));
    // A leading "." is refused because the name is cut at its first dot, which would leave an
    // empty stem.
    if (!name.empty() && name[0] != '.') break;
    con.Beep();
    con.Color(12);
    con.PrintAt(noteRow, 40, std::string(40, ' '));
    con.PrintAt(noteRow, 40, name.empty() ? "Type the name of the new file."
                                          : "A name in this folder, no \".\" first.");
  }
  // The name is taken: its note goes.
  con.Color(14);
  con.PrintAt(noteRow, 40, std::string(40, ' '));
  name = NewPositionsName(name);
  const bool sigmaMode = s.WeightedFitting != 0 && s.DataRemovalThreshold != 0;
  const std::string unit = sigmaMode ? "(sigmas) ? " : "(arcsecs) ? ";
  // A threshold that is no number or beyond every residual (half a turn, or
  // a million sigmas) is refused and asked again, its range on the note row.
  auto threshold = [&](int row, const std::string& prompt) {
    con.PrintAt(row, 40, std::string(40, ' '));
    // The 36 characters of the DEC prompt in arcsecs would leave 4 columns, so the width is raised
    // to 8. The subtraction is unsigned: a prompt must not grow beyond 40 characters.
    NumberQuestion q(row, 40, sigmaMode ? 1e6 : 648000, noteRow, 40,
                     sigmaMode ? "0 to 1e6 sigmas" : "0 to 648000 arcsecs",
                     std::max<size_t>(40 - prompt.size(), 8));
    q.Prompt = prompt;
    q.Least = 0;
    return static_cast<Ext>(AskNumberWithin(con, q).Value);
  };
  Ext tRa = threshold(raRow, "Resid. Threshold in RA " + unit);
  Ext tDe = threshold(raRow + 1, "Resid. Threshold in DEC " + unit);
  if (!restore) {
    // A zero threshold would cut nearly everything, so it becomes 1 when cutting. When restoring
    // it stays 0, and nothing lies strictly below it.
    if (!(tRa > 0)) tRa = 1;
    if (!(tDe > 0)) tDe = 1;
  }
  const std::string title = restore ? "Restore Data" : "Cut Bad Data";

  std::string positions, resid;
  const bool havePositions = ReadFileContents(FindFileNoCase("", s.PositionsFileName), positions);
  const bool haveResid = ReadFileContents(FindFileNoCase("", "RESID.DAT"), resid);
  if (!havePositions || !haveResid) {
    ShowMessageBox((havePositions ? std::string("RESID.DAT") : s.PositionsFileName) +
                       " cannot be read: nothing is written.",
                   0, title);
    return;
  }
  const size_t n = static_cast<size_t>(std::max(s.LastObs + 1, 0));
  // Residuals are divided by this scale, so 1 leaves them in arcsecs. In sigma mode a weight of
  // 689.4 gives 2, and a residual of 3 arcsecs counts as 1.5 sigmas.
  std::vector<Ext> scale(n, 1);
  if (sigmaMode)
    for (size_t k = 0; k < scale.size(); ++k)
      scale[k] = s.ObsWeight[k] != 0 ? static_cast<Ext>(1378.8f) / s.ObsWeight[k] : 1;
  // The first n entries are copied, so ObsLineNo must hold at least LastObs + 1 of them.
  std::vector<int32_t> lines(s.ObsLineNo.begin(), s.ObsLineNo.begin() + static_cast<long>(n));
  int32_t count = 0;
  const std::string out = MarkObservations(positions, resid, lines, scale, tRa, tDe, restore, count);
  // The magnitudes go with the observations: both files are written
  // together.
  std::vector<std::pair<std::string, std::string>> files = {{name, out}};
  std::string mags;
  const std::string oldMag = CompanionName(s.PositionsFileName, ".MAG");
  const std::string newMag = CompanionName(name, ".MAG");
  // Nothing is copied when both names lead to the same file, and a magnitude file that cannot be
  // read does not stop the cut.
  if (FindFileNoCase("", oldMag) != FindFileNoCase("", newMag) &&
      ReadFileContents(FindFileNoCase("", oldMag), mags))
    files.push_back({newMag, mags});
  if (!WriteFitFiles(files, s.FailedWrites)) {
    TellFailedWrites(s.FailedWrites);
    return;
  }
  // The state changes only after the write succeeded. Marking keeps the number of lines, so the
  // line numbers in ObsLineNo still hold for the new file.
  s.PositionsFileName = name;
  int32_t before = 0;
  for (size_t k = 0; k < n && k < s.ExcludedFlag.size(); ++k)
    if (s.ExcludedFlag[k] != 0) ++before;
  // The total left out is worked out from the flags of the loaded fit: 5 excluded before and 3
  // newly cut make 8.
  ShowMessageBox(CutOutcomeText(files.size() > 1 ? name + " and " + newMag : name, restore, count,
                                restore ? before - count : before + count, static_cast<int32_t>(n), tRa,
                                tDe, sigmaMode),
                 0, title);
}

}  // namespace

std::string NewPositionsName(const std::string& answer) {
  // Everything from the first dot on is dropped, so "abc.old" and "abc" give the same stem.
  std::string stem = answer.substr(0, answer.find('.'));
  return SafeNamePart(stem) + ".POS";
}

std::string CutOutcomeText(const std::string& written, bool restore, int32_t changed, int32_t leftOut,
                           int32_t total, Ext thresholdRa, Ext thresholdDec, bool sigmas) {
  auto limit = [sigmas](Ext t) { return TrimBlanks(GeneralNumber(t)) + (sigmas ? " sigmas" : "\""); };
  // The joining word follows the test: one residual beyond its limit is enough to cut, while
  // restoring needs both within theirs.
  return written + " written: " + std::to_string(changed) + (changed == 1 ? " observation " : " observations ") +
         (restore ? "restored" : "cut") + ", " + std::to_string(leftOut) + " of " + std::to_string(total) +
         " left out of the fit (residuals " + (restore ? "within " : "beyond ") + limit(thresholdRa) +
         " in RA " + (restore ? "and " : "or ") + limit(thresholdDec) + " in Dec).";
}

std::string MarkObservations(const std::string& positions, const std::string& resid,
                             const std::vector<int32_t>& lineOfObservation,
                             const std::vector<Ext>& scale, Ext thresholdRa, Ext thresholdDec,
                             bool restore, int32_t& count) {
  count = 0;
  bool posEnded = false, residEnded = false;
  std::vector<std::string> p = Lines(positions, posEnded);
  const std::vector<std::string> r = Lines(resid, residEnded);
  // Residual line 2 + k belongs to observation k; its own first field is the
  // observation's line in the positions file (0 on the RMS line).
  for (size_t k = 0; k < lineOfObservation.size() && k + 2 < r.size(); ++k) {
    const std::string& line = r[k + 2];
    // The RMS line closes the residuals; reading on would match later lines to observations they
    // do not belong to.
    if (RecordNumber(line, 1, 4) == 0 && line.find("RMS") != std::string::npos) break;
    const int32_t fileLine = lineOfObservation[k];
    // Line numbers count from 1 and the first three lines hold no observations; a number outside
    // the file is passed over.
    if (fileLine < 4 || static_cast<size_t>(fileLine) > p.size()) continue;
    std::string& obs = p[static_cast<size_t>(fileLine) - 1];
    const Ext sc = k < scale.size() && scale[k] > 0 ? scale[k] : 1;
    const Ext dRa = std::fabs(RecordNumber(line, 49, 58)) / sc;
    const Ext dDe = std::fabs(RecordNumber(line, 59, 68)) / sc;
    const std::string trimmed = LeftTrimmed(obs);
    const bool marked = !trimmed.empty() && trimmed[0] == '-';
    if (!restore) {
      // Both directions compare strictly, so a residual equal to its threshold is neither cut nor
      // restored. A line already marked gets no second "-" and is not counted.
      if ((dRa > thresholdRa || dDe > thresholdDec) && !marked) {
        // Leading blanks are dropped so that the mark stands in the first column.
        obs = "-" + trimmed;
        ++count;
      }
    } else if (line.size() >= 5 && line[4] == '-' && marked && dRa < thresholdRa &&
               dDe < thresholdDec) {
      // The first "-" is the mark, since marked found it before any other character; a blank in
      // its place keeps the columns aligned.
      obs[obs.find('-')] = ' ';
      ++count;
    }
  }
  std::string out;
  for (size_t i = 0; i < p.size(); ++i) {
    out += p[i];
    if (i + 1 < p.size() || posEnded) out += "\n";
  }
  return out;
}

void CutBadData(FitState& s, platform::Console& con) { Cut(s, con, false); }

// Runs the same dialogue in the restoring direction, which takes marks off.
void CutBadDataMarked(FitState& s, platform::Console& con) { Cut(s, con, true); }
