// View coordinates of the graphic window. Before every frame GraphicCoord
// turns the display-frame positions of the bodies, the star and boundary
// directions and the sky grid into view-plane coordinates: radians in the
// sky views (longitude to the left and latitude about the view axis in the
// plain sky view, distance from the axis laid off along the bearing in the
// polar view, altitude and azimuth in the horizontal view), Gm in the
// orthogonal views (a plane projection, optionally onto the mean plane or an
// orbit plane, with Y and Z switched, or turned toward a chosen body). The
// drawing then only scales them to pixels.
//
// SkyToPixel and PixelToSky convert single points with the same geometry:
// a sky direction to the pixel of the graphic area and back. RotateToView
// takes a sky vector into the frame of the local vertical.
//
// A point outside the usable part of the sphere gets the view coordinates
// (15, 15) in GraphicCoord and (10, 10) in SkyToPixel, far outside any field.
#pragma once

#include <cstdint>

#include "engine/run_tables.h"
#include "output/graphic_state.h"

// Marker coordinates of a point that is not shown.
constexpr double kViewMarker = 15;
constexpr double kPixelMarker = 10;
// View coordinates are kept for the stars and boundary points in units of
// 1/200000000 radian.
constexpr double kStarCoordUnits = 200000000;
// A pixel coordinate that cannot be formed (not a number, infinite or
// beyond any window): far outside the window, with room for the arithmetic
// of the drawing.
constexpr int32_t kOffWindowPixel = -1000000000;

// Given v in view units; returns v * 200000000 rounded to a 32-bit integer,
// or INT32_MIN (far outside any field) when that is not representable.
int32_t StarViewCode(double v);

// Given a pixel position as a real; returns it rounded (halves to even), or
// kOffWindowPixel when it is not a number or lies more than 10^9 pixels out.
int32_t PixelCoordinate(double v);

// Given the last body index n and, in g, the display positions, the view
// axis (sky views: the unit vector of the field centre; orthogonal views:
// the display point at the field centre), the zenith and grid pole, the
// frame values and the star, boundary and grid tables; writes for bodies
// 0..n ViewPosX, ViewPosY (view units) and ApparentRadius (radians or Gm),
// in sky views also LimbX, LimbY (the sunward half-axis of the disc),
// LitFraction, Distance (Gm from the centre body) and ViewX, ViewY, ViewZ
// (unit direction from the centre body); the star and boundary view codes
// with FirstStarIndex and ShownStarCount; the grid view tables and, for
// grid kinds 1-3, GridPole; ZenithRotationCos and ZenithRotationSin. In
// sky views the centre body gets no view coordinates and distance 0.
void GraphicCoord(GraphicState& g, const OptionFlags& opt, const BodyTable& bodies, int32_t n);

// Given the view axis and a sky vector v (unit length); returns the area's
// width and height (pixels) and the pixel column and row of v, with no field
// limit (the far hemisphere of the polar view at the marker). With the
// horizontal view panned it also sets the zenith turn of g.
void SkyToPixel(GraphicState& g, const OptionFlags& opt, int32_t& width, int32_t& height,
                int32_t& column, int32_t& row, const Vec3& axis, const Vec3& v);

// Given a pixel column and row and the view axis; returns the sky direction
// x, y, z of that pixel and its angular distance from the axis (radians). In
// orthogonal views it returns the display point (Gm, z 0) and leaves
// angularDistance as it was.
void PixelToSky(const GraphicState& g, const OptionFlags& opt, int32_t column, int32_t row,
                const Vec3& axis, double& x, double& y, double& z, double& angularDistance);

// Given a sky vector; returns it in the frame of the local vertical
// (ZenithAxis): the first two components across, the third along it.
void RotateToView(const GraphicState& g, double vx, double vy, double vz, double& x, double& y,
                  double& z);
