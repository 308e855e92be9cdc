// The status header of the text screen: the frame, plane, equinox and
// corrections of the numbers below it, the planetary model and body set in
// use, and the observer site or the kind of coordinates. The same texts
// head the files of a file-output run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/run_tables.h"
#include "output/text_console.h"

// Eight texts that say in which frame, plane, equinox and with which
// corrections the output is given.
struct HeaderTexts {
  std::string CentreText, ProjectionText, PlaneText, CoordinatesText;
  std::string NutationText, EquinoxText, EquinoxDateText, CorrectionText;
};

// Given the options, the body names (for a planetocentric centre) and the
// flags as ShowStatusHeader takes them (any non-zero value is on) and the
// equinox year (0: of date); returns the header texts.
HeaderTexts BuildHeaderTexts(const OptionFlags& opt, const BodyTable& bodies, int32_t orthogonal,
                             int32_t ecliptic, int32_t precession, int32_t aberration,
                             int32_t lightTime, double equinoxYear);

// The header texts of the current options (Orthogonal, Ecliptic,
// Precession, Aberration, LightTime, EquinoxYear).
HeaderTexts CurrentHeaderTexts(const OptionFlags& opt, const BodyTable& bodies);

// Given the planetary model number (1..9; another number shows an empty
// name), the view and correction flags, whether a body-set file of the
// user is loaded with its file name, and the equinox year; rebuilds texts
// and draws rows 1 to 4 of the status header on the console.
void ShowStatusHeader(TextConsole& con, const OptionFlags& opt, const BodyTable& bodies,
                      const ObserverSite& site, HeaderTexts& texts, int32_t model,
                      int32_t orthogonal, int32_t ecliptic, int32_t precession,
                      int32_t aberration, int32_t lightTime, int32_t bodySetLoaded,
                      double equinoxYear, const std::string& bodySetFile);
