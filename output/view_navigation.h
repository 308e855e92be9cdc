// Moving the view of the graphic window: the mouse in the graphic area
// (picking a body, reading the coordinates of a point, centring the view on
// a point or a body), the cursor and page keys (panning orthogonal views,
// turning the view axis of sky views), zoom and field, the star brightness
// steps, the projection and window switches (polar view, orthogonal view,
// full screen, the world-map site picker), aiming the view at a typed
// position, and keeping the field centre in place across a change of
// reference frame.
#pragma once

#include <cstdint>

#include "output/graphic_menu_session.h"

// The zoom limit: ReferenceField / FieldHalfHeight stays below this (the
// last accepted step may pass it), and, in orthogonal views, above its
// inverse.
constexpr double kZoomLimit = 4999000;

// One horizontal turn of the view axis v by e (radians of the field) keeping
// its horizontal length h: x += e y, then y -= e x with the new x, then x and
// y scaled back to h; z unchanged.
void HorizontalTurn(Vec3& v, double e, double h);

// One vertical turn of the view axis v toward the south (d = +1, Down) or
// the north (d = -1, Up) by 2 % of the field's half-height. Refused within
// 0.00001 of the pole in the key's direction; near a pole the step is cut so
// that the axis comes at most up to the pole and never passes it. True when
// the axis moved.
bool VerticalTurn(Vec3& v, int32_t d, double fieldHalfHeight);

// The zoom steps from the reference field: round(2 log2(reference / half
// height)), 0 when it cannot be formed.
int32_t ZoomStepsOf(const GraphicState& g);

// A mouse press of button (platform::mouse codes) at pixel (x, y) of the
// graphic area: the right button centres the view on a body (following it
// in sky views, making it the centre in orthogonal views), on a star or on
// the point; the left button shows the panel of the body or star there, or
// the coordinates of the point. May set s.returnNow and s.key.
void MousePressInWindow(GraphicMenuSession& s, int32_t button, int32_t x, int32_t y);

// Makes body the centre of a view with the frame switches that go with it,
// the one rule of the text and the graphic menus: body 0's view
// heliocentric (also in a set without the Earth, whose Earth index is 0),
// the Earth's geocentric, any other body's planetocentric, which sets the
// Earth's frame (precession and nutation) aside; the other two restore it.
void MakeCentreBody(OptionFlags& o, BodyTable& bodies, int32_t body);

// A cursor or page key by the code of its last character (71 Home, 72 Up,
// 73 PgUp, 75 Left, 77 Right, 79 End, 80 Down, 81 PgDn, 83 Delete); Delete
// in a sky view hands on the key R.
void CursorKey(GraphicMenuSession& s, int32_t code);

// The view keys: + and - (zoom), V (field), > and < (brightness steps), P
// (polar view), O (orthogonal view), F (full screen), G (the world map for
// the observer's site), and R's typed aiming of an unmoved sky view.
void ZoomIn(GraphicMenuSession& s);
void ZoomOut(GraphicMenuSession& s);
void InputVisField(GraphicMenuSession& s);
void BrightnessKey(GraphicMenuSession& s, int32_t direction);
void TogglePolarView(GraphicMenuSession& s);
void ToggleOrthogonal(GraphicMenuSession& s);
void ToggleFullScreen(GraphicMenuSession& s);
void OpenWorldMap(GraphicMenuSession& s);
void AimAtTypedPosition(GraphicMenuSession& s);

// A screen of another size than the one the window was set up for (a
// terminal resized by the user): the window is set up again for it, so
// that the menu, the status line and the picture fit it, and true comes
// back (the frame must be drawn again). False, with nothing done, while
// the screen keeps its size or before any set-up.
bool FollowResizedScreen(GraphicMenuSession& s);

// Keeping the field centre across a change of frame (keys E and Z): the
// direction at the centre of the window is stored and aimPending set; at
// the next entry of the menu, after the run loop has computed the new
// frame, ReAimAtStored puts the view axis on it.
void StoreCentreDirection(GraphicMenuSession& s);
void ReAimAtStored(GraphicMenuSession& s);

// Every body's last pixel marked as a break of its trace line, so that no
// trace joins across a jump of the view.
void BreakTraces(GraphicState& g, int32_t count);
