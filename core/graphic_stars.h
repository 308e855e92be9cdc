// The loaded star catalogue as the graphic window sees it: the views of its
// tables (brightness order, current directions, boundary points, names,
// designations, constellation labels) and of the colour and spectral-type
// tables, made again before every use because a reload or a new brightness
// index replaces the tables.
#pragma once

struct MainProgram;

// Points m.Graphic.Sky at the current star catalogue, the colour tables and
// the picture folder.
void ConnectSkyObjects(MainProgram& m);
