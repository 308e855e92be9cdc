/*
 * Composes the closing texts of a search run and drives the console dialogs that follow it. The
 * note functions only build text: passages are worded by the same small helpers, and notes for
 * files go through NoteLines, while the screen message stays one string. The two console functions
 * draw on the console they are given and wait for a key. No state is kept here between calls.
 */
#include "engine/end_of_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/file_names.h"
#include "common/blank_text.h"
#include "common/number_text.h"
#include "engine/time_scales.h"
#include "platform/code_page.h"
#include "platform/system_services.h"

// The flags share the 1-based index of the body tables, and entry 0 is not read. A short flag list
// ends the output early, but names and numbers are not checked, so they must reach every flagged
// body.
std::string CloseApproachList(const BodyTable& b, int32_t n,
                              const std::vector<int32_t>& eventBodyFlag) {
  std::string s;
  for (int32_t i = 1; i <= n && static_cast<size_t>(i) < eventBodyFlag.size(); ++i) {
    if (eventBodyFlag[i] == 0) continue;
    // Cut to nine and then padded to nine, so that each line has the same width: "Io" gets seven
    // blanks.
    std::string name = b.BodyName[i].substr(0, 9);
    name.resize(9, ' ');
    s += FormatUsing("#####  ", b.BodyNumber[i]) + name + "\n";
  }
  return s;
}

// All lines are gathered first, so the paging runs over the file and the closing notes as one
// list. Each page is drawn in buffer 2 and copied to buffer 1 once it is complete.
void ShowEventFile(platform::Console& c, const std::string& file, int32_t lines, int32_t textRows,
                   const std::vector<std::string>& after) {
  std::vector<std::string> shown;
  std::ifstream in;
  if (!file.empty()) in.open(file, std::ios::binary);
  for (std::string line; static_cast<int32_t>(shown.size()) < lines && std::getline(in, line);) {
    // Binary mode hands over the carriage return of a CR LF line end, which must not reach the
    // screen.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    shown.push_back(line);
  }
  shown.insert(shown.end(), after.begin(), after.end());
  c.Color(14, 1);
  c.Cls();
  c.SelectBuffers(2, 1);
  c.Cls();
  int32_t row = 0;
  // The test for k == 0 gives one pass even with nothing to show, so the prompt still appears and
  // waits.
  for (size_t k = 0; k < shown.size() || k == 0; ++k) {
    if (k < shown.size()) c.PrintAt(++row, 1, platform::Utf8ToCp437(shown[k]));
    // With textRows 25 the page closes once row is 24, and the prompt goes on row 25; a shorter
    // last page has the prompt right below its last line.
    if (row > textRows - 2 || k + 1 >= shown.size()) {
      c.Color(12, 0);
      c.PrintAt(row + 1, 20, " Press a key to continue, Esc to terminate output ... ");
      c.CopyBuffer(2, 1);
      const std::string key = c.WaitKey();
      c.Color(14, 1);
      c.Cls();
      row = 0;
      if (key == "\x1b") break;
    }
  }
  // Drawing goes back to the visible buffer, or later output would stay unseen in buffer 2.
  c.SelectBuffers(1, 1);
  c.Cls();
}

namespace {

// What resolves a close encounter, said the same way by every note.
const char* const kStepRemedy =
    "the adaptive step (key V of the option column) or a smaller step (start arven130 with "
    "letters X: X for 2 days, each further X halves it)";

// A note of the event files: the text broken into lines of at most 100
// characters, the first behind "  " and the mark, the others indented.
std::vector<std::string> NoteLines(char mark, const std::string& text) {
  std::vector<std::string> lines = WrapAtBlanks(text, 100);
  for (size_t k = 0; k < lines.size(); ++k)
    lines[k] = (k == 0 ? std::string("  ") + mark + " " : "    ") + lines[k];
  return lines;
}

// A whole number with a comma between thousands.
std::string WithThousands(double x) {
  std::string digits = std::to_string(static_cast<long long>(std::nearbyint(x)));
  // The commas go in from the right, so an insertion does not move the places still to come:
  // 1234567 becomes 1234,567 and then 1,234,567. x must not be negative, as a sign would count as
  // a digit.
  for (int k = static_cast<int>(digits.size()) - 3; k > 0; k -= 3) digits.insert(k, ",");
  return digits;
}

std::string Formatted(const char* format, double x) {
  char text[64];
  std::snprintf(text, sizeof text, format, x);
  return text;
}

// The minor body of a passage as the notes name it: "(99942) Apophis".
std::string PassingBody(const UnresolvedEncounter& e) {
  const std::string name = TrimBlanks(e.BodyName);
  // A number is shown only when it is positive and whole; the upper bound keeps the cast to long
  // long in range. Otherwise the name stands alone.
  if (e.Number > 0 && e.Number < 1e15 && e.Number == std::trunc(e.Number))
    return "(" + std::to_string(static_cast<long long>(e.Number)) + ") " + name;
  return name;
}

// The date ("2029/04/13") and the time to the minute ("21:46") of a
// passage.
void DateOf(const UnresolvedEncounter& e, std::string& date, std::string& shortTime) {
  int32_t year, month, day, hour, minute, second, thousandths;
  std::string time;
  CalendarOfZoneTime(e.Time, 0, year, month, day, hour, minute, second, date, time, thousandths,
                     shortTime);
  date = TrimBlanks(date);
}

// "(99942) Apophis passed EARTH on 2029/04/13 near 21:46 TT at about
// 38,500 km and 7.41 km/s, an encounter of about 1.4 hours that a step of
// 3 d cannot resolve".
std::string Passage(const UnresolvedEncounter& e) {
  std::string date, shortTime;
  DateOf(e, date, shortTime);
  std::string distance;
  if (e.Distance < 1) {
    // Kilometres to three figures: the state before the passage gives it
    // to a few per cent.
    const double km = e.Distance * 1e6;
    // unit is the place of the third figure: 38512 km gives 10^(4 - 2) = 100, hence 385 * 100 =
    // 38,500. Below 1000 km it is 1, which also keeps a distance of 0 away from the logarithm.
    const double unit = km < 1000 ? 1 : std::pow(10.0, std::floor(std::log10(km)) - 2);
    distance = WithThousands(std::nearbyint(km / unit) * unit) + " km";
  } else {
    distance = Formatted(e.Distance < 100 ? "%.1f" : "%.0f", e.Distance) + " Gm";
  }
  const double hours = e.Duration * 24;
  // Stays for an encounter under 1.5 minutes, as the tests below run from long to short. A
  // Duration of 0.0583 days gives 1.4 hours.
  std::string lasting = "a minute";
  if (hours >= 48)
    lasting = "about " + Formatted("%.2g", e.Duration) + " days";
  else if (hours >= 1)
    lasting = "about " + Formatted("%.2g", hours) + " hours";
  else if (hours >= 1.5 / 60)
    lasting = "about " + Formatted("%.0f", hours * 60) + " minutes";
  // Bodies that meet head on have no speed at the closest approach to tell.
  const std::string speed =
      std::isfinite(e.Speed) ? " and " + Formatted("%.3g", e.Speed) + " km/s" : "";
  return PassingBody(e) + " passed " + TrimBlanks(e.MassiveName) + " on " + date + " near " +
         shortTime + " " + TrimBlanks(e.TimeLabel) + " at about " + distance + speed +
         ", an encounter of " + lasting + " that a step of " + TrimBlanks(GeneralNumber(e.Step)) +
         " d cannot resolve";
}

}  // namespace

std::vector<std::string> UnresolvedNote(int64_t count, double step) {
  if (count <= 0) return {};
  const bool one = count == 1;
  return NoteLines(
      '*', "Not resolved: " + std::to_string(count) + (one ? " minimum" : " minima") +
               " marked * fell in a step (" + TrimBlanks(GeneralNumber(step)) +
               " d) too long for the encounter; " + (one ? "its " : "their ") +
               "time, distance and speed are not reliable, nor the motion of the bodies after it. "
               "To resolve " +
               (one ? "it" : "them") + ", search again with " + kStepRemedy + ".");
}

std::vector<std::string> EncounterLines(const UnresolvedEncounter& e) {
  const std::string name = TrimBlanks(e.BodyName);
  return NoteLines('!', "Close encounter not resolved: " + Passage(e) + ". The motion of " + name +
                            " after it is not reliable, nor what is computed from it. To resolve "
                            "it, go back to the start menu (Esc) and integrate through it again "
                            "with " +
                            kStepRemedy + ".");
}

std::string EncounterMessage(const std::vector<UnresolvedEncounter>& told, size_t first,
                             bool inFile) {
  if (first >= told.size()) return "";
  // With 6 told and first 1, count is 5: three are written out and 2 go into the "more" line.
  const size_t count = told.size() - first, listed = std::min<size_t>(count, 3);
  std::string text;
  for (size_t k = first; k < first + listed; ++k) text += Passage(told[k]) + ".\n";
  if (count > listed) {
    const bool one = count - listed == 1;
    text += std::to_string(count - listed) + " more " +
            (inFile ? (one ? "is listed in WARNING.DAT.\n" : "are listed in WARNING.DAT.\n")
                    : (one ? "was found; WARNING.DAT, which would list it, cannot be written.\n"
                           : "were found; WARNING.DAT, which would list them, cannot be written.\n"));
  }
  bool oneBody = true;
  for (size_t k = first; k < told.size(); ++k)
    oneBody = oneBody && told[k].BodyName == told[first].BodyName;
  const bool one = count == 1;
  // Two separate counts steer the wording: "it" stands for the passages and oneBody for the
  // bodies, so two passages of one body read "after them" but "search records of it".
  const std::string it = one ? "it" : "them";
  text += "The motion of " + (oneBody ? TrimBlanks(told[first].BodyName) : "these bodies") +
          " after " + it + " is not reliable, and the search records of " +
          (oneBody ? "it" : "them") + " are marked ! from now on. To resolve " + it +
          ", go back to the start menu (Esc) and integrate through " + it + " again with " +
          kStepRemedy + ".";
  return text;
}

std::vector<std::string> AfterUnresolvedNote(int64_t count, const std::vector<int32_t>& passes,
                                             const std::vector<UnresolvedEncounter>& told) {
  if (count <= 0) return {};
  std::string which;
  size_t named = 0;
  for (const int32_t p : passes) {
    // An index outside told is skipped before it is counted, while a valid one beyond the third is
    // counted but not named. Five valid passes give three names and "and 2 more".
    if (p < 1 || static_cast<size_t>(p) > told.size() || ++named > 3) continue;
    const UnresolvedEncounter& e = told[static_cast<size_t>(p) - 1];
    std::string date, shortTime;
    DateOf(e, date, shortTime);
    which += std::string(which.empty() ? "" : "; ") + PassingBody(e) + " passing " +
             TrimBlanks(e.MassiveName) + " on " + date;
  }
  if (named > 3) which += "; and " + std::to_string(named - 3) + " more";
  const bool one = count == 1;
  // count is the number of marked records, not of encounters, so it can differ from the number of
  // passages in the brackets.
  return NoteLines('!', "After an unresolved encounter: " + std::to_string(count) +
                            (one ? " event" : " events") + " marked ! involve" + (one ? "s" : "") +
                            " a body whose motion had come through a close encounter that its step "
                            "did not resolve (" +
                            which + "); " + (one ? "its" : "their") +
                            " time and distance are not reliable. To resolve " +
                            (one ? "it" : "them") +
                            ", go back to the start menu (Esc) and integrate through the encounter "
                            "again with " +
                            kStepRemedy + ".");
}

bool StartPathMapProgram(const std::string& homeFolder) {
  // Looked up by its own name in the working folder, then in the suite's
  // home folder, and run by path with no argument: nothing from outside the
  // program decides what is started.
  std::vector<std::string> folders{""};
  if (!homeFolder.empty()) folders.push_back(homeFolder);
  for (const std::string& folder : folders) {
    for (const char* name : {"QUILMAR4", "QUILMAR4.EXE"}) {
      const std::string found = FindFileNoCase(folder, name);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(found, ec)) continue;
      const std::string path = found.find('/') == std::string::npos ? "./" + found : found;
      // The first file found settles the result: if it does not start, the remaining places are
      // not tried.
      return platform::RunProgram({path}) >= 0;
    }
  }
  return false;
}

bool OfferPathMap(platform::Console& c, int32_t margin, int32_t textWidth,
                  const std::function<bool()>& startProgram) {
  c.SetSize(textWidth, 25);
  platform::Pause(100);
  c.PrintAt(10, margin + 25, "Display Paths (Y or N) ?  ");
  std::string key;
  // The wait polls, with a short pause per round so that it does not occupy the processor. The
  // first key decides: anything but Y or y declines.
  while (key.empty()) {
    key = c.InKey();
    c.SetTitle("ARVEN12.20");
    if (key.empty()) platform::Pause(10);
  }
  bool started = false;
  if (key == "Y" || key == "y") {
    // The default call has an empty home folder and so looks in the working folder only; a caller
    // that wants the home folder searched passes its own function.
    started = startProgram ? startProgram() : StartPathMapProgram();
    platform::Pause(200);
  }
  return started;
}
