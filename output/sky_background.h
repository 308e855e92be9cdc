// Background layers of a frame of the graphic window, drawn before the
// bodies: the scale grid of the orthogonal views (a square grid in Gm or AU
// whose spacing follows the field) and the coordinate grid of the sky views
// (the projected meridians and parallels, joined by dotted lines and
// labelled).
#pragma once

#include "common/extended.h"
#include "engine/run_tables.h"
#include "output/draw_context.h"
#include "output/graphic_state.h"

// The step of the scale grid for a field half-height (Gm): the step in Gm
// and whether it is labelled in AU; a step of 0 means no grid lines beyond
// the two centre lines.
struct ScaleGridStep {
  double stepGm = 0;
  bool inAu = false;
};
ScaleGridStep ScaleGridStepFor(double fieldHalfHeight, Ext auInGm);

// Given the frame's context; draws the scale grid of an orthogonal view,
// with its labels when GridLabels is on.
void DrawScaleGrid(const GraphicDrawContext& d, const GraphicState& g, const OptionFlags& opt,
                   Ext auInGm);

// Given the frame's context and the projected grid tables; draws the sky
// grid of the grid kind in opt.GridMode, with its labels when GridLabels is
// on.
void DrawSkyGrid(const GraphicDrawContext& d, const GraphicState& g, const OptionFlags& opt);

// The text of a plain label number: its general form without the leading
// blank, with a "0" before a leading point ("0.5", "-0.5", "12").
std::string LabelNumber(double value);
