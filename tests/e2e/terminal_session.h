// End-to-end test harness: runs a real program in a real terminal (a tmux
// server of its own, with a pane of fixed size), types keys and clicks the
// mouse as a user would, reads the rendered screen, and gives the test the
// program's working folder. A display for graphic windows comes from an Xvfb
// server of the harness's own.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct SessionOptions {
  int columns = 100;
  int rows = 40;
  // Working folder of the program; empty: a fresh folder removed at the end.
  std::string folder;
  // Extra environment (NAME, value).
  std::vector<std::pair<std::string, std::string>> env;
  // Shell commands run in the same terminal after the program has ended
  // (to look at the state it left the terminal in).
  std::string after;
};

class TerminalSession {
 public:
  // True when tmux can be run here.
  static bool Available();

  TerminalSession(const std::vector<std::string>& argv, SessionOptions options = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  bool Started() const { return started_; }

  // Typed text, character by character (UTF-8).
  void Type(const std::string& text);
  // A named key: "Enter", "Escape", "BSpace", "Tab", "Up", "Down", "Left",
  // "Right", "Home", "End", "PPage", "NPage", "IC", "DC", "F1".."F12".
  void Press(const std::string& key);
  // Mouse press and release on a 1-based cell; button 1 left, 2 right,
  // 4 middle (the console's codes).
  void Click(int column, int row, int button = 1);
  void DoubleClick(int column, int row, int button = 1);
  // The mouse wheel over a 1-based cell: notches down (negative: up), or
  // right (left) with `across` (a tilted wheel).
  void Wheel(int column, int row, int notches, bool across = false);

  // The screen as the terminal shows it: rows joined by '\n', each row
  // padded with blanks to the pane's width.
  std::string Screen() const;
  std::string Row(int row) const;  // 1-based
  // Console colours (0-15, foreground and background) of a 1-based cell;
  // -1 for the terminal's default colour.
  std::pair<int, int> Colours(int column, int row) const;
  // Changes the terminal's size, as a user dragging its window would.
  void Resize(int columns, int rows);
  // Waits until text appears on the screen; on timeout the test fails with
  // the screen shown.
  bool WaitFor(const std::string& text, double timeout_seconds = 10.0);
  // Waits for the program to end; on timeout the test fails.
  bool WaitForExit(double timeout_seconds = 10.0);
  bool Exited() const;
  // The program's exit status (-1 while it runs).
  int ExitStatus() const;
  // Process id of the running program, -1 when not known.
  int ProgramPid() const;
  // Processor time (user + system, seconds) the running program has used.
  double ProgramCpuSeconds() const;

  const std::string& Folder() const { return folder_; }
  std::string ReadFile(const std::string& name) const;  // "" when missing
  bool FileExists(const std::string& name) const;
  std::vector<std::string> Files() const;  // names in the folder, sorted

 private:
  std::string Tmux(const std::vector<std::string>& args, int* status = nullptr) const;
  void SendBytes(const std::string& bytes);

  std::string base_;    // private temporary folder (socket, status file)
  std::string folder_;  // the program's working folder
  bool own_folder_ = false;
  bool started_ = false;
  int columns_ = 0, rows_ = 0;
};

// An X server of the harness's own (Xvfb), for programs that open a window.
class VirtualDisplay {
 public:
  static bool Available();
  explicit VirtualDisplay(int width = 1280, int height = 1024);
  ~VirtualDisplay();
  bool Started() const { return pid_ > 0; }
  // ":N"
  const std::string& Name() const { return name_; }
  // Writes the whole screen as a 24-bit BMP picture.
  bool Screenshot(const std::string& bmp_path) const;
  // A user's mouse click at a screen pixel (button 1 left, 2 middle, 3
  // right, as X counts them) and a key press by its X name ("a", "Return",
  // "Escape", "Next"), through the server's input-test extension.
  bool Click(int x, int y, int button = 1) const;
  bool Key(const std::string& name) const;

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// Runs a program and returns what it wrote on standard output.
std::string RunCapture(const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace e2e
