#include "orbitfit/cut_bad_data.h"

#include <cmath>

#include "common/file_contents.h"
#include "common/file_names.h"
#include "common/free_format.h"
#include "common/replace_file.h"
#include "orbitfit/positions_file.h"
#include "platform/console.h"

namespace {

std::vector<std::string> Lines(const std::string& text, bool& lastEnded) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string l = text.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
    pos = end + 1;
  }
  lastEnded = !text.empty() && text.back() == '\n';
  return lines;
}

Ext Field(const std::string& line, size_t first, size_t last) {
  if (line.size() < first) return 0;
  return NumericValue(line.substr(first - 1, last - first + 1));
}

std::string LeftTrimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// The first comma-separated item of a typed line, leading blanks skipped.
std::string FirstItem(const std::string& typed) {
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
  return con.LineInput(40 - static_cast<int>(prompt.size()) > 8 ? 40 - static_cast<int>(prompt.size()) : 8);
}

void Cut(FitState& s, platform::Console& con, bool restore) {
  const int nameRow = 28;
  const int raRow = restore ? 29 : 28;
  std::string name;
  for (;;) {
    name = FirstItem(Ask(con, nameRow, "New .POS Filename ? "));
    if (!name.empty() && name[0] != '.') break;
  }
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  name += ".POS";
  const bool sigmaMode = s.WeightedFitting != 0 && s.DataRemovalThreshold != 0;
  const std::string unit = sigmaMode ? "(sigmas) ? " : "(arcsecs) ? ";
  Ext tRa = NumericValue(FirstItem(Ask(con, raRow, "Resid. Threshold in RA " + unit)));
  Ext tDe = NumericValue(FirstItem(Ask(con, raRow + 1, "Resid. Threshold in DEC " + unit)));
  if (!restore) {
    if (!(tRa > 0)) tRa = 1;
    if (!(tDe > 0)) tDe = 1;
  }

  std::string positions, resid;
  const bool havePositions = ReadFileContents(FindFileNoCase("", s.PositionsFileName), positions);
  const bool haveResid = ReadFileContents(FindFileNoCase("", "RESID.DAT"), resid);
  std::string problem;
  if (!havePositions) problem = s.PositionsFileName + " cannot be read";
  else if (!haveResid) problem = "RESID.DAT cannot be read";
  if (problem.empty()) {
    std::vector<Ext> scale(static_cast<size_t>(std::max(s.LastObs + 1, 0)), 1);
    if (sigmaMode)
      for (size_t k = 0; k < scale.size(); ++k)
        scale[k] = s.ObsWeight[k] != 0 ? static_cast<Ext>(1378.8f) / s.ObsWeight[k] : 1;
    std::vector<int32_t> lines(s.ObsLineNo.begin(), s.ObsLineNo.begin() + static_cast<long>(scale.size()));
    int32_t count = 0;
    const std::string out = MarkObservations(positions, resid, lines, scale, tRa, tDe, restore, count);
    if (!ReplaceFileAtomically(name, out)) problem = name + " cannot be written";
  }
  if (!problem.empty()) {
    con.Beep();
    con.Color(12);
    con.PrintAt(31, 40, problem + " (a key)");
    con.WaitKey();
    con.Color(14);
    con.PrintAt(31, 40, std::string(42, ' '));
    return;
  }
  // The magnitudes go with the observations.
  std::string mags;
  const std::string oldMag = CompanionName(s.PositionsFileName, ".MAG");
  const std::string newMag = CompanionName(name, ".MAG");
  if (FindFileNoCase("", oldMag) != FindFileNoCase("", newMag) &&
      ReadFileContents(FindFileNoCase("", oldMag), mags))
    ReplaceFileAtomically(newMag, mags);
  s.PositionsFileName = name;
}

}  // namespace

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
    if (Field(line, 1, 4) == 0 && line.find("RMS") != std::string::npos) break;
    const int32_t fileLine = lineOfObservation[k];
    if (fileLine < 4 || static_cast<size_t>(fileLine) > p.size()) continue;
    std::string& obs = p[static_cast<size_t>(fileLine) - 1];
    const Ext sc = k < scale.size() && scale[k] > 0 ? scale[k] : 1;
    const Ext dRa = std::fabs(Field(line, 49, 58)) / sc;
    const Ext dDe = std::fabs(Field(line, 59, 68)) / sc;
    const std::string trimmed = LeftTrimmed(obs);
    const bool marked = !trimmed.empty() && trimmed[0] == '-';
    if (!restore) {
      if ((dRa > thresholdRa || dDe > thresholdDec) && !marked) {
        obs = "-" + trimmed;
        ++count;
      }
    } else if (line.size() >= 5 && line[4] == '-' && marked && dRa < thresholdRa &&
               dDe < thresholdDec) {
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

void CutBadDataMarked(FitState& s, platform::Console& con) { Cut(s, con, true); }
