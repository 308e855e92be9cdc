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

#include <cstdint>

#include "common/extended.h"
#include "engine/frame_refresh.h"
#include "engine/run_tables.h"

struct MainProgram;

// The running state of a run at one date, each record copied whole: the
// time, the extrapolation level, the step and frame records, the held
// frame, the model's values and rows 0..Last of every per-body table (the
// table's other members are left empty). A member added to one of these
// records is kept with it.
struct RunningState {
  Ext T = 0;  // days from J2000.0
  int32_t Level = 0;
  RunState Run;
  FrameAngles Frame;
  HeldFrame Held;
  ModelTables Model;
  BodyTable Bodies;

  bool operator==(const RunningState&) const = default;
};

// The running state of bodies 0..last of the program.
RunningState TakeRunningState(const MainProgram& m, int32_t last);

// The running state kept while bodies are added.
struct RunningBodies {
  bool Kept = false;
  int32_t Last = 0;   // last body of the run when it was kept
  int32_t Added = 0;  // bodies read at the file's epoch, after body Last
  RunningState State;
};

// Keeps the running state of bodies 0..LastBody (the run loop calls it
// before it jumps to the epoch of bodies to be added).
void KeepRunningBodies(MainProgram& m);

// After the jump back to the kept date with the bodies LastBody - Added + 1
// .. n added: puts the kept state back and turns the added bodies' states
// (positions in Gm, velocities per step, in the frame the trip ended in)
// into the kept frame and step scale. The counters of the program's own
// work (steps taken, checkpoints written and their timer) go on from the
// trip. Nothing is changed, and false is returned, when the trip did not
// end at the kept date (stopped with Esc) or the running bodies are not
// where they were (a body removed on the way); the run then goes on from
// the trip's state. The kept state is dropped in every case.
bool RestoreRunningBodies(MainProgram& m, int32_t n);
