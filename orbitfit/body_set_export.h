// Body sets written by the orbit-fit program for the main program: a
// full-state file (".QVF") with every body and a starting-conditions file
// (".QVX") with the fitted body alone, heliocentric (the Moon, and in
// satellite mode the bodies after it, geocentric), velocities in km/s.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_state.h"

// Given n (the fitted body is body n), the epoch (days; J2000.0-based minus
// 0.5 for the program's own epochs, see below), the states of bodies 0..n,
// the velocity-divisor flag and the set's name (without extension); writes
// name.QVF and, unless the name is "LIB0", name.QVX into the working folder.
//   - flag non-zero: velocities are stored ones (divided by KmsToGmPerDay
//     StepDirection Step), the states are rotated back from the working
//     frame, and the epoch is days from J2000.0;
//   - flag 0: velocities divided by VelocityUnit, the epoch is days from
//     J2000.0 minus 0.5;
//   - in JumpMode: velocities as they are, the epoch days from J2000.0;
//   - "LIB0": velocities as they are (the loaded state, in km/s).
// The fitted body's line takes its mass, radius and magnitude from
// `fitted`. The two files are replaced together (both or neither). False
// when they cannot be written: the old ones are kept and the failure is
// added to failed.
struct FittedBodyLine {
  Ext Mass = 0, Radius = 0, Magnitude = 0;
};
bool ExportBodySet(const FitDynamics& d, const FittedBodyLine& fitted, int32_t n, Ext epoch,
                   const Ext* X, const Ext* Y, const Ext* Z, const Ext* VX, const Ext* VY,
                   const Ext* VZ, int32_t velocityDivisorFlag, const std::string& setName,
                   FailedWriteList& failed);
// The same with the fitted body's line from the program's state.
bool ExportBodySet(const FitState& s, int32_t n, Ext epoch, const Ext* X, const Ext* Y,
                   const Ext* Z, const Ext* VX, const Ext* VY, const Ext* VZ,
                   int32_t velocityDivisorFlag, const std::string& setName,
                   FailedWriteList& failed);
