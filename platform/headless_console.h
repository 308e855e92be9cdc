// Headless console back end for tests: input comes from a script of keys and
// mouse events handed out one per poll, pauses take no time, and the screen
// is read back from the console itself. A program that waits for more input
// than the script holds (60 s of pauses without input) gets
// InputScriptExhausted.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/console.h"

namespace platform {

class HeadlessBackend : public ConsoleBackend {
 public:
  // Typed characters (console bytes), one key each.
  void Type(std::string_view text);
  void Key(std::string key);              // one key string as is
  void ExtendedKey(int code);             // character 0 + code
  void Mouse(int event, int button, int column, int row);
  void Click(int column, int row, int button = mouse::kLeft);   // press, release
  void DoubleClick(int column, int row, int button = mouse::kLeft);
  void Push(InputEvent e) { script_.push_back(std::move(e)); }
  size_t Pending() const { return script_.size(); }

  int Presents() const { return presents_; }
  const std::string& LastTitle() const { return title_; }
  int Beeps() const { return beeps_; }
  long long SleptMs() const { return slept_ms_; }
  int MouseReporting() const { return mouse_mask_; }
  int Suspends() const { return suspends_; }
  void SetIdleLimitMs(long long ms) { idle_limit_ms_ = ms; }
  // A terminal of this size, as the console kit's metrics will report it.
  void SetTerminalSize(int columns, int rows) { term_columns_ = columns; term_rows_ = rows; }
  bool TerminalSize(int& columns, int& rows) const override {
    if (term_columns_ <= 0) return false;
    columns = term_columns_;
    rows = term_rows_;
    return true;
  }

  void Present(const ScreenBuffer&, int, int, bool) override { ++presents_; }
  void Poll(int timeout_ms, std::vector<InputEvent>& out) override;
  void SetTitle(const std::string& t) override { title_ = t; }
  void SetMouseReporting(int mask) override { mouse_mask_ = mask; }
  void Beep() override { ++beeps_; }
  void Suspend() override { ++suspends_; }
  bool RealTime() const override { return false; }
  void Sleep(int ms) override;

 private:
  void CountIdle(int ms);
  std::deque<InputEvent> script_;
  int presents_ = 0, beeps_ = 0, mouse_mask_ = 0, suspends_ = 0;
  std::string title_;
  long long slept_ms_ = 0, idle_ms_ = 0, idle_limit_ms_ = 60000;
  long long empty_polls_ = 0;
  int term_columns_ = 0, term_rows_ = 0;
};

// A console on a fresh headless back end; backend points to it.
std::unique_ptr<Console> MakeHeadlessConsole(HeadlessBackend*& backend, int columns = 80,
                                             int rows = 25);

}  // namespace platform
