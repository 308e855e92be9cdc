// Extremum, zero-crossing and stationary-point searches: after every step
// of the jump, the moments at which a body's apparent latitude seen from the
// centre body reaches an extreme, crosses zero, or its longitude is
// stationary, refined by regula falsi on the interpolated motion and written
// to the extremum file that the run keeps open.
#pragma once

#include <string>

#include "common/extended.h"
#include "engine/integrate.h"
#include "engine/step_interpolation.h"

// The search function for position x and rate v (in the turned frame):
// latitude extremum v_z |x|^2 - (v.x) x_z, stationary longitude
// x_x v_y - x_y v_x, zero crossing x_z.
double ExtremumFunction(const OptionFlags& o, const Vec3& x, const Vec3& v);

// One line of the extremum file for body i (index, name) at T (day count
// from J2000.0 plus one half), kind s (1 maximum, else minimum; ignored for
// zero crossings) and the turned position x.
std::string ExtremumRecord(const OptionFlags& o, const ObserverSite& site, int32_t i,
                           const std::string& name, double T, int s, const Vec3& x);

// Runs the search over the step just taken; each event is appended to the
// run's extremum file (ExtremumFileName) and raises r.EventCount.
void SearchExtrema(IntegrationRun& r);
