// The two small drawing routines of the graphic window: a dotted line of
// single pixels and the half of an ellipse that draws a bright limb or a
// terminator of a body's phase. Both draw through the graphics kit.
#pragma once

#include <cstdint>

#include "platform/picture_files.h"

// Given two pixel positions (reals), a spacing and a colour; draws
// k = round(0.5 + L / spacing) pixels (L the distance between the points):
// pixel i = 1..k at round(((k - i) p1 + i p2) / k). The start point itself is
// not drawn, the end point is. Nothing is drawn when k is 0 or the points
// are not finite or more than 10^6 pixels apart.
void DrawDottedLine(double x1, double y1, double x2, double y2, int32_t spacing,
                    platform::Rgb colour);

// Given a sign (1 or -1), a radius r (pixels), a colour, the centre (x, y),
// the half-axis (ax, ay) of the ellipse's axis and the half-axis (bx, by)
// across it; draws half an ellipse from -90 to +90 degrees about (ax, ay):
// point k (0..72) at X = round(c v + x - d u), Y = round(c u + y + d v) with
// d = ax / r, c = -ay / r, u = sin(th_k) r, v = cos(th_k) m sign,
// m = round(|(bx, by)|), th_k = pi k / 72 - pi / 2. A pixel in the colour at
// the first point, a polyline in the current pen through every step-th
// point (the step grows as r shrinks: 1 above 200 pixels, 18 below 6), and
// a pixel in the colour at the last point. A radius below 1 draws nothing.
void DrawHalfEllipse(int32_t sign, int32_t r, platform::Rgb colour, int32_t x, int32_t y,
                     int32_t ax, int32_t ay, int32_t bx, int32_t by);

// The point step of DrawHalfEllipse for a radius r (a divisor of 72).
int32_t HalfEllipseStep(int32_t r);
