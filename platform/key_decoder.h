// Turns the byte stream of a terminal into console input events: UTF-8 text
// into console characters, the terminal's escape sequences for cursor,
// page and function keys into extended keys, and xterm mouse reports (SGR
// and the older three-byte form) into mouse events. Unknown or broken
// sequences are dropped.
#pragma once

#include <string>
#include <vector>

#include "platform/console_input.h"

namespace platform {

class KeyDecoder {
 public:
  // Adds bytes read from the terminal; complete events go to out.
  void Feed(const std::string& bytes, std::vector<InputEvent>& out);
  // True while an escape sequence or a UTF-8 character is incomplete.
  bool Pending() const { return !buffer_.empty(); }
  // Called when no more bytes came within the escape delay: a lone Esc is
  // the Esc key, an unfinished sequence is dropped.
  void Flush(std::vector<InputEvent>& out);

 private:
  // Decodes from the buffer's start; returns bytes used, 0 when more are
  // needed.
  size_t DecodeOne(std::vector<InputEvent>& out);
  std::string buffer_;
};

}  // namespace platform
