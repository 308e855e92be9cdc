// A real window on the screen that shows the graphic canvas (SDL2). It exists
// only when a display is present (DISPLAY or WAYLAND_DISPLAY set, and
// SUITE_NO_WINDOW not set); without one the canvas draws all the same.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/console_input.h"

namespace platform {

// Input from the window: keys as console key strings, mouse events in
// canvas pixels (InputEvent's column and row hold the pixel here).
class WindowDisplay {
 public:
  virtual ~WindowDisplay() = default;
  // nullptr when there is no display or it cannot be opened.
  static std::unique_ptr<WindowDisplay> Open();

  virtual void Show(int width, int height, const std::string& title) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  virtual void Paint(const Canvas& canvas) = 0;
  // Handles the window's events; true when the window asks to be repainted.
  virtual bool Pump(std::vector<InputEvent>& out) = 0;
  // Pointer pixel inside the window; false when the pointer is outside.
  virtual bool Pointer(int& x, int& y) const = 0;
  virtual void WarpPointer(int x, int y) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Position of the window's drawing area on the screen.
  virtual bool Position(int& x, int& y) const = 0;
  // Size of the whole screen in pixels; false when it is not known.
  virtual bool ScreenSize(int& width, int& height) const { return false; }
  // Full screen: the window without its frame at the screen's top left
  // corner (shown so at the next Show); otherwise a framed window at the
  // screen's right edge.
  virtual void SetFullScreen(bool on) {}
};

}  // namespace platform
