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
#include <utility>
#include <vector>

#include "orbitfit/fit_file_writes.h"
#include "orbitfit/fit_state.h"
#include "orbitfit/report_values.h"

// Julian Date of the report's epoch in the body-set convention (90000000
// added for a satellite).
Ext FileEpoch(const FitState& s, Ext epoch);

// The start pair of the report's values at epoch (days from J2000.0): the
// state file and the elements file as (name, text), in this order.
std::vector<std::pair<std::string, std::string>> StartPairFiles(const FitState& s, const ReportValues& v,
                                                                Ext epoch, const std::string& stateFile,
                                                                const std::string& elementsFile);
// Writes the start pair (both files or neither). False when they cannot be
// written; the failure is added to failed.
bool WriteStartPair(const FitState& s, const ReportValues& v, Ext epoch, const std::string& stateFile,
                    const std::string& elementsFile, FailedWriteList& failed);

// Starts the log of a run afresh (the first cycle of a run): the next record
// replaces what "ORBIT.LOG" held.
void ResetFitLog(FitState& s);
// Adds the record of the cycle to the run's log, one record a cycle (the
// full report of a cycle replaces the record its cycle already has), and
// replaces "ORBIT.LOG" with the log so far (a failure keeps the file as it
// was and is added to s.FailedWrites). elementErrors adds the formal errors
// of the elements (" s="): a full report of a fit that is no failure.
void AppendFitLog(FitState& s, const ReportValues& v, bool elementErrors);

// Given a file name (looked up without regard to case) and a count n;
// returns in text the file's first n lines, each ended by a line end. False
// when the file cannot be read.
bool FirstLines(const std::string& from, int32_t n, std::string& text);

// The random-run logs of a full report in a Monte Carlo series (one line
// per run in "DChi2R.LOG", "POSVEL.LOG", "MASS.LOG", "CLASSEL.LOG",
// "RANDOM.QVX", "IMPULSE.LOG", "NONGRAV.LOG", "CLASSELX.LOG", "RANDOMX.QVX");
// the first run of a series becomes the nominal solution of the later ones.
// A line that cannot be added leaves its log as it was and is added to
// s.FailedWrites.
void WriteRandomRunLogs(FitState& s, const ReportValues& v);
