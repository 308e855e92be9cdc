// Bodies added during a run join it at the epoch of their file: the run
// goes there, reads them, and comes back to the user's date. The bodies that
// were running must come back as they were left, not as that round trip
// (and its changes of step and frame) leaves them: their state at the user's
// date is kept, and after the trip only the added bodies' states are taken
// from it, turned into the frame and step scale of the kept state. From
// there on the running bodies move as if nothing had been added, bit for
// bit, unless the added bodies pull them (masses that perturb) or set the
// length of adaptive steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/frame_refresh.h"
#include "engine/run_tables.h"

struct MainProgram;

// The integration state of the running bodies 0..Last at the user's date.
struct RunningBodies {
  bool Kept = false;
  int32_t Last = 0;   // last body of the run when it was kept
  int32_t Added = 0;  // bodies read at the file's epoch, after body Last
  Ext T = 0;          // days from J2000.0
  Ext Step = 0, PreviousStep = 0, StepSqG = 0;
  int32_t StepDirection = 1, Level = 0;
  double FrameEpoch = 0, FrameInterval = 0, MassLossFactor = 0;
  FrameAngles Frame;
  HeldFrame Held;
  std::array<Ext, 22> ModelConstants{};
  Ext ModelSlot4Copy = 0;
  std::vector<Ext> X, Y, Z, VX, VY, VZ, Attraction, Gravity;
  std::vector<int32_t> NearEarth, Passes;  // NearEarthFlag, UnresolvedPass
  std::vector<std::string> Names;
};

// Keeps the integration state of bodies 0..LastBody, T, the step, the frame
// and the time-dependent model values (the run loop calls it before it jumps
// to the epoch of bodies to be added).
void KeepRunningBodies(MainProgram& m);

// After the jump back to the kept date with the bodies LastBody - Added + 1
// .. n added: puts the kept state back and turns the added bodies' states
// (positions in Gm, velocities per step, in the frame the trip ended in)
// into the kept frame and step scale. Nothing is changed, and false is
// returned, when the trip did not end at the kept date (stopped with Esc)
// or the running bodies are not where they were (a body removed on the
// way); the run then goes on from the trip's state. The kept state is
// dropped in every case.
bool RestoreRunningBodies(MainProgram& m, int32_t n);
