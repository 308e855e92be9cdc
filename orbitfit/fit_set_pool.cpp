/*
 * Runs one batch of indexed tasks at a time on a fixed set of threads. Start publishes the batch;
 * a worker takes the next index under mutex_, runs the task unlocked, then marks it finished and
 * wakes the waiters. That one mutex guards the counters, the finished marks and the stop flag.
 */
#include "orbitfit/fit_set_pool.h"

#include <chrono>

FitSetPool::FitSetPool(int threads) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
  if (threads <= 0) threads = 1;
  for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { WorkerLoop(); });
}

FitSetPool::~FitSetPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& w : workers_) w.join();
}

void FitSetPool::Start(int32_t count, std::function<void(int32_t)> task) {
  Wait();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = std::move(task);
    count_ = count < 0 ? 0 : count;
    next_ = 0;
    finished_.assign(static_cast<size_t>(count_), 0);
  }
  work_.notify_all();
}

bool FitSetPool::Finished(int32_t i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return i < 0 || i >= count_ || finished_[static_cast<size_t>(i)] != 0;
}

bool FitSetPool::WaitFor(int32_t i, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto ready = [&] { return i < 0 || i >= count_ || finished_[static_cast<size_t>(i)] != 0; };
  return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

void FitSetPool::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The running_ test is needed because the last index is taken before its task has returned; an
  // empty batch passes at once.
  done_.wait(lock, [&] { return next_ >= count_ && running_ == 0; });
}

void FitSetPool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || next_ < count_; });
    if (stop_) return;
    const int32_t i = next_++;
    ++running_;
    // The reference holds without the lock, since Start replaces task_ only after Wait has seen
    // running_ at 0.
    const std::function<void(int32_t)>& task = task_;
    lock.unlock();
    task(i);
    lock.lock();
    finished_[static_cast<size_t>(i)] = 1;
    --running_;
    done_.notify_all();
  }
}
