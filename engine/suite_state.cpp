/*
 * Sizes the per-body arrays of BodyTable together, so that one body index serves those listed
 * here.
 */
#include "engine/suite_state.h"

void BodyTable::Resize(int32_t capacity) {
  Capacity = capacity;
  ArrayBoundCopy = capacity;
  // Widened before the 3 is added, so the sum cannot overflow 32 bits; indices run to capacity +
  // 2.
  const size_t n = static_cast<size_t>(capacity) + 3;
  BodyName.resize(n);
  // Each loop takes members of one type, since the braced list must deduce a single pointer type.
  for (auto* t : {&BodyMassRead, &BodyRadius, &MagnitudeParam, &OrbitSize, &NonGravA1, &NonGravA2,
                  &NonGravA3, &BodyNumber, &ImpulseTime, &ImpulseRadial, &ImpulseTransverse,
                  &ImpulseNormal, &ListParam, &OutPosX, &OutPosY, &OutPosZ, &OutVelX, &OutVelY, &OutVelZ})
    t->resize(n);
  for (auto* t : {&BodyMass, &GravityFactor, &PosX, &PosY, &PosZ, &VelX, &VelY, &VelZ,
                  &AttractionTermGiven, &AttractionTerm})
    t->resize(n);
  for (auto* t : {&ExcludeFlag, &BodyColor, &HiddenFlag, &OutputSelect}) t->resize(n);
  for (auto* t : {&RadiusFlag, &NameKey, &ShownFlag, &NearEarthFlag}) t->resize(n);
  ListParam.resize(n);
  TrueDistance.resize(n);  // text output
}
