/*
 * Draws the bar and the stop question at fixed places on the console, keeping no state between
 * calls.
 */
#include "orbitfit/jump_progress_console.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "common/blank_text.h"
#include "platform/console.h"

namespace {

}  // namespace

void ConsoleJumpProgress::ShowBar(int32_t colour, int32_t length) {
  console_.Color(colour);
  console_.Locate(28, 1);
  // A shorter bar does not erase the end of a longer one; EraseBar does.
  console_.Print(std::string(static_cast<size_t>(std::clamp(length, 0, 80)), static_cast<char>(178)));
}

bool ConsoleJumpProgress::StopConfirmed() {
  const std::string k = UpperCase(console_.InKey());
  // Any other key is consumed here and lost.
  if (k != "\x1b" && k != "Q") return false;
  console_.Locate(23, 35);
  console_.Print("Really want to Stop ? ");
  const std::string answer = UpperCase(console_.WaitKey());
  console_.Locate(23, 35);
  console_.Print(std::string(25, ' '));
  return answer == "Y";
}

void ConsoleJumpProgress::EraseBar() {
  console_.Color(14);
  console_.Locate(28, 1);
  console_.Print(std::string(80, ' '));
}
