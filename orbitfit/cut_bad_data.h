// Cutting bad observations after a fit, and restoring cut ones: a copy of
// the positions file in which the observations whose residuals in
// "RESID.DAT" exceed the thresholds get the exclusion mark "-" in front of
// their line (or lose it when their residuals have come below them). The
// copy becomes the current positions file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/extended.h"
#include "orbitfit/fit_state.h"

namespace platform {
class Console;
}

// The pure part. Given the positions file's text, the text of "RESID.DAT"
// (the heading, a blank line, one line per observation of the last fit in
// the order of the loaded table, then the RMS line), the file line of every
// loaded observation (ObsLineNo, 1-based), each observation's residual scale
// (its uncertainty in arcseconds in sigma mode, else 1) and the thresholds;
// returns the new positions text: every line of the old one, the marks of
// the chosen observations changed. Cutting marks an unmarked observation
// whose |residual| / scale exceeds a threshold in right ascension or in
// declination; restoring unmarks a marked observation whose two residuals
// are below both thresholds. count receives the number of lines changed.
std::string MarkObservations(const std::string& positions, const std::string& resid,
                             const std::vector<int32_t>& lineOfObservation,
                             const std::vector<Ext>& scale, Ext thresholdRa, Ext thresholdDec,
                             bool restore, int32_t& count);

// The new positions file of a typed answer: the part before its first "."
// made fit for a name in the working folder (SafeNamePart: a folder typed
// with it cannot take the file elsewhere) and ".POS" ("ABC.TXT" gives
// "ABC.POS", "/tmp/x" gives "_tmp_x.POS").
std::string NewPositionsName(const std::string& answer);

// What a cut or a restoration says it did: the files written, the number
// of observations changed, how many of the total are now left out, and the
// thresholds it used (arcseconds, or sigmas).
std::string CutOutcomeText(const std::string& written, bool restore, int32_t changed, int32_t leftOut,
                           int32_t total, Ext thresholdRa, Ext thresholdDec, bool sigmas);

// The run menu's B (cut) and D (restore): asks for the new file name and the
// two thresholds (arcseconds, or sigmas when WeightedFitting and
// DataRemovalThreshold are on), writes the new file (with a copy of the
// magnitudes file, the two together) and puts its name into
// PositionsFileName, then says what it wrote and changed. A threshold that
// is no number ("nan"), negative, or beyond 648000" (1e6 sigmas) is refused
// and asked again; cutting takes an empty answer or 0 as 1. A missing
// residuals or positions file, or a file that cannot be written, is told
// and nothing is changed.
void CutBadData(FitState& s, platform::Console& con);
void CutBadDataMarked(FitState& s, platform::Console& con);
