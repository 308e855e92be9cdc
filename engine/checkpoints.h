// Full-state checkpoints of a run: the text state file "FINSTAT.QVF" with its
// 80-bit companion "FINSTAT.BIN", a row of integrals in "ENERMOM.LOG", and
// the numbered copies "FINALkkk.QVF" and "EJECkkkk.QVF". All files live in
// the working folder. Each state file is written whole under a temporary
// name and renamed over the old one, so an interrupted checkpoint leaves the
// previous complete file (or the new one), never a part of one; a binary
// and a text of two different checkpoints are told apart by the reader.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/replace_file.h"  // the state files are written through it
#include "engine/integrator_context.h"

// What a run keeps for its checkpoints.
struct CheckpointState {
  int32_t EjectionCopies = 0;  // "EJEC" copies made in this call of the run
  // The pending ejection has had its forced refresh (its checkpoint was held
  // back); cleared when the collision trap ejects another body.
  bool EjectionRefreshDone = false;
  // Seconds-of-day clock of the due test; tests put their own clock here.
  double (*Clock)() = nullptr;  // nullptr: the local seconds-of-day clock
  // Told of every file of a checkpoint that could not be written (its name
  // and the cause); the file keeps what it held. Empty: nobody is told.
  std::function<void(const std::string& file, const std::string& why)> WriteFailed;
};

// The header line of "ENERMOM.LOG" (without the line end).
extern const char* const kEnergyLogHeader;

// Seconds since local midnight.
double SecondsOfDay();

// Given the last body n, the time t (days from J2000) and the stored state
// (base frame); returns the text of "FINSTAT.QVF": the Julian date, the step
// and the bodies' lines, positions and velocities relative to body 0 (the
// Moon as held, relative to the Earth) in Gm and km/s, and the end mark
// -(LastMajorBody + 1) when minor bodies follow.
std::string CheckpointText(const IntegratorContext& ctx, int32_t n, Ext t, const Ext* X,
                           const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY,
                           const Ext* VZ);

// The same six values per body as 10-byte little-endian extended reals
// (60 bytes a body), the content of "FINSTAT.BIN".
std::string CheckpointBinary(const IntegratorContext& ctx, int32_t n, const Ext* X, const Ext* Y,
                             const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ);

// Reads "FINSTAT.BIN"-style content: one array x, y, z, vx, vy, vz per
// body. False when the size is not a whole number of bodies.
bool ReadCheckpointBinary(const std::string& path, std::vector<std::array<Ext, 6>>& states);


// The 127-character row of "ENERMOM.LOG" for the state (base frame).
std::string EnergyLogRow(const IntegratorContext& ctx, Ext t, const Ext* X, const Ext* Y,
                         const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ);

// Creates "ENERMOM.LOG" with its header line (done by the run set-up). False
// with the cause in why when it cannot be written; an older log then stays.
bool StartEnergyLog(std::string& why);

// The checkpoint step of the run, called by the frame-of-date refresh with
// the state rotated back to the base frame: when due (more than 300 s since
// CheckpointTimer, or EjectionPending) and no conjunction, sky-event or
// extremum search runs, writes the state pair (both files or neither);
// then, unless the close-approach search runs, the log row and the numbered
// copies. A file that cannot be written is reported to cp.WriteFailed.
// Returns true when the state pair was due (written or not).
bool RunCheckpoint(IntegratorContext& ctx, CheckpointState& cp, int32_t n, Ext t, const Ext* X,
                   const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ);
