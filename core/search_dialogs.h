// The search set-up dialogs of the text option menu: key Y chooses a close
// approach, conjunction or occultation search and its bodies and limits,
// key I an extremum, zero-crossing or stationary-point search. Both write the
// search switches of OptionFlags that the event searches of a run read.
// ConfirmOverwrite warns before earlier result files are overwritten.
//
// The typed answers are applied by functions that need no console, so that
// each rule can be checked alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/run_tables.h"

namespace platform {
class Console;
}
struct MainProgram;
struct OptionMenuDialogs;

// Help key string of the search-type menu (help menu 6), in line order.
inline const std::string kSearchHelpKeys = "SAME*XC";
constexpr int32_t kSearchHelpMenu = 6;

// The state of one search-type set-up.
struct SearchSelection {
  OptionFlags& Options;
  int32_t BodyCount = 0;   // N: the highest body number offered
  int32_t MoonIndex = 0;
  const std::vector<std::string>* Names = nullptr;  // body names (9 characters), may be null
  std::span<const int32_t> StarNumbers;  // catalogue number of star slot i (slot 0 unused)
  bool Spatial = false;      // a close-approach search is being set up
  bool NarrowRange = false;  // a typed range of fewer than 11 bodies
};

// The value of the number at the start of text (blanks skipped, optional
// sign, digits with a decimal point); 0 when there is none.
double LeadingNumber(const std::string& text);

// First body 1..n whose name in upper case contains fragment, 0 for none.
int32_t BodyByName(const std::vector<std::string>* names, int32_t n, const std::string& fragment);

// Applies a typed body choice: "-1" all bodies, "k" body k, "k/j" body k
// against body j (or star j with an occultation search), "a-b" the range
// a..b, "-k" the range 0..k; a name fragment of three or more characters in
// place of k or j stands for the first body whose name contains it. Returns
// empty when applied; text that is neither a number nor a body's name is
// refused: the words why are returned and nothing is set.
std::string ApplyBodySelection(SearchSelection& s, const std::string& answer);

// The lines (at most width characters) that tell a refused body choice and
// where the body numbers are shown.
std::vector<std::string> NoSuchBodyLines(const std::string& refusal, size_t width);

// Default largest close-approach distance (1000 km) for the choice made.
int64_t DefaultMaxDistance(int32_t n, int32_t firstBody, bool narrowRange);

// Applies a typed close-approach limit (number, "/A" for the farthest
// distance). 0 or an empty answer leaves no search.
void ApplyDistanceAnswer(OptionFlags& o, const std::string& answer, int64_t dmax, int32_t n);

// Default largest conjunction angle (degrees) for n bodies.
double DefaultMaxAngle(int32_t n, int32_t firstBody, int32_t secondBody, bool singleStar);

// Applies a typed angle (degrees; "/M[k]" multiple conjunctions of k bodies,
// "/C" conjunctions in longitude, "/O", "/Q", "/E" oppositions, quadratures
// and greatest elongations) for the menu key that chose the search.
void ApplyAngleAnswer(OptionFlags& o, const std::string& answer, double maxAngle, char key);

// Geographic window (degrees) of a typed answer: 15 for empty or 0, else
// held to 5..45.
double GeoWindowAnswer(const std::string& answer);

// True when folder holds "MINDIST.DAT" or a file matching "MAXMI???.DAT".
bool ResultFilesExist(const std::string& folder);

// What InputSearchType needs besides the selection.
struct SearchTypeInputs {
  std::string HlpFolder;   // folder of HELP6.HLP, ending in "/"
  int32_t HelpLanguage = 0;
  std::array<double, 3>* CustomPoint = nullptr;  // direction typed for key C
  // Why no star is loaded (lines for the box), empty when stars are: the
  // star searches (* and X) are then not set up.
  std::vector<std::string> NoStarsNote;
};

// The search-type menu (S, A, M, E, *, X, C, Esc) and the questions of the
// chosen search. Sets the search switches of s.Options. A star search with
// no star loaded shows in.NoStarsNote and sets up no search.
void InputSearchType(platform::Console& c, SearchSelection& s, const SearchTypeInputs& in);

// The body question of the search-type set-up (rows 20-23 from column 77).
void SelectSearchBodies(platform::Console& c, SearchSelection& s);

// The extremum-search menu (M, 0, S, Esc) and its body question (a number,
// -1 for all bodies, or a name; other text is refused and asked again).
void InputExtremumSearch(platform::Console& c, OptionFlags& o, int32_t lastBody,
                         const std::vector<std::string>* names);

// Warns when earlier result files in folder would be overwritten; returns
// -1 when the user answered N, else 0. textRows below 50 clears and frames
// the console first.
int32_t ConfirmOverwrite(platform::Console& c, int32_t textRows, const std::string& folder);

// The two dialogs for the option menu's slots Y and I.
void AddSearchDialogs(MainProgram& m, OptionMenuDialogs& dialogs);
