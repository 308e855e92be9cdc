// Whether the step just taken holds a root of an event search's function,
// from the function's values at the step's two ends: the test that every
// regula-falsi search (extrema and zeros, conjunctions, occultations and
// eclipses) makes before it refines.
#pragma once

// Given f0 and f1, the function at the start and at the end of the step,
// `wanted` (+1: only a fall through zero, -1: only a rise, 0: either) and
// whether this is the first search step of the run; returns the sign s of
// the root the step holds (+1 for a fall, -1 for a rise, the sign the
// refinement brackets with) or 0 when it holds none.
// A change of sign inside the step, or a zero exactly at its end, is a root
// of this step. A zero exactly at its start belongs to the step before,
// which found it at its end, so that an event on a step boundary is written
// once; only in the first step of the run has no step before seen it. A
// function that is zero at both ends (or not a number) has no root to
// refine: regula falsi would divide 0 by 0.
int StepRootSign(double f0, double f1, int wanted, bool firstStep);
