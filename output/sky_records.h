// The records that the sky-coordinate ephemeris writes in a file-output
// run: one line per listed body in "OUTPUT.LOG" and one record per epoch in
// each selected body's ".OUT" file, after three header lines when the files
// were just created.
#pragma once

#include <cstdint>
#include <string>

#include "output/output_state.h"

// The values of one listed body of the ephemeris.
struct SkyRow {
  int32_t index = 0;
  bool gmRow = false;       // measured from the Earth, distance in Gm
  double dx = 0, dy = 0, dz = 0;     // from the reference body, Gm
  double dvx = 0, dvy = 0, dvz = 0;  // its rate, Gm per day
  double a0 = 0, b0 = 0;    // first and second angle of the frame (radians)
  double a = 0, b = 0;      // the angles shown: a0, b0, or azimuth and altitude
  double hourAngle = 0;     // with Horizon (radians, -pi..pi)
  double Va = 0, Vb = 0;    // rates in arc seconds per hour (degrees per hour when degreeRates)
  bool degreeRates = false;
  double PA = 0;            // position angle of the motion, degrees
  double D = 0;             // distance shown (AU or Gm)
  double phase = 0, magnitude = 0, elongation = 0, lunarElongation = 0;
  std::string firstText, secondText;  // sexagesimal angle texts
  std::string riseText = "     ", setText = "     ";
  std::string riseAzText = "       ", setAzText = "      ";
  std::string transitAltText, transitTimeText, transitShortText;
  std::string riseTimeText, setTimeText;  // hh:mm:ss of rise and set (not listed)
  int32_t up = 0;           // -1 above the horizon at the epoch
};

// Titles of the columns: units and marks with the given degree sign (byte
// 248 on the console, "°" in files).
struct SkyTitles {
  std::string equatorial, ecliptic, horizontal, degreeRate, gmTag, baseMask;
};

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
