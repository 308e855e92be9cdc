/*
 * Joins an off-screen canvas to an optional on-screen display and to the text console. One shared
 * window object holds the canvas, display, area and pointer state, and the kit functions further
 * down forward to it. Drawing calls go to the canvas; the picture reaches the display through
 * Paint, called either directly or from Pump, which the console runs whenever it polls for input.
 * Without a display the canvas can still be drawn on, measured and saved.
 */
#include "platform/graphic_window.h"

#include <algorithm>

#include "common/file_names.h"
#include "platform/console.h"
#include "platform/graphics_kit.h"

namespace platform {
namespace {

// Shortest gap between the repaints Pump makes for changed content, so at most ten a second;
// direct calls to Paint are not held to it.
constexpr auto kPaintInterval = std::chrono::milliseconds(100);

}  // namespace

std::string ResolveSuitePath(const std::string& name) { return FindFileNoCase("", name); }

GraphicWindow::GraphicWindow() = default;
GraphicWindow::~GraphicWindow() = default;

GraphicWindow& Graphics() {
  static GraphicWindow window;
  return window;
}

// Clearing display_tried_ lets the next EnsureDisplay open a display again. A pump still installed
// in the console does no harm after this, since Pump returns at once while display_ is null. The
// title is kept.
void GraphicWindow::Reset() {
  if (display_) display_->Hide();
  display_.reset();
  display_tried_ = false;
  canvas_ = Canvas();
  shown_ = hold_ = full_screen_ = false;
  painted_ = ~uint64_t{0};
  area_column_ = area_row_ = 1;
  sim_x_ = sim_y_ = kPointerOutside;
  std::fill(std::begin(options_), std::end(options_), 0);
}

// Opening is tried once until Reset, so a failure is remembered and not repeated at each call. A
// full-screen choice made earlier is applied here. The pump is installed on every call, because
// the current console may have been set or replaced since the last one; it captures this, so the
// window must outlive its use.
void GraphicWindow::EnsureDisplay() {
  if (!display_tried_) {
    display_tried_ = true;
    display_ = WindowDisplay::Open();
    if (display_) display_->SetFullScreen(full_screen_);
  }
  if (display_ && CurrentConsole())
    CurrentConsole()->SetInputPump([this](std::vector<InputEvent>& out) { Pump(out); });
}

bool GraphicWindow::ScreenSize(int& width, int& height) {
  EnsureDisplay();
  return display_ && display_->ScreenSize(width, height);
}

void GraphicWindow::SetFullScreen(bool on) {
  if (on == full_screen_) return;
  full_screen_ = on;
  if (!display_) return;
  display_->SetFullScreen(on);
  if (shown_) display_->Show(canvas_.Width(), canvas_.Height(), title_);
}

// Takes cells and sizes the canvas in pixels, at least one cell each way. UpdateConsoleView comes
// last because it works out the shift from the new canvas width.
void GraphicWindow::SetArea(int column, int row, int columns, int rows) {
  area_column_ = std::max(1, column);
  area_row_ = std::max(1, row);
  const int w = std::max(1, columns) * kCellWidth, h = std::max(1, rows) * kCellHeight;
  if (w != canvas_.Width() || h != canvas_.Height()) canvas_.Resize(w, h, 0);  // state kept
  if (shown_ && display_) display_->Show(canvas_.Width(), canvas_.Height(), title_);
  UpdateConsoleView();
}

void GraphicWindow::UpdateConsoleView() {
  // While the picture is shown in a window of its own, the terminal shows
  // the console from the column right of the area: the area's cells hold
  // nothing to read there.
  Console* c = CurrentConsole();
  if (!c) return;
  // An area 88 cells wide at column 1 gives a shift of 88, so the terminal starts at console
  // column 89. An area starting further right gives 0, since a shift can only move leading columns
  // away; hiding the window also gives 0 and undoes it.
  const int shift =
      shown_ && display_ && area_column_ == 1 ? canvas_.Width() / kCellWidth : 0;
  c->SetColumnShift(shift);
}

// Code 0 holds back Pump's repaints for changed content until 1, 2, 3 or 5 ends the hold. Showing
// must set shown_ and open the display before UpdateConsoleView and Paint, as both test them.
void GraphicWindow::Command(int code) {
  switch (code) {
    case 0:
      hold_ = true;
      break;
    case 1:
      shown_ = false;
      hold_ = false;
      if (display_) display_->Hide();
      UpdateConsoleView();
      break;
    case 2:
    case 5:
      // No area has been set yet, so a default one is made before the display needs a size.
      if (canvas_.Width() == 0) SetArea(1, 1, 88, 26);
      EnsureDisplay();
      hold_ = false;
      shown_ = true;
      if (display_) display_->Show(canvas_.Width(), canvas_.Height(), title_);
      UpdateConsoleView();
      Paint();
      break;
    case 3:
      hold_ = false;
      Paint();
      break;
    default:
      break;
  }
}

void GraphicWindow::Paint() {
  if (!shown_ || !display_) return;
  display_->Paint(canvas_);
  painted_ = canvas_.Generation();
  last_paint_ = std::chrono::steady_clock::now();
}

// Runs inside the console's poll. Mouse positions arrive as canvas pixels and leave as console
// cells: with the area at column 1, pixels 0 to kCellWidth - 1 become column 1. Other events pass
// unchanged.
void GraphicWindow::Pump(std::vector<InputEvent>& out) {
  if (!display_) return;
  std::vector<InputEvent> events;
  const bool exposed = display_->Pump(events);
  for (auto& e : events) {
    if (e.kind == InputEvent::Kind::kMouse) {
      e.column = area_column_ + e.column / kCellWidth;
      e.row = area_row_ + e.row / kCellHeight;
    }
    out.push_back(std::move(e));
  }
  if (shown_ && !display_->Visible()) {  // closed by the user; the run goes on
    shown_ = false;
    UpdateConsoleView();
  }
  const auto now = std::chrono::steady_clock::now();
  // An exposed window is repainted despite a hold or the interval. A change that comes too soon is
  // not lost: painted_ still differs, so a later poll paints it.
  if (shown_ && (exposed || (!hold_ && canvas_.Generation() != painted_ && now - last_paint_ >= kPaintInterval)))
    Paint();
}

// Checks only its own axis, so X can be valid while PointerY reports outside. Without a display it
// returns the last MovePointer value, unchecked against the canvas.
int GraphicWindow::PointerX() const {
  int x = 0, y = 0;
  if (display_) return display_->Pointer(x, y) && x >= 0 && x < canvas_.Width() ? x : kPointerOutside;
  return sim_x_;
}

int GraphicWindow::PointerY() const {
  int x = 0, y = 0;
  if (display_) return display_->Pointer(x, y) && y >= 0 && y < canvas_.Height() ? y : kPointerOutside;
  return sim_y_;
}

void GraphicWindow::MovePointer(int x, int y) {
  sim_x_ = x;
  sim_y_ = y;
  if (display_) display_->WarpPointer(x, y);
}

void GraphicWindow::SetTitle(const std::string& title) {
  title_ = title;
  if (display_) display_->SetTitle(title);
}

void GraphicWindow::SetOption(int code, int value) {
  if (code >= 0 && code < 16) options_[code] = value;
}

// The graphics kit.

int GfxWindow(int code) {
  Graphics().Command(code);
  return 0;
}

int GfxMetrics(int code) {
  if (code == 2) return Graphics().canvas().Width();
  if (code == 7) return Graphics().canvas().Height();
  return 0;
}

int GfxOption(int code, int value) {
  Graphics().SetOption(code, value);
  return 0;
}

// Fills with the brush colour, not the one set by GfxBkgdColor.
int GfxCLS() {
  Canvas& c = Graphics().canvas();
  c.Clear(c.BrushColor());
  return 0;
}

// Paints at once even during a hold and leaves the hold on, unlike GfxWindow(3), which ends it.
int GfxRefresh(int) {
  Graphics().Paint();
  return 0;
}

int GfxBkgdColor(Rgb colour) {
  Graphics().canvas().SetBackground(colour);
  return 0;
}

int GfxFontColor(Rgb colour) {
  Graphics().canvas().SetFontColor(colour);
  return 0;
}

int GfxFont(const std::string& face, int style, int size, int, Rgb colour, int, double) {
  Graphics().canvas().SetFont(face, style, size, colour);
  return 0;
}

int PenColor(Rgb colour) { Graphics().canvas().SetPenColor(colour); return 0; }
int PenStyle(int style) { Graphics().canvas().SetPenStyle(style); return 0; }
int Pen(Rgb colour, int style, int width) { Graphics().canvas().SetPen(colour, style, width); return 0; }
int BrushColor(Rgb colour) { Graphics().canvas().SetBrushColor(colour); return 0; }
int BrushStyle(int style) { Graphics().canvas().SetBrushStyle(style); return 0; }
int Brush(Rgb colour, int style, int width) { Graphics().canvas().SetBrush(colour, style, width); return 0; }

int DrawFrom(int x, int y) { Graphics().canvas().MoveTo(x, y); return 0; }
int DrawTo(int x, int y) { Graphics().canvas().LineTo(x, y); return 0; }
int DrawLine(int x1, int y1, int x2, int y2) { Graphics().canvas().Line(x1, y1, x2, y2); return 0; }
int DrawPixel(int x, int y, Rgb colour) { Graphics().canvas().SetPixel(x, y, colour); return 0; }
int DrawCircle(int radius) { Graphics().canvas().Circle(radius); return 0; }
int DrawArc(int rx, int ry, double start, double end) { Graphics().canvas().Arc(rx, ry, start, end); return 0; }
int DrawAngle(double angle, int length) { Graphics().canvas().Angle(angle, length); return 0; }

int GfxLPR(int& x, int& y) {
  x = Graphics().canvas().CurrentX();
  y = Graphics().canvas().CurrentY();
  return 0;
}

int CalcPoint(int& x, int& y, double angle, int length) {
  Canvas::CalcPoint(x, y, angle, length);
  return 0;
}

int DrawArea(int width, int height) { Graphics().canvas().Area(width, height); return 0; }
int DrawFlood(int, Rgb border) { Graphics().canvas().Flood(border); return 0; }
int DrawTextRow(const std::string& text, int) { return Graphics().canvas().Text(text) ? 0 : -1; }
int GfxTextWidth(const std::string& text) { return Graphics().canvas().TextWidth(text); }

int StretchBitmap(const std::string& file, int width, int height) {
  return Graphics().canvas().StretchPicture(ResolveSuitePath(file), width, height) ? 0 : -1;
}

int CropBitmap(const std::string& file, int width, int height, int x0, int y0, int x1, int y1,
               bool wrapColumns) {
  return Graphics().canvas().CropPicture(ResolveSuitePath(file), width, height, x0, y0, x1, y1,
                                         wrapColumns)
             ? 0
             : -1;
}

// Only the separators are changed, so PICS\MAP.BMP becomes PICS/MAP.BMP; the name is not looked up
// as picture files to be read are.
int SaveGfxWindow(const std::string& file, std::string* why) {
  std::string path = file;
  std::replace(path.begin(), path.end(), '\\', '/');
  return Graphics().canvas().SaveBmp(path, why) ? 0 : -1;
}

// Puts the pointer at the current drawing position; without a display, MouseOverX and MouseOverY
// then return that position.
int GfxSyncCursor() {
  Graphics().MovePointer(Graphics().canvas().CurrentX(), Graphics().canvas().CurrentY());
  return 0;
}

int MouseOverX() { return Graphics().PointerX(); }
int MouseOverY() { return Graphics().PointerY(); }

}  // namespace platform
