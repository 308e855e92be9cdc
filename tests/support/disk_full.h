// A full disk for the code under test: while a DiskFull object lives, every
// write that would make a regular file longer than `bytes` fails (the
// process's file-size limit, with the limit's signal ignored, so that
// write() reports EFBIG as a full disk reports ENOSPC). Reading, renaming
// and removing files still work.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

class DiskFull {
 public:
  explicit DiskFull(size_t bytes = 0) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit saved_{};
  sighandler_t old_handler_ = SIG_DFL;
};
