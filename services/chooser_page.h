// The page of a chooser list: 20 entries shown at a time, top the first
// entry shown and selection the entry highlighted. The arrow keys move the
// selection (1 or 5 entries), the page keys the page (19 entries); past
// either end the selection wraps to the other.
#pragma once

#include <cstdint>

// Moves the selection by delta entries; a selection that leaves the page
// takes the page 19 entries along with it.
void StepChooserSelection(int32_t& top, int32_t& selection, int32_t delta);

// The limits after each movement, for a list whose last entry is last:
// past the end the list starts again at the top, before the start it shows
// the last page with the last entry selected, and the selection stays on
// the page.
void KeepChooserInPage(int32_t& top, int32_t& selection, int32_t last);

// Moves the page for a navigation key (extended key code: PgUp, PgDn, Up,
// Down, Left, Right; others move nothing) and applies the limits.
void MoveChooserPage(int32_t& top, int32_t& selection, int32_t code, int32_t last);
