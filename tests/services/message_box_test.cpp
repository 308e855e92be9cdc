/*
 * Checks that a message box goes to an installed presenter, and otherwise to the current console.
 * Both are process-wide settings, so each test clears its own before its locals go away.
 */
#include "services/message_box.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless_console.h"

namespace {

TEST(MessageBoxTest, PresenterReceivesTextAndReturnsAnswer) {
  std::string seen;
  SetMessageBoxPresenter([&](const std::string& text, int32_t style, const std::string& title) {
    seen = title + "|" + text + "|" + std::to_string(style);
    return 7;
  });
  EXPECT_EQ(ShowMessageBox("Page", 0, "Help message"), 7);
  EXPECT_EQ(seen, "Help message|Page|0");
  // The presenter holds a reference to the local string, so it must be removed before the test
  // returns.
  SetMessageBoxPresenter(nullptr);
}

TEST(MessageBoxTest, DefaultShowsTheConsoleBoxAndReturnsItsAnswer) {
  platform::HeadlessBackend* input = nullptr;
  auto console = platform::MakeHeadlessConsole(input, 81, 27);
  platform::SetCurrentConsole(console.get());
  const std::string before = console->ScreenText();
  // The key is queued before the call, which takes it as the answer: y returns 6, n returns 7.
  input->Type("y");
  EXPECT_EQ(ShowMessageBox("Delete the file?", 4, "Question"), 6);
  input->Type("n");
  EXPECT_EQ(ShowMessageBox("Delete the file?", 4, "Question"), 7);
  EXPECT_EQ(console->ScreenText(), before);
  platform::SetCurrentConsole(nullptr);
}

}  // namespace
