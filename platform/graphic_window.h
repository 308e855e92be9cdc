// The program's graphic window: one canvas, placed as an area of console
// cells (so that clicks in it can be told as console cells too), shown in a
// real window when a display is present, and the pointer position in it.
// The graphics and console kits (graphics_kit.h, console_kit.h) act on the
// one window that Graphics() returns.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/window_display.h"

namespace platform {

// The kit's value for a pointer outside the window.
constexpr int kPointerOutside = 2147483392;

// Pixels of one console character cell in the graphic area.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

class GraphicWindow {
 public:
  GraphicWindow();
  ~GraphicWindow();

  Canvas& canvas() { return canvas_; }

  // Places the area at console cell (column, row), columns x rows cells in
  // size; the canvas keeps its content when the size does not change.
  void SetArea(int column, int row, int columns, int rows);
  int AreaColumn() const { return area_column_; }
  int AreaRow() const { return area_row_; }

  // Window commands: 0 hold painting, 1 close, 2 show and paint, 3 paint,
  // 5 open.
  void Command(int code);
  bool Shown() const { return shown_; }
  // Paints the canvas into the window now (when shown).
  void Paint();
  // Handles the window's events and repaints a changed canvas now and then;
  // mouse events come out in console cells.
  void Pump(std::vector<InputEvent>& out);

  // Pointer pixel in the area, or kPointerOutside.
  int PointerX() const;
  int PointerY() const;
  // Moves the pointer to (x, y); without a display the pointer is kept here.
  void MovePointer(int x, int y);
  // For tests without a display: the pointer as a user would have left it.
  void SimulatePointer(int x, int y) { sim_x_ = x; sim_y_ = y; }

  bool HasDisplay() const { return display_ != nullptr; }
  // The screen's size in pixels when a display is present (the display is
  // opened for it); false without one.
  bool ScreenSize(int& width, int& height);
  // Full screen: the window covers the screen from its top left corner,
  // without a frame; off: a framed window beside the terminal.
  void SetFullScreen(bool on);
  bool FullScreen() const { return full_screen_; }
  // Puts a display in place of the one the system would give (tests).
  void SetDisplay(std::unique_ptr<WindowDisplay> display) {
    display_ = std::move(display);
    display_tried_ = true;
  }
  WindowDisplay* display() { return display_.get(); }
  void SetTitle(const std::string& title);
  // Option codes given by the program (kept; they change nothing here).
  void SetOption(int code, int value);

  // Back to the state of a fresh program (tests).
  void Reset();

 private:
  void EnsureDisplay();
  void UpdateConsoleView();
  Canvas canvas_;
  std::unique_ptr<WindowDisplay> display_;
  bool display_tried_ = false;
  bool shown_ = false;
  bool hold_ = false;
  bool full_screen_ = false;
  uint64_t painted_ = ~uint64_t{0};
  std::chrono::steady_clock::time_point last_paint_{};
  int area_column_ = 1, area_row_ = 1;
  int sim_x_ = kPointerOutside, sim_y_ = kPointerOutside;
  std::string title_ = "Graphics";
  int options_[16] = {};
};

GraphicWindow& Graphics();

// A file name of the suite as the system finds it: "\" becomes "/", and a
// name not found as spelled is looked up without regard to case, folder by
// folder (FindFileNoCase); parts that match nothing are left as spelled.
std::string ResolveSuitePath(const std::string& name);

}  // namespace platform
