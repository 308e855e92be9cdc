/*
 * The graphic window layer is driven here with a fake display and a headless console, so no real
 * window opens. A test puts events or a close request into the fixture's record; reading a key
 * from the console makes the window layer pump the fake, and what it hands out comes back as
 * console keys, cells and pointer pixels. In the other direction, the record shows what was
 * displayed and painted. The graphics object is shared by the whole process, so the fixture resets
 * it around each test.
 */
#include "platform/graphic_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/console_kit.h"
#include "platform/graphics_kit.h"
#include "platform/headless_console.h"

namespace platform {
namespace {

// A display that records what the window layer does with it, and hands out
// the events a user would cause.
struct FakeDisplay : WindowDisplay {
  // This is kept apart from the display because SetDisplay takes the display over, while the tests
  // still need to read and change its state. A pointer of -1 means none has been seen, and a
  // last_centre of -1 is no colour MakeRgb gives for components from 0 to 255.
  struct Record {
    bool visible = false;
    int width = 0, height = 0, paints = 0;
    Rgb last_centre = -1;
    int pointer_x = -1, pointer_y = -1;
    std::vector<InputEvent> pending;
    bool close_requested = false;
  };
  explicit FakeDisplay(Record* r) : r(r) {}
  void Show(int w, int h, const std::string&) override { r->visible = true; r->width = w; r->height = h; }
  void Hide() override { r->visible = false; }
  bool Visible() const override { return r->visible; }
  void Paint(const Canvas& c) override {
    ++r->paints;
    r->last_centre = c.Pixel(c.Width() / 2, c.Height() / 2);
  }
  bool Pump(std::vector<InputEvent>& out) override {
    // The request is cleared as it is served, so it hides the window once and a later Show stays
    // in effect.
    if (r->close_requested) { r->close_requested = false; Hide(); }
    for (auto& e : r->pending) {
      // Column and row hold window pixels here, not cells. The pointer is moved along with the
      // event, so Pointer agrees with the click being delivered.
      if (e.kind == InputEvent::Kind::kMouse) { r->pointer_x = e.column; r->pointer_y = e.row; }
      out.push_back(e);
    }
    r->pending.clear();
    return false;
  }
  bool Pointer(int& x, int& y) const override {
    if (r->pointer_x < 0) return false;
    x = r->pointer_x;
    y = r->pointer_y;
    return true;
  }
  void WarpPointer(int x, int y) override { r->pointer_x = x; r->pointer_y = y; }
  void SetTitle(const std::string&) override {}
  bool Position(int& x, int& y) const override { x = y = 0; return true; }
  Record* r;
};

class GraphicWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console = MakeHeadlessConsole(input, 112, 44);
    SetCurrentConsole(console.get());
    // State left by an earlier test is cleared before the fake goes in.
    Graphics().Reset();
    Graphics().SetDisplay(std::make_unique<FakeDisplay>(&rec));
  }
  void TearDown() override {
    // The reset comes while rec still exists, since the fake holds a plain pointer to it.
    Graphics().Reset();
    SetCurrentConsole(nullptr);
  }
  FakeDisplay::Record rec;
  std::unique_ptr<Console> console;
  HeadlessBackend* input = nullptr;
};

TEST_F(GraphicWindowTest, ClicksInTheWindowArriveAsConsoleCellsAndPointerPixels) {
  ConsoleGfx(3, 2, 42, 27);  // 40 x 26 cells
  GfxWindow(5);
  GfxWindow(2);
  ASSERT_TRUE(rec.visible);
  // A cell is 8 by 16 pixels: 40 * 8 = 320 and 26 * 16 = 416.
  EXPECT_EQ(rec.width, 320);
  EXPECT_EQ(rec.height, 416);
  console->EnableMouse();
  EXPECT_EQ(MouseOverX(), kPointerOutside);
  rec.pending.push_back(InputEvent::Mouse(mouse::kPress, mouse::kLeft, 20, 40, false));
  const std::string k = console->InKey();
  EXPECT_EQ(k, std::string("\xFF\xFF\x04\x01", 4));
  // Pixel (20, 40) is 2 whole cells right and 2 down, so the click lands on column 5, row 4, while
  // MouseOverX and MouseOverY keep the pixels.
  EXPECT_EQ(console->MouseColumn(), 3 + 20 / 8);
  EXPECT_EQ(console->MouseRow(), 2 + 40 / 16);
  EXPECT_EQ(MouseOverX(), 20);
  EXPECT_EQ(MouseOverY(), 40);
}

TEST_F(GraphicWindowTest, KeysTypedInTheWindowReachTheProgram) {
  ConsoleGfx(1, 1, 10, 10);
  GfxWindow(5);
  rec.pending.push_back(InputEvent::Key("w"));
  rec.pending.push_back(InputEvent::Extended(key::kPageDown));
  EXPECT_EQ(console->InKey(), "w");
  // The length is given because the code begins with a zero character, which would otherwise end
  // the string at once.
  EXPECT_EQ(console->InKey(), std::string("\0Q", 2));
}

TEST_F(GraphicWindowTest, ClosingTheWindowDoesNotLoseTheRun) {
  ConsoleGfx(1, 1, 10, 10);
  GfxWindow(5);
  rec.close_requested = true;
  // This key comes from the console, not the window, so it must still arrive although the window
  // closes during the same InKey.
  input->Type("k");
  EXPECT_EQ(console->InKey(), "k");  // the run goes on
  EXPECT_FALSE(Graphics().Shown());
  EXPECT_EQ(MouseOverX(), kPointerOutside);
  DrawPixel(3, 3, MakeRgb(1, 2, 3));  // drawing goes on too
  EXPECT_EQ(Graphics().canvas().Pixel(3, 3), MakeRgb(1, 2, 3));
  GfxWindow(5);  // the next set-up opens it again
  EXPECT_TRUE(rec.visible);
}

TEST_F(GraphicWindowTest, WindowIsRepaintedOnRequestAndWhileTheProgramWaits) {
  ConsoleGfx(1, 1, 10, 10);
  GfxWindow(5);
  // Opening may paint by itself, so later paints are counted from here.
  const int after_open = rec.paints;
  BrushColor(MakeRgb(0, 0, 255));
  // Clearing fills with the brush colour, which the centre pixel then shows.
  GfxCLS();
  GfxRefresh(1);
  EXPECT_EQ(rec.paints, after_open + 1);
  EXPECT_EQ(rec.last_centre, MakeRgb(0, 0, 255));
  GfxWindow(1);
  GfxRefresh(1);
  EXPECT_EQ(rec.paints, after_open + 1);  // a closed window is not painted
}

TEST_F(GraphicWindowTest, SyncCursorMovesThePointerToTheCurrentPoint) {
  ConsoleGfx(1, 1, 10, 10);
  GfxWindow(5);
  DrawFrom(33, 44);
  // The fake starts with no pointer, so the position read back can only come from WarpPointer.
  GfxSyncCursor();
  EXPECT_EQ(MouseOverX(), 33);
  EXPECT_EQ(MouseOverY(), 44);
}

}  // namespace
}  // namespace platform
