// The graphics kit: drawing operations on the graphic window under the names
// the programs call them by. Colours are RGB integers red + 256 green +
// 65536 blue; coordinates are pixels of the graphic area (see canvas.h for
// the pen and brush styles and the angle convention). Every operation
// returns 0 when done and -1 when not; the programs do not rely on it.
#pragma once

#include <string>

#include "platform/picture_files.h"

namespace platform {

// Window commands: 0 hold painting, 1 close the window, 2 show it and paint,
// 3 paint, 5 open it.
int GfxWindow(int code);
// Area width (2) and height (7) in pixels.
int GfxMetrics(int code);
int GfxOption(int code, int value);
// The whole area in the brush colour.
int GfxCLS();
// Repaints the window (code 1).
int GfxRefresh(int code);
// Colour of the parts of a picture that lie beyond its file.
int GfxBkgdColor(Rgb colour);
int GfxFontColor(Rgb colour);
// Font of text rows: face ("Arial" is Liberation Sans), style (1 bold,
// 2 italic), cell height in pixels, colour; the other values are kept.
int GfxFont(const std::string& face, int style, int size, int quality, Rgb colour, int pitch = 0,
            double angle = 0.0);

int PenColor(Rgb colour);
int PenStyle(int style);  // 0 solid, 2 dashed
int Pen(Rgb colour, int style, int width);
int BrushColor(Rgb colour);
int BrushStyle(int style);  // 0 solid, 2 hatched, 99 no fill
int Brush(Rgb colour, int style, int width);

int DrawFrom(int x, int y);
int DrawTo(int x, int y);
int DrawLine(int x1, int y1, int x2, int y2);
int DrawPixel(int x, int y, Rgb colour);
int DrawCircle(int radius);
int DrawArc(int rx, int ry, double start, double end);
int DrawAngle(double angle, int length);
// The current point.
int GfxLPR(int& x, int& y);
// (x, y) moved by length at angle.
int CalcPoint(int& x, int& y, double angle, int length);
int DrawArea(int width, int height);
// Fill from the current point up to the border colour (mode is not used).
int DrawFlood(int mode, Rgb border);
int DrawTextRow(const std::string& text, int mode);
// Width in pixels of a text row in the current font (0 without a font).
int GfxTextWidth(const std::string& text);
int StretchBitmap(const std::string& file, int width, int height);
int CropBitmap(const std::string& file, int width, int height, int x0, int y0, int x1, int y1,
               bool wrapColumns = false);
// Saves the area as a BMP picture; -1 (the cause in *why when given) when it
// cannot be written, the old file then kept.
int SaveGfxWindow(const std::string& file, std::string* why = nullptr);
// The pointer to the current point.
int GfxSyncCursor();
// Pointer pixel in the area; 2147483392 outside.
int MouseOverX();
int MouseOverY();

}  // namespace platform
