// What one integration set records of the bodies other than the fitted one,
// so that the later sets of a run read them back instead of integrating them
// again. While the fitted body has no mass and the steps of every set are
// the same (fixed step, no impulse), those bodies move the same way in every
// set of every cycle: only the fitted body's motion depends on the
// parameters. Played back, a set computes the fitted body's accelerations
// alone, from the recorded positions, and gets the very bits the whole
// integration would give.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "common/extended.h"

struct PlanetTape {
  int32_t Bodies = 0;         // bodies 0..Bodies-1 are recorded; the fitted body is Bodies
  std::vector<Ext> Forces;    // per force evaluation: x, y, z of each recorded body, then the
                              // Sun's velocity (or chain increment) x, y, z
  std::vector<Ext> Ends;      // per step: x, y, z, vx, vy, vz of each recorded body
  std::vector<Ext> Steps;     // per step: its length, to check the playback follows
  bool Complete = false;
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
  void Clear(int32_t bodies) {
    Bodies = bodies;
    Forces.clear();
    Ends.clear();
    Steps.clear();
    Complete = false;
    finished_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  bool finished_ = false;
};
