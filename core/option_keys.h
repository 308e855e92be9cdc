// The text option menu's keys and clicks applied to the option flags and the
// run loop's values, without a console: DispatchOptionKey applies a key to
// the flags and names the dialog the key opens; FinishOptionDialog applies
// what follows that dialog; MapMenuClick turns a mouse press into a key or a
// click action.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run_tables.h"

// The run loop's values that the menu reads and writes, where the main
// program keeps them: a key changes them there, and the dialogs that take
// the whole program see what the keys before them did.
struct ToggleArgs {
  const int32_t& LastBody;
  int32_t& FileOutput;
  int32_t& BackStep;        // tabulation runs backwards
  int32_t& ReverseRequest;  // -1: reverse the direction of the run
  int32_t& RunRestart;      // -1: restart the run from the current epoch
  double& RefEquinoxJD;
  double& RefYear;
  const int32_t& PlanetaryModel;
  int32_t& AdvanceEpoch;    // -1 integrate to the next epoch, 0 redraw
  int32_t& GfxRows;
  double& ViewSpanX;        // spans of the graphic view
  double& ViewSpanY;
  double& FieldSpan;
};

// The state one menu call works on.
struct MenuState {
  OptionFlags& Options;
  RunState& Run;
  BodyTable& Bodies;
  ToggleArgs& Args;
};

// Status words indexed -2..3: "L76 ", "On  ", "Off ", "Aut ", "Fix ", "Cus ".
const std::string& StatusWord(int32_t value);
// Reference planes indexed 0..2: "Equ ", "Ecl ", "Mean".
const std::string& PlaneWord(int32_t mode);
// Console colour of a status value -1..3: 10, 12, 10, 15, 14.
int32_t StatusColor(int32_t value);
// The keys of the menu in the order of its lines and help pages, Esc last.
extern const std::string kOptionHelpKeys;

// The step-scaling status: "#### " above 9.949, "#.## " from 1, ".### "
// below 1.
std::string StepScalingText(double scaleFactor);
// The reference-equinox status: "J2000" without precession, " Date " for
// the equinox of date, else the year.
std::string RefEquinoxText(int32_t precession, double refYear);

// What a key asks for after its flags are set.
enum class MenuDialog {
  kNone,
  kClearScreen,       // clear the screen and leave
  kCenterBody,        // InputCenterBody, then FinishOptionDialog
  kRefYear,           // InputRefYear, then FinishOptionDialog
  kScaleFactor,       // InputScaleFactor
  kDeltaTMode,        // Delta-T dialog; Done = a mode was chosen
  kObserverSite,      // observer site dialog
  kSearchType,        // search set-up; Confirmed = overwrite accepted
  kExtremumSearch,    // extremum search set-up; Confirmed = overwrite accepted
  kIntegrationOptions,
  kHideShowBodies,
  kAddAsteroids,      // Done = asteroids found
  kAddComet,          // Done = a comet found
  kWriteConfig,
  kGraphicWindow,
  kRotateSkyGrid,
  kBarycentre,        // distance of the barycentre from the origin
  kHelpPage,          // right click: the help page of the clicked line
};

// What a dialog of the menu came back with.
struct DialogOutcome {
  bool Done = false;       // a value was chosen, something found
  bool Confirmed = false;  // an overwrite warning was accepted
};

// The entry of the menu: clears RestartFlag and ReverseRequest, the planet
// switches when there are no minor bodies, the added-body flags, the
// alternate precession without its option, and the automatic Delta T that
// the T key switched on when the view is no longer topocentric.
void OpenOptionMenu(MenuState& s);

// Applies one upper-cased key: sets AdvanceEpoch 0, then the key's effect on
// the flags, and returns the dialog it opens. Esc is "\x1B", Enter "\r".
MenuDialog DispatchOptionKey(MenuState& s, const std::string& key);

// Key B of the menu and of the elements screen: the run turns round
// (backStep switched, reverseRequest -1) and advances at once (advanceEpoch
// -1).
void ReverseRun(int32_t& backStep, int32_t& advanceEpoch, int32_t& reverseRequest);

// Applies what follows the dialog of a key (the centre chosen, the search
// confirmed, ...). Dialogs without a follow-up do nothing here.
void FinishOptionDialog(MenuState& s, MenuDialog dialog, const DialogOutcome& outcome);

// After every key: a planet's switch stays off only while the planet
// perturbations are unlocked.
void ApplyPerturberLock(MenuState& s);

// Geometry of the menu and the listing beside it.
struct MenuGeometry {
  int32_t Column = 84;    // first column of the menu: TextWidth - 24
  int32_t TextRows = 36;  // the prompt row
  std::vector<char> RowKey;         // key of each row 0..TextRows+1, '\xFF' none
  std::vector<int32_t> MajorRowBody;  // body shown on each listing row, -1 none
};

// The listing's major-body rows: row 6+j shows the j-th of bodies
// 0..LastMajorBody with the centre body left out.
void FillMajorRowBody(const BodyTable& b, int32_t textRows, std::vector<int32_t>& majorRowBody);

// What a mouse press on the menu screen does.
struct ClickAction {
  enum Kind { kNoKey, kKey, kHelp, kBodyParameter } kind = kNoKey;
  std::string key;   // kKey: the key; kHelp: the key of the clicked line
  int32_t body = 0;  // kBodyParameter: the body of the clicked row
  int32_t row = 0;
};

// Turns a press (event, button, 1-based column mx and row my) into a key, a
// help request or a body-number request, or applies the click toggles on
// the listing (planet switches, shown bodies, listing header, local time)
// and returns kNoKey.
ClickAction MapMenuClick(MenuState& s, const MenuGeometry& g, int32_t event, int32_t button,
                         int32_t mx, int32_t my);
