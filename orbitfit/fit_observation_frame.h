// The observation model's frame and site services on the fit program's own
// dynamics: station positions from the working frame of an integration set,
// and the turn of a computed vector from the working frame into the frame of
// the observations. The frame of the observations is computed apart, so the
// integration's frame, model constants and corrections stay as they are.
#pragma once

#include <cstdint>

#include "orbitfit/computed_observation.h"
#include "orbitfit/fit_state.h"

class FitObservationFrame : public ObservationFrame {
 public:
  // Given the integration set's dynamics (its frame is read at every call)
  // and the positions file's station mode flag.
  FitObservationFrame(const FitDynamics& d, int32_t parallaxStations)
      : d_(d), parallaxStations_(parallaxStations) {}

  void SitePosition(Ext ut, Ext step, int32_t apparent, Ext a, Ext b, Ext c, Ext pos[3],
                    Ext vel[3], Ext acc[3]) override;
  void ToObservationFrame(Ext refEpoch, int32_t equatorial, Ext v[3]) override;

 private:
  const FitDynamics& d_;
  int32_t parallaxStations_;
  bool haveReference_ = false;
  Ext referenceEpoch_ = 0;
  FitFrame reference_;  // mean equator and equinox of referenceEpoch_
};

// The options the observation procedures read, taken from the fit's state.
ObservationOptions ObservationOptionsOf(const FitState& s);

// The integration state of bodies 0..n of a set as the observation model
// reads it.
ObservationModel ObservationModelOf(const FitDynamics& d);
