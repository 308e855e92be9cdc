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
#include "engine/suite_state.h"

namespace platform {
class Console;
}
struct MainProgram;
struct OptionMenuDialogs;

// Given latitude and longitude (degrees), height (metres) and name; returns
// the text of GEOLOC.CRD. Values too wide for the mask (longitudes of
// -100 degrees and below) widen their field and keep the blank after it.
std::string GeolocText(double latDeg, double lonDeg, double heightM, const std::string& name);

// True for a place of the globe: latitude within -90..90 and longitude
// within -360..360 degrees, and a height that is a number (metres). The
// time of day of a site's longitude and its position are made from these;
// other values are no site.
bool SiteOnTheGlobe(double latDeg, double lonDeg, double heightM);

// Given GEOLOC.CRD's text and the degrees in a radian; returns the site it
// keeps: three free-format numbers (latitude and longitude in degrees,
// height in metres) turned into radians and Gm, then the name. A file whose
// values are no place of the globe gives the defaults, as a missing file
// does (latitude, longitude and height 0, no name).
ObserverSite ParseObserverSite(const std::string& text, double degPerRad);

// Given DELTAT.COF's text; returns A, B, C (0 for what is missing).
void ParseDeltaTCoefficients(const std::string& text, double& a, double& b, double& c);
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
// that is no place of the globe is asked again, with a note). Sets
// site.SiteLatitude, SiteLongitude (radians), SiteHeight (Gm) and SiteName
// and writes GEOLOC.CRD anew in every case.
void InputObserverSite(platform::Console& c, const SiteDialogData& d, ObserverSite& site);

// Asks for the Delta-T mode: A automatic (1), F fixed (2, the typed value in
// seconds into DeltaTCoefA), C custom (3, the coefficients read from
// DELTAT.COF in cfgFolder, shown, each kept by Enter or replaced, and
// written back), Esc off (0). Sets run.DeltaTMode and the coefficients;
// returns true when a mode was chosen (false for Esc).
bool InputDeltaTMode(platform::Console& c, const std::string& cfgFolder, RunState& run);

// The two dialogs for the option menu's slots; the named sites are loaded
// from GEOSITES.DAT once, here.
void AddSiteDialogs(MainProgram& m, OptionMenuDialogs& dialogs);
