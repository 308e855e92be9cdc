// Small input dialogs of the option menus and the searches: a box of blanks
// at a fixed place on the console, one or two prompt lines, one typed answer
// (or a key), and the value written into the caller's variable.
//
// Typed answers are whole lines read as free-format numbers (an empty line
// gives 0). Where a dialog says "a click takes the default", a mouse press
// that waits before the first typed character ends the answer as empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/run_tables.h"
#include "services/typed_answers.h"

namespace platform {
class Console;
}

// Waits (10 ms between polls) for a key of a dialog: one of keys typed (in
// upper case; Esc counts when keys holds "\x1B"), or a mouse press at (row,
// column) with buttons (platform::mouse bits) that click turns into one of
// them ('\0': the press chooses nothing). Returns the key.
char WaitChoice(platform::Console& c, const std::string& keys,
                const std::function<char(int row, int column, int buttons)>& click);

// The largest coordinate of a fixed centre point and the largest field of
// an orthogonal view (AU): beyond them no distance of the listing or scale
// of the view stays a number.
inline constexpr double kMostFixedPointAu = 1e6, kMostFieldAu = 1e6;

// Centre of the output (key C of the option menu). N = LastBody; shortName
// the first four characters of body N's name. Sets b.CentreBody and
// o.CentreIsBarycentre; -1 asks for a fixed point in AU, stored as body N+1
// ("Baryc" for the origin, which is put 1e-8 Gm off it in x and y, else
// "Fixed"), rotated into the ecliptic frame when o.Ecliptic is on; a
// coordinate that is no number or lies beyond kMostFixedPointAu is asked
// again. An answer outside -1..N leaves CentreBody as it was.
void InputCenterBody(platform::Console& c, BodyTable& b, OptionFlags& o, const ModelTables& model,
                     int32_t N, const std::string& shortName);

// Oriented body of the graphic view: chosen = the typed body number, rounded.
void InputOrientedBody(platform::Console& c, int32_t N, int32_t column, int32_t& chosen,
                       const std::string& shortName, int32_t planeMode);

// Field of the graphic view at column: half the typed full field, in Gm
// (orthogonal view, field typed in AU) or radians (typed in degrees). An
// empty, zero or negative answer (or a click) keeps the default shown,
// fieldSpan, so the field never reaches a divisor as 0; an answer that is
// no number or lies beyond kMostFieldAu (360 degrees) is asked again.
void InputField(platform::Console& c, const OptionFlags& o, const ModelTables& model,
                double fieldSpan, int32_t column, double& field);

// Console rows of the text output for n bodies shown: 36 below 28, else
// n + 8, never more than maxTextRows.
void SetConsoleRows(int32_t n, int32_t maxTextRows, int32_t& textRows);

// A click on the listing line of minor body k at row r: shows the body's
// number at the start of the row, or for a comet (an excluded body) the
// label of the library comet when the body is that comet (cometBody, its
// name in the body table), else the body's name; returns the next key
// typed. A major body (k <= LastMajorBody) returns "" at once.
void InputBodyParameter(platform::Console& c, const BodyTable& b, int32_t k, int32_t r,
                        std::string& key, const std::string& cometLabel = "",
                        const std::string& cometBody = "");

// The years of a reference equinox: those of the long-term precession,
// well within the calendar's reach.
inline constexpr double kMostRefYear = 2e5;

// The reference equinox (key R): year = the typed decimal year rounded down;
// refEquinoxJD the moment of that decimal year in days from J2000.0, counted
// as the run counts equinoxes (1 January 0h of 2000 + 0.5 is J2000.0; the
// fraction of the year in Julian years of 365.25 days). A year that is no
// number or lies beyond kMostRefYear is asked again.
void InputRefYear(platform::Console& c, double& year, double& refEquinoxJD);
// The conversion of a typed decimal year alone.
void RefYearFromAnswer(double y, double& year, double& refEquinoxJD);

// Step scaling (key S): scaleFactor from the typed answer, 0 (or a click)
// giving 1, clamped to 0.001..9999. graphicWindow selects the box width.
void InputScaleFactor(platform::Console& c, int32_t column, int32_t graphicWindow,
                      double& scaleFactor);
double ScaleFactorFromAnswer(double v);

// The warning of a full candidate-pair list; waits for a key.
void WarnTooManyBodies(platform::Console& c);

// Custom point of the occultation search: the unit vector of a typed
// longitude (or right ascension, -360..360) and latitude (or declination,
// -90..90), degrees; an answer that is no number or lies outside is asked
// again.
void InputCustomCoordinates(platform::Console& c, const OptionFlags& o, int32_t row, double& x,
                            double& y, double& z);

// Sky position for the graphic view: the first angle as hh.mmss (or
// ddd.mmss with o.Ecliptic), the second as dd.mmss, both returned in
// radians, and a short label of both; an answer that is no number or no
// angle of the sky (beyond 24 h or 360 degrees, or 90 degrees) is asked
// again.
void InputSkyPosition(platform::Console& c, const OptionFlags& o, int32_t row, int32_t column,
                      double& first, double& second, std::string& label);
// The conversion of the two typed texts alone.
void SkyPositionFromAnswers(const std::string& firstText, const std::string& secondText,
                            int32_t ecliptic, double& first, double& second, std::string& label);
