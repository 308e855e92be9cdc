// What one integration set records of the bodies other than the fitted one,
// so that the later sets of a run read them back instead of integrating them
// again. While the fitted body has no mass and the steps of every set are
// the same (fixed step, no impulse), those bodies move the same way in every
// set of every cycle: only the fitted body's motion depends on the
// parameters. Played back, a set computes the fitted body's accelerations
// alone, from the recorded positions, and gets the very bits the whole
// integration would give.
//
// A step costs some 16 KB of recording with a dozen bodies, and every
// observation adds a step: the recording stops at a memory budget. The sets
// then read back the steps recorded and integrate every body from there on,
// from the recorded state of the last one: the same bits again.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/extended.h"

// The memory a recording may take, in bytes.
inline constexpr size_t kPlanetTapeBudget = size_t{256} << 20;

struct PlanetTape {
  int32_t Bodies = 0;         // bodies 0..Bodies-1 are recorded; the fitted body is Bodies
  std::vector<Ext> Forces;    // per force evaluation: x, y, z of each recorded body, then the
                              // Sun's velocity (or chain increment) x, y, z
  std::vector<Ext> Ends;      // per step: x, y, z, vx, vy, vz of each recorded body
  std::vector<Ext> Steps;     // per step: its length, to check the playback follows
  bool Complete = false;
  // The recording stopped at the budget: it holds the run's first
  // Steps.size() steps only.
  bool Truncated = false;
  size_t BudgetBytes = kPlanetTapeBudget;
  // What the recording depends on (start states, masses and model of the
  // recorded bodies, the steps and the observation epochs): a later run with
  // the same key reads the same recording back.
  std::vector<Ext> Key;

  // The sets that play back wait while the first one records.
  void Finish(bool complete) {
    std::lock_guard<std::mutex> lock(mutex_);
    Complete = complete;
    finished_ = true;
    ready_.notify_all();
  }
  // Waits for the recording; true when it is complete.
  bool WaitRecorded() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [&] { return finished_; });
    return Complete;
  }

  size_t ForceSize() const { return static_cast<size_t>(3 * Bodies + 3); }
  size_t EndSize() const { return static_cast<size_t>(6 * Bodies); }
  // Bytes of one recorded step of `calls` force evaluations.
  size_t StepBytes(size_t calls) const {
    return (calls * ForceSize() + EndSize() + 1) * sizeof(Ext);
  }
  // Bytes the recording holds.
  size_t Bytes() const { return (Forces.size() + Ends.size() + Steps.size()) * sizeof(Ext); }
  // Whether one more step of `calls` force evaluations stays within the
  // budget.
  bool Room(size_t calls) const { return Bytes() + StepBytes(calls) <= BudgetBytes; }
  // The room to reserve for a run of about `steps` steps of `calls` force
  // evaluations: never beyond the budget.
  void Reserve(size_t steps, size_t calls) {
    const size_t n = std::min(steps, BudgetBytes / StepBytes(calls));
    Steps.reserve(n);
    Ends.reserve(n * EndSize());
    Forces.reserve(n * calls * ForceSize());
  }
  void Clear(int32_t bodies) {
    Bodies = bodies;
    Forces.clear();
    Ends.clear();
    Steps.clear();
    Complete = false;
    Truncated = false;
    finished_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  bool finished_ = false;
};
