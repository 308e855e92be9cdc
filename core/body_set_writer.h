// The end-of-run body-set files: the minor bodies as a state set
// ("FINAL.QVX"), an element set ("FINAL.QVE") and an element table
// ("FINEL.DAT"); all bodies as a full state set ("FINAL.QVF") and a full
// element set ("FINAL.ELE"). Each file is written whole under a temporary
// name and then renamed, so a failed write leaves the older file intact.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/run_tables.h"

struct WriteFileState {
  const BodyTable& Bodies;
  const OptionFlags& Options;  // MinorBodiesGeocentric, SingleImpulse, AsymmetricNonGrav
  const RunState& Run;         // BaseStep
  const ModelTables& Model;    // AuInGm, the J2000 obliquity
  const FrameAngles& Frame;
};

// Writes the files into folder ("" for the working folder) for bodies 0 to
// last_index at T days from J2000.0. The states are heliocentric positions
// (Gm) and velocities (km/s) in the J2000 equator, the Moon relative to the
// Earth and, in geocentric runs, the minor bodies relative to the Earth.
// The three minor-body files are written only when there are minor bodies.
// Every file is tried; false with a message naming those that cannot be
// written (each of them keeps its old content). A state that is not a
// number, or beyond 1e15 Gm or the speed of light, writes no file.
bool WriteFile(const WriteFileState& s, int32_t last_index, Ext T, std::span<const Ext> X,
               std::span<const Ext> Y, std::span<const Ext> Z, std::span<const Ext> VX,
               std::span<const Ext> VY, std::span<const Ext> VZ, std::string& message,
               const std::string& folder = "");

// Writes bodies 0..last_index of the tables as the 80-bit companion of a
// full-state file (six 10-byte extended reals a body). False on failure.
bool WriteStateBinary(const std::string& path, int32_t last_index, std::span<const Ext> X,
                      std::span<const Ext> Y, std::span<const Ext> Z, std::span<const Ext> VX,
                      std::span<const Ext> VY, std::span<const Ext> VZ);
