// Reading a body set in state form ("DAT.TMP", "COMET.TMP", a user's state
// set, the checkpoint pair "FINSTAT.QVF" + "FINSTAT.BIN") into the body
// table: masses, radii, photometric and attraction terms, names, colours,
// 80-bit states, and for minor bodies the non-gravitational parameters,
// catalogue number and impulse data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"
#include "services/file_text.h"

// Everything ReadFile reads and writes besides its own arguments.
struct ReadFileState {
  BodyTable& Bodies;
  OptionFlags& Options;
  RunState& Run;
  const ModelTables& Model;  // NonGravAlpha, AuInGm and the physical constants
  // The names of the bodies the run's planetary set carries (null: none).
  // A minor body of the file that bears one of them is that body a second
  // time, which its first copy would pull from a few kilometres: it is not
  // read (ReadFileResult::LeftOut).
  const std::vector<std::string>* SetBodies = nullptr;
};

// Outcome of a read: on failure Message names the file, the line and the
// fault ("SET.QVF, line 5: ..."), and the caller goes back to the start
// menu; the bodies read before the fault stay in the tables. LeftOut names
// the minor bodies that were not read because the planetary set carries
// them.
struct ReadFileResult {
  bool Ok = true;
  std::string Message;
  std::vector<std::string> LeftOut;
};

// Opens the body-set file `name` into `in`, within the size a set for the
// body tables can have (BodySetLimit of their capacity). False with the
// words for the user in `why`: the file is missing, a folder, or far
// larger than the tables could take.
bool OpenBodySet(FileTextReader& in, const std::string& name, const BodyTable& b, std::string& why);

// Given the file read and the names its read left out; returns the words
// that tell the user so ("" when none was).
std::string LeftOutText(const std::string& file_name, const std::vector<std::string>& left_out);

// Reads file_name into the body table. Bodies added during a run
// (BodiesAdded on) are read as a minor-body set after start_index and leave
// what belongs to the run as it is (FullNBody, NoMoonModel, BodyColorGiven).
//   start_index  the last index in use (used only when BodiesAdded is on)
//   model        the planetary model 1..10
//   epoch        out: Julian Date of the file minus 2451545.5
//   count        out: bodies read (the end mark not counted)
// Bodies are never stored past the tables: a file holding more bodies than
// the tables (or the capacity) allow, a list field of more than 9 numbers, a
// number that cannot be read, a state that is not finite, a missing file, a
// folder, a file far larger than any body set the tables can take
// (BodySetLimit) and a missing or short "FINSTAT.BIN" are all reported as
// failures.
ReadFileResult ReadFile(const ReadFileState& s, int32_t start_index, int32_t model,
                        const std::string& file_name, double& epoch, int32_t& count);

// Attraction term of a body whose file gives 0, from its heliocentric state
// (position in Gm, velocity in Gm/day): with the two-body energy E per unit
// mass about the Sun (BodyMass(0) in full sets, else 1989095.324), 18 E / c^2
// for bound orbits and 2 E / c^2 for unbound ones.
double AttractionTermFromState(const ReadFileState& s, double x, double y, double z, double vx,
                               double vy, double vz);
