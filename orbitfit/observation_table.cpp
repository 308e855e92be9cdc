/*
 * Sizes the table's arrays in step so one index fits them all, filling new entries with 0; LastObs
 * stays unchanged.
 */
#include "orbitfit/observation_table.h"

void ObservationTable::Resize(size_t n) {
  for (std::vector<int32_t>* v : {&ObsLineNo, &ExcludedFlag, &RadarType, &MagFlag}) v->resize(n, 0);
  for (std::vector<Ext>* v :
       {&ObsTime, &ObsA, &ObsB, &ObsC, &StationA, &StationB, &StationC, &SecondStationA,
        &SecondStationB, &SecondStationC, &ObsWeight, &ObsWeight2, &Mag, &AbsMagEstimate})
    v->resize(n, 0);
}
