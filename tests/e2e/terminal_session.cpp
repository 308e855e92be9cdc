/*
 * Drives a terminal program through tmux and reads back what it shows. RunCapture forks and runs a
 * command; Tmux builds on it, and input, screen capture and resizing go through Tmux as separate
 * client calls to one private server. State is shared through files: the socket, the configuration
 * and a status file lie in base_, and the appearance of the status file is what tells Exited that
 * the program has ended. Waiting is done by polling, either the rendered screen or that file.
 * VirtualDisplay is independent of tmux: it forks Xvfb and learns its display number through a
 * pipe.
 */
#include "tests/e2e/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/picture_files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Makes one shell word of any text. Single quotes keep everything literal except a single quote
// itself, which has to close the string, add an escaped quote and open it again: it's becomes
// 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string MakeTempFolder(const char* stem) {
  // mkdtemp replaces the six X characters in place, so the template must be a writable string that
  // ends with them. An empty result means failure, which the constructor checks.
  std::string templ = (fs::temp_directory_path() / (std::string(stem) + "XXXXXX")).string();
  if (!mkdtemp(templ.data())) return {};
  return templ;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The result equals screen
// columns as long as each character is one cell wide.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Builds an SGR mouse report, where the final M means press and m means release. The console's
// codes 2 (right) and 4 (middle) become 2 and 1, and others count as left: a right press at column
// 10, row 5 gives ESC[<2;10;5M.
std::string SgrMouse(int button, int column, int row, bool press) {
  const int code = button == 2 ? 2 : button == 4 ? 1 : 0;
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         (press ? "M" : "m");
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::string RunCapture(const std::vector<std::string>& argv, int* status) {
  // Set first, so that the early returns, a failed fork and a child ended by a signal all leave
  // -1.
  if (status) *status = -1;
  if (argv.empty()) return {};
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) dup2(null, STDIN_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Leaves the forked copy at once, without running the test process's exit handlers. The caller
    // sees status 127, the shell's code for a command not found.
    _exit(127);
  }
  // The parent must give up its write end, or the read loop would never see end of file.
  close(fds[1]);
  std::string out;
  char buf[4096];
  // Reads to the end before waitpid: a child that fills the pipe would block and never exit if the
  // parent waited first.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int st = 0;
  if (pid > 0 && waitpid(pid, &st, 0) == pid && status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

bool TerminalSession::Available() {
  int st = -1;
  RunCapture({"tmux", "-V"}, &st);
  return st == 0;
}

TerminalSession::TerminalSession(const std::vector<std::string>& argv, SessionOptions options)
    : columns_(options.columns), rows_(options.rows) {
  base_ = MakeTempFolder("e2e_");
  if (base_.empty() || argv.empty()) return;
  folder_ = options.folder;
  if (folder_.empty()) {
    folder_ = base_ + "/work";
    fs::create_directories(folder_);
    own_folder_ = true;
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the first tmux call starts the server that reads it.
  std::ofstream(base_ + "/tmux.conf") << "set -g default-terminal tmux-256color\n"
                                         "set -g default-shell /bin/sh\n"
                                         "set -g status off\n"
                                         "set -g mouse off\n"
                                         "set -g escape-time 0\n";
  // The shell line becomes 'program' 'arg' ; st=$?; after; echo $st > 'base/status'. The exit code
  // is saved at once because the commands in options.after would overwrite $?, and the status file
  // comes last, so Exited turns true only after they have run.
  std::string command;
  for (const auto& a : argv) command += Quote(a) + " ";
  command += "; st=$?; ";
  if (!options.after.empty()) command += options.after + "; ";
  command += "echo $st > " + Quote(base_ + "/status");
  std::vector<std::string> args = {"new-session", "-d", "-s", "e2e", "-x", std::to_string(columns_),
                                   "-y", std::to_string(rows_), "-c", folder_};
  for (const auto& [k, v] : options.env) {
    args.push_back("-e");
    args.push_back(k + "=" + v);
  }
  args.push_back(command);
  int st = -1;
  Tmux(args, &st);
  started_ = st == 0;
  if (!started_) ADD_FAILURE() << "tmux could not start " << argv[0];
}

TerminalSession::~TerminalSession() {
  if (!base_.empty()) {
    // Once the command has finished, its session closes and the server ends with it, so only a
    // running one is killed.
    if (!Exited()) Tmux({"kill-server"});
    std::error_code ec;
    fs::remove_all(base_, ec);  // holds the own working folder too
  }
}

// The socket in base_ keeps this session apart from the user's own tmux server and from other
// sessions, which is why the fixed session name e2e cannot clash.
std::string TerminalSession::Tmux(const std::vector<std::string>& args, int* status) const {
  std::vector<std::string> argv = {"tmux", "-S", base_ + "/sock", "-f", base_ + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCapture(argv, status);
}

void TerminalSession::Type(const std::string& text) {
  // "--": text that begins with "-" is typed, not read as an option.
  if (!text.empty()) Tmux({"send-keys", "-t", "e2e", "-l", "--", text});
}

// Without -l tmux looks the argument up as a key name; Type passes -l, so there "Enter" would be
// typed as five letters.
void TerminalSession::Press(const std::string& key) { Tmux({"send-keys", "-t", "e2e", key}); }

// Sends raw bytes as two-digit hex arguments, for sequences that are not named keys. The unsigned
// loop variable keeps bytes from 0x80 up from being sign-extended past the two digits that hex has
// room for.
void TerminalSession::SendBytes(const std::string& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", "e2e", "-H"};
  char hex[4];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.emplace_back(hex);
  }
  Tmux(args);
}

void TerminalSession::Click(int column, int row, int button) {
  // Press and release go in a single tmux call, so they arrive together.
  SendBytes(SgrMouse(button, column, row, true) + SgrMouse(button, column, row, false));
}

void TerminalSession::DoubleClick(int column, int row, int button) {
  Click(column, row, button);
  Click(column, row, button);
}

std::string TerminalSession::Screen() const {
  std::string raw = Tmux({"capture-pane", "-p", "-t", "e2e"});
  std::vector<std::string> rows;
  std::stringstream in(raw);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  // Forces exactly rows_ rows, so the result keeps its shape even when tmux returns fewer lines or
  // nothing.
  rows.resize(static_cast<size_t>(rows_));
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '\n';
    out += rows[i];
    const size_t n = CodePoints(rows[i]);
    // tmux drops trailing blanks from captured lines; padding them back lets a test match text
    // that ends in spaces.
    if (n < static_cast<size_t>(columns_)) out.append(static_cast<size_t>(columns_) - n, ' ');
  }
  return out;
}

std::string TerminalSession::Row(int row) const {
  std::stringstream in(Screen());
  std::string line;
  for (int r = 1; r <= row && std::getline(in, line); ++r) {
  }
  return line;
}

// Replays the colour sequences of one captured row up to the wanted cell, keeping the current pair
// in fg and bg. A column past the captured text yields the colours in force at the end of the row.
std::pair<int, int> TerminalSession::Colours(int column, int row) const {
  const std::string raw = Tmux({"capture-pane", "-p", "-e", "-t", "e2e"});
  std::stringstream in(raw);
  std::string line;
  for (int r = 1; r <= row; ++r)
    if (!std::getline(in, line)) return {-1, -1};
  // Console numbering of the terminal's colours 0-7 (red and blue swap).
  static constexpr int kConsole[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = -1, bg = -1, col = 0;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> p;
      std::stringstream ps(line.substr(i + 2, end - i - 2));
      // An empty parameter counts as 0, and so does an empty list, as ESC[m is a full reset.
      for (std::string v; std::getline(ps, v, ';');) p.push_back(v.empty() ? 0 : std::stoi(v));
      if (p.empty()) p.push_back(0);
      for (size_t k = 0; k < p.size(); ++k) {
        const int v = p[k];
        if (v == 0) fg = bg = -1;
        else if (v >= 30 && v <= 37) fg = kConsole[v - 30];
        else if (v >= 90 && v <= 97) fg = kConsole[v - 90] + 8;
        else if (v >= 40 && v <= 47) bg = kConsole[v - 40];
        else if (v >= 100 && v <= 107) bg = kConsole[v - 100] + 8;
        else if (v == 39) fg = -1;
        else if (v == 49) bg = -1;
        else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          // Indexed colours: 38;5;12 gives kConsole[4] + 8 = 9, the same as the plain code 94.
          // Indexes from 16 up have no console equivalent and give -1.
          const int n = p[k + 2];
          const int c = n < 8 ? kConsole[n] : n < 16 ? kConsole[n - 8] + 8 : -1;
          (v == 38 ? fg : bg) = c;
          // Skips the 5 and the index, which would otherwise be read as codes of their own.
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      // Only the first byte of a character advances the column, and the pair is returned before
      // any later sequence can change it.
      if (++col == column) return {fg, bg};
    }
    ++i;
  }
  return {fg, bg};
}

void TerminalSession::Resize(int columns, int rows) {
  // Screen pads and cuts to these values, so they must follow the pane's real size.
  columns_ = columns;
  rows_ = rows;
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Looks at the screen every 50 ms. Text left over from an earlier step matches at once, so wait
// for something that the last input newly brings up.
bool TerminalSession::WaitFor(const std::string& text, double timeout_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
  std::string screen;
  while (std::chrono::steady_clock::now() < end) {
    screen = Screen();
    if (screen.find(text) != std::string::npos) return true;
    SleepMs(50);
  }
  ADD_FAILURE() << "timed out after " << timeout_seconds << " s waiting for \"" << text
                << "\"; the screen:\n" << screen << "\n" << (Exited() ? "(the program has ended)" : "");
  return false;
}

bool TerminalSession::Exited() const { return fs::exists(base_ + "/status"); }

int TerminalSession::ExitStatus() const {
  std::ifstream f(base_ + "/status");
  // Stays -1 when the file cannot be opened, as the extraction then leaves the value alone.
  int v = -1;
  f >> v;
  return v;
}

int TerminalSession::ProgramPid() const {
  // The pane runs a shell that started the program: its only child.
  std::string shell = Tmux({"display-message", "-p", "-t", "e2e", "#{pane_pid}"});
  while (!shell.empty() && (shell.back() == '\n' || shell.back() == ' ')) shell.pop_back();
  if (shell.empty()) return -1;
  // Linux lists a thread's child processes here; without the file or a child the result stays -1.
  std::ifstream f("/proc/" + shell + "/task/" + shell + "/children");
  int pid = -1;
  f >> pid;
  return pid;
}

double TerminalSession::ProgramCpuSeconds() const {
  const int pid = ProgramPid();
  if (pid <= 0) return -1;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The program's name stands in parentheses and may itself hold blanks or parentheses, so fields
  // are counted from the last closing one.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::stringstream rest(stat.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // Fields after the name: state is field 3; utime and stime are 14 and 15.
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  // Both times are in clock ticks: 150 + 50 ticks at 100 per second give 2.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool TerminalSession::WaitForExit(double timeout_seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (Exited()) {
      SleepMs(20);  // the status line is written right after the file appears
      return true;
    }
    SleepMs(50);
  }
  ADD_FAILURE() << "the program did not end within " << timeout_seconds << " s; the screen:\n" << Screen();
  return false;
}

std::string TerminalSession::ReadFile(const std::string& name) const {
  std::ifstream f(fs::path(folder_) / name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool TerminalSession::FileExists(const std::string& name) const {
  return fs::exists(fs::path(folder_) / name);
}

std::vector<std::string> TerminalSession::Files() const {
  std::vector<std::string> names;
  std::error_code ec;
  // The error code overload yields an empty list for an unreadable folder instead of throwing.
  // Subfolders are listed by name but not entered.
  for (const auto& e : fs::directory_iterator(folder_, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool VirtualDisplay::Available() {
  return access("/usr/bin/Xvfb", X_OK) == 0 || RunCapture({"sh", "-c", "command -v Xvfb"}).size() > 0;
}

VirtualDisplay::VirtualDisplay(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    // The write end stays open across exec, and its number is passed on so that Xvfb can write to
    // it.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy closed, an Xvfb that dies early shows up as end of file instead of
  // using up the full 15 seconds.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  struct pollfd p {fds[0], POLLIN, 0};
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // The number may arrive in pieces, so only the newline marks it complete. The 200 ms poll lets
  // the deadline be checked while nothing arrives.
  while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
    if (poll(&p, 1, 200) > 0) {
      char buf[32];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
  }
  close(fds[0]);
  if (number.empty() || number.find('\n') == std::string::npos) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return;
  }
  // Set only on success, so Started and the destructor see a process id just when a server is
  // running: "99\n" gives the name ":99".
  pid_ = pid;
  name_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Collects the ended child, so no zombie is left behind in the test process.
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace e2e
