#include "orbitfit/fit_set_pool.h"

#include <chrono>

#include "platform/worker_pool.h"

FitSetPool::FitSetPool(platform::WorkerPool* pool)
    : pool_(pool != nullptr ? *pool : platform::SharedWorkerPool()) {
  runner_ = std::thread([this] { RunnerLoop(); });
}

FitSetPool::~FitSetPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  runner_.join();
}

int FitSetPool::Threads() const { return pool_.Threads(); }

void FitSetPool::Start(int32_t count, std::function<void(int32_t)> task) {
  Wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = std::move(task);
    count_ = count < 0 ? 0 : count;
    finished_.assign(static_cast<size_t>(count_), 0);
    pending_ = count_ > 0;
  }
  work_.notify_all();
}

bool FitSetPool::Done(int32_t i) const {
  return i < 0 || i >= count_ || finished_[static_cast<size_t>(i)] != 0;
}

bool FitSetPool::Finished(int32_t i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return Done(i);
}

bool FitSetPool::WaitFor(int32_t i, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return Done(i); });
}

void FitSetPool::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return !pending_ && !running_; });
}

void FitSetPool::RunnerLoop() {
  // Signals meant for the process go to the program's own thread, where the
  // console's handlers expect them.
  platform::BlockSignalsOnThisThread();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || pending_; });
    if (stop_) return;
    pending_ = false;
    running_ = true;
    const int32_t count = count_;
    lock.unlock();
    // The batch's tasks on the pool, this thread among its workers; each
    // task's end is told at once, so that the cycle can go on with a set
    // while later ones still run.
    pool_.Run(count, [this](int32_t i) {
      task_(i);
      {
        std::lock_guard<std::mutex> guard(mutex_);
        finished_[static_cast<size_t>(i)] = 1;
      }
      done_.notify_all();
    });
    lock.lock();
    running_ = false;
    done_.notify_all();
  }
}
