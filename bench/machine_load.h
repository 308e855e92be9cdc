// The machine's load (runnable threads, one-minute average), printed beside
// a benchmark's figure so that it can be read against what else ran.
#pragma once

#include <fstream>

inline double MachineLoad() {
  std::ifstream in("/proc/loadavg");
  double load = -1;
  in >> load;
  return load;
}
