// The observations of the fit: the table the loader fills from a positions
// file, and the options of the fit that the observation procedures read.
// Observation index i runs from 0 to LastObs; every array of the table has
// the same length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"

struct ObservationTable {
  int32_t NObsLines = 0;  // lines of the positions file
  int32_t LastObs = -1;   // index of the last observation kept; -1 when none
  std::vector<int32_t> ObsLineNo;     // line of the observation's time in the file
  std::vector<Ext> ObsTime;           // TT, days from J2000.0
  std::vector<Ext> ObsA, ObsB, ObsC;  // angles (degrees) and uncertainty, or x y z, or radar
  std::vector<int32_t> ExcludedFlag;  // -1 excluded
  std::vector<int32_t> RadarType;     // 0 optical, -1 range, +1 Doppler
  std::vector<Ext> StationA, StationB, StationC;
  std::vector<Ext> SecondStationA, SecondStationB, SecondStationC;
  std::vector<Ext> ObsWeight, ObsWeight2;
  std::vector<int32_t> MagFlag;       // -1 when the magnitude is given
  std::vector<Ext> Mag;               // magnitude, 99 when not given
  std::vector<Ext> AbsMagEstimate;
  std::string ObservedBodyName;
  int32_t CalendarDates = 0;     // times are packed calendar dates
  int32_t StationMode = 0;       // second heading number
  int32_t ParallaxStations = 0;  // -1 when StationMode is negative
  int32_t RadarPresent = 0;      // -1 when a radar observation was read
  int32_t MagnitudesLoaded = 0;  // -1 when the ".MAG" file exists

  // Sizes every array to n entries (contents of the kept entries stay).
  void Resize(size_t n);
};

// The fit options the observation procedures read (flags -1 on, 0 off).
struct ObservationOptions {
  int32_t OrthogonalCoords = 0;
  int32_t GeocentricCoords = -1;
  int32_t EquatorialCoords = -1;
  int32_t RefEquinox = 0;  // 0 J2000.0, -1 of date, 1 CustomEquinoxEpoch
  Ext CustomEquinoxEpoch = 0;
  int32_t AstrometricCoords = 0;
  int32_t ApparentCoords = 0;
  int32_t TopocentricCoords = 0;
  int32_t AngularOnly = -1;
  int32_t UniversalTime = 0;
  int32_t WeightedFitting = 0;
  int32_t EarthSatellite = 0;
  int32_t MonteCarloRuns = 0;
  int32_t MonteCarloExclude = 0;
  int32_t MonteCarloExcludePercent = 75;
  int32_t RandomRunActive = 0;
  int32_t FixSemiMajorAxis = 0;
};
