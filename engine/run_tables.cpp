#include "engine/run_tables.h"

void BodyTable::Resize(int32_t capacity) {
  Capacity = capacity;
  ArrayBoundCopy = capacity;
  const size_t n = static_cast<size_t>(capacity) + 3;
  // A body is shown (and gets its file) until the user hides it.
  for (auto* t : {&HiddenFlag, &ShownFlag}) t->resize(n, -1);
  ForEachRowTable([&](auto table) { (this->*table).resize(n); });
}

bool BodyTable::Shown(int32_t i) const {
  return i < 0 || static_cast<size_t>(i) >= ShownFlag.size() || ShownFlag[static_cast<size_t>(i)] != 0;
}
