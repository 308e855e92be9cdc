// The asteroid and comet libraries as the main program offers them: the
// start menu's choices "*" and "@" start a run from bodies of a library, the
// run's keys "*" and "@" add them to the running system.
#pragma once

#include <cstdint>
#include <string>

struct MainProgram;

// The asteroid dialog with the program's library choice and planetary model;
// on success the element set "AST.TMP" is converted into "DAT.TMP" and
// KeepAsteroidList is set, so that later calls of the run refuse what was
// taken. Returns true when "DAT.TMP" holds the asteroids; message is set
// when the conversion failed.
bool TakeLibraryAsteroids(MainProgram& m, std::string& message);

// The comet dialog; true when "COMET.TMP" holds the comet chosen.
bool TakeLibraryComet(MainProgram& m);

// The year of a Julian Date (for the planetary files' range test).
double YearOfJulianDate(double jd);

struct OptionMenuDialogs;
// The run's keys "*" (asteroids, converted to "DAT.TMP") and "@" (a comet,
// "COMET.TMP") for the option menu's slots; the run set-up then reads the
// bodies at their epoch and the run jumps back.
void AddLibraryDialogs(MainProgram& m, OptionMenuDialogs& dialogs);
