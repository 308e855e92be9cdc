#include "engine/run_tables.h"

void BodyTable::Resize(int32_t capacity) {
  Capacity = capacity;
  ArrayBoundCopy = capacity;
  const size_t n = static_cast<size_t>(capacity) + 3;
  BodyName.resize(n);
  for (auto* t : {&BodyMassRead, &BodyRadius, &MagnitudeParam, &OrbitSize, &NonGravA1, &NonGravA2,
                  &NonGravA3, &BodyNumber, &ImpulseTime, &ImpulseRadial, &ImpulseTransverse,
                  &ImpulseNormal, &ListParam, &OutPosX, &OutPosY, &OutPosZ, &OutVelX, &OutVelY, &OutVelZ})
    t->resize(n);
  for (auto* t : {&BodyMass, &GravityFactor, &PosX, &PosY, &PosZ, &VelX, &VelY, &VelZ,
                  &AttractionTermGiven, &AttractionTerm})
    t->resize(n);
  for (auto* t : {&ExcludeFlag, &BodyColor, &OutputSelect}) t->resize(n);
  for (auto* t : {&RadiusFlag, &NameKey, &NearEarthFlag, &UnresolvedPass}) t->resize(n);
  // A body is shown (and gets its file) until the user hides it.
  for (auto* t : {&HiddenFlag, &ShownFlag}) t->resize(n, -1);
  ListParam.resize(n);
  TrueDistance.resize(n);  // text output
}

bool BodyTable::Shown(int32_t i) const {
  return i < 0 || static_cast<size_t>(i) >= ShownFlag.size() || ShownFlag[static_cast<size_t>(i)] != 0;
}
