// Reading a full-state file (".QVF"): every body's mass, correction of the
// Sun's attraction, name and state at one epoch. The fit starts from
// "STARTING.QVF" with the option "Custom File"; the files the fit writes come
// from body_set_export.h.
//
// Layout: the epoch (Julian Date), the step, then per body a line of mass,
// radius, a third number, the correction of the Sun's attraction and the
// name (characters 1-9 significant), a line x y z (Gm) and a line vx vy vz,
// and after the last body minus the number of bodies after the Sun.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

// Given the path of the file and the wanted epoch (days from J2000.0 minus
// 0.5); reads every body in file order into BodyMass,
// SolarAttractionCorrection, BodyName and the state arrays (as written: Gm
// and the file's velocity unit) and returns epoch = the file's epoch (days
// from J2000.0 minus 0.5; also into CurrentEpoch), span = wanted - epoch,
// last = the index of the last body. The list ends at the end of the file or
// at a line whose first number is negative (the end mark). EarthIndex and
// MoonIndex are set from the names "EARTH" and "MOON" (first nine characters,
// case and surrounding blanks ignored; a later body of the same name wins).
// Result: empty, or a message: the file is missing, holds more bodies than a
// fit can take, or lacks the Earth or the Moon (index 0 counts as missing).
std::string ReadFullState(FitDynamics& d, const std::string& path, Ext& epoch, Ext& span,
                          int16_t& last);
