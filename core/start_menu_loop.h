// The main program's start-menu loop: the program's start-up, the title
// screen and the loop of start menu and runs, the choice of the planetary
// model, the date or body-set file and the planetary states, and the
// preparation of the run's start.
#pragma once

#include <cstdint>
#include <string>

#include "common/extended.h"
#include "core/main_program.h"

// Start-up: tables, constants, configuration, shipped tables. False with a
// message when the command line asks for more than the machine holds.
bool StartProgram(MainProgram& m, const std::string& commandLine, std::string& message);

// The whole program after start-up: title screen, star prompt, start-menu
// loop, runs, quit. Returns the exit status.
int RunMainProgram(MainProgram& m);

// What one pass of the start-menu loop ends in.
enum class StartMenuOutcome { kQuit, kBackToMenu, kRun };

// One pass of the start-menu loop up to the run set-up.
StartMenuOutcome StartMenuPass(MainProgram& m);

// Makes `model` (1..10) the model of the run: scans its planetary file
// when it is not the model in use, and loads its own constants in every
// case (none of another model's stay). Empty on success, else the message
// (PlanetaryModel is then 0, scanned again at the next choice).
std::string SelectPlanetaryModel(MainProgram& m, int32_t model);

// The model of a run from a full N-body file: the file holds every body of
// the run, so no model chosen before has a say; its constants are those of
// a first run from such a file.
inline constexpr int32_t kFullSetModel = 3;

// Sets the body indices of the per-model table for PlanetaryModel.
void ApplyModelIndices(MainProgram& m);

// Loads the planetary record nearest StartEpoch (keepRecord -1: the record
// itself) and prepares the run's step, T and physical terms (steps 11-14 of
// the loop). Empty on success, else the message.
std::string PrepareRunStart(MainProgram& m, int32_t keepRecord);

// The nominal step (days) of a run of the set-up chosen so far: the body
// set's own step in full N-body mode; else 2 / 2^(k-1) for k letters X of
// the command line, 2 with a body near the Sun, 5 for the models of
// extrapolation level 8 and 3 for the others.
Ext RunBaseStep(const MainProgram& m);
