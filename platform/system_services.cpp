/*
 * Time, waiting, the bell, child processes, the environment and the current folder, built on POSIX
 * and the C++ library. Pause, Beep and RunProgram ask CurrentConsole() first: with a console,
 * waiting and beeping are left to it, and a started program runs between its Suspend and Resume.
 * The local date and time functions read one clock through LocalNow. EditFile joins EditorCommand
 * to RunProgram by way of the shell.
 */
#include "platform/system_services.h"

#include <sys/wait.h>
#include <unistd.h>
#include <x86intrin.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/console.h"
#include "platform/graphic_window.h"

namespace platform {
namespace {

std::tm LocalNow(double* fraction = nullptr) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  if (fraction) {
    // Measured from the same clock reading as tm, so the fraction belongs to the second returned.
    const auto since = now - std::chrono::system_clock::from_time_t(t);
    *fraction = std::chrono::duration<double>(since).count();
  }
  return tm;
}

// Offset east of UTC in seconds on the given day of the current year.
long OffsetOn(int month) {
  std::tm tm = LocalNow();
  tm.tm_mon = month;
  // Noon on the 15th exists in each month and keeps clear of month ends; isdst -1 lets mktime work
  // out whether summer time is in force then.
  tm.tm_mday = 15;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  std::tm out{};
  localtime_r(&t, &out);
  return out.tm_gmtoff;
}

}  // namespace

// Example: 01:02:03.5 gives 3600 + 120 + 3 + 0.5 = 3723.5. The value drops back to 0 at midnight.
double SecondsTimer() {
  double frac = 0;
  const std::tm tm = LocalNow(&frac);
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac;
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Pause(int ms) {
  if (Console* c = CurrentConsole()) {
    c->Idle(ms);
    return;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
  std::vector<InputEvent> dropped;
  do {
    Graphics().Pump(dropped);  // keep the window answering
    dropped.clear();
    const auto left = end - std::chrono::steady_clock::now();
    if (left <= std::chrono::milliseconds(0)) break;
    // Short sleeps keep the window pumped, and the last is cut to the time left: 25 ms is slept as
    // about 10, 10 and 5.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
  } while (true);
}

void Beep() {
  if (Console* c = CurrentConsole()) {
    c->Beep();
    return;
  }
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

void WritesPastTheFileSizeLimitFail() { std::signal(SIGXFSZ, SIG_IGN); }

std::string LocalDateText() {
  const std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string LocalTimeText() {
  const std::tm tm = LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

TimeZoneRecord SystemTimeZone() {
  tzset();
  const long jan = OffsetOn(0), jul = OffsetOn(6);
  // Standard time is the smaller offset east; summer time the larger one.
  const long standard = std::min(jan, jul), summer = std::max(jan, jul);
  TimeZoneRecord r;
  // The sign turns, as tm_gmtoff counts east. Offsets 3600 in January and 7200 in July give bias
  // -60 and daylight bias -60; south of the equator the two months merely swap.
  r.bias = static_cast<int>(-standard / 60);
  r.daylight_bias = static_cast<int>(-(summer - standard) / 60);
  return r;
}

uint64_t CpuTicks() { return __rdtsc(); }

int RunProgram(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  Console* c = CurrentConsole();
  if (c) c->Suspend();
  // Text already written comes out ahead of the program's own, and the child inherits no unwritten
  // copy.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Ignored signals stay ignored across exec, so they are set back to default here.
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH}) std::signal(sig, SIG_DFL);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  int status = -1;
  if (pid > 0) {
    // The program owns the terminal meanwhile: a Ctrl-C typed there is its
    // business, not a reason for this program to end.
    struct sigaction ignore {}, old_int {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
    // A signal such as a window resize can interrupt the wait; without the retry the child would
    // go unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
  }
  if (c) c->Resume();
  // Tested after Resume, so the console comes back even when fork failed.
  if (pid < 0) return -1;
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // The shell also ends with 127 for an unknown command, so EditFile gives -1 for a missing
    // editor.
    return code == 127 ? -1 : code;
  }
  return -1;
}

std::string EditorCommand() {
  for (const char* v : {"VISUAL", "EDITOR"}) {
    const std::string s = GetEnv(v);
    // A blank value counts as unset; otherwise EditFile's shell line would be just "$1" and would
    // run the file itself.
    if (s.find_first_not_of(" \t") != std::string::npos) return s;
  }
  return "editor";
}

int EditFile(const std::string& file) {
  const std::string editor = EditorCommand();
  // The shell expands the command; the file reaches it as "$1", one argument.
  return RunProgram({"/bin/sh", "-c", editor + " \"$1\"", "editor", file});
}

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::string CurrentFolder() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string() : p.string();
}

bool ChangeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::current_path(path, ec);
  return !ec;
}

}  // namespace platform
