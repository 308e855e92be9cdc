// Changes of the body set or of one body's state in the middle of a run: the
// collision trap (merging touching bodies, picking one escaping body), the
// removal of a body from the tables, the shift of a body held relative to
// the Earth into barycentric working copies, and the single impulse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event_file_writes.h"
#include "engine/integrator_context.h"

// Creates "COLLIS.LOG" and "EJECTED.LOG" in folder ("" for the working
// folder) with their header lines, replacing old files (each whole or not
// at all). Done when the collision trap is switched on. False when a file
// could not be written: failed names them (", " between) and why gives the
// system's words for the cause.
bool StartCollisionLogs(const std::string& folder, std::string& failed, std::string& why);

// The line appended to "COLLIS.LOG" for a collision of bodies i and j at
// time t (days from J2000), and the one appended to "EJECTED.LOG" for the
// ejection of body i.
std::string CollisionLogLine(Ext t, int32_t i, int32_t j, const std::string& nameI,
                             const std::string& nameJ);
std::string EjectionLogLine(Ext t, int32_t i, const std::string& name);

// Given the last body n, the time t (days from J2000) and the six state
// arrays (stored form: Gm, Step x velocity, the Moon relative to the Earth),
// merges every body j that touches a major body i into i (conserving mass
// and momentum when j has mass; a massless j is only marked), and marks the
// farthest body for removal when it is unbound (energy above 1e-6 Gm^2/day^2)
// or beyond EjectionCutoff (Gm). removeFlag(j) becomes -1 for a collided
// body, 1 for the ejected one; anyRemoved -1 when any body was marked. Each
// event is appended to "COLLIS.LOG" or "EJECTED.LOG" in folder through logs
// (a line whole or not at all; a file that fails is noted there and takes
// no more lines); an ejection sets EjectionPending.
void TrapCollisions(IntegratorContext& ctx, int32_t n, Ext t, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                    Ext* VY, Ext* VZ, std::vector<int32_t>& removeFlag, int32_t& anyRemoved,
                    EventFileWrites* logs = nullptr, const std::string& folder = "");

// Removes body i from bodies 0..n: the last body's (or, for a major body
// while minor bodies exist, the last major body's) entries are moved into
// the slot, every per-body entry that describes the body moving with it.
// Lowers n, LastMajorBody and savedLastMajorBody as needed; MoonIndex and
// EarthIndex follow a moved Moon or Earth. X..VZ are the run's state arrays.
void RemoveBody(BodyTable& b, int32_t i, int32_t& n, int32_t& savedLastMajorBody, Ext* X, Ext* Y,
                Ext* Z, Ext* VX, Ext* VY, Ext* VZ);

// Moves every per-body entry of body `from` into slot `to` (the states in
// the six given arrays as well as those of the table).
void MoveBodyEntries(BodyTable& b, int32_t from, int32_t to, Ext* X, Ext* Y, Ext* Z, Ext* VX,
                     Ext* VY, Ext* VZ);

// Adds the Earth's entry (index earth) to entry i of each array in arrays.
void ShiftByEarth(const std::vector<std::vector<Ext>*>& arrays, int32_t i, int32_t earth);

// Applies the single impulse of minor body i: ImpulseRadial, ImpulseTransverse
// and ImpulseNormal (km/s) along the body's heliocentric radial, transverse
// and normal directions, in the stored step-scaled velocity.
void ApplySingleImpulse(IntegratorContext& ctx, int32_t i, const Ext* X, const Ext* Y,
                        const Ext* Z, Ext* VX, Ext* VY, Ext* VZ);
