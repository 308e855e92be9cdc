// A program killed while it writes: the writing runs over and over in a
// child process, which is killed (SIGKILL, no chance to clean up) at a
// given moment.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Given the writing to repeat and the microseconds to let it run; returns
// once the child is killed and gone. A writing that throws ends the child
// at once.
inline void KillWhileWriting(const std::function<void()>& write, useconds_t micros) {
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      for (;;) write();
    } catch (...) {
    }
    _exit(1);
  }
  if (pid < 0) return;
  usleep(micros);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}
