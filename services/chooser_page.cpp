/*
 * Moves a 20-entry page and its highlighted entry through a list. A key first changes top or
 * selection freely, even out of the list, and the limits are applied last.
 */
#include "services/chooser_page.h"

#include "platform/console_input.h"

void StepChooserSelection(int32_t& top, int32_t& selection, int32_t delta) {
  selection += delta;
  if (selection < top) top -= 19;
  if (selection > top + 19) top += 19;
}

void KeepChooserInPage(int32_t& top, int32_t& selection, int32_t last) {
  if (selection > last) top = selection = 0;
  if (selection < 0) {
    top = last - 19;
    selection = last;
  }
  if (top < 0 || top > last) top = selection = 0;
  if (selection < top) selection = top;
  if (selection > top + 19) selection = top + 19;
}

void MoveChooserPage(int32_t& top, int32_t& selection, int32_t code, int32_t last) {
  using namespace platform::key;
  switch (code) {
    // The page keys leave selection alone and the limits pull it onto the page: top 0, selection 5
    // becomes 19, 19 on PgDn in a long list.
    case kPageUp: top -= 19; break;
    case kPageDown: top += 19; break;
    case kUp: StepChooserSelection(top, selection, -1); break;
    case kDown: StepChooserSelection(top, selection, 1); break;
    case kLeft: StepChooserSelection(top, selection, -5); break;
    case kRight: StepChooserSelection(top, selection, 5); break;
    default: break;
  }
  KeepChooserInPage(top, selection, last);
}
