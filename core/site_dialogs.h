// The observer-site dialog (key G of the text option menu) and the Delta-T
// mode dialog (key D), with the two small files they keep in the
// configuration folder:
//
// "GEOLOC.CRD": line 1 latitude and longitude in degrees (mask
// "###.###### " each) and height in metres ("######.#"); line 2 the site
// name. The start-menu loop reads it back as three free-format numbers and
// one text field.
// "DELTAT.COF": the coefficients A, B, C of TT - UT = A + B*T + C*T^2
// seconds (T Julian years from J2000), one number per line.
#pragma once

#include <cstdint>
#include <string>

#include "core/observatory_codes.h"
#include "engine/run_tables.h"

namespace platform {
class Console;
}
struct MainProgram;
struct OptionMenuDialogs;

// Given latitude and longitude (degrees), height (metres) and name; returns
// the text of GEOLOC.CRD. Values too wide for the mask (longitudes of
// -100 degrees and below) widen their field and keep the blank after it.
std::string GeolocText(double latDeg, double lonDeg, double heightM, const std::string& name);

// The values of a site the suite takes: latitude within -90..90 and
// longitude within -360..360 degrees, height within -1e6..1e6 metres.
inline constexpr double kMostLatitude = 90, kMostLongitude = 360, kMostSiteHeight = 1e6;

// True for a place of the globe: latitude, longitude (degrees) and height
// (metres) within the values above (NaN is none).
bool SiteOnTheGlobe(double latDeg, double lonDeg, double heightM);

// Given GEOLOC.CRD's text, the degrees in a radian and the site as it
// stands; takes the site the file keeps: three free-format numbers
// (latitude and longitude in degrees, height in metres) turned into radians
// and Gm, then the name. Returns "" when the site was read; when a number
// cannot be read, is missing or is no place of the globe, the site stays as
// it was and the text returned names the file's line and what it needs.
std::string ReadObserverSiteText(const std::string& text, double degPerRad, ObserverSite& site);

// The Delta-T coefficients the suite takes (seconds, T in Julian years): A
// (and the fixed value) within -1e6..1e6 s, beyond the automatic Delta T of
// every date of the planetary files; B within -1000..1000 s per year and C
// within -100..100 s per year squared, the places the dialog shows them in.
// Values outside would carry UT dates out of the calendar's reach.
inline constexpr double kMostDeltaTA = 1e6, kMostDeltaTB = 1e3, kMostDeltaTC = 1e2;

// Given DELTAT.COF's text and A, B, C as they stand; takes the number at the
// head of each of its three lines. A coefficient whose line is missing or
// empty, or whose number cannot be read or lies outside its values, keeps
// its value; the text returned names every such line ("" when all were
// taken).
std::string ReadDeltaTCoefficients(const std::string& text, double& a, double& b, double& c);
// The text of DELTAT.COF for A, B, C.
std::string DeltaTCoefficientsText(double a, double b, double c);

// Where the site dialog finds and keeps its data.
struct SiteDialogData {
  std::string CfgFolder;        // folder of GEOLOC.CRD and OBSCODES.TXT
  const GeoSiteTable& Sites;    // named sites
  double& EarthEccSq;           // set again by an observatory-code lookup
};

// Shows the current site and asks whether to keep it; otherwise takes a new
// one from an observatory code, a named site or typed values (a typed value
// that is no number or no place of the globe is asked again, with a note). Sets
// site.SiteLatitude, SiteLongitude (radians), SiteHeight (Gm) and SiteName
// and writes GEOLOC.CRD anew in every case.
void InputObserverSite(platform::Console& c, const SiteDialogData& d, ObserverSite& site);

// Asks for the Delta-T mode: A automatic (1), F fixed (2, the typed value in
// seconds into DeltaTCoefA), C custom (3, the coefficients read from
// DELTAT.COF in cfgFolder, shown, each kept by Enter or replaced, and
// written back; a line of the file that cannot be read is told in a message
// box), Esc off (0). A typed value outside the values above is refused with
// a note and asked again. Sets run.DeltaTMode and the coefficients;
// returns true when a mode was chosen (false for Esc).
bool InputDeltaTMode(platform::Console& c, const std::string& cfgFolder, RunState& run);

// The two dialogs for the option menu's slots; the named sites are loaded
// from GEOSITES.DAT once, here.
void AddSiteDialogs(MainProgram& m, OptionMenuDialogs& dialogs);
