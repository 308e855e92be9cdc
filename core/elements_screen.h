// The elements screen of the run loop: with OscElements on, each pass shows
// the osculating orbital elements of the bodies instead of the state-vector
// listing and reads the screen's own keys and mouse clicks. In a file-output
// run it writes one elements record per pass.
//
// The key and click handling is split from the console so that it can be
// checked alone: ApplyElementKey applies a key to the switches and the run
// loop's values, MapElementClick turns a mouse press into what it does.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_tables.h"
#include "output/elements_listing.h"

struct MainProgram;
struct OptionMenuDialogs;

// State of the screen kept in the main program.
struct ElementScreenState {
  ElementSwitches Switches;
  int32_t LegendRow = 0;         // console row of the first legend line
  int32_t SaveElementsOnce = 0;  // -1: the next listing is also written to "OSCEL.DAT"
};

// Keys of the screen that have a help page, in page order.
inline const std::string kElementKeys = "&BEQFMDX";
// Number of the screen's help file ("HELP4.HLP" and its translations).
constexpr int32_t kElementHelpMenu = 4;

// The run loop's values that the keys change.
struct ElementKeyTargets {
  int32_t& BackStep;
  int32_t& AdvanceEpoch;    // -1: the pass ends with an advance
  int32_t& ReverseRequest;  // -1: the run reverses its direction
};

// What follows a key besides its flags.
enum class ElementKeyResult {
  kNone,
  kClearScreen,  // clear the console before the next pass
  kFileOutput,   // start a file-output run of the elements
};

// Given an upper-cased key (Spacebar " ", Enter "\r"), the last body index n
// and the tables: sets AdvanceEpoch and ReverseRequest to 0, then applies the
// key. Spacebar and Enter advance; "&" steps the column set; "Q" steps the
// reference plane 2, 1, 0, 2 (1 only with a centre body other than the Sun
// and the barycentre); "B" reverses and advances; "E" switches the
// Earth-Moon barycentre row (not in a model without the Moon); "M" asks for
// "OSCEL.DAT" with the next listing; "D" switches the equinox of date (and on
// turns precession on); "F" asks for a file-output run; every other key
// leaves the screen.
ElementKeyResult ApplyElementKey(ElementScreenState& st, OptionFlags& o, const BodyTable& b,
                                 int32_t n, ElementKeyTargets t, const std::string& key);

// What a mouse press on the screen does.
struct ElementClick {
  enum Kind {
    kIgnore,         // the wait goes on
    kKey,            // act as key
    kHelp,           // show the help page of key, then write the screen again
    kRedraw,         // write the screen again
    kBodyParameter,  // the body-number dialog for body on row
    kPerturber,      // switch body in or out of the force sum, write again
  } kind = kIgnore;
  std::string key;
  int32_t body = 0, row = 0;
};

// Given the legend row, the last console row, the last major body, the last
// body n, the button (1 left, 2 right) and the 1-based column c and row r of
// a press: returns what the press does.
ElementClick MapElementClick(int32_t legendRow, int32_t textRows, int32_t lastMajorBody,
                             int32_t n, int32_t button, int32_t c, int32_t r);

// Switches major body k (1..32) in or out of the force sum; the Sun's
// switch stays 0.
void TogglePerturber(BodyTable& b, int32_t k);

// One pass of the run loop on the elements screen: prepares the element
// states, lists them and, outside a file-output run, waits for a key or
// click and applies it. On return AdvanceEpoch, ReverseRequest, the
// switches and OscElements hold the result.
void ElementsScreen(MainProgram& m, const OptionMenuDialogs& dialogs);
