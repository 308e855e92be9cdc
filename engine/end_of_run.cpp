#include "engine/end_of_run.h"

#include <filesystem>
#include <fstream>

#include "common/file_names.h"
#include "common/blank_text.h"
#include "common/number_text.h"
#include "platform/code_page.h"
#include "platform/system_services.h"

std::string CloseApproachList(const BodyTable& b, int32_t n,
                              const std::vector<int32_t>& eventBodyFlag) {
  std::string s;
  for (int32_t i = 1; i <= n && static_cast<size_t>(i) < eventBodyFlag.size(); ++i) {
    if (eventBodyFlag[i] == 0) continue;
    std::string name = b.BodyName[i].substr(0, 9);
    name.resize(9, ' ');
    s += FormatUsing("#####  ", b.BodyNumber[i]) + name + "\n";
  }
  return s;
}

void ShowEventFile(platform::Console& c, const std::string& file, int32_t lines, int32_t textRows,
                   const std::vector<std::string>& after) {
  std::vector<std::string> shown;
  std::ifstream in;
  if (!file.empty()) in.open(file, std::ios::binary);
  for (std::string line; static_cast<int32_t>(shown.size()) < lines && std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    shown.push_back(line);
  }
  shown.insert(shown.end(), after.begin(), after.end());
  c.Color(14, 1);
  c.Cls();
  c.SelectBuffers(2, 1);
  c.Cls();
  int32_t row = 0;
  for (size_t k = 0; k < shown.size() || k == 0; ++k) {
    if (k < shown.size()) c.PrintAt(++row, 1, platform::Utf8ToCp437(shown[k]));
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
  c.SelectBuffers(1, 1);
  c.Cls();
}

std::vector<std::string> UnresolvedNote(int64_t count, double step) {
  if (count <= 0) return {};
  const bool one = count == 1;
  const std::string text =
      "Not resolved: " + std::to_string(count) + (one ? " minimum" : " minima") +
      " marked * fell in a step (" + TrimBlanks(GeneralNumber(step)) +
      " d) too long for the encounter; " + (one ? "its " : "their ") +
      "time, distance and speed are not reliable, nor the motion of the bodies after it. "
      "To resolve " +
      (one ? "it" : "them") +
      ", search again with the adaptive step (key V of the option column) or a smaller step "
      "(start arven130 with letters X: X for 2 days, each further X halves it).";
  std::vector<std::string> lines = WrapAtBlanks(text, 100);
  for (size_t k = 0; k < lines.size(); ++k) lines[k] = (k == 0 ? "  * " : "    ") + lines[k];
  return lines;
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
  while (key.empty()) {
    key = c.InKey();
    c.SetTitle("ARVEN12.20");
    if (key.empty()) platform::Pause(10);
  }
  bool started = false;
  if (key == "Y" || key == "y") {
    started = startProgram ? startProgram() : StartPathMapProgram();
    platform::Pause(200);
  }
  return started;
}
