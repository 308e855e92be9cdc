// The text files the fit keeps in the working folder besides the screen:
// the fitted body's start as a state ("START0.DAT", "START1.DAT" after a
// jump) and as elements ("STARTEL0.DAT", "STARTEL1.DAT"), the best solution
// so far ("BESTPOS.QVX", "BESTELE.QVX", "BESTELEX.QVX"), the log of every
// cycle ("ORBIT.LOG") and the logs of Monte Carlo random runs.
//
// A start file has five lines: the epoch (a Julian Date, 90000000 added for
// an Earth satellite; negated in the element form), the body line (mass,
// radius, magnitude, correction of the Sun's attraction, name), the position
// (Gm) or e, i, w, the velocity (km/s) or node, a, M0 and two zeros (node, 0,
// 0, q and the perihelion epoch for e = 1), and the non-gravitational line.
#pragma once

#include <cstdint>
#include <string>

#include "orbitfit/fit_report.h"
#include "orbitfit/fit_state.h"

// Julian Date of the report's epoch in the body-set convention (90000000
// added for a satellite).
Ext FileEpoch(const FitState& s, Ext epoch);

// The start pair of the report's values at epoch (days from J2000.0).
// False when a file cannot be written.
bool WriteStartPair(const FitState& s, const ReportValues& v, Ext epoch, const std::string& stateFile,
                    const std::string& elementsFile);

// Empties "ORBIT.LOG" (the first cycle of a run).
void ResetFitLog();
// Appends the record of the cycle to "ORBIT.LOG".
void AppendFitLog(const FitState& s, const ReportValues& v, int32_t fullReport);

// Copies the first n lines of a file into a new file; false when the source
// cannot be read or the copy cannot be written.
bool CopyFirstLines(const std::string& from, const std::string& to, int32_t n);

// The random-run logs of a full report in a Monte Carlo series (one line
// per run in "DChi2R.LOG", "POSVEL.LOG", "MASS.LOG", "CLASSEL.LOG",
// "RANDOM.QVX", "IMPULSE.LOG", "NONGRAV.LOG", "CLASSELX.LOG", "RANDOMX.QVX");
// the first run of a series becomes the nominal solution of the later ones.
void WriteRandomRunLogs(FitState& s, const ReportValues& v);
