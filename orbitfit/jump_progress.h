// What the integration driver shows and asks while it carries the system to
// a date the user typed: a progress bar and the stop question. The program
// draws them on its console (jump_progress_console.h); the numeric code sees
// only this interface.
#pragma once

#include <cstdint>

class JumpProgress {
 public:
  virtual ~JumpProgress() = default;
  // Draws the bar in colour up to `length` characters (0..80).
  virtual void ShowBar(int32_t colour, int32_t length) = 0;
  // Polls the keyboard without waiting; on Esc or Q asks "Really want to
  // Stop ? " and returns true when the answer is Y.
  virtual bool StopConfirmed() = 0;
  // Erases the bar.
  virtual void EraseBar() = 0;
};
