/*
 * Feeds a console from a queue of scripted events in place of a terminal. The input methods append
 * to the queue, and Poll hands out one event from its front per call. Polls and pauses that find
 * the queue empty are counted, and an exception ends the run when the count passes its limit.
 */
#include "platform/headless_console.h"

namespace platform {

void HeadlessBackend::Type(std::string_view text) {
  for (char c : text) script_.push_back(InputEvent::Key(std::string(1, c)));
}

void HeadlessBackend::Key(std::string key) { script_.push_back(InputEvent::Key(std::move(key))); }

void HeadlessBackend::ExtendedKey(int code) { script_.push_back(InputEvent::Extended(code)); }

void HeadlessBackend::Mouse(int event, int button, int column, int row) {
  script_.push_back(InputEvent::Mouse(event, button, column, row, false));
}

void HeadlessBackend::Click(int column, int row, int button) {
  Mouse(mouse::kPress, button, column, row);
  Mouse(mouse::kRelease, button, column, row);
}

void HeadlessBackend::DoubleClick(int column, int row, int button) {
  Click(column, row, button);
  Mouse(mouse::kDoubleClick, button, column, row);
  Mouse(mouse::kRelease, button, column, row);
}

// Pauses made while events are queued do not count. At the default limit a total of 60000 ms still
// passes; one more throws.
void HeadlessBackend::CountIdle(int ms) {
  if (!script_.empty()) return;
  idle_ms_ += ms;
  if (idle_ms_ > idle_limit_ms_) throw InputScriptExhausted();
}

void HeadlessBackend::Poll(int timeout_ms, std::vector<InputEvent>& out) {
  if (script_.empty()) {
    // A loop that polls without pausing also ends, after a million polls.
    if (timeout_ms > 0) CountIdle(timeout_ms);
    else if (++empty_polls_ > 1000000) throw InputScriptExhausted();
    return;
  }
  // Both counts restart, so the limits apply to one stretch without input.
  idle_ms_ = 0;
  empty_polls_ = 0;
  out.push_back(std::move(script_.front()));
  script_.pop_front();
}

void HeadlessBackend::Sleep(int ms) {
  if (ms <= 0) return;
  slept_ms_ += ms;
  CountIdle(ms);
}

std::unique_ptr<Console> MakeHeadlessConsole(HeadlessBackend*& backend, int columns, int rows) {
  auto b = std::make_unique<HeadlessBackend>();
  // Taken before the move, which leaves b empty.
  backend = b.get();
  return std::make_unique<Console>(std::move(b), columns, rows);
}

}  // namespace platform
