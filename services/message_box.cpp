#include "services/message_box.h"

#include "platform/console_kit.h"

namespace {
// The console kit's message box. The two screen-size queries come first, as
// the box has always asked for them; their results are not used.
int32_t DefaultPresenter(const std::string& text, int32_t style, const std::string& title) {
  platform::ConsoleInfo(20);
  platform::ConsoleInfo(21);
  return platform::ConsoleMessageBox(text, style, title, 32768, 0);
}
MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter = DefaultPresenter;
  return presenter;
}
}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  Presenter() = presenter ? std::move(presenter) : MessageBoxPresenter(DefaultPresenter);
}

int32_t ShowMessageBox(const std::string& text, int32_t style, const std::string& title) {
  return Presenter()(text, style, title);
}
