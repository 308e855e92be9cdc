// The star library load: the magnitude prompt and its answers (a limit, a
// range "a-b" in either order, "/F" a sky window from "FILTER.STR", "/N"
// the flagged entries only, "/S" the stars listed in "SelStar.dat"), the
// reading of "STARS3D.BIN" with its names and designations into the star
// catalogue, and the constellation labels and boundary points.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/star_catalog.h"

namespace platform {
class Console;
}

// What an answer to the magnitude prompt asks for. Limits are magnitude
// codes minus 31 (1/40 magnitude): a star is kept when Low <= c - 31 <= High.
struct StarSelection {
  int32_t High = 0;     // 0: the default limit
  int32_t Low = -1000;
  bool Window = false;        // "/F"
  bool FlaggedOnly = false;   // "/N"
  bool SelectedOnly = false;  // "/S"
};

// Given a typed answer; fills sel and returns true when the answer is empty
// or a magnitude or a range "a-b" (the "-" at the second character or later),
// optionally followed by "/F", "/N" or "/S" (any case). Anything else is
// malformed: false, sel left as it was.
bool ParseStarAnswer(const std::string& answer, StarSelection& sel);

// Applies the limits of the load to sel: a High of 0 becomes 280 (magnitude
// 7.0), then at least 4 and at most cmax, the library's maximum.
void ClampStarLimits(StarSelection& sel, int32_t cmax);

// The library's maximum: the largest of 0 and c - 31 over its first 64
// records (0 when the file cannot be read).
int32_t LibraryMaximum(const std::string& libraryPath);

// The sky window of "FILTER.STR", in the units of the record fields: RA
// centre and half-width (radians x 5e8) and the band of |Dec field|.
struct SkyWindow {
  int64_t RaCentre = 0, RaHalfWidth = 0, DecLow = 0, DecHigh = 0;
};

// Reads the window file: line 1 a comment, line 2 the RA centre and
// half-width in hours, line 3 the Dec centre and half-width in degrees (each
// line ending in a label). Missing values read 0.
SkyWindow ReadSkyWindow(const std::string& path);

// The window file written when there is none: the whole sky.
void WriteDefaultSkyWindow(const std::string& path);

// True when the record's position lies in the window (RA measured both ways
// round the circle, so a window may cross 0 h).
bool InSkyWindow(const SkyWindow& w, int32_t raField, int32_t decField);

// The record numbers of "SelStar.dat": free-format numbers up to the first 0
// or the end of the file, at most 1001 of them (cut is set when more were
// listed), sorted ascending.
std::vector<int32_t> ReadSelectedStars(const std::string& path, bool& cut);

// The files of a load (full paths).
struct StarLibraryFiles {
  std::string Library, Names, Designations, Labels, Boundaries;
};

// Reads the stars of the library that sel keeps into cat (every star table
// made anew for the stars loaded, the directions cleared), with their names
// and designations; window is read only with sel.Window, selected only with
// sel.SelectedOnly (a listed record is kept when it passes the other tests,
// whatever the listed records before it did). StarMagCode(0) = sel.High.
void ReadStarLibrary(const StarLibraryFiles& files, const StarSelection& sel,
                     const SkyWindow& window, const std::vector<int32_t>& selected,
                     StarCatalog& cat);

// Reads the constellation labels (89 three-character entries) and the
// boundary points (as many as the file holds) into cat, their unit
// directions made from the codes.
void ReadConstellations(const std::string& labelsPath, const std::string& boundaryPath,
                        StarCatalog& cat);

// True when the library file holds at least one whole star record.
bool StarLibraryPresent(const std::string& libraryPath);

// Why no star is loaded, as lines of at most 19 characters (a dialog box of
// the option column): the library file missing and what builds it, or a
// load that kept no star.
std::vector<std::string> NoStarsLines(bool libraryPresent);

// What the load shows and where it finds its files.
struct StarLoadSetup {
  std::string BinFolder, AscFolder, CfgFolder;  // each ending in "/"
  const std::array<std::string, 6>* TitleLines = nullptr;
  int32_t TextRows = 27, StartWidth = 81;
};

// The whole load: the framed screen with the banner, the prompt (input
// already waiting is discarded and the defaults taken; a malformed answer is
// asked again), the sky window edited in the text editor for "/F", then the
// stars and the constellations. Without a library file there is no prompt:
// the screen says which file is missing and what builds it, waits for a key
// and loads no star.
void LoadStarLibrary(platform::Console& c, const StarLoadSetup& setup, StarCatalog& cat);
