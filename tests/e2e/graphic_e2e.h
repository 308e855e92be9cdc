// What the end-to-end tests of the graphic window share: the pictures the
// program saves, the window found on the X screen, and the bodies' places
// read from the text listing.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "output/graphic_state.h"
#include "platform/picture_files.h"
#include "tests/e2e/arven130_road.h"
#include "tests/e2e/terminal_session.h"

namespace e2e {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kAu = 149.5978707;

struct Picture {
  int w = 0, h = 0;
  std::vector<platform::Rgb> px;
  platform::Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1;
    return px[static_cast<size_t>(y) * w + x];
  }
};

inline bool WaitForFile(const TerminalSession& s, const std::string& name) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!s.FileExists(name) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return s.FileExists(name);
}

inline Picture ReadSaved(const TerminalSession& s, const std::string& name) {
  Picture p;
  EXPECT_TRUE(platform::ReadPicture(s.Folder() + "/" + name, p.w, p.h, p.px)) << name;
  std::error_code ec;
  std::filesystem::copy_file(s.Folder() + "/" + name,
                             std::filesystem::path(SUITE_HOME).parent_path() / ("e2e_graphic_" + name),
                             std::filesystem::copy_options::overwrite_existing, ec);
  return p;
}

// Finds the picture on the screen: true when the screenshot holds it pixel
// for pixel somewhere, with its top left corner at (*left, *top).
inline bool PictureOnScreen(const VirtualDisplay& display, const Picture& pic, const std::string& shot,
                            int* left = nullptr, int* top = nullptr) {
  size_t first = 0;
  while (first < pic.px.size() && pic.px[first] == 0) ++first;
  if (first == pic.px.size()) return false;
  const int fx = static_cast<int>(first % pic.w), fy = static_cast<int>(first / pic.w);
  for (int attempt = 0; attempt < 50; ++attempt) {
    Picture screen;
    if (display.Screenshot(shot) && platform::ReadPicture(shot, screen.w, screen.h, screen.px)) {
      for (int y = 0; y < screen.h; ++y)
        for (int x = 0; x < screen.w; ++x) {
          if (screen.At(x, y) != pic.px[first]) continue;
          const int ox = x - fx, oy = y - fy;
          if (ox < 0 || oy < 0 || ox + pic.w > screen.w || oy + pic.h > screen.h) continue;
          bool same = true;
          for (int py = 0; py < pic.h && same; ++py)
            for (int px = 0; px < pic.w && same; ++px) same = screen.At(ox + px, oy + py) == pic.At(px, py);
          if (same) {
            if (left) *left = ox;
            if (top) *top = oy;
            return true;
          }
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The rows of the text listing: body name and its first three numbers
// (right ascension h m s and declination sign d m s, or x y z in AU).
inline std::map<std::string, Vec3> SkyDirections(const std::string& screen) {
  std::map<std::string, Vec3> out;
  const std::regex row(R"(^([A-Z]+) +(\d+) +(\d+) +([\d.]+) +([+-]) *(\d+) +(\d+) +([\d.]+))");
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    const double ra = (std::stod(m[2]) + std::stod(m[3]) / 60 + std::stod(m[4]) / 3600) * 15 * kPi / 180;
    double dec = (std::stod(m[6]) + std::stod(m[7]) / 60 + std::stod(m[8]) / 3600) * kPi / 180;
    if (m[5] == "-") dec = -dec;
    out[m[1]] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  }
  return out;
}

inline std::map<std::string, Vec3> Positions(const std::string& screen) {
  std::map<std::string, Vec3> out;
  const std::regex row(R"(^([A-Z]+) +(-?[\d.]+) +(-?[\d.]+) +(-?[\d.]+))");
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) out[m[1]] = {std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
  }
  return out;
}

// True when the pixel and its four neighbours have one colour, not black:
// a body drawn smaller than two pixels.
inline bool Cross(const Picture& p, int x, int y) {
  const platform::Rgb c = p.At(x, y);
  return c > 0 && p.At(x - 1, y) == c && p.At(x + 1, y) == c && p.At(x, y - 1) == c && p.At(x, y + 1) == c;
}

// A 120 x 50 terminal for arven130 with its graphic window on the display.
inline SessionOptions GraphicWindowOptions(const VirtualDisplay& display) {
  SessionOptions o = Arven130Options();
  o.columns = 120;
  o.rows = 50;
  o.env = {{"ARVEN12DIR", std::string(SUITE_HOME) + "/"}, {"DISPLAY", display.Name()},
           {"SUITE_NO_WINDOW", "0"}};
  return o;
}

// Saves the next picture with I and returns it with its place on the screen.
inline Picture SaveAndFind(TerminalSession& s, const VirtualDisplay& display, const std::string& name,
                           int& left, int& top) {
  s.Type("I");
  EXPECT_TRUE(WaitForFile(s, name)) << name;
  const Picture p = ReadSaved(s, name);
  EXPECT_TRUE(PictureOnScreen(display, p, s.Folder() + "/screen.bmp", &left, &top)) << name;
  return p;
}

// From the graphic menu of a geocentric sky run to the text screen's
// heliocentric rectangular listing (the text menu's keys H and O, which
// make the graphic window's next view orthogonal); its bodies' places.
inline ::testing::AssertionResult HeliocentricPositions(TerminalSession& s,
                                                        std::map<std::string, Vec3>& xyz) {
  s.Press("Escape");
  if (!s.WaitFor("Esc  Main Menu")) return ::testing::AssertionFailure() << "no text screen";
  s.Type("H");
  if (!s.WaitFor("Heliocentric")) return ::testing::AssertionFailure() << "not heliocentric";
  s.Type("O");
  if (!s.WaitFor("X (AU)")) return ::testing::AssertionFailure() << "no rectangular listing";
  xyz = Positions(s.Screen());
  return ::testing::AssertionSuccess();
}

// From the graphic menu to the end of the program.
inline void QuitFromGraphicMenu(TerminalSession& s) {
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc  Main Menu"));
  s.Press("Escape");
  ASSERT_TRUE(s.WaitFor("Esc.   Quit"));
  s.Press("Escape");
  EXPECT_TRUE(s.WaitForExit(20));
}

// The clock of the graphic status line ("TT:" or "UT:", the date and time
// in either of its forms) as seconds of the Unix clock; false when the
// screen shows none.
inline bool StatusClock(const std::string& screen, std::string& scale, double& seconds) {
  std::smatch m;
  if (!std::regex_search(screen, m,
                         std::regex(R"(([TU]T): *(\d{4})/(\d\d)/(\d\d)-(\d\d):(\d\d):(\d\d)\.(\d\d))")))
    return false;
  std::tm t{};
  t.tm_year = std::stoi(m[2]) - 1900;
  t.tm_mon = std::stoi(m[3]) - 1;
  t.tm_mday = std::stoi(m[4]);
  t.tm_hour = std::stoi(m[5]);
  t.tm_min = std::stoi(m[6]);
  t.tm_sec = std::stoi(m[7]);
  scale = m[1];
  seconds = static_cast<double>(timegm(&t)) + std::stoi(m[8]) / 100.0;
  return true;
}

inline int RowWith(const TerminalSession& s, const std::string& text) {
  for (int r = 1; r <= 50; ++r)
    if (s.Row(r).find(text) != std::string::npos) return r;
  return 0;
}

}  // namespace e2e
