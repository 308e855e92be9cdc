// The computed observations: from the integration state at an observation's
// epoch, the quantity the observation measured, in the form the observation
// is held in for the fit: a direction scaled to a fixed length, a full
// observer-to-body vector, or a radar range or Doppler value; and the
// distance and phase term of the fitted body's brightness.
#pragma once

#include <cstdint>

#include "common/extended.h"
#include "orbitfit/computed_table.h"
#include "orbitfit/observation_table.h"

// The frame and site services the observation model calls: the program's
// frame routines in the fit, simpler stand-ins in tests.
class ObservationFrame {
 public:
  virtual ~ObservationFrame() = default;
  // Site of station numbers a, b, c at the UT epoch (days from J2000.0),
  // relative to the Earth's centre in the working frame: position (Gm),
  // velocity times step and StepDirection, acceleration times step^2; the
  // apparent flag multiplies the equation of the equinoxes.
  virtual void SitePosition(Ext ut, Ext step, int32_t apparent, Ext a, Ext b, Ext c, Ext pos[3],
                            Ext vel[3], Ext acc[3]) = 0;
  // Turns a vector of the working frame into the frame of the observations:
  // back to the J2000 equator, then forward to the equator (equatorial set)
  // or the ecliptic of refEpoch's equinox.
  virtual void ToObservationFrame(Ext refEpoch, int32_t equatorial, Ext d[3]) = 0;
};

// The integration state at the epoch: per body, positions (Gm), velocities
// (Gm per step, with the sign of StepDirection) and accelerations (per
// step^2, read for radar only), working frame.
struct StateView {
  const Ext *PosX, *PosY, *PosZ;
  const Ext *VelX, *VelY, *VelZ;
  const Ext *AccX = nullptr, *AccY = nullptr, *AccZ = nullptr;
};

struct ObservationModel {
  int32_t NBodies = 0;     // the fitted body, always the last
  int32_t EarthIndex = 3;
  Ext Step = 1;            // days
  int32_t StepDirection = 1;
  StateView State{};
};

// Fills element (i, k) of calc with ObsWeight(i) times the computed vector
// of observation i for integration set k at epoch (TT, days from J2000.0).
void ComputeObservation(const ObservationModel& m, int32_t k, int32_t i, Ext epoch,
                        const ObservationTable& obs, const ObservationOptions& opt,
                        ObservationFrame& frame, ComputedTable& calc);

// ln(r Delta 0.0000446 / sqrt(c exp(c^4 - 1))) with r and Delta the fitted
// body's distances (Gm) from the Sun (body 0) and the Earth and c = (1 +
// cos(phase)) / 2. Near a phase of 180 degrees c is held at 1e-12, so the
// term stays finite.
double MagnitudeGeometryTerm(int32_t NBodies, int32_t EarthIndex, const StateView& s);
