// Typed answers on a headless console.
#include "services/typed_answers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless_console.h"
#include "tests/support/typing_screen.h"

namespace {

using platform::HeadlessBackend;

using Screen = TypingScreen;

// The two reader styles: a click takes the default in both; a start-screen
// prompt keeps the keys typed after it for the next prompt and moves the
// cursor to the next row after Enter, a dialog box leaves it after the answer.
TEST(TypedAnswer, PromptKeepsKeysAfterAClickAndMovesToTheNextRow) {
  for (AnswerStyle style : {AnswerStyle::kDialog, AnswerStyle::kPrompt}) {
    Screen s;
    s.c->EnableMouse();
    s.be->Click(10, 10);
    s.Answer("12");
    s.c->Locate(5, 20);
    bool clicked = false;
    EXPECT_EQ(ReadTypedAnswer(*s.c, 20, true, &clicked, style), "");
    EXPECT_TRUE(clicked);
    EXPECT_EQ(ReadTypedAnswer(*s.c, 20, true, &clicked, style), "12");
    EXPECT_FALSE(clicked);
    const bool prompt = style == AnswerStyle::kPrompt;
    EXPECT_EQ(s.c->CursorRow(), prompt ? 6 : 5);
    EXPECT_EQ(s.c->CursorColumn(), prompt ? 1 : 22);
    EXPECT_NE(s.c->RowText(5).find("12"), std::string::npos);
  }
}

}  // namespace
