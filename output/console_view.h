// The listings' console calls on the platform's console.
#pragma once

#include "output/text_console.h"
#include "platform/console.h"

// Lets listings written against TextConsole draw on the platform's console by passing each call
// straight on. The console is held by reference and not owned, so it must outlive the view; cursor
// and colours are kept there.
class ConsoleView : public TextConsole {
 public:
  explicit ConsoleView(platform::Console& console) : c_(console) {}
  void Locate(int row, int column) override { c_.Locate(row, column); }
  void Color(int foreground, int background = -1) override { c_.Color(foreground, background); }
  void Print(std::string_view text) override { c_.Print(text); }
  int CursorRow() const override { return c_.CursorRow(); }
  int CursorColumn() const override { return c_.CursorColumn(); }
  int Foreground() const override { return c_.Foreground(); }
  int Background() const override { return c_.Background(); }

 private:
  platform::Console& c_;
};
