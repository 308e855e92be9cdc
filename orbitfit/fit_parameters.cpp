#include "orbitfit/fit_parameters.h"

#include <initializer_list>

#include "orbitfit/fit_state.h"

void SetParameterLabels(FitState& s) {
  auto set = [&](int32_t first, std::initializer_list<const char*> labels) {
    int32_t i = first;
    for (const char* l : labels) s.ParamLabels[static_cast<size_t>(i++)] = l;
  };
  if (s.FitKeplerElements != 0)
    set(1, {" e ", " i ", " w ", "Nod", s.ParabolicElements != 0 ? " q " : " a ", " M0"});
  else
    set(1, {" X0", " Y0", " Z0", "Vx0", "Vy0", "Vz0"});
  if (s.FitExtended != 0)
    set(7, {" a+", " e+", " i+", " w+", "Nd+", "M0+", " MB"});
  else if (s.ImpulseMode == -1)
    set(7, {" P1", " P2", " P3", "Tim", "   ", "   ", " MB"});
  else if (s.AsymmetricNonGrav != 0)
    set(7, {" A1", " A2", " A3", "Tau", "   ", "   ", " MB"});
  else if (s.EarthSatellite == 0)
    set(7, {" A1", " A2", " A3", " AF", "   ", "   ", " MB"});
  else
    set(7, {" Qd", "QE2", "QE3", "QEX", "   ", "   ", " MB"});
}
