// The fit program's messages are broken into whole lines, never cut, and
// the editor notice names the editor that runs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/blank_text.h"
#include "orbitfit/editor_launch.h"
#include "orbitfit/message_lines.h"
#include "platform/headless_console.h"

namespace {

TEST(MessageLines, ALongMessageIsBrokenNeverCut) {
  platform::HeadlessBackend* be = nullptr;
  auto con = platform::MakeHeadlessConsole(be, 83, 33);
  const std::string text =
      "The integration failed: the step became smaller than the smallest step the integrator takes, "
      "near the close approach to the Earth on 2029 April 13; try a starting file or a shorter arc.";
  // From row 27 down to row 31 at column 4, 77 columns wide.
  EXPECT_EQ(PrintMessageLines(*con, 27, 31, 4, 77, text), 27);
  std::string shown;
  for (int r = 27; r <= 31; ++r) {
    const std::string row = con->RowText(r);
    const size_t end = row.find_last_not_of(' ');
    if (end != std::string::npos) {
      EXPECT_LE(end, 79u) << r;
    }
    shown += row.substr(3) + " ";
  }
  std::istringstream words(text);
  for (std::string w; words >> w;) EXPECT_NE(shown.find(w), std::string::npos) << w;
  // A message longer than its rows goes up from the last row.
  const int32_t lines = static_cast<int32_t>(WrapAtBlanks(text, 30).size());
  ASSERT_GT(lines, 1);
  EXPECT_EQ(PrintMessageLines(*con, 31, 31, 2, 30, text), 31 - lines + 1);
}

TEST(MessageLines, TheEditorIsNamedByItsCommand) {
  const std::pair<const char*, const char*> cases[] = {
      {"nano", "nano"}, {"/usr/bin/vim -u NONE", "vim"}, {"  emacs -nw", "emacs"}, {"", "editor"},
      {"/home/me/edit.sh", "edit.sh"}};
  for (const auto& [command, name] : cases) EXPECT_EQ(EditorName(command), name) << command;
}

}  // namespace
