// Unit directions of the library stars for a date, from their integer-coded
// positions and motions, with the light-time of a changing distance.
#pragma once

#include <cstdint>
#include <span>

#include "common/extended.h"
#include "engine/run_tables.h"

// The star library's coded fields that the directions are made from
// (views of the catalogue's tables, indexed by star number).
struct StarCodes {
  std::span<const int32_t> IntX, IntY, IntZ;     // unit direction times 2e9
  std::span<const int32_t> RateX, RateY, RateZ;  // coded space motion
  std::span<const int32_t> DistCode;             // coded distance (sign ignored)
  std::span<const int32_t> Order;                // stars in drawing order
  int32_t FirstStar = 1;                         // first position drawn
};

// Given count (last position to process), t (days from J2000.0) and all (not
// 0: every star from 1 when the graphic window is off), writes the unit
// directions of the stars into X, Y, Z. With the graphic window on, the
// positions FirstStar..count of Order are processed; with proper motion off
// every star stays at its catalogue direction. Allocates nothing.
void UpdateStarPositions(const OptionFlags& opt, const StarCodes& stars, int32_t count, Ext t,
                         int32_t all, std::span<double> X, std::span<double> Y,
                         std::span<double> Z);
