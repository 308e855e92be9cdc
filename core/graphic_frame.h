// The main program's side of the graphic window: one graphic pass of the run
// loop (the display positions, the view axis and the zenith of the frame,
// the view coordinates, the drawing, the status line, the magnitudes of the
// graphic menu, the menu itself and what its answer asks of the run loop),
// the text menu's keys that open the graphic window and tilt the sky grid,
// and the grid's rebuilding at the set-up of a text run.
#pragma once

#include "core/text_toggles.h"

struct MainProgram;

// One pass of the run loop with the graphic window on. On return
// AdvanceEpoch is 0 (draw the same epoch again) or -1 (advance), with
// ReverseRequest, RunRestart (the jump to a date the graphic menu asked for)
// and BackStep as the menu left them; RestartFlag asks for the start menu
// and a cleared GraphicWindow for the text output, whose console is then
// sized again.
void GraphicPass(MainProgram& m);

// The text menu's window key: opens the graphic window with the field the
// text menu chose, sized to the screen.
DialogOutcome OpenGraphicWindow(MainProgram& m);

// The text menu's reference-plane key: tilts the sky grid toward the new
// display frame.
DialogOutcome TiltSkyGrid(MainProgram& m);

// Supplies the text menu's window and reference-plane dialogs.
void AddGraphicDialogs(OptionMenuDialogs& dialogs);

// The set-up of a text run: the sky grid built afresh (untilted) and the
// grid switched off.
void ResetSkyGridForTextRun(MainProgram& m);
