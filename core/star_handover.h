// The loaded stars in the main program: the load at start-up and from the
// start menu, the brightness index of a run, the tables handed to the event
// searches, and the star directions of an output pass.
#pragma once

struct MainProgram;

// Loads the star library as the user asks at the prompt and hands the new
// tables to the searches.
void LoadStars(MainProgram& m);

// Points the searches at the current star tables: the coded positions and
// motions, the direction tables, the sort ranks of the star zones, and the
// record numbers, scale codes, labels and magnitude codes their records print.
void ShareStarTables(MainProgram& m);

// Builds the brightness index of the loaded stars for a run (and shares its
// order with the searches).
void PrepareStarIndex(MainProgram& m);

// Before a jump: the direction of the custom point into star slot 0 and the
// sort ranks sized to the stars.
void PrepareStarSearch(MainProgram& m);

// Star directions of the pass when the stars are shown and due for a
// refresh: proper motion to T, the observer's aberration for the stars drawn,
// and the boundary points' catalogue directions when they are shown. True
// when the directions were refreshed (they then go to the output frame).
bool RefreshOutputStars(MainProgram& m);

// Turns the refreshed star directions (and the boundary points when shown)
// into the output frame whose angles EarthOrientation has just set.
void RotateOutputStars(MainProgram& m);
