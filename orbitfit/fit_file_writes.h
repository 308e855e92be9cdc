// Writing the fit program's files in the working folder without losing
// what they held: every file is replaced through a temporary file, files
// that belong together (a body set's ".QVF" and ".QVX", "RESID.DAT" and
// "CALCD.DAT", a positions file and its magnitudes, ...) are replaced as a
// set, and a file that cannot be written keeps its old content. What could
// not be written is collected where it happens (also on the worker threads
// of a cycle) and told to the user at the next point where the program
// shows something.
#pragma once

#include <string>
#include <utility>
#include <vector>

// A file, or a set of files, that could not be written.
struct FailedWrite {
  std::vector<std::string> Files;  // the name, or the names of a set
  std::string Why;                 // the system's words for the cause ("File too large")
};
using FailedWriteList = std::vector<FailedWrite>;

// Given a file name (relative to the working folder) and its new text;
// replaces the file whole. False when it cannot be written: the old file
// is kept and the failure is added to failed.
bool WriteFitFile(const std::string& name, const std::string& text, FailedWriteList& failed);

// Given (name, text) pairs of files that belong together; replaces all of
// them or none. False when one cannot be written: every old file is kept
// and the failure, naming every file of the set, is added to failed.
bool WriteFitFiles(const std::vector<std::pair<std::string, std::string>>& files,
                   FailedWriteList& failed);

// Given a file name and text; appends the text (the file is created when
// missing). False when it cannot be written whole: the file is cut back to
// what it held before and the failure is added to failed.
bool AppendFitFile(const std::string& name, const std::string& text, FailedWriteList& failed);

// The notice of a list of failed writes: one line per cause, naming each
// file once ("RESID.DAT, CALCD.DAT cannot be written (File too large); what
// was there before is kept"). Empty for an empty list.
std::string FailedWritesText(const FailedWriteList& failed);

// Shows the notice of the failed writes in the program's message box and
// waits for the answer; the list is emptied. Nothing happens for an empty
// list.
void TellFailedWrites(FailedWriteList& failed);

// The same for the writes of a running fit, which fail again at every
// cycle on a full disk: a failure (its files and cause) not told since the
// run began is shown in the box, saying that the run goes on, and added to
// toldInRun; one told before is not shown again. The list is emptied.
// Returns the names of the files told before that failed again, each once
// ("" for none), for a line of the run's screen.
std::string TellFailedWritesOfRun(FailedWriteList& failed, FailedWriteList& toldInRun);

// Cleans folder ("" for the current one) of what a program stopped while
// writing left: sets of files interrupted among their renames are finished
// (CompleteInterruptedSets), and the temporaries "<name>.tmp" of the
// suite's upper-case files and of the fit's own files whatever the case
// of their names ("Clones.QVX", "CovarExt.dat", "golevka.POS", ...: the
// extensions POS, MAG, REJ, QVX, QVF, DAT, LOG, CFG in any case) are removed.
// Returns how many temporaries were removed.
int RemoveFitTemporaries(const std::string& folder);
