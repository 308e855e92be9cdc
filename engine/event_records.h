// The event records of the searches: one close approach, impact,
// conjunction, occultation or eclipse turned into fixed-column text and
// appended to the event files ("MINDIST.DAT", "ECLIPSES.DAT",
// "TOPOCECL.DAT", "IMPACT.DAT", "IMPACT.OCC"), whose headers the run's
// set-up wrote. For angular events it also decides whether the event is an
// occultation seen from somewhere on the observing body, and hands back the
// record and a title line for the warning, path and selected-event files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/event_file_writes.h"
#include "engine/run_tables.h"

// Star data the records of a body-star event print (indexed by star).
struct EventStars {
  std::vector<int32_t> RecordNumber;  // catalogue record number
  std::vector<int32_t> ScaleCode;     // q: position uncertainty 2^(q/10) mas
  std::vector<std::string> Label;     // designation + " " + name (16 + 1 + 16 characters)
  std::vector<int32_t> MagCode;       // magnitude code: (code MOD 1024 - 31) / 40 + ...
};

// The records of a run marked "!": records of a body whose motion had come
// through a close encounter that its step could not resolve
// (BodyTable::UnresolvedPass), how many, and those encounters (the values
// of UnresolvedPass, each once).
struct MarkedAfterPasses {
  int64_t Records = 0;
  std::vector<int32_t> Passes;
};

// What the records read besides the event itself.
struct EventRecordInputs {
  const OptionFlags& Options;
  const BodyTable& Bodies;
  const RunState& Run;
  const ModelTables& Model;
  const FrameAngles& Frame;  // angles of the frame the positions are held in
  const ObserverSite& Site;
  const EventStars* Stars = nullptr;
  int32_t InterpolationWarning = 0;
  int32_t* PathWritten = nullptr;  // set to -1 by an impact on the Earth
  EventFileWrites* Files = nullptr;  // the run's event files (null: written as they come)
  MarkedAfterPasses* AfterPasses = nullptr;  // counts the records marked "!" (null: not counted)
};

// The key of a pair of bodies (or a body and a star) in an event record:
// a * kPairKeyBase + b, for indices below kPairKeyBase.
inline constexpr int64_t kPairKeyBase = 16777216;
inline int64_t PairKeyOf(int32_t a, int32_t b) { return static_cast<int64_t>(a) * kPairKeyBase + b; }

// One event (the arguments of the record writer; see the .cpp for which
// are read for which kind of event).
struct ContactEvent {
  double T = 0;            // day count from J2000.0 plus one half (UT or TT)
  Ext H = 0;               // step, days
  double D = 0;            // distance (Gm) or separation (degrees)
  double V = 0;            // speed (km/s) or angular rate (degrees per second)
  int64_t PairKey = 0;     // PairKeyOf(A, B)
  std::array<double, 3> PosA{}, PosB{};
  int32_t ImpactFlag = 0;  // -1 for an impact
  double M1 = 0, M2 = 0, E = 0;  // magnitudes and elongation, or impact lat, lon, elevation
  int32_t Flag16 = 0;      // in: impact azimuth x 1000; out: -1 occultation, 0 not
  std::string Record;      // out
  double Altitude = 0;     // topocentric altitude, degrees
  double Tw = 0;           // half duration within the limit, hours
  double PDa = 0, PDn = 0, Deflection = 0;
  std::string Title;       // out
};

// Number field of body i: "###### " with its number, or its index in
// "#####" + "C " when the number has a fractional part.
std::string BodyNumberField(const BodyTable& b, int32_t i);

// Writes the event's record to the event files (files are opened for
// appending and closed again) through in.Files: the first that cannot be
// written stops the writing of the run's event files.
void WriteContact(const EventRecordInputs& in, ContactEvent& ev);
