// Opening a file of the fit program (configuration, positions, starting
// conditions) in the user's text editor.
#pragma once

#include <string>

namespace platform {
class Console;
}

// Shows a notice in the lower right corner of the console (yellow on black,
// column 68, rows 25 to 28: "MESSAGE BOX ", then "Exit " and the name of
// the editor that runs, then "to continue!"), opens fileName in the text
// editor ($VISUAL, then $EDITOR, then the system's default editor) and
// waits until the editor ends, then blanks the notice again in yellow on
// blue. The editor handles a missing file itself. Returns false when the
// editor could not be started (a message then says so and waits for a
// key).
bool EditWithNotepad(platform::Console& con, const std::string& fileName);

// The name an editor command is known by: the last part of its first word
// ("/usr/bin/vim -u NONE" gives "vim"); "editor" for an empty command.
std::string EditorName(const std::string& command);
