// Fixtures shared by the ground-track program's tests: path-file lines in
// the columns the engine writes them, a scratch folder, and a headless
// console with a fresh graphic window.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/graphic_window.h"
#include "platform/headless_console.h"

namespace groundtest {

inline const std::string kPathHeader =
    "     Date       UT       long     lat    azim   alt    Wmin   HWmin   HWmax   HWerr";

// A header line: column titles, the title from column 85, Delta T in
// columns 146-154.
inline std::string HeaderLine(const std::string& title, double delta_t) {
  std::string h = kPathHeader + " " + title;
  if (h.size() < 145) h.resize(145, ' ');
  char dt[32];
  std::snprintf(dt, sizeof dt, " %8.1f", delta_t);
  return h + dt;
}

// A point line (83 columns).
inline std::string PointLine(const std::string& date, const std::string& time, double lon, double lat,
                             double azimuth, double altitude, double w1, double w2, double w3, double w4) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%12s %8s%10.4f%9.4f%6.1f%5.1f%8.1f%8.1f%8.1f%8.1f", date.c_str(), time.c_str(),
                lon, lat, azimuth, altitude, w1, w2, w3, w4);
  return buf;
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A scratch folder that is the current folder while the object lives.
class ScratchFolder {
 public:
  ScratchFolder() {
    char tmpl[] = "/tmp/groundmap_test_XXXXXX";
    path_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

// A headless console of 81 x 25 cells as the current console, and a fresh
// graphic window with no display.
class HeadlessScreen {
 public:
  HeadlessScreen() {
    setenv("SUITE_NO_WINDOW", "1", 1);
    console_ = platform::MakeHeadlessConsole(input_, 81, 25);
    input_->SetTerminalSize(160, 64);
    platform::SetCurrentConsole(console_.get());
    platform::Graphics().Reset();
  }
  ~HeadlessScreen() { platform::SetCurrentConsole(nullptr); }
  platform::Console& console() { return *console_; }
  platform::HeadlessBackend& input() { return *input_; }

 private:
  platform::HeadlessBackend* input_ = nullptr;
  std::unique_ptr<platform::Console> console_;
};

}  // namespace groundtest
