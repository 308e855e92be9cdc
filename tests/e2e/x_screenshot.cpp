// Screenshots of the harness's X server and input sent to it (kept apart: the
// X headers' macros clash with the test framework's).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <vector>

#include "platform/picture_files.h"
#include "tests/e2e/terminal_session.h"

namespace e2e {

// Opens its own connection to the display, reads the whole root window and writes it as a bitmap.
// False means no running server, no connection, no image or a failed write. XCloseDisplay comes
// after every use of the connection, whether or not an image was obtained.
bool VirtualDisplay::Screenshot(const std::string& bmp_path) const {
  if (pid_ <= 0) return false;
  Display* d = XOpenDisplay(name_.c_str());
  if (!d) return false;
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attr;
  XGetWindowAttributes(d, root, &attr);
  XImage* img = XGetImage(d, root, 0, 0, static_cast<unsigned>(attr.width), static_cast<unsigned>(attr.height),
                          AllPlanes, ZPixmap);
  bool ok = false;
  if (img) {
    // Counts the zero bits below a mask's lowest set bit, so 0xFF0000 gives 16; an empty mask
    // gives 0 instead of looping for ever.
    auto shift = [](unsigned long mask) { int s = 0; while (mask && !(mask & 1)) { mask >>= 1; ++s; } return s; };
    const int rs = shift(img->red_mask), gs = shift(img->green_mask), bs = shift(img->blue_mask);
    std::vector<platform::Rgb> px(static_cast<size_t>(attr.width) * attr.height);
    for (int y = 0; y < attr.height; ++y)
      for (int x = 0; x < attr.width; ++x) {
        const unsigned long v = XGetPixel(img, x, y);
        px[static_cast<size_t>(y) * attr.width + x] =
            platform::MakeRgb(static_cast<int>((v & img->red_mask) >> rs), static_cast<int>((v & img->green_mask) >> gs),
                              static_cast<int>((v & img->blue_mask) >> bs));
      }
    ok = platform::WriteBmp(bmp_path, attr.width, attr.height, px);
    XDestroyImage(img);
  }
  XCloseDisplay(d);
  return ok;
}

bool VirtualDisplay::Click(int x, int y, int button) const {
  if (pid_ <= 0) return false;
  Display* d = XOpenDisplay(name_.c_str());
  if (!d) return false;
  int ev, er, major, minor;
  const bool ok = XTestQueryExtension(d, &ev, &er, &major, &minor);
  if (ok) {
    XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
    XSync(d, False);
    // The pointer's move has reached the server by now; the pause gives the program under it time
    // to react before the button goes down.
    usleep(50000);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return ok;
}

// Presses and releases the key that carries the named keysym. No modifier is sent, so a shifted
// symbol arrives as its key's unshifted one. An unknown name, or a keysym on no key, sends nothing
// and gives false.
bool VirtualDisplay::Key(const std::string& name) const {
  if (pid_ <= 0) return false;
  Display* d = XOpenDisplay(name_.c_str());
  if (!d) return false;
  const KeySym sym = XStringToKeysym(name.c_str());
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
  if (code != 0) {
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return code != 0;
}

}  // namespace e2e
