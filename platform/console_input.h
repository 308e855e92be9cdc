// Input events of the console and the key codes the programs read.
//
// A key read without waiting is a short string of console bytes:
// - one character (Enter 13, Esc 27, Backspace 8, Tab 9, printable ones);
// - an extended key: character 0 and the key's code (Home 71, Up 72,
//   PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83,
//   F1..F10 59..68, F11 133, F12 134);
// - a mouse event: two characters of code 255, the event (1 move,
//   2 double click, 4 press, 8 release) and the button (1 left, 2 right,
//   4 middle); the cell's 1-based column and row come with it.
#pragma once

#include <string>

namespace platform {

namespace key {
constexpr int kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
              kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82,
              kDelete = 83, kF1 = 59, kF10 = 68, kF11 = 133, kF12 = 134;
}  // namespace key

namespace mouse {
// Event codes, also used as bits of the reporting mask.
constexpr int kMove = 1, kDoubleClick = 2, kPress = 4, kRelease = 8;
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
}  // namespace mouse

struct InputEvent {
  // kWheel: the mouse wheel over the terminal (event -1 up, +1 down; button
  // 1 for a wheel tilted or turned with Shift: -1 left, +1 right), used by
  // the terminal to move its view over a console larger than itself.
  enum class Kind { kKey, kMouse, kResize, kWheel };
  Kind kind = Kind::kKey;
  std::string key;      // kKey: the key string described above
  int event = 0;        // kMouse: event code
  int button = 0;       // kMouse: button code
  int column = 0;       // kMouse: 1-based console cell
  int row = 0;
  // kMouse: true when a back end reports a raw press that the console may
  // turn into a double click; false when the event is already final.
  bool raw = false;

  static InputEvent Key(std::string k) {
    InputEvent e;
    e.key = std::move(k);
    return e;
  }
  static InputEvent Extended(int code) {
    return Key(std::string{'\0', static_cast<char>(code)});
  }
  static InputEvent Mouse(int ev, int button, int column, int row, bool raw) {
    InputEvent e;
    e.kind = Kind::kMouse;
    e.event = ev;
    e.button = button;
    e.column = column;
    e.row = row;
    e.raw = raw;
    return e;
  }
};

// The key string of a mouse event.
inline std::string MouseKey(int event, int button) {
  return std::string{'\xFF', '\xFF', static_cast<char>(event), static_cast<char>(button)};
}

// True when key is a mouse event's four-character code.
inline bool IsMouseKey(const std::string& k) {
  return k.size() == 4 && k[0] == '\xFF' && k[1] == '\xFF';
}

// True when key is a two-character extended key.
inline bool IsExtendedKey(const std::string& k) {
  return k.size() == 2 && k[0] == '\0';
}

}  // namespace platform
