// A headless console of 108 x 36 cells on which a test types its answers.
#pragma once

#include <memory>
#include <string>

#include "platform/headless_console.h"

struct TypingScreen {
  platform::HeadlessBackend* be = nullptr;
  std::unique_ptr<platform::Console> c = platform::MakeHeadlessConsole(be, 108, 36);
  // Types text and Enter.
  void Answer(const std::string& text) {
    be->Type(text);
    be->Type("\r");
  }
};
