// The terminal back end asks a small terminal to grow, through a real
// pseudo-terminal: the bytes the terminal receives, the size the program
// sees once the terminal has followed, and no second request.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/terminal_console.h"

namespace {

constexpr char kRequest[] = "\x1b[8;36;108t";

// The program: a console on the terminal, the request for 108 x 36, a wait
// of up to 5 s for the terminal to follow, a second request, then the size
// it sees, written after the terminal is given back.
[[noreturn]] void Program() {
  setenv("TERM", "xterm", 1);
  int columns = 0, rows = 0;
  {
    auto console = platform::MakeTerminalConsole(81, 27);
    if (!console) _exit(3);
    console->Backend().AskForSize(108, 36);
    for (int k = 0; k < 500; ++k) {
      console->Idle(10);
      if (console->Backend().TerminalSize(columns, rows) && columns >= 108 && rows >= 36) break;
    }
    console->Backend().AskForSize(108, 36);  // the terminal has the size: nothing is sent
    console->Idle(10);
  }
  std::printf("\nSIZE %d %d END\n", columns, rows);
  std::fflush(stdout);
  _exit(0);
}

// Reads the terminal's side until `text` has come (true) or 10 s have passed.
bool ReadUntil(int master, std::string& seen, const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    struct pollfd p {master, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

TEST(TerminalSize, ASmallTerminalIsAskedOnceToGrowAndItsNewSizeIsSeen) {
  struct winsize ws {};
  ws.ws_col = 80;
  ws.ws_row = 24;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0) << "no pseudo-terminal";
  if (pid == 0) Program();

  std::string seen;
  const bool asked = ReadUntil(master, seen, kRequest);
  if (asked) {
    // The terminal follows, as an xterm does.
    ws.ws_col = 108;
    ws.ws_row = 36;
    ioctl(master, TIOCSWINSZ, &ws);
  }
  const bool ended = ReadUntil(master, seen, " END");
  const size_t first = seen.find(kRequest);
  int status = 0;
  if (!ended) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  close(master);
  ASSERT_TRUE(asked) << "no request";
  ASSERT_TRUE(ended) << "the program did not end";
  EXPECT_NE(seen.find("SIZE 108 36"), std::string::npos) << seen.substr(seen.find("SIZE") == std::string::npos ? 0 : seen.find("SIZE"));
  EXPECT_EQ(seen.find(kRequest, first + 1), std::string::npos) << "asked twice";
  EXPECT_EQ(seen.find("\x1b[8;", first + 1), std::string::npos) << "asked again";
}

}  // namespace
