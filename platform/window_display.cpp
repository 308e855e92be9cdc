/*
 * Shows a Canvas in an SDL window and turns SDL events into InputEvents. Open decides whether a
 * window can be had and starts SDL's video part; the window itself is made by the first Show and
 * afterwards only hidden and shown again. Pump empties the event queue, keeps the pointer position
 * that Pointer reports, and returns true when the caller should Paint again. SetFullScreen only
 * notes the wish, which the next Show carries out.
 */
#include "platform/window_display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/code_page.h"

// Leak checking of the sanitizer builds (see LeakCheckPause).
#if defined(__SANITIZE_ADDRESS__)
#define SUITE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test sits in an inner #if because a compiler without __has_feature could not parse it on the
// #elif line.
#define SUITE_LEAK_CHECK 1
#endif
#endif
#ifdef SUITE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {
namespace {

// Gives 0 for a key without an extended code, which Pump takes as "not one of these".
int ExtendedOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_HOME: return key::kHome;
    case SDLK_UP: return key::kUp;
    case SDLK_PAGEUP: return key::kPageUp;
    case SDLK_LEFT: return key::kLeft;
    case SDLK_RIGHT: return key::kRight;
    case SDLK_END: return key::kEnd;
    case SDLK_DOWN: return key::kDown;
    case SDLK_PAGEDOWN: return key::kPageDown;
    case SDLK_INSERT: return key::kInsert;
    case SDLK_DELETE: return key::kDelete;
    case SDLK_F11: return key::kF11;
    case SDLK_F12: return key::kF12;
    default:
      // Relies on F1 to F10 being consecutive on both sides: F3 gives kF1 + 2. F11 and F12 have
      // codes of their own above.
      if (k >= SDLK_F1 && k <= SDLK_F10) return key::kF1 + (k - SDLK_F1);
      return 0;
  }
}

// While an object lives, a sanitizer build does not count what is allocated
// as leaks: the window library and the system libraries it loads (the
// desktop bus) keep memory of their own until the process ends.
struct LeakCheckPause {
#ifdef SUITE_LEAK_CHECK
  // The sanitizer counts these calls per thread, so pauses may nest, but each must end on the
  // thread that began it.
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  LeakCheckPause() {}
  ~LeakCheckPause() {}
#endif
};

int ButtonOf(Uint8 b) {
  return b == SDL_BUTTON_LEFT ? mouse::kLeft : b == SDL_BUTTON_RIGHT ? mouse::kRight
         : b == SDL_BUTTON_MIDDLE ? mouse::kMiddle : 0;
}

class SdlDisplay : public WindowDisplay {
 public:
  ~SdlDisplay() override {
    // The window has to go before the video part that owns it; the quit pairs with the
    // SDL_InitSubSystem in Open.
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Show(int width, int height, const std::string& title) override {
    width = std::max(1, width);
    height = std::max(1, height);
    // At the right edge of the screen, clear of a terminal on its left; in
    // full screen at its top left corner, over everything.
    int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED;
    SDL_Rect r;
    // Usable bounds leave out panels and task bars; full screen takes the whole display.
    const bool placed = full_screen_ ? SDL_GetDisplayBounds(0, &r) == 0
                                     : SDL_GetDisplayUsableBounds(0, &r) == 0;
    if (placed) {
      // On a usable area 1920 wide from 0, a width of 800 gives x = 1120; a width of 2000 would
      // give -80 and is held at 0, so the left edge stays visible.
      x = full_screen_ ? r.x : std::max(r.x, r.x + r.w - width);
      y = r.y;
    }
    if (!window_) {
      const LeakCheckPause pause;
      window_ = SDL_CreateWindow(title.c_str(), x, y, width, height,
                                 SDL_WINDOW_SHOWN | (full_screen_ ? SDL_WINDOW_BORDERLESS : 0));
      // visible_ stays false here, so Paint does nothing and a later Show tries again.
      if (!window_) return;
      // Pump gets ordinary characters from SDL_TEXTINPUT events, which arrive only while text
      // input is on.
      SDL_StartTextInput();
      framed_ = !full_screen_;
    } else {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      // framed_ is what the window has, full_screen_ what is wanted. They should be opposites, so
      // equal values mean the border must change.
      const bool reframe = framed_ == full_screen_;
      if (reframe) {
        SDL_SetWindowBordered(window_, full_screen_ ? SDL_FALSE : SDL_TRUE);
        framed_ = !full_screen_;
      }
      // Showing the same size again leaves the position alone, so a window the user has moved
      // stays where it was put.
      if (w != width || h != height || reframe) {
        // A window that grows stays on the screen.
        SDL_SetWindowSize(window_, width, height);
        if (placed) SDL_SetWindowPosition(window_, x, y);
      }
      SDL_ShowWindow(window_);
      if (full_screen_) SDL_RaiseWindow(window_);
    }
    visible_ = true;
  }

  void Hide() override {
    if (window_) SDL_HideWindow(window_);
    visible_ = false;
    inside_ = false;
  }

  bool Visible() const override { return window_ && visible_; }

  void Paint(const Canvas& canvas) override {
    if (!Visible()) return;
    const LeakCheckPause pause;
    // The surface belongs to the window and a resize makes the old one invalid, so it is fetched
    // for each painting and not freed here.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    SDL_LockSurface(s);
    // Only the area common to both is copied: a larger canvas is cut off, and the rest of a larger
    // window is filled with colour 0.
    const int w = std::min(s->w, canvas.Width()), h = std::min(s->h, canvas.Height());
    for (int y = 0; y < s->h; ++y) {
      // pitch is the length of a row in bytes and may include padding, so rows are stepped by it
      // and not by the width.
      auto* row = reinterpret_cast<Uint8*>(s->pixels) + static_cast<long>(y) * s->pitch;
      for (int x = 0; x < s->w; ++x) {
        const Rgb c = (x < w && y < h) ? canvas.Pixels()[static_cast<size_t>(y) * canvas.Width() + x] : 0;
        const Uint32 v = SDL_MapRGB(s->format, RedOf(c), GreenOf(c), BlueOf(c));
        switch (s->format->BytesPerPixel) {
          case 4: reinterpret_cast<Uint32*>(row)[x] = v; break;
          case 2: reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(v); break;
          default: break;
        }
      }
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window_);
  }

  bool Pump(std::vector<InputEvent>& out) override {
    bool repaint = false;
    SDL_Event e;
    // The pause covers just the fetching of the event, so memory allocated while handling it is
    // still checked for leaks.
    while ([&] {
      const LeakCheckPause pause;
      return SDL_PollEvent(&e);
    }()) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) Hide();  // the run goes on
          else if (e.window.event == SDL_WINDOWEVENT_LEAVE) inside_ = false;
          else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            repaint = true;
          break;
        case SDL_MOUSEMOTION:
          inside_ = true;
          px_ = e.motion.x;
          py_ = e.motion.y;
          out.push_back(InputEvent::Mouse(mouse::kMove, 0, px_, py_, false));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          inside_ = true;
          px_ = e.button.x;
          py_ = e.button.y;
          const int b = ButtonOf(e.button.button);
          // Other buttons send no event, though the pointer position above is already updated.
          if (!b) break;
          // Release is tested first because release events carry a click count too. The second
          // press of a quick pair is reported as a double click in place of a press.
          const int ev = e.type == SDL_MOUSEBUTTONUP ? mouse::kRelease
                         : e.button.clicks >= 2      ? mouse::kDoubleClick
                                                     : mouse::kPress;
          out.push_back(InputEvent::Mouse(ev, b, px_, py_, false));
          break;
        }
        case SDL_TEXTINPUT: {
          // A '?' in the converted text is passed on only when the text typed was exactly "?";
          // otherwise it is dropped.
          const std::string cp = Utf8ToCp437(e.text.text);
          for (char c : cp)
            if (c != '?' || std::string_view(e.text.text) == "?") out.push_back(InputEvent::Key(std::string(1, c)));
          break;
        }
        case SDL_KEYDOWN: {
          // Handles just the keys that are not taken from text events; adding printable ones here
          // would enter them twice. Ctrl with a letter gives its control code: Ctrl-C is 'c' - 'a'
          // + 1 = 3.
          const SDL_Keycode k = e.key.keysym.sym;
          if (k == SDLK_RETURN || k == SDLK_KP_ENTER) out.push_back(InputEvent::Key("\r"));
          else if (k == SDLK_ESCAPE) out.push_back(InputEvent::Key("\x1b"));
          else if (k == SDLK_BACKSPACE) out.push_back(InputEvent::Key("\b"));
          else if (k == SDLK_TAB) out.push_back(InputEvent::Key("\t"));
          else if (int x = ExtendedOf(k)) out.push_back(InputEvent::Extended(x));
          else if ((e.key.keysym.mod & KMOD_CTRL) && k >= SDLK_a && k <= SDLK_z)
            out.push_back(InputEvent::Key(std::string(1, static_cast<char>(k - SDLK_a + 1))));
          break;
        }
        default:
          break;
      }
    }
    // One answer for the whole batch, so several expose events cost a single repaint.
    return repaint;
  }

  bool Pointer(int& x, int& y) const override {
    if (!Visible() || !inside_) return false;
    x = px_;
    y = py_;
    return true;
  }

  void WarpPointer(int x, int y) override {
    if (!Visible()) return;
    SDL_WarpMouseInWindow(window_, x, y);
    // Noted at once, so Pointer gives the new place before any motion event has been pumped.
    px_ = x;
    py_ = y;
    inside_ = true;
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

  bool Position(int& x, int& y) const override {
    // Needs only a window, so a hidden one still has a position.
    if (!window_) return false;
    SDL_GetWindowPosition(window_, &x, &y);
    return true;
  }

  bool ScreenSize(int& width, int& height) const override {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    width = r.w;
    height = r.h;
    return true;
  }

  void SetFullScreen(bool on) override { full_screen_ = on; }

 private:
  SDL_Window* window_ = nullptr;
  bool full_screen_ = false;
  // The border as last set on the window; it may lag behind full_screen_ until the next Show.
  bool framed_ = true;
  bool visible_ = false;
  bool inside_ = false;
  // Window coordinates of the last mouse event or warp; Pointer gives them out only while inside_
  // is true.
  int px_ = 0, py_ = 0;
};

}  // namespace

std::unique_ptr<WindowDisplay> WindowDisplay::Open() {
  const char* off = std::getenv("SUITE_NO_WINDOW");
  // Unset, empty and "0" allow the window; a value such as "1" turns it off.
  if (off && *off && std::string_view(off) != "0") return nullptr;
  const char* x11 = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wl && *wl)) return nullptr;
  // Both hints must be set before SDL starts. Without this one SDL would catch SIGINT and SIGTERM
  // and turn them into quit events, which Pump passes over, so Ctrl-C would no longer end the
  // program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Keeps SDL from asking the X11 window manager to switch off desktop compositing for this
  // window.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  const LeakCheckPause pause;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<SdlDisplay>();
}

}  // namespace platform
