#include "engine/step_root.h"

#include <cmath>

int StepRootSign(double f0, double f1, int wanted, bool firstStep) {
  if (std::isnan(f0) || std::isnan(f1)) return 0;
  int s = 0;
  if (f0 * f1 < 0 || (f1 == 0 && f0 != 0))
    s = f0 > 0 ? 1 : -1;
  else if (f0 == 0 && f1 != 0 && firstStep)
    s = f1 > 0 ? -1 : 1;
  else
    return 0;  // no change of sign, a zero at the start only, or zero at both ends
  return wanted == 0 || wanted == s ? s : 0;
}
