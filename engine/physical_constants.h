// Physical constants of the suite in its units: lengths in Gm, times in days,
// masses in 10^24 kg. One definition for every program and tool.
#pragma once

#include "common/extended.h"

inline constexpr Ext kGravConstant = 4.980621312e-4L;  // Gm^3 / (10^24 kg day^2)
inline constexpr double kLightSpeed = 25902.06837;     // Gm per day (299792.458 km/s)
inline constexpr Ext kKmsPerGmDay = 0.0864L;           // Gm per day in km/s
inline constexpr double kEarthRotation = 6.300388098985;  // sidereal rotation, radians per day
inline constexpr double kEarthRadius = 0.006378137;    // equatorial radius, Gm
inline constexpr double kEarthEccSq = 0.006694378;     // eccentricity squared of the meridian
