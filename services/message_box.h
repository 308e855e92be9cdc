// The program-wide message box, shown by the console kit. A replaceable
// presenter stands in for it where no console is wanted (tests, tools), so
// that code which reports to the user can run headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using MessageBoxPresenter =
    std::function<int32_t(const std::string& text, int32_t style, const std::string& title)>;

// Installs the presenter; an empty one restores the default, the console
// kit's message box (which waits for the user's answer).
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows text with the given style and title and returns the user's answer.
int32_t ShowMessageBox(const std::string& text, int32_t style, const std::string& title);
