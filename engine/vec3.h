// The three components of a position, velocity or direction in 64-bit
// numbers, as the event refinements and the graphic views hold them.
#pragma once

#include <array>

using Vec3 = std::array<double, 3>;
