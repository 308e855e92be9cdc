// The logs of the Monte Carlo random runs, created with their header lines
// when the runs are switched on in the options menu; the fit report appends
// one line per run to each.
#pragma once

struct FitState;

// Creates in the working folder (an old file is replaced): "POSVEL.LOG",
// "CLASSEL.LOG", "DChi2R.LOG" with their headers, an empty "MASS.LOG",
// "RANDOM.QVX" starting with the epoch of "STARTING.DAT" (its first number,
// made positive; 0 when the file is missing), and, as the options ask,
// "IMPULSE.LOG" (ImpulseMode -1), "NONGRAV.LOG" (AsymmetricNonGrav -1),
// "CLASSELX.LOG" and "RANDOMX.QVX" (FitExtended; the latter starting with
// the negated epoch of "STARTING.QVX"). The files are replaced together.
// False when they cannot be written: the old ones are kept and the failure
// is added to s.FailedWrites.
bool CreateMonteCarloLogs(FitState& s);
