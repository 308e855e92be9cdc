// The jump progress bar and stop question on the orbit-fit program's console:
// the bar on row 28 from column 1 in the character 178, the question
// "Really want to Stop ? " on row 23 at column 35.
#pragma once

#include "orbitfit/jump_progress.h"

namespace platform {
class Console;
}

class ConsoleJumpProgress : public JumpProgress {
 public:
  explicit ConsoleJumpProgress(platform::Console& console) : console_(console) {}
  void ShowBar(int32_t colour, int32_t length) override;
  bool StopConfirmed() override;
  void EraseBar() override;

 private:
  platform::Console& console_;
};
