// System services of the programs: clocks and pauses, the local date, time
// and time zone, the beep, the processor's time-stamp counter, started
// programs and the text editor, environment variables and the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Seconds since local midnight, with fractions (the seconds timer).
double SecondsTimer();
// Seconds of a steady clock that never goes back (for intervals).
double MonotonicSeconds();
// Waits ms milliseconds; the console and the graphic window keep answering
// (input typed meanwhile is kept), and no processor time is burnt.
void Pause(int ms);
// The bell: through the console when there is one.
void Beep();
// Makes a write past the file-size limit (ulimit -f) fail as a full disk
// does, so that a program can tell which file it could not write and why,
// instead of being ended, with its work, by the limit's signal.
void WritesPastTheFileSizeLimitFail();

// Local date as "MM-DD-YYYY" and time as "HH:MM:SS".
std::string LocalDateText();
std::string LocalTimeText();

// The system's time-zone record, in minutes: bias = UTC - local standard
// time (negative east of Greenwich); daylight bias = the change in bias while
// summer time is in force (usually -60), 0 where there is none.
struct TimeZoneRecord {
  int bias = 0;
  int daylight_bias = 0;
};
TimeZoneRecord SystemTimeZone();

// The processor's time-stamp counter.
uint64_t CpuTicks();

// Starts a program (argument list, no shell: the arguments reach it as they
// are) in the current folder and waits for it; the terminal is given to it
// meanwhile and restored after. Returns its exit status, or -1 when it could
// not be started.
int RunProgram(const std::vector<std::string>& argv);

// The editor command: $VISUAL, then $EDITOR, then "editor".
std::string EditorCommand();
// Opens file in the editor and waits for it to end. The editor command is
// run by the shell (it may hold options); the file name is passed as an
// argument, never as part of the command text.
int EditFile(const std::string& file);

// Value of an environment variable, "" when unset.
std::string GetEnv(const std::string& name);
std::string CurrentFolder();
// False when the folder cannot be entered (the current one is kept).
bool ChangeFolder(const std::string& path);

}  // namespace platform
