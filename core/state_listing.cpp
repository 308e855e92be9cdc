/*
 * Formats the state table as text and prints it through the TextConsole interface.
 * ListStateVectors asks EpochLine for the date and StateRow for each body, and neither of these
 * touches the console. PlatformTextConsole passes each call on to a platform console that it
 * refers to but does not own.
 */
#include "core/state_listing.h"

#include <cmath>
#include <cstdio>

#include "core/program_road.h"
#include "engine/time_scales.h"
#include "platform/console.h"

void PlatformTextConsole::Locate(int row, int column) { c_.Locate(row, column); }
void PlatformTextConsole::Color(int f, int b) { c_.Color(f, b); }
void PlatformTextConsole::Print(std::string_view text) { c_.Print(text); }
int PlatformTextConsole::CursorRow() const { return c_.CursorRow(); }
int PlatformTextConsole::CursorColumn() const { return c_.CursorColumn(); }
int PlatformTextConsole::Foreground() const { return c_.Foreground(); }
int PlatformTextConsole::Background() const { return c_.Background(); }

std::string EpochLine(MainProgram& m) {
  const double dt = m.Run.DeltaTMode != 0 ? DeltaT(m.Run, m.T) : 0;
  int32_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  std::string dateText, timeText, shortText;
  // T counts days from JD 2451545.0, which falls at noon, so half a day is added for a calendar
  // day that starts at midnight.
  JulianToCalendar(m.Options, m.Site, m.T + 0.5L - dt, y, mo, d, h, mi, s, dateText, timeText, ms,
                   shortText);
  char b[128];
  std::snprintf(b, sizeof b, " %5d/%02d/%02d %02d:%02d:%02d.%03d %s   JD %.6f", y, mo, d, h, mi, s,
                ms, m.Run.DeltaTMode != 0 ? "UT" : "TT",
                static_cast<double>(m.T + 2451545.0L - dt));
  return b;
}

std::string StateRow(MainProgram& m, int32_t i) {
  const BodyTable& b = m.Bodies;
  const double au = static_cast<double>(m.Model.AuInGm);
  // The stored velocities scale with the step and its direction; dividing by k takes out both
  // along with the unit factor.
  const double k = static_cast<double>(m.Model.KmsPerGmDay) * m.Run.StepDirection *
                   static_cast<double>(m.Run.Step);
  // Positions and velocities relative to the centre of the output.
  int32_t c = m.Options.Geocentric != 0 ? b.EarthIndex : 0;
  // Planetocentric output wins over geocentric when both are set; with neither, body 0 is the
  // centre. The centre's own row shows zeros.
  if (m.Options.Planetocentric != 0) c = b.CentreBody;
  std::string name = b.BodyName[i];
  name.resize(9, ' ');
  char row[160];
  std::snprintf(row, sizeof row, "%s%17.12f%17.12f%17.12f%15.9f%15.9f%15.9f", name.c_str(),
                (b.OutPosX[i] - b.OutPosX[c]) / au, (b.OutPosY[i] - b.OutPosY[c]) / au,
                (b.OutPosZ[i] - b.OutPosZ[c]) / au, (b.OutVelX[i] - b.OutVelX[c]) / k,
                (b.OutVelY[i] - b.OutVelY[c]) / k, (b.OutVelZ[i] - b.OutVelZ[c]) / k);
  return row;
}

void ListStateVectors(MainProgram& m, TextConsole& con) {
  con.Color(14, 1);
  con.Locate(5, 1);
  con.Print(EpochLine(m));
  // With a seven-digit Julian Date the date line takes 48 characters, so it ends before the
  // titles.
  con.Locate(5, 60);
  con.Print("x, y, z (AU)  vx, vy, vz (km/s)");
  for (int32_t i = 0; i <= m.LastBody; ++i) {
    con.Color(i < 32 ? 15 : 7, 1);
    con.Locate(6 + i, 1);
    con.Print(StateRow(m, i));
  }
  con.Color(14, 1);
}
