// The program-wide message box. The console layer shows it; until a console is
// attached (and in tests) a replaceable presenter stands in, so that code
// which reports to the user can run headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using MessageBoxPresenter =
    std::function<int32_t(const std::string& text, int32_t style, const std::string& title)>;

// Installs the presenter; an empty one restores the default, which writes
// "title: text" to the standard error stream and answers 1 (OK).
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows text with the given style and title and returns the user's answer.
int32_t ShowMessageBox(const std::string& text, int32_t style, const std::string& title);
