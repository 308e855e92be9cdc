/*
 * Supplies the observation model with station positions and a rotation into the observations'
 * frame, both based on an integration set's dynamics. A computed vector first leaves the set's
 * working frame and then enters a separately held reference frame. That reference frame is rebuilt
 * only when the requested epoch changes. Two plain functions copy the fit's options and hand over
 * the set's integration state.
 */
#include "orbitfit/fit_observation_frame.h"

#include "orbitfit/fit_frame.h"
#include "orbitfit/site_position.h"

void FitObservationFrame::SitePosition(Ext ut, Ext step, int32_t apparent, Ext a, Ext b, Ext c,
                                       Ext pos[3], Ext vel[3], Ext acc[3]) {
  ::SitePosition(d_, ut, step, apparent, parallaxStations_, a, b, c, pos[0], pos[1], pos[2], vel[0],
                 vel[1], vel[2], acc[0], acc[1], acc[2]);
}

void FitObservationFrame::ToObservationFrame(Ext refEpoch, int32_t equatorial, Ext v[3]) {
  RotateVectorOutOfFrame(d_, v[0], v[1], v[2]);
  // The flag forces the first build: referenceEpoch_ starts at 0, so a first request for epoch 0
  // would otherwise use an unfilled frame.
  if (!haveReference_ || refEpoch != referenceEpoch_) {
    FrameOfEpoch(d_, refEpoch, 0, 0, reference_);
    referenceEpoch_ = refEpoch;
    haveReference_ = true;
  }
  RotateVectorIntoFrame(d_, reference_, v[0], v[1], v[2], equatorial);
}

ObservationOptions ObservationOptionsOf(const FitState& s) {
  ObservationOptions o;
  o.OrthogonalCoords = s.OrthogonalCoords;
  o.GeocentricCoords = s.GeocentricCoords;
  o.EquatorialCoords = s.EquatorialCoords;
  o.RefEquinox = s.RefEquinox;
  o.CustomEquinoxEpoch = s.CustomEquinoxEpoch;
  o.AstrometricCoords = s.AstrometricCoords;
  o.ApparentCoords = s.ApparentCoords;
  o.TopocentricCoords = s.TopocentricCoords;
  o.AngularOnly = s.AngularOnly;
  o.UniversalTime = s.UniversalTime;
  o.WeightedFitting = s.WeightedFitting;
  o.EarthSatellite = s.EarthSatellite;
  o.MonteCarloRuns = s.MonteCarloRuns;
  o.MonteCarloExclude = s.MonteCarloExclude;
  o.MonteCarloExcludePercent = s.MonteCarloExcludePercent;
  o.RandomRunActive = s.RandomRunActive;
  o.FixSemiMajorAxis = s.FixSemiMajorAxis;
  return o;
}

ObservationModel ObservationModelOf(const FitDynamics& d) {
  ObservationModel m;
  m.NBodies = d.NBodies;
  m.EarthIndex = d.EarthIndex;
  m.Step = d.Step;
  m.StepDirection = d.StepDirection;
  // These are addresses of d's own arrays, so d must outlive their use.
  m.State = {d.PosX.data(), d.PosY.data(), d.PosZ.data(), d.VelX.data(), d.VelY.data(),
             d.VelZ.data(), d.AccX.data(), d.AccY.data(), d.AccZ.data()};
  return m;
}
