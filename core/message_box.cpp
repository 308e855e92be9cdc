/*
 * Keeps the one presenter of the program in a function-local static, which starts as the standard
 * error default, and passes each ShowMessageBox call to whichever presenter was installed last.
 */
#include "core/message_box.h"

#include <cstdio>

namespace {
int32_t DefaultPresenter(const std::string& text, int32_t, const std::string& title) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  return 1;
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
