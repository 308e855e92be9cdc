// Message boxes shown during a test, recorded instead of drawn.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/message_box.h"

struct ShownBoxes {
  std::vector<std::pair<std::string, std::string>> boxes;  // title, text
  ShownBoxes() {
    SetMessageBoxPresenter([this](const std::string& text, int32_t, const std::string& title) {
      boxes.emplace_back(title, text);
      return 1;
    });
  }
  ~ShownBoxes() { SetMessageBoxPresenter({}); }
};
