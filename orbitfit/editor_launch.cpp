/*
 * Wraps the run of an external text editor in a corner notice: the editor's short name is cut from
 * its command, the notice is drawn and refreshed before the terminal changes hands, and the same
 * twelve-column area serves a failed start.
 */
#include "orbitfit/editor_launch.h"

#include "platform/console.h"
#include "platform/system_services.h"

namespace {

void BlankNotice(platform::Console& con) {
  for (int32_t row = 25; row <= 28; ++row) con.PrintAt(row, 68, std::string(12, ' '));
}

}  // namespace

std::string EditorName(const std::string& command) {
  const size_t a = command.find_first_not_of(" \t");
  if (a == std::string::npos) return "editor";
  const size_t b = command.find_first_of(" \t", a);
  std::string word = command.substr(a, b == std::string::npos ? std::string::npos : b - a);
  const size_t slash = word.rfind('/');
  // A word ending in a slash is kept whole, since nothing would be left after the cut.
  if (slash != std::string::npos && slash + 1 < word.size()) word = word.substr(slash + 1);
  return word;
}

bool EditWithNotepad(platform::Console& con, const std::string& fileName) {
  con.Color(14, 0);
  BlankNotice(con);
  con.PrintAt(25, 68, "MESSAGE BOX ");
  // The editor that runs, by the name its command starts with.
  const std::string name = EditorName(platform::EditorCommand());
  // "Exit " and seven letters fill the twelve columns BlankNotice clears; a longer name takes its
  // own row, cut to twelve.
  if (name.size() <= 7) {
    con.PrintAt(27, 68, "Exit " + name);
  } else {
    con.PrintAt(26, 68, "Exit");
    con.PrintAt(27, 68, name.substr(0, 12));
  }
  con.PrintAt(28, 68, "to continue!");
  con.Refresh();
  const int status = platform::EditFile(fileName);  // gives the terminal to the editor meanwhile
  con.Color(14, 1);
  BlankNotice(con);
  // Only a negative status counts as a failed start.
  if (status >= 0) return true;
  con.Color(12, 1);
  con.PrintAt(25, 68, "The editor ");
  con.PrintAt(26, 68, "cannot be   ");
  con.PrintAt(27, 68, "started:    ");
  con.PrintAt(28, 68, EditorName(platform::EditorCommand()).substr(0, 12));
  con.WaitKey();
  con.Color(14, 1);
  BlankNotice(con);
  return false;
}
