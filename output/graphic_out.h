// One frame of the graphic window: the window cleared (unless a trace is
// drawn), the background layers, the bodies in depth order with their
// discs, phases, traces and names, the overlays of the polar and sky-map
// views, and the picture handed to the window for display (at most one
// display every 0.045 s).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/graphic_state.h"

// Given the last body index n, the epoch (not used by the drawing), the
// radius factor of the discs and the date text of the frame (for the dated
// marks of a trace), with the view tables of g filled by GraphicCoord and
// auInGm the length of the AU; draws the frame and writes ScreenX and
// ScreenY of every body drawn (W + 10000, H + 10000 for a body hidden or off
// the window; the centre body of a sky view keeps its old values).
void GraphicOut(GraphicState& g, const OptionFlags& opt, const BodyTable& bodies, int32_t n,
                Ext time, double radiusFactor, const std::string& dateText, Ext auInGm);

// The order in which the bodies' names are placed (a smaller number
// first), per body 0..n: the Sun, the Moon, the planets (the centre body
// or the body the view follows first, then in their order), the centre
// body and the body the view follows, then the others, the brightest first
// (by MagnitudeShown).
std::vector<int32_t> BodyLabelOrder(const GraphicState& g, const OptionFlags& opt,
                                    const BodyTable& bodies, int32_t n);
