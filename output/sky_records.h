// The records that the sky-coordinate ephemeris writes in a file-output
// run: one line per listed body in "OUTPUT.LOG" and one record per epoch in
// each selected body's ".OUT" file, after three header lines when the files
// were just created.
#pragma once

#include <cstdint>
#include <string>

#include "output/output_state.h"
#include "output/sky_ephemeris.h"

// What the records of one epoch share.
struct SkyFileContext {
  OutputContext& ctx;
  int32_t newFiles;
  Ext JD;  // Julian date of the epoch (UT when Delta T is applied)
  const std::string& dateText;
  const std::string& timeText;
  const SkyTitles& titles;  // with the files' degree sign
};

// The range of bodies that have a ".OUT" file: first..last of 0..n by
// FileOutputBodies (-1 minor bodies only, 1 major bodies only).
void OutputBodyRange(const OptionFlags& opt, const BodyTable& bodies, int32_t n, int32_t& first,
                     int32_t& last);

// Queues the log line and the ".OUT" record (with its header when the files
// are new) of row r; M is the row's distance mask, A the first angle in
// degrees (0..360), n the last body index.
void WriteSkyRecords(SkyFileContext& f, const SkyRow& r, const std::string& M, double A,
                     int32_t n);

// The three header lines of a body's ".OUT" file in the angular views.
std::string SkyFileHeader(const OptionFlags& opt, const RunState& run, const HeaderTexts& texts,
                          const SkyTitles& titles, const std::string& name9);
